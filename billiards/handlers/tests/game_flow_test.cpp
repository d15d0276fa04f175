// The game at a table: start, aim, shot, turn, ball in hand, the end with
// winner and money, and the room's switches (team, option, give-up,
// reservation, game requests).
#include "billiards/handlers/tests/handler_fixture.h"
#include "billiards/physics/aim.h"
#include "billiards/physics/shot_simulation.h"

#include <cmath>
#include <limits>

namespace billiards::testing {
namespace {

// Sends encoded server messages through the handlers and checks what they leave in the view's
// fields, the score panel, timers, sounds, chat and buttons. Many tests seat "me" beside "amy"
// with playing(), then deliver messages one at a time and read the effects back; the parameterised
// test also steps the physics and decodes the blocks the frame sent. Turn state such as
// m_mayShoot, m_ownTurn and turnFlag is often written straight into the fields, so that a message
// meets a known situation. The view's recordings grow with each message, so a check on a whole
// list needs that list cleared beforehand.
class GameFlowTest : public HandlerTest {
protected:
    // "me" and "amy" at a table with a game running, me the master.
    void playing(int gameType = GameThreeBall)
    {
        // Type and ball count go in before the room state is delivered, so the handler meets them
        // already set.
        fields().m_gameType = gameType;
        fields().m_ballCount = ballCountFor(gameType);
        deliver(room({"me", "amy"}, 1));
        // Cleared last, so that whatever the room message itself added is not counted as the work
        // of the message under test. Timers, buttons and the message box keep their state.
        view.sounds.clear();
        view.chat.clear();
    }
    // Gives the sounds in the order they were recorded. Tests compare the whole list, so an extra
    // sound fails as surely as a missing one.
    std::vector<int32_t> soundIndexes() const
    {
        std::vector<int32_t> v;
        for (const RecordingView::Sound& s : view.sounds)
            v.push_back(s.index);
        return v;
    }
};

// One turn message and what must follow. The inputs run from wasMine to myFinishing, the
// expectations from sounds to ownTurn.
struct TurnCase {
    const char* what;
    // Written to both turnFlag and m_ownTurn, so the two agree before the message and may differ
    // only after it.
    int wasMine;
    int mayShoot;
    int gameType;
    int32_t shotValue;
    const char* next;
    // Goes into slot 0 of the message, because "me" is the first member of the room that playing()
    // delivers. The same holds for myFinishing.
    int32_t myRemaining;
    int32_t myFinishing;
    std::vector<int32_t> sounds;
    // Whether a chat line naming the next shooter is expected. It is absent when my own turn
    // simply goes on.
    bool line;
    int turnFlag;
    int ownTurn;
};

TEST_F(GameFlowTest, TurnSoundsAndFlags)
{
    // A miss (-1) of mine gives sound 9 with 5 remaining and none with 0 remaining, yet game type
    // 5 gives 9 even at 0. Shot values 2 and 4 give 21 and 22. Value 5 with finishing 2 gives 24,
    // without the 12 that a turn newly mine brings at value 0.
    const TurnCase cases[] = {
        {"my miss with points to make", 1, 1, 0, -1, "amy", 5, 0, {9}, true, 0, 0},
        {"my miss with nothing left to make", 1, 1, 0, -1, "amy", 0, 0, {}, true, 0, 0},
        {"my miss in the gamble", 1, 1, 5, -1, "amy", 0, 0, {9}, true, 0, 0},
        {"my turn comes", 0, 1, 0, 0, "me", 3, 0, {12}, true, 1, 1},
        {"my turn goes on: no line, no 12", 1, 1, 0, 2, "me", 3, 0, {21}, false, 1, 1},
        {"the finishing shot's sound instead of the shot's", 0, 1, 0, 5, "me", 0, 2, {24}, true, 1, 1},
        {"another's big shot", 0, 1, 0, 4, "amy", 3, 0, {22}, true, 0, 0},
        {"my turn while the balls still run", 0, 0, 0, 0, "me", 3, 0, {12}, true, 1, 0},
    };
    for (const TurnCase& c : cases) {
        playing(c.gameType);
        fields().m_userRecord.turnFlag = c.wasMine;
        fields().m_ownTurn = c.wasMine;
        fields().m_mayShoot = c.mayShoot;
        TurnMessage t;
        t.shotValue = c.shotValue;
        t.nextShooter = c.next;
        t.remaining = {c.myRemaining, 0, 0, 0};
        t.finishing = {c.myFinishing, 0, 0, 0};
        t.inPlay = {1, 1, 1};
        deliver(t);
        EXPECT_EQ(soundIndexes(), c.sounds) << c.what;
        // playing() emptied the chat for this case, so any line found here comes from the turn
        // message.
        EXPECT_EQ(!view.chat.empty(), c.line) << c.what;
        if (c.line) {
            EXPECT_EQ(view.chat.back(), (RecordingView::ChatLine{0xFF00, std::string(c.next) + k("님이 칠 차례입니다")}))
                << c.what;
        }
        EXPECT_EQ(fields().m_userRecord.turnFlag, c.turnFlag) << c.what;
        EXPECT_EQ(fields().m_ownTurn, c.ownTurn) << c.what;
        // A turn in a running game restarts the shot clock whoever shoots next: timer 3 at 1000
        // ms, 30 on the count, and the tick taken from the test clock.
        EXPECT_EQ(view.timers.at(3), 1000u) << c.what;
        EXPECT_EQ(fields().m_shotClock, 30) << c.what;
        EXPECT_EQ(fields().m_shotClockTick, clock.now()) << c.what;
    }
}

TEST_F(GameFlowTest, ATurnTakesThePositionsOnlyWhenTheBallsRest)
{
    playing();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Marker positions that differ from those in the message, so a kept value can be told from a
    // taken one.
    fields().m_balls[1].x = 111.0;
    fields().m_balls[2].x = 222.0;
    TurnMessage t;
    t.nextShooter = "amy";
    t.inPlay = {1, 1, 1};
    t.x = {300.0f, 400.0f, 500.0f};
    t.y = {100.0f, 100.0f, 100.0f};
    // While m_mayShoot is 0 the balls still run here, and taking the message's positions would
    // make them jump. Ball 1 must therefore keep 111 and not take 400.
    fields().m_mayShoot = 0;
    deliver(t);
    EXPECT_EQ(fields().m_balls[1].x, 111.0);
    fields().m_mayShoot = 1;
    // The x values are 4-byte floats in a row, so offset 4 * 2 spoils the third one alone. Balls 0
    // and 1 still take 300 and 400, while ball 2 keeps its 222: one bad number does not discard
    // the whole message.
    GameBlock b = encode(t);
    BlockWriter(b).f32(TurnLayout::x + 4 * 2, nan);  // ball 2's x is not a number
    handlers.frameDispatchMessage(b);
    EXPECT_EQ(fields().m_balls[0].x, 300.0);
    EXPECT_EQ(fields().m_balls[1].x, 400.0);
    EXPECT_EQ(fields().m_balls[2].x, 222.0);
    // A cue ball off the table waits at its parking place.
    t.inPlay = {0, 1, 1};
    // Encoded afresh, so the bad number is gone. Ball 0 is now out of play and ignores the
    // message's 300 and 100 in favour of the parking coordinates.
    deliver(t);
    EXPECT_EQ(fields().m_balls[0].x, 156.2499976716936);
    EXPECT_EQ(fields().m_balls[0].y, 156.2499976716936);
}

TEST_F(GameFlowTest, ATurnOutsideAGameOnlySetsBallsAndPanel)
{
    // The 0 marks the room as having no game. The balls, panel values and cue ball are still taken
    // below, but there is no sound and no shot clock on timer 3.
    deliver(room({"me", "amy"}, 0));
    TurnMessage t;
    t.nextShooter = "me";
    t.inPlay = {1, 0, 1};
    t.shownValue = {7, 3, 0, 0};
    t.cueBall = 1;
    t.counter = 4;
    deliver(t);
    EXPECT_EQ(fields().m_balls[1].inPlay, 0);
    EXPECT_EQ(panel().player(0).shownValue, 7);
    EXPECT_EQ(panel().counter(), 4);
    EXPECT_EQ(fields().m_currentBall, 1);
    EXPECT_TRUE(view.sounds.empty());
    EXPECT_EQ(view.timers.count(3), 0u);
}

TEST_F(GameFlowTest, AShotStrikesTheCueBallAndIsRecorded)
{
    playing();
    // Gives "amy" 4 remaining and 1 finishing, the values the shot record must later show at her
    // index 1.
    panel().scorePanelSetTeamByName("amy", 4, 1);
    ShotMessage s;
    s.shooter = "amy";
    s.aimX = 400.0f;
    s.aimY = 150.0f;
    s.power = 700;
    s.sideAngle = 0.25f;
    s.verticalAngle = -0.5f;
    s.x = {250.0f, 750.0f, 250.0f};
    s.y = {210.0f, 250.0f, 250.0f};
    s.inPlay = {1, 1, 1, 5};
    // Chooses the ball that is struck: index 1, which the message places at 750, 250.
    fields().m_currentBall = 1;
    // Set beforehand so that its absence after the shot proves the handler stopped the shot clock.
    view.timers[3] = 1000;
    deliver(s);
    EXPECT_EQ(fields().m_mayShoot, 0);
    EXPECT_EQ(view.timers.count(3), 0u);
    EXPECT_EQ(fields().m_shotStartTime, clock.now());
    EXPECT_EQ(fields().m_balls[3].inPlay, 0) << "any value but 1 takes a ball off";

    // The same strike on a fresh ball, with the aim through the one helper.
    CBall expected;
    ballInit(expected);
    expected.x = 750.0;
    expected.y = 250.0;
    // The speed and direction can be compared exactly because this call gets the same position,
    // aim, power and angles as the handler's strike. A second way of converting the aim would show
    // up as a small difference.
    expected.ballStrike(aimToTable(400.0f), aimToTable(150.0f), 700, 0.25f, -0.5f);
    EXPECT_EQ(fields().m_balls[1].speed, expected.speed);
    EXPECT_EQ(fields().m_balls[1].dirX, expected.dirX);
    EXPECT_EQ(fields().m_balls[1].sideSpin, expected.sideSpin);

    ASSERT_EQ(view.shotRecords.size(), 1u);
    const ShotRecord& r = view.shotRecords[0];
    EXPECT_EQ(r.gameType, GameThreeBall);
    EXPECT_EQ(r.power, 700);
    EXPECT_EQ(r.cueBall, 1);
    EXPECT_EQ(r.aimX, aimToTable(400.0f));
    EXPECT_EQ(r.aimY, aimToTable(150.0f));
    EXPECT_EQ(r.x[1], 750.0f);
    EXPECT_EQ(r.inPlay[3], 0);
    // "amy" is the second member of the room, hence index 1 in the record's names, remaining and
    // finishing lists.
    EXPECT_EQ(r.shooterIndex, 1);
    EXPECT_EQ(r.gameShot, 1);
    EXPECT_EQ(r.names[1], "amy");
    EXPECT_EQ(r.handicaps[0], 150);
    // Seats without a player are filled with -1, which keeps them apart from a real 0. The 150
    // above is the handicap the fixture gives every member.
    EXPECT_EQ(r.handicaps[2], -1);
    EXPECT_EQ(r.remaining[1], 4);
    EXPECT_EQ(r.finishing[1], 1);
    EXPECT_EQ(r.remaining[3], -1);
}

TEST_F(GameFlowTest, AnInvalidOrNonFiniteShotMovesNothing)
{
    playing();
    ShotMessage s;
    // The first message is marked invalid. The second is valid and keeps the power of 500, so only
    // its infinite side angle can be the reason that nothing moves.
    s.valid = 0;
    s.power = 500;
    s.aimX = 10.0f;
    deliver(s);
    s.valid = 1;
    s.sideAngle = std::numeric_limits<float>::infinity();
    deliver(s);
    EXPECT_EQ(fields().m_balls[0].speed, 0.0);
    // Still 1, so neither message began a shot, and none was recorded.
    EXPECT_EQ(fields().m_mayShoot, 1);
    EXPECT_TRUE(view.shotRecords.empty());
}

TEST_F(GameFlowTest, AnotherShootersAimIsFollowedButNotOnTheOwnTurn)
{
    // The aim is followed only while another player shoots. The message's first value must be 1 as
    // well: with 0, m_aimX stays at 10 instead of going to 30.
    fields().m_ownTurn = 0;
    deliver(AimMessage{1, 10.0f, 20.0f});
    EXPECT_EQ(fields().m_aimX, 10.0f);
    deliver(AimMessage{0, 30.0f, 40.0f});
    EXPECT_EQ(fields().m_aimX, 10.0f);
    // On my own turn the aim is mine to set, so a relayed one must not overwrite it, and m_aimY
    // stays at 20.
    fields().m_ownTurn = 1;
    deliver(AimMessage{1, 50.0f, 60.0f});
    EXPECT_EQ(fields().m_aimY, 20.0f);
}

TEST_F(GameFlowTest, RefusedStartsAreShownToTheMasterAndOthers)
{
    struct Case {
        int32_t status;
        bool master;
        const char* text;  // null: nothing shown
        int x;
    };
    // The master is told the reason for each status, except -4, which shows nothing. Anyone else
    // gets one and the same text, whether the status is -1 or 0.
    const Case cases[] = {
        {-1, true, "혼자서는 게임을 시작 할 수 없습니다", 280},
        {-2, true, "게임 신청을 하지 않은 유저가 있습니다", 280},
        {-3, true, "편이 맞지 않습니다", 290},
        {-5, true, "배팅 금액을 설정하세요", 290},
        {-4, true, nullptr, 0},
        {-1, false, "방장만이 게임을 시작 할 수 있습니다", 280},
        {0, false, "방장만이 게임을 시작 할 수 있습니다", 280},
    };
    for (const Case& c : cases) {
        fields().m_roomData.masterName = c.master ? "me" : "amy";
        // Reset for each row, otherwise the box of the row before would still be visible when -4
        // is expected to show none.
        view.msgBox = {};
        GameStartMessage g;
        g.status = c.status;
        deliver(g);
        EXPECT_EQ(view.msgBox.visible, c.text != nullptr) << c.status;
        if (!c.text)
            continue;
        EXPECT_EQ(view.msgBox.text, k(c.text)) << c.status;
        EXPECT_EQ(view.msgBox.x, c.x) << c.status;
        EXPECT_EQ(view.msgBox.timeoutMs, 2500u);
        EXPECT_EQ(fields().m_userRecord.inGame, 0);
    }
}

TEST_F(GameFlowTest, AStartSetsTheRackTheShooterAndTheGame)
{
    deliver(room({"me", "amy"}));
    // Practice on, a stale turnFlag and, further down, a moving ball 2 are leftovers that the
    // start has to clear.
    fields().m_practice = 1;
    fields().m_userRecord.turnFlag = 1;  // left from the last game
    view.sounds.clear();
    GameStartMessage g;
    g.status = 1;
    g.firstShooter = "amy";
    g.x = {250.0f, 750.0f, 250.0f};
    g.y = {210.0f, 250.0f, 250.0f};
    g.cueBall = 1;
    g.timeValue = 30;
    fields().m_balls[2].speed = 3.0;
    deliver(g);
    ViewFields& f = fields();
    // The first shooter's name lands in both shooterName and turnNames[3], and the panel's shooter
    // becomes 1, her place in the room.
    EXPECT_EQ(f.m_roomData.shooterName, "amy");
    EXPECT_EQ(f.m_roomData.turnNames[3], "amy");
    EXPECT_EQ(f.m_ownTurn, 0);
    EXPECT_EQ(f.m_userRecord.turnFlag, 0);
    EXPECT_EQ(f.m_currentBall, 1);
    EXPECT_EQ(f.m_balls[1].x, 750.0);
    EXPECT_EQ(f.m_balls[2].speed, 0.0);
    EXPECT_EQ(f.m_userRecord.inGame, 1);
    EXPECT_EQ(f.m_roomData.running, 1);
    EXPECT_EQ(f.m_practice, 0);
    // A start does not yet allow a shot: m_mayShoot is 0 right after it, although no shot has been
    // made.
    EXPECT_EQ(f.m_mayShoot, 0);
    EXPECT_EQ(panel().status(), 1);
    EXPECT_EQ(panel().shooter(), 1);
    EXPECT_EQ(panel().scorePanelGetTimeLimit(), 30);
    EXPECT_EQ(panel().scorePanelGetClock(), 0);
    EXPECT_EQ(view.timers.at(3), 1000u);
    // The buttons change in pairs: table button 0 goes off as 13 comes on, and replay button 7
    // goes off as 2 comes on.
    EXPECT_EQ(view.tableButtons[0], 0);  // the master's start
    EXPECT_EQ(view.tableButtons[13], 1);
    EXPECT_EQ(view.replayButtons[7], 0);
    EXPECT_EQ(view.replayButtons[2], 1);
    EXPECT_EQ(view.capture, 0);
    EXPECT_EQ(soundIndexes(), std::vector<int32_t>{7});
    EXPECT_EQ(view.lastChat()->text, k("게임이 시작 되었습니다"));
}

// A practice replay that still plays when the game starts stops there: the
// game's shots are aimed by the player, and no next replayed shot follows.
TEST_F(GameFlowTest, AStartStopsAReplayThatPlays)
{
    deliver(room({"me", "amy"}));
    ViewFields& f = fields();
    f.m_practice = 1;
    // Sets up by hand what a running replay looks like: panel open, button 7 on, button 2 off and
    // timer 10 waiting. The start must undo the playing state, both buttons and the timer.
    f.m_replayPanel = 1;
    f.m_replayPlaying = 1;
    view.replayButtonEnable(7, 1);
    view.replayButtonEnable(2, 0);
    view.viewSetTimer(10, 500);  // the next replayed shot was asked for
    GameStartMessage g;
    g.status = 1;
    g.firstShooter = "me";
    g.x = {250.0f, 750.0f, 250.0f};
    g.y = {210.0f, 250.0f, 250.0f};
    g.cueBall = 0;
    deliver(g);
    EXPECT_EQ(f.m_replayPlaying, 0);
    EXPECT_EQ(view.timers.count(10), 0u) << "no replayed shot comes after the start";
    EXPECT_EQ(view.replayButtons[7], 0);
    EXPECT_EQ(view.replayButtons[2], 1);
    EXPECT_EQ(f.m_ownTurn, 1);
}

// The shot's end a player's client reports is the end of the shot the server
// relayed, whatever the frames did around it: the start of a game leaves the
// balls to settle but reports nothing, and a shot relayed while the balls
// still move starts from rest as every other client (and shotrun) starts it.
struct ReportedShotCase {
    const char* what;
    int framesAfterStart;   // frames between the game's start and the shot
    bool earlierShotMoving; // a first shot is relayed and still runs when the second comes
};

// Adds the case parameter to the existing fixture, so its helpers and fresh view serve each case.
class ReportedShotTest : public GameFlowTest, public ::testing::WithParamInterface<ReportedShotCase> {};

TEST_P(ReportedShotTest, OnlyTheRelayedShotIsReportedAndItEndsAsTheSimulationSays)
{
    const ReportedShotCase& c = GetParam();
    // Both shots put the three balls on the same spots. The result of the last one therefore
    // cannot depend on where the first one left them, unless leftover motion leaks in.
    const auto shot = [](float aimX, float aimY, int32_t power, float side, float vertical) {
        ShotMessage s;
        s.valid = 1;
        s.shooter = "amy";
        s.aimX = aimX;
        s.aimY = aimY;
        s.power = power;
        s.sideAngle = side;
        s.verticalAngle = vertical;
        s.x = {250.0f, 750.0f, 250.0f};
        s.y = {210.0f, 250.0f, 250.0f};
        s.inPlay = {1, 1, 1};
        return s;
    };
    const ShotMessage first = shot(470.0f, 155.0f, 900, 0.3f, 0.2f);
    const ShotMessage last = shot(300.0f, 100.0f, 650, -0.4f, -0.6f);
    const auto frames = [&](int n) {
        for (int k = 0; k < n; ++k)
            view.stepPhysics();
    };
    // Decodes every shot end sent since the test began. The frame's list is not cleared in
    // between, so the count taken at the end also catches an early or doubled report.
    const auto shotEnds = [&] {
        std::vector<ShotEndReport> ends;
        for (const GameBlock& b : frame.sent)
            if (blockCode(b) == CM_SHOT_END) {
                ends.emplace_back();
                EXPECT_TRUE(decode(b, ends.back()));
            }
        return ends;
    };

    {
        SCOPED_TRACE(c.what);
        deliver(room({"me", "amy"}));
        GameStartMessage g;
        g.status = 1;
        g.firstShooter = "amy";
        g.x = {250.0f, 750.0f, 250.0f};
        g.y = {210.0f, 250.0f, 250.0f};
        g.cueBall = 0;
        deliver(g);
        deliver(room({"me", "amy"}, 1));  // the room's state marks me a player after the start
        ASSERT_EQ(fields().m_isPlayer, 1);
        frames(c.framesAfterStart);
        if (c.earlierShotMoving) {
            deliver(first);
            const auto objectBallMoves = [&] {
                return fields().m_balls[1].speed != 0.0 || fields().m_balls[2].speed != 0.0;
            };
            // Waits until the cue ball has set another ball moving, so the second shot arrives
            // with more than the cue ball in motion. The limit of 200 frames turns a miss into a
            // failed assertion instead of an endless loop.
            for (int k = 0; k < 200 && !objectBallMoves(); ++k)
                frames(1);
            frames(2);
            ASSERT_TRUE(objectBallMoves());
            ASSERT_EQ(fields().m_mayShoot, 0) << "the first shot still runs";
        }
        EXPECT_TRUE(shotEnds().empty()) << "nothing is reported before the shot ends";

        deliver(last);
        // m_mayShoot goes back to 1 when the shot is over. The limit of 2000 frames keeps a shot
        // that never settles from hanging the test.
        for (int k = 0; k < 2000 && !fields().m_mayShoot; ++k)
            frames(1);
        ASSERT_EQ(fields().m_mayShoot, 1);
        frames(3);  // frames at rest report nothing more

        // Describes the last shot to the stand-alone simulation, using the message's own numbers
        // and the view's ball radius. A different radius would change the collisions and so the
        // end positions.
        ShotSetup setup;
        setup.gameType = GameThreeBall;
        setup.cueBall = 0;
        setup.ballRadius = fields().ballRadius;
        for (int i = 0; i < 3; ++i)
            setup.balls[i] = ShotBall{1, last.x[i], last.y[i]};
        setup.aimX = last.aimX;
        setup.aimY = last.aimY;
        setup.power = last.power;
        setup.sideAngle = last.sideAngle;
        setup.vertAngle = last.verticalAngle;
        const ShotOutcome expected = simulateShot(setup);
        ASSERT_TRUE(expected.finished);

        const std::vector<ShotEndReport> ends = shotEnds();
        // A wrong count is noted and the test goes on, but an empty list must stop it, since
        // back() needs an element.
        EXPECT_EQ(ends.size(), 1u);
        ASSERT_FALSE(ends.empty());
        const ShotEndReport& end = ends.back();
        EXPECT_EQ(end.result, expected.result);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(end.state[i], 1) << "ball " << i;
            // The report carries floats while the simulation keeps more precision, so its value is
            // narrowed first. After that the match is exact, with no tolerance to hide a different
            // course of steps.
            EXPECT_EQ(end.x[i], static_cast<float>(expected.balls[i].x)) << "ball " << i;
            EXPECT_EQ(end.y[i], static_cast<float>(expected.balls[i].y)) << "ball " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ReportedShotTest,
                         ::testing::Values(ReportedShotCase{"the shot comes before any frame after the start", 0, false},
                                           ReportedShotCase{"frames after the start run before the shot comes", 3, false},
                                           ReportedShotCase{"a shot comes while an earlier one still moves", 1, true}),
                         [](const ::testing::TestParamInfo<ReportedShotCase>& info) {
                             // Cases are named 0, 1 and 2, because GoogleTest names may not hold
                             // the spaces found in the descriptions.
                             return std::to_string(info.index);
                         });

TEST_F(GameFlowTest, BallInHandAndPlacedBalls)
{
    playing(GameFifteen);
    // Ball 0 is taken off before each of the two messages, so each must bring it back by itself.
    fields().m_balls[0].inPlay = 0;
    deliver(BallFixMessage{1, 4, 321.0f, 123.0f});
    EXPECT_EQ(fields().m_balls[4].x, 321.0);
    EXPECT_EQ(fields().m_balls[0].inPlay, 1);
    fields().m_balls[0].inPlay = 0;
    // First value 3 turns on ball moving and starts the turn in the view, whereas 1 above only
    // placed ball 4.
    deliver(BallFixMessage{3, 0, 0.0f, 0.0f});
    EXPECT_EQ(fields().m_ballMoveMode, 1);
    EXPECT_TRUE(view.called("viewTurnStarted"));
    EXPECT_EQ(fields().m_balls[0].inPlay, 1);
    // A ball number outside 0..15 is ignored.
    GameBlock b = encode(BallFixMessage{1, 4, 1.0f, 1.0f});
    // 16 is the first number past the range. It is written over the encoded ball number, and ball
    // 4 keeping 321 shows that the message's 1.0 was not used.
    BlockWriter(b).i32(BallFixMessageLayout::ball, 16);
    handlers.frameDispatchMessage(b);
    EXPECT_EQ(fields().m_balls[4].x, 321.0);
}

TEST_F(GameFlowTest, MoneyEndsTheGameWithItsSoundsAndANewRack)
{
    playing(GameFifteen);
    // The game ends in the middle of my own turn, so there is a turnFlag to clear.
    fields().m_ownTurn = 1;
    fields().m_userRecord.turnFlag = 1;
    MoneyMessage m;
    // "amy" comes first here although "me" sits first in the room. Chat lines follow the order of
    // the entries, so the first one tells of her -500.
    m.entries = {MoneyEntry{"amy", -1, -500, 0}, MoneyEntry{"me", 1, 500, 0}};
    deliver(m);
    ViewFields& f = fields();
    EXPECT_EQ(f.m_userRecord.turnFlag, 0);
    EXPECT_EQ(f.m_userRecord.inGame, 0);
    EXPECT_EQ(f.m_practice, 1) << "practice takes over, the own turn with it";
    EXPECT_EQ(f.m_roomData.running, 0);
    EXPECT_EQ(f.m_ballCount, 16);
    EXPECT_EQ(panel().scorePanelCount(), 0);
    EXPECT_EQ(soundIndexes(), std::vector<int32_t>{19});
    EXPECT_TRUE(view.called("viewStartPractice"));
    EXPECT_EQ(f.m_cameraDistance, 937);
    EXPECT_EQ(view.capture, 1);
    EXPECT_EQ(view.tableButtons[0], 1);  // the master may start again
    EXPECT_EQ(view.tableButtons[3], 1);
    EXPECT_EQ(view.tableButtons[13], 0);
    EXPECT_TRUE(view.chat.empty()) << "money lines only in the gamble";
    for (const RoomMemberTexts& e : f.m_roomData.members)
        EXPECT_EQ(e.ready, "0");

    // The same message in the gamble gives one line per entry. playing() emptied the chat, so the
    // two lines are all its own.
    playing(GameThreeBallGamble);
    deliver(m);
    ASSERT_EQ(view.chat.size(), 2u);
    EXPECT_EQ(view.chat[0].text, "amy" + k("님의 변경된 금액은 ") + "-500" + k("입니다"));
}

TEST_F(GameFlowTest, WinnerTexts)
{
    struct Case {
        int32_t teamGame, team, members;
        const char* name;
        std::string text;
        bool sound;
    };
    // The place is 2 in every message, but it appears only in the third row, with no teams and
    // three members. With two members the text is a plain win, and in a team game it names the
    // team. The sound plays only when the winner is "me".
    const Case cases[] = {
        {1, 0, 2, "amy", k(" A팀의 ") + "amy" + k("님이 승리 하였습니다"), false},
        {1, 1, 2, "me", k(" B팀의 ") + "me" + k("님이 승리 하였습니다"), true},
        {0, 0, 3, "amy", "amy" + k("님이 ") + "2" + k("등 하였습니다"), false},
        {0, 0, 2, "amy", "amy" + k("님이 승리 하였습니다"), false},
    };
    for (const Case& c : cases) {
        view.sounds.clear();
        fields().m_roomData.memberCount = c.members;
        deliver(WinnerMessage{c.name, 2, c.teamGame, c.team});
        EXPECT_EQ(view.chat.back(), (RecordingView::ChatLine{0xFFFFFF, c.text}));
        EXPECT_EQ(!view.sounds.empty(), c.sound);
    }
}

TEST_F(GameFlowTest, RoomSwitchesAnswerThePlayerAndOthers)
{
    playing(GameThreeBall);
    // The last value picks the team: 1 is stored as "B" in the room and as 1 on the panel.
    deliver(TeamChangeMessage{"me", 1, 1});
    EXPECT_EQ(fields().m_roomData.members[0].team, "B");
    EXPECT_EQ(view.lastChat()->text, k("팀을 변경 하였습니다."));
    EXPECT_EQ(panel().player(0).team, 1);
    // The middle 0 marks a failed change, which is answered with its own chat line.
    deliver(TeamChangeMessage{"amy", 0, 1});
    EXPECT_EQ(view.lastChat()->text, k("팀 변경이 실패 하였습니다."));

    deliver(GiveupModeMessage{"me", 1, 1});
    EXPECT_EQ(fields().m_giveupAllowed, 1);
    EXPECT_EQ(view.tableButtons[11], 0);
    EXPECT_EQ(view.tableButtons[12], 1);
    EXPECT_EQ(view.lastChat()->text, k("포기 가능 모드로 설정 되었습니다"));
    // 7 is neither on nor off, so a button still holding it was not touched at all.
    view.tableButtons.fill(7);
    deliver(GiveupModeMessage{"amy", 1, 0});
    EXPECT_EQ(fields().m_giveupAllowed, 0);
    EXPECT_EQ(view.tableButtons[11], 7) << "another's change leaves the buttons";

    deliver(GiveupMessage{"amy", 1});
    EXPECT_EQ(view.lastChat()->text, "amy" + k("님이 게임을 포기하였습니다"));
    // My refused give-up opens the message box instead of adding a chat line.
    deliver(GiveupMessage{"me", 0});
    EXPECT_EQ(view.msgBox.text, k("방장이 게임포기를 설정해야만 합니다"));

    deliver(LeaveReserveMessage{"me", 1, 1});
    EXPECT_EQ(fields().m_leaveReserved, 1);
    EXPECT_EQ(view.tableButtons[3], 0);
    EXPECT_EQ(view.tableButtons[4], 1);
    deliver(LeaveReserveMessage{"amy", 1, 0});
    EXPECT_EQ(view.lastChat()->text, "amy" + k("님이 방 나가기 예약을 취소 하였습니다."));
    // A failed request that would cancel must not clear the reservation made above.
    deliver(LeaveReserveMessage{"me", 0, 0});
    EXPECT_EQ(fields().m_leaveReserved, 1) << "only a valid reservation counts";

    deliver(RoomOptionMessage{1, 1});
    EXPECT_EQ(fields().m_roomOption, 1);
    EXPECT_EQ(panel().option(), 1);
    EXPECT_EQ(view.tableButtons[7], 1);
    EXPECT_EQ(view.tableButtons[8], 0);
    // 3600 in this message reads 60 on the panel, unlike the game start's timeValue, where 30
    // stays 30.
    deliver(TimeLimitMessage{1, 3600});
    EXPECT_EQ(panel().scorePanelGetTimeLimit(), 60);
}

TEST_F(GameFlowTest, GameRequestsMarkReadinessAndTheOwnButtons)
{
    // "amy" is listed first and so is the master. "me" is at index 1, where the ready marks are
    // expected.
    deliver(room({"amy", "me"}));
    deliver(GameRequestMessage{"me", 1, 1});
    EXPECT_EQ(fields().m_userRecord.requested, 1);
    EXPECT_EQ(view.tableButtons[1], 0);
    EXPECT_EQ(view.tableButtons[2], 1);
    EXPECT_EQ(fields().m_roomData.members[1].ready, "1");
    EXPECT_EQ(panel().player(1).ready, 1);
    deliver(GameRequestMessage{"amy", 1, 1});
    EXPECT_EQ(view.lastChat()->text, "amy" + k(" 님이 게임을 신청하였습니다"));
    // Taking the request back restores button 1 and the "0" mark. Only my own requests are checked
    // against the buttons; amy's is checked by its chat line.
    deliver(GameRequestMessage{"me", 1, 0});
    EXPECT_EQ(fields().m_userRecord.requested, 0);
    EXPECT_EQ(view.tableButtons[1], 1);
    EXPECT_EQ(fields().m_roomData.members[1].ready, "0");
    // The middle 0 means the request failed, which is answered by a chat line.
    deliver(GameRequestMessage{"me", 0, 1});
    EXPECT_EQ(view.lastChat()->text, k("게임 신청이 실패 하였습니다"));
}

} // namespace
} // namespace billiards::testing
