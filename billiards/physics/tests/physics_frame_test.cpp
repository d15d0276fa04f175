// The physics frame: steps per frame, the step events the view receives, the
// contact sounds and the end of a shot in a game and in practice.
#include "billiards/physics/physics_frame.h"

#include "billiards/physics/racks.h"
#include "billiards/physics/tests/recording_host.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <cmath>

namespace billiards {
namespace {

using testing::PlayedSound;
using testing::RecordingHost;

// Drives scenePhysicsFrame on a hand-filled ViewFields and reads the outcome from the view and
// from RecordingHost, which collects steps, sounds, chat lines and timers. A test calls table()
// first, since that takes every ball out of play, then places balls with put() and roll(), and
// runs single frames or a whole shot. While m_mayShoot is 0 the shot is running; the frame that
// finds all balls at rest sets it to 1 and handles the end. ShotEndTest starts at rest, so one
// frame gets there, and its case tables run on copies of the view.
TEST(PhysicsSteps, StepsPerFrameFollowTheFrameRate)
{
    // The count is 800 / fps, truncated: 60 gives 13.33 and so 13 steps, 800.5 gives just under
    // one and so none. Zero and negative rates must also give none.
    struct Case {
        float fps;
        int32_t steps;
    } cases[] = {{40.0f, 20}, {60.0f, 13}, {800.0f, 1}, {800.5f, 0}, {1000.0f, 0}, {0.0f, 0}, {-5.0f, 0}, {1.0f, 800}};
    for (const Case& c : cases) {
        EXPECT_EQ(physicsStepsPerFrame(c.fps), c.steps) << c.fps;
    }
}

// A table of the game type with every ball at rest, out of play unless
// placed, the frame rate at one step a frame.
class PhysicsFrameTest : public ::testing::Test {
protected:
    ViewFields view;
    // Declared after view, because members are constructed in order and the host is built from it.
    RecordingHost host{view};

    void table(int32_t gameType, int32_t ballCount)
    {
        view.m_gameType = gameType;
        view.m_ballCount = ballCount;
        view.ballRadius = ballRadiusFor(gameType);
        // Goes through the whole array and not just ballCount balls, so a test can later put a
        // ball that the game type does not use.
        for (CBall& b : view.m_balls) {
            ballInit(b);
            b.kind = gameType;
            b.inPlay = 0;
        }
        // Exactly one step a frame, which lets tests count frames and steps alike.
        view.m_fps = 800.0f;
        view.m_mayShoot = 0;
    }
    // Returns a reference into the view, so roll() and later checks work on the table's own ball.
    CBall& put(int32_t i, double x, double y)
    {
        CBall& b = view.m_balls[i];
        b.inPlay = 1;
        b.x = x;
        b.y = y;
        return b;
    }
    // Motion and roll are set equal, so the cloth has no difference to even out and only its
    // steady loss slows the ball.
    static void roll(CBall& b, double speed, double dirX, double dirY)
    {
        b.speed = b.roll = speed;
        b.dirX = b.rollDirX = dirX;
        b.dirY = b.rollDirY = dirY;
    }
    // Frames until the shot ends (at most `limit`).
    int runShot(int limit = 100000)
    {
        int frames = 0;
        // The limit ends the loop should the balls never settle. If m_mayShoot is already 1, no
        // frame runs.
        while (view.m_mayShoot == 0 && frames < limit) {
            scenePhysicsFrame(view, host);
            ++frames;
        }
        return frames;
    }
    // A hit is flagged only in the step where it happens, so every recorded step has to be
    // searched.
    bool anyStepHit(int32_t j) const
    {
        for (const StepResult& s : host.steps) {
            if (s.hitBall[j]) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PhysicsFrameTest, AFrameRunsItsStepsAndReportsEach)
{
    table(GameThreeBall, 3);
    // Twenty steps carry this ball less than 17 units, far from any cushion and still rolling, so
    // the shot must not end.
    roll(put(0, 200, 250), 0.5, 0.0, 1.0);
    put(1, 800, 100);
    put(2, 800, 400);
    view.m_fps = 40.0f;
    scenePhysicsFrame(view, host);
    EXPECT_EQ(host.steps.size(), 20u);
    EXPECT_EQ(view.m_mayShoot, 0);
}

TEST_F(PhysicsFrameTest, NoFrameRateRunsNoStep)
{
    table(GameThreeBall, 3);
    roll(put(0, 200, 250), 0.5, 1.0, 0.0);
    view.m_fps = 0.0f;
    scenePhysicsFrame(view, host);
    EXPECT_TRUE(host.steps.empty());
    EXPECT_EQ(view.m_balls[0].x, 200.0);
}

TEST_F(PhysicsFrameTest, TheShotEndsOneStepAfterTheLastBallStops)
{
    table(GameThreeBall, 3);
    // The speed is below one step's loss of 0.000035. The first frame brings it to zero, and only
    // the second finds the ball stopped.
    roll(put(0, 200, 250), 0.00003, 1.0, 0.0);  // stops in its first step
    put(1, 800, 100);
    put(2, 800, 400);
    scenePhysicsFrame(view, host);
    EXPECT_EQ(view.m_mayShoot, 0);
    scenePhysicsFrame(view, host);
    EXPECT_EQ(view.m_mayShoot, 1);
    EXPECT_EQ(host.steps.size(), 2u);
}

TEST_F(PhysicsFrameTest, TheSecondCueBallHittingTheRedMarksTheRed)
{
    table(GameThreeBall, 3);
    // Ball 1 is now the cue ball. Ball 0 lies off its path, so the only contact to report is the
    // red, ball 2.
    view.m_currentBall = 1;
    put(0, 100, 100);
    roll(put(1, 300, 250), 0.6, 1.0, 0.0);
    put(2, 400, 250);
    runShot();
    EXPECT_TRUE(anyStepHit(2));
    EXPECT_FALSE(anyStepHit(0));
    EXPECT_EQ(view.m_shotCounters.hitRed, 1);
}

TEST_F(PhysicsFrameTest, ABallHitByAnObjectBallCountsOnlyWhenTheCueBallTookPart)
{
    // Cue ball 0 hits 1, which runs on into 2: only 1 touched the cue ball.
    table(GameFifteen, 16);
    roll(put(0, 200, 250), 0.8, 1.0, 0.0);
    put(1, 300, 250);
    put(2, 400, 250);
    runShot();
    EXPECT_TRUE(anyStepHit(1));
    EXPECT_FALSE(anyStepHit(2));
    // Ball 2 has moved, so ball 1 did strike it, although no step flagged the hit.
    EXPECT_GT(view.m_balls[2].x, 400.0);
}

TEST_F(PhysicsFrameTest, ThreeBallGamesLookAtTheFirstThreeBallsOnly)
{
    table(GameThreeBall, 3);
    roll(put(0, 200, 250), 0.5, 1.0, 0.0);
    put(1, 100, 50);
    put(2, 100, 450);
    put(3, 300, 250);  // in play in the cue ball's path, but no three-ball ball
    runShot();
    EXPECT_FALSE(anyStepHit(3));
    EXPECT_EQ(view.m_balls[3].x, 300.0);
    // The cue ball comes to rest beyond 300, so it left its start and ran through the place where
    // ball 3 lies.
    EXPECT_GT(view.m_balls[0].x, 300.0);
}

TEST_F(PhysicsFrameTest, APocketedBallLeavesPlayWithItsSound)
{
    table(GameFifteen, 16);
    CBall& b = put(5, 40, 40);
    roll(b, 0.5, -std::sqrt(0.5), -std::sqrt(0.5));
    b.sideSpin = 0.3;
    runShot();
    EXPECT_EQ(b.inPlay, 0);
    EXPECT_EQ(b.speed, 0.0);
    EXPECT_EQ(b.sideSpin, 0.0);
    EXPECT_EQ(b.rollDirX, 0.0);
    EXPECT_TRUE(host.played(SoundPocket));
    // Summing over the steps also catches a pocketing reported twice; the ball must leave play in
    // the step that reports it.
    int pocketSteps = 0;
    for (const StepResult& s : host.steps) {
        pocketSteps += s.pocketed[5];
    }
    EXPECT_EQ(pocketSteps, 1);
    EXPECT_EQ(view.m_shotCounters.pocketed[5], 1);
}

TEST_F(PhysicsFrameTest, ContactSoundsFollowTheStrikersSpeedAfterTheStep)
{
    // The cue ball meets ball 1 in the first step: a thin cut leaves it
    // fast (a hard contact), a head-on contact stops it (a soft one).
    struct Case {
        const char* what;
        double x1, y1;
        int32_t sound;
    } cases[] = {{"thin cut", 320, 268, SoundBallHard}, {"head on", 324.5, 250, SoundBallSoft}};
    for (const Case& c : cases) {
        // The host serves both cases, so the old sounds must go for front() to be this case's
        // contact. The steps are not cleared, which is why back() is read below.
        host.sounds.clear();
        table(GameThreeBall, 3);
        roll(put(0, 300, 250), 0.9, 1.0, 0.0);
        put(1, c.x1, c.y1);
        put(2, 100, 100);
        scenePhysicsFrame(view, host);
        ASSERT_EQ(host.steps.back().hitBall[1], 1) << c.what;
        ASSERT_FALSE(host.sounds.empty()) << c.what;
        EXPECT_EQ(host.sounds.front(), (PlayedSound{c.sound, 100})) << c.what;
    }
}

TEST_F(PhysicsFrameTest, ACushionContactSoundsAtItsStrength)
{
    table(GameThreeBall, 3);
    roll(put(0, 13.5, 250), 0.55, -1.0, 0.0);
    put(1, 800, 100);
    put(2, 800, 400);
    scenePhysicsFrame(view, host);
    ASSERT_EQ(host.steps.back().cushionHits, 1);
    // Taken after the frame, since the strength comes from the speed left after the rebound.
    const double speed = view.m_balls[0].speed;
    // Both truncations shape the result: a speed of 0.45 gives 4, then 40, then 40 / 0.45 = 88.9,
    // so v is 88 and the hard sound is due.
    int32_t v = static_cast<int32_t>(speed * 10) * 10;
    v = static_cast<int32_t>(v / speed);
    // The sound plays again for each later ball of the step.
    const PlayedSound expected{v > 50 ? SoundCushionHard : SoundCushionSoft, v};
    EXPECT_EQ(host.sounds, (std::vector<PlayedSound>{expected, expected, expected}));
}

// End of a shot: all balls at rest from the first step.
class ShotEndTest : public PhysicsFrameTest {
protected:
    void SetUp() override
    {
        table(GameThreeBall, 3);
        put(0, 250, 210);
        put(1, 750, 250);
        put(2, 250, 250);
    }
};

TEST_F(ShotEndTest, InAGameEveryPlayersClientSendsTheEndOfARelayedShot)
{
    // shotToReport 0: the balls settled after a game's start, no shot ran.
    struct Case {
        int32_t isPlayer, shotToReport, turnFlag;
        int shotEnds;
        int32_t ownTurn;
    } cases[] = {{1, 1, 0, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}, {0, 1, 0, 0, 0}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 0}};
    // An end is sent only when isPlayer and shotToReport are both 1. The turn flag plays no part
    // in that, but it reaches m_ownTurn in every row, for a non-player too.
    for (const Case& c : cases) {
        // A copy per case, because the frame sets m_mayShoot and clears m_shotToReport, which
        // would spoil the next row.
        ViewFields fresh = view;
        RecordingHost h(fresh);
        h.connected = true;
        fresh.m_isPlayer = c.isPlayer;
        fresh.m_shotToReport = c.shotToReport;
        fresh.m_userRecord.turnFlag = c.turnFlag;
        scenePhysicsFrame(fresh, h);
        EXPECT_EQ(fresh.m_mayShoot, 1);
        EXPECT_EQ(fresh.m_shotToReport, 0) << "handled once";
        EXPECT_EQ(h.shotEnds, c.shotEnds) << c.isPlayer << c.shotToReport << c.turnFlag;
        EXPECT_EQ(fresh.m_ownTurn, c.ownTurn) << c.isPlayer << c.shotToReport << c.turnFlag;
        EXPECT_TRUE(h.chatLines.empty());
        EXPECT_EQ(h.invalidations, 0);
    }
}

TEST_F(ShotEndTest, PracticeAnnouncesThreeBallResults)
{
    // Counts above 3 share the line for 3, as the row with 7 shows. Without the second ball there
    // is no line, yet the view is still redrawn once.
    struct Case {
        int32_t cushionsFirst;
        bool both;
        const char* line;
    } cases[] = {
        {0, true, " 쿠션을 치셨습니다 "},   {1, true, " 1가락을 치셨습니다 "}, {2, true, " 2가락을 치셨습니다 "},
        {3, true, " 3가락을 치셨습니다 "},  {7, true, " 3가락을 치셨습니다 "}, {0, false, nullptr},
    };
    for (const Case& c : cases) {
        ViewFields fresh = view;
        RecordingHost h(fresh);
        fresh.m_practice = 1;
        fresh.m_ownTurn = 1;
        ShotCounters& s = fresh.m_shotCounters;
        s.hitRed = 1;
        s.hitOtherCue = c.both ? 1 : 0;
        s.cushionsUntilBoth = 3;
        s.cushionsFirst = c.cushionsFirst;
        scenePhysicsFrame(fresh, h);
        if (c.line) {
            ASSERT_EQ(h.chatLines.size(), 1u) << c.cushionsFirst;
            EXPECT_EQ(h.chatLines[0].first, 0xFFFFFFu);
            // The literal is converted before comparing, because the chat line arrives in CP949.
            EXPECT_EQ(h.chatLines[0].second, plat::cp949(c.line));
        } else {
            EXPECT_TRUE(h.chatLines.empty());
        }
        EXPECT_EQ(h.invalidations, 1);
    }
}

TEST_F(ShotEndTest, PracticeCountsCombos)
{
    // A miss clears the combo, whether the result is 0 or -1. A gamble result of 3 on a combo of 1
    // gives 3, not 4, and the fifteen-ball row leaves both combo and display alone.
    struct Case {
        int32_t gameType;
        int32_t result;  // the shot's result, set up through the counters
        int32_t comboBefore, comboAfter;
        float display;
    } cases[] = {
        {GameThreeBall, 2, 1, 3, 22.0f},       {GameThreeBall, 0, 5, 0, 7.0f},
        {GameThreeBall, -1, 5, 0, 7.0f},       {GameThreeBallGamble, 1, 0, 1, 22.0f},
        {GameThreeBallGamble, 3, 1, 3, 22.0f}, {GameFourBall, 3, 2, 3, 22.0f},
        {GameFreePocket, 2, 1, 3, 22.0f},      {GameFifteen, 1, 4, 4, 7.0f},
    };
    for (const Case& c : cases) {
        ViewFields fresh = view;
        RecordingHost h(fresh);
        fresh.m_gameType = c.gameType;
        fresh.m_practice = 1;
        fresh.m_ownTurn = 1;
        fresh.m_combo = c.comboBefore;
        // A marker that differs from 22, so a display left untouched can be told from one that was
        // set.
        fresh.m_comboDisplay = 7.0f;
        ShotCounters& s = fresh.m_shotCounters;
        switch (c.gameType) {
        case GameThreeBall:
        case GameThreeBallGamble:
            // Result -1 means the red was missed, 0 the red alone, and n above 0 both balls with n
            // - 1 cushions first, so 3 sets cushionsFirst to 2.
            s.hitRed = c.result >= 0;
            s.hitOtherCue = c.result > 0;
            s.cushionsUntilBoth = 3;
            s.cushionsFirst = c.result - 1;
            break;
        case GameFourBall:
            s.hitRed1 = s.hitRed2 = 1;
            s.cushionsUntilBoth = 3;
            s.cushionFirst = 1;
            break;
        default:
            s.firstContact = 1;
            s.firstBall = 3;
            // One flag for each ball potted: a result of 2 marks balls 1 and 2.
            for (int32_t j = 1; j <= c.result; ++j) {
                s.pocketed[j] = 1;
            }
            break;
        }
        scenePhysicsFrame(fresh, h);
        EXPECT_EQ(fresh.m_combo, c.comboAfter) << c.gameType << " " << c.result;
        EXPECT_EQ(fresh.m_comboDisplay, c.display) << c.gameType << " " << c.result;
    }
}

TEST_F(PhysicsFrameTest, PracticePutsAPocketedCueBallInHand)
{
    table(GameFifteen, 16);
    rackFifteen(view);
    // Set again after racking, so that the frame sees a running shot whatever the rack left here.
    view.m_mayShoot = 0;
    CBall& cue = view.m_balls[0];
    ballClearActive(cue);
    // Set after the ball is cleared, so the check below shows that putting the cue ball back in
    // hand leaves its roll direction alone.
    cue.rollDirX = 0.5;
    view.m_practice = 1;
    view.m_ownTurn = 1;
    scenePhysicsFrame(view, host);
    EXPECT_EQ(cue.inPlay, 1);
    EXPECT_EQ(cue.x, 240.0);
    EXPECT_EQ(cue.y, 250.0);
    EXPECT_EQ(cue.rollDirX, 0.5);
    EXPECT_EQ(view.m_ballMoveMode, 1);
    EXPECT_EQ(host.turnsStarted, 1);
    EXPECT_EQ(host.practiceStarts, 0);
}

TEST_F(PhysicsFrameTest, PracticeRacksAgainWhenNoObjectBallIsLeft)
{
    struct Case {
        int32_t gameType, ballCount;
    } cases[] = {{GameFifteen, 16}, {GameNine, 10}, {GameFreePocket, 16}};
    for (const Case& c : cases) {
        // Built without table(), so the frame rate, the running shot and the balls in play are all
        // set by hand here.
        ViewFields fresh;
        RecordingHost h(fresh);
        fresh.m_gameType = c.gameType;
        fresh.m_ballCount = c.ballCount;
        for (CBall& b : fresh.m_balls) {
            b.inPlay = 0;
        }
        fresh.m_balls[0].inPlay = 1;
        fresh.m_fps = 800.0f;
        fresh.m_mayShoot = 0;
        fresh.m_practice = 1;
        fresh.m_ownTurn = 1;
        scenePhysicsFrame(fresh, h);
        EXPECT_EQ(h.practiceStarts, 1) << c.gameType;

        // One object ball left: no new rack.
        fresh.m_balls[c.ballCount - 1].inPlay = 1;
        // The first frame ended the shot; without this reset the second would have no shot end to
        // handle, and the unchanged count would prove nothing.
        fresh.m_mayShoot = 0;
        scenePhysicsFrame(fresh, h);
        EXPECT_EQ(h.practiceStarts, 1) << c.gameType;
    }
}

TEST_F(ShotEndTest, PracticeRestartsAReplayThatIsPlaying)
{
    view.m_practice = 1;
    view.m_ownTurn = 1;
    view.m_replayPanel = 1;
    view.m_replayPlaying = 1;
    scenePhysicsFrame(view, host);
    // The restart is asked for through a timer on the host, so one recorded request is what to
    // expect.
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers[0], (std::pair<int32_t, uint32_t>{10, 500}));
}

TEST_F(ShotEndTest, PracticeWithoutTheTurnDoesNothing)
{
    view.m_practice = 1;
    view.m_ownTurn = 0;
    // With the turn, these counters would bring a chat line, so the silence below comes from
    // m_ownTurn being 0. The shot itself still ends.
    view.m_shotCounters.hitRed = view.m_shotCounters.hitOtherCue = 1;
    view.m_shotCounters.cushionsUntilBoth = 3;
    scenePhysicsFrame(view, host);
    EXPECT_EQ(view.m_mayShoot, 1);
    EXPECT_TRUE(host.chatLines.empty());
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_EQ(host.shotEnds, 0);
}

} // namespace
} // namespace billiards
