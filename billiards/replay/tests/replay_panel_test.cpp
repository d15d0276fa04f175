// The replay panel's operations on a list of five shots: where the cursor
// goes, which record is put back on the table, the replayed stroke with its
// hit-point marker, a whole list played through the scene's timer, the
// panel's drawing and its clicks.
#include "billiards/panel/score_panel.h"
#include "billiards/physics/aim.h"
#include "billiards/replay/tests/replay_fixture.h"
#include "platform/canvas/picture_canvas.h"

#include <climits>
#include <functional>

namespace billiards::testing {
namespace {

// Sentinel put in ball 0's x before an operation. The five records place that ball at 100 to 140,
// so a 999 left afterwards proves that no record was put back.
constexpr float kUntouched = 999.0f;

// One operation and the state expected after it. The rows run in order on the same panel, so a row
// starts from the cursor and playing state that the row above left.
struct CursorStep {
    const char* what;
    std::function<void(ReplayPanel&)> op;
    // While playing this is one past the record shown, because reading a record moves the cursor
    // on: play from cursor 1 shows record 1 and leaves 2.
    int32_t cursor;
    int32_t shown;    // the record put back on the table, -1 none
    int32_t playing;
};

TEST_F(ReplayTest, TheCursorOnFiveRecords)
{
    fill(5);
    const CursorStep steps[] = {
        {"last", &ReplayPanel::replayLast, 4, 4, 0},
        {"previous", &ReplayPanel::replayPrevious, 3, 3, 0},
        {"next", &ReplayPanel::replayNext, 4, 4, 0},
        {"next at the end", &ReplayPanel::replayNext, 4, -1, 0},
        {"first", &ReplayPanel::replayFirst, 0, 0, 0},
        {"previous at the start", &ReplayPanel::replayPrevious, 0, 0, 0},
        {"next", &ReplayPanel::replayNext, 1, 1, 0},
        {"play from the cursor", &ReplayPanel::replayPlayStep, 2, 1, 1},
        {"play on", &ReplayPanel::replayPlayStep, 3, 2, 1},
        {"stop", &ReplayPanel::replayStop, 3, -1, 0},
        {"play", &ReplayPanel::replayPlayStep, 4, 3, 1},
        {"a panel button stops the replay", &ReplayPanel::replayLast, 4, 4, 0},
        {"play the last", &ReplayPanel::replayPlayStep, 5, 4, 1},
        {"play at the end stops at once", &ReplayPanel::replayPlayStep, 5, -1, 0},
    };
    for (const CursorStep& s : steps) {
        ViewFields& f = fields();
        f.m_balls[0].x = kUntouched;
        // Set to 1 beforehand so that a play step has to clear it, while browsing must end with it
        // still at 1.
        f.m_mayShoot = 1;
        s.op(panel);
        EXPECT_EQ(recorder.shotRecorderGetCursor(), s.cursor) << s.what;
        EXPECT_EQ(f.m_replayPlaying, s.playing) << s.what;
        EXPECT_EQ(view.replayButtons[ReplayStop], s.playing) << s.what;
        EXPECT_EQ(view.replayButtons[ReplayPlay], 1 - s.playing) << s.what;
        // Nothing was restored, so the sentinel must survive. The current ball and the speed still
        // belong to an earlier row and are not checked.
        if (s.shown < 0) {
            EXPECT_EQ(f.m_balls[0].x, kUntouched) << s.what;
            continue;
        }
        EXPECT_EQ(f.m_balls[0].x, 100.0 + 10.0 * s.shown) << s.what;
        EXPECT_EQ(f.m_currentBall, s.shown % 2) << s.what << ": the record's cue ball is the current one";
        EXPECT_EQ(f.m_mayShoot, s.playing ? 0 : 1) << s.what;
        // Only a play step strikes the cue ball; first, previous, next and last leave it at rest.
        EXPECT_EQ(f.cueBall().speed > 0, s.playing == 1) << s.what;
    }
    EXPECT_EQ(recorder.shotRecorderCount(), 5) << "the panel never changes the list";
}

TEST_F(ReplayTest, AnEmptyListShowsNothing)
{
    using Op = void (ReplayPanel::*)();
    // With no record to read, the play step too must leave the playing flag at 0, just as when it
    // runs off the end of a filled list.
    for (Op op : {&ReplayPanel::replayFirst, &ReplayPanel::replayPrevious, &ReplayPanel::replayNext,
                  &ReplayPanel::replayLast, &ReplayPanel::replayPlayStep}) {
        fields().m_balls[0].x = kUntouched;
        (panel.*op)();
        EXPECT_EQ(recorder.shotRecorderGetCursor(), 0);
        EXPECT_EQ(fields().m_balls[0].x, kUntouched);
        EXPECT_EQ(fields().m_replayPlaying, 0);
    }
}

TEST_F(ReplayTest, RestoringPutsEveryBallBackAtRest)
{
    ViewFields& f = fields();
    // Every ball starts moving and in play, so the zeros and the record's flags checked below can
    // only come from the restore.
    for (CBall& b : f.m_balls) {
        b.speed = 3.0;
        b.dirX = 1.0;
        b.roll = 0.5;
        b.sideSpin = 0.2;
        b.inPlay = 1;
    }
    // Record 3 is odd and so has cue ball 1, which the last check expects as the current ball.
    ShotRecord r = numbered(3);
    r.inPlay[1] = 0;
    // 900.5 is exact in a float, so comparing it with the ball's position needs no tolerance.
    r.x[15] = 900.5f;
    panel.replayRestore(r);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f.m_balls[i].speed, 0.0) << i;
        EXPECT_EQ(f.m_balls[i].dirX, 0.0) << i;
        EXPECT_EQ(f.m_balls[i].roll, 0.0) << i;
        EXPECT_EQ(f.m_balls[i].sideSpin, 0.0) << i;
        EXPECT_EQ(f.m_balls[i].inPlay, r.inPlay[i]) << i;
        // Ball 0 is expected at y 250 - 130 = 120, the other fifteen at 250.
        EXPECT_EQ(f.m_balls[i].y, 250.0 - (i == 0 ? 130.0 : 0.0)) << i;
    }
    EXPECT_EQ(f.m_balls[15].x, 900.5);
    EXPECT_EQ(f.m_currentBall, 1);
}

// A recorded spin and the marker offset it must give. The level selects the range the spin is
// measured against: side 0.2 is half of 0.4 and gives -22, but a quarter of 0.8 and gives -11.
struct MarkerCase {
    const char* what;
    int32_t shooter;
    int32_t level;  // of the shooter's place, when it is one of the four
    float side, vertical;
    int32_t offsetX, offsetY;
};

TEST_F(ReplayTest, TheReplayedStrokeShowsItsHitPointByTheShootersLevel)
{
    // Positive side moves the marker to negative x, positive vertical to positive y. An unlisted
    // level and a shooter index outside 0 to 3 give the same offsets as level 400. In the last row
    // the two spins have opposite signs, yet both offsets are INT_MIN.
    const MarkerCase cases[] = {
        {"level 30: side 0.4, vertical 0.3", 1, 30, 0.2f, 0.1f, -22, 32},
        {"level 400: side 0.8, vertical 1.0", 2, 400, 0.2f, 0.1f, -11, 9},
        {"an unlisted level", 0, 77, 0.2f, 0.1f, -11, 9},
        {"no shooter", -1, 0, 0.2f, 0.1f, -11, 9},
        {"a shooter beyond the four", 7, 0, 0.2f, 0.1f, -11, 9},
        {"draw: not scaled back", -1, 0, -0.2f, -0.5f, 11, -13},
        {"a huge spin saturates", -1, 0, 1e30f, -1e30f, INT_MIN, INT_MIN},
    };
    for (const MarkerCase& c : cases) {
        // Clearing also puts the cursor back to 0, so the play step reads the one record appended
        // below.
        recorder.shotRecorderClear();
        ShotRecord r = numbered(1);
        r.shooterIndex = c.shooter;
        r.handicaps = {150, 150, 150, 150};
        // The rows with shooter -1 and 7 would index outside the four places, so only a real place
        // gets the row's level.
        if (c.shooter >= 0 && c.shooter < 4)
            r.handicaps[c.shooter] = c.level;
        r.sideAngle = c.side;
        r.verticalAngle = c.vertical;
        recorder.shotRecorderAppend(r);
        panel.replayPlayStep();
        EXPECT_EQ(fields().m_spinOffsetX, c.offsetX) << c.what;
        EXPECT_EQ(fields().m_spinOffsetY, c.offsetY) << c.what;
    }
}

TEST_F(ReplayTest, TheReplayedStrokeStrikesTheRecordsCueBallAfresh)
{
    ViewFields& f = fields();
    // Leftovers of an earlier shot; the zeros expected below show that the play step resets the
    // counters before the new stroke.
    f.m_shotCounters.hitRed = 1;
    f.m_shotCounters.cushionsFirst = 4;
    recorder.shotRecorderAppend(numbered(1));
    panel.replayPlayStep();

    // The same stroke made directly on a separate ball, with the record's position, aim and power.
    // Both go through the same arithmetic, so speed and direction are compared exactly.
    CBall expected;
    ballInit(expected);
    expected.x = 350.0;  // ball 1 of the record
    expected.y = 250.0;
    expected.ballStrike(1000.0f, 250.0f, 301, 0.0f, 0.0f);
    EXPECT_EQ(f.m_currentBall, 1);
    EXPECT_EQ(f.m_balls[1].speed, expected.speed);
    EXPECT_EQ(f.m_balls[1].dirX, expected.dirX);
    // Ball 0 was not the record's cue ball and must stay at rest.
    EXPECT_EQ(f.m_balls[0].speed, 0.0);
    EXPECT_EQ(f.m_mayShoot, 0);
    EXPECT_EQ(f.m_shotCounters.hitRed, 0) << "the shot's events start afresh";
    EXPECT_EQ(f.m_shotCounters.cushionsFirst, 0);
    // The view keeps the aim in scene units: the aim line waits on it.
    EXPECT_EQ(aimToTable(f.m_aimX), 1000.0f);
    EXPECT_EQ(aimToTable(f.m_aimY), 250.0f);
}

// In practice with the panel shown, the scene asks for the next record once
// a replayed shot has come to rest (timer 10); the list's end stops it.
TEST_F(ReplayTest, AWholeListPlaysThroughTheScenesTimerAndStopsAtItsEnd)
{
    ViewFields& f = fields();
    f.m_replayPanel = 1;
    f.m_fps = 60.0f;
    // The game type goes in before racking, since rackForGameType gets nothing but these fields to
    // work from.
    fields().m_gameType = GameThreeBall;
    rackForGameType(f);
    fill(3);
    panel.replayFirst();
    panel.replayPlayStep();
    // Starts at 1 for the play step just made; the loop adds the later ones.
    int played = 1;
    // The frame limit ends the test with a failed count instead of hanging if the balls do not
    // come to rest or the replay does not stop.
    for (int frames = 0; frames < 20000 && f.m_replayPlaying; ++frames) {
        view.stepPhysics();
        // The test stands in for the timer firing: once the scene has armed timer 10, it makes the
        // next play step itself.
        if (view.timers.count(10)) {
            EXPECT_EQ(view.timers[10], 500u);
            EXPECT_EQ(f.m_mayShoot, 1);
            // Removed before the next stroke; if it stayed armed, the following frame would take
            // it for a new rest and start another record in mid-shot.
            view.viewKillTimer(10);
            panel.replayPlayStep();
            // Adds the flag as the step left it. Records 1 and 2 add 1 each, and the step at the
            // list's end adds 0, so three records give 3.
            played += f.m_replayPlaying;
        }
    }
    EXPECT_EQ(played, 3);
    EXPECT_EQ(f.m_replayPlaying, 0);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 3);
    EXPECT_EQ(view.replayButtons[ReplayPlay], 1);
    EXPECT_EQ(view.replayButtons[ReplayStop], 0);
}

TEST_F(ReplayTest, APracticeStrokesRecordNamesTheOwnUserWithThePanelsValues)
{
    ViewFields& f = fields();
    rackForGameType(f);
    f.m_aimX = 400.0f;
    f.m_aimY = 150.0f;
    f.m_currentBall = 1;
    CScorePanel& scores = view.scorePanel();
    // Another player is added first, so the own user is not in the panel's first place, though the
    // record must still put it in place 0.
    scores.scorePanelAddPlayer("amy", 0, 0);
    scores.scorePanelAddPlayer("me", 0, 0);
    scores.scorePanelSetValueByName("me", 250);
    scores.scorePanelSetTeamByName("me", 6, 2);

    ShotRecord r = practiceShotRecord(f, scores, 420, 0.1f, -0.3f);
    EXPECT_EQ(r.gameType, GameThreeBall);
    EXPECT_EQ(r.power, 420);
    EXPECT_EQ(r.cueBall, 1);
    // The record keeps positions as floats, so the ball's value is narrowed the same way before
    // comparing.
    EXPECT_EQ(r.x[2], static_cast<float>(f.m_balls[2].x));
    // Three-ball uses balls 0 to 2, so ball 3 is recorded as out of play.
    EXPECT_EQ(r.inPlay[3], 0);
    EXPECT_EQ(r.sideAngle, 0.1f);
    EXPECT_EQ(r.verticalAngle, -0.3f);
    EXPECT_EQ(r.aimX, aimToTable(400.0f));
    EXPECT_EQ(r.aimY, aimToTable(150.0f));
    EXPECT_EQ(r.shooterIndex, 0);
    EXPECT_EQ(r.gameShot, 0);
    EXPECT_EQ(r.names, (std::array<std::string, 4>{"me", "", "", ""}));
    EXPECT_EQ(r.handicaps, (std::array<int32_t, 4>{250, 0, 0, 0}));
    EXPECT_EQ(r.remaining, (std::array<int32_t, 4>{6, 0, 0, 0}));
    EXPECT_EQ(r.finishing, (std::array<int32_t, 4>{2, 0, 0, 0}));

    // With the panel emptied, the three looked-up values must become -1 rather than keep 250, 6
    // and 2.
    scores.scorePanelReset();
    r = practiceShotRecord(f, scores, 420, 0.1f, -0.3f);
    EXPECT_EQ(r.handicaps[0], -1) << "the panel does not list the own id";
    EXPECT_EQ(r.remaining[0], -1);
    EXPECT_EQ(r.finishing[0], -1);
}

// Draws the panel into a picture in memory. The mouse position and button state reach the panel as
// arguments of the draw call, so clicks are made by drawing.
class ReplayDrawTest : public ReplayTest {
protected:
    plat::Picture target;
    plat::Picture playbg;
    CImageButtonSet buttons;
    plat::PictureTextRecorder texts;

    ReplayDrawTest()
    {
        target.create(800, 496);
        playbg.create(286, 30);
        replayDefineButtons(buttons);
        // A colour other than the target's 0, so the edge of the copied background can be found by
        // reading pixels.
        plat::fillPicture(playbg.view(), 0, 0, 286, 30, 0x123456);
    }
    void draw(int32_t x, int32_t y)
    {
        plat::PictureCanvas dc(target.view());
        panel.replayDrawPanel(dc, buttons, playbg.view(), x, y, fields().m_leftDown);
    }
    // Pressed and released over a point.
    void click(int32_t x, int32_t y)
    {
        // A click takes two frames: one drawn with the button down and one with it up, both at the
        // same point.
        fields().m_leftDown = 1;
        draw(x, y);
        fields().m_leftDown = 0;
        draw(x, y);
    }
};

TEST_F(ReplayDrawTest, ThePanelShowsItsBackgroundAndTheCursorOfTheCount)
{
    fill(5);
    panel.replayLast();
    // The pointer is kept well away from the panel, which covers 286 by 30 pixels in the top left
    // corner.
    draw(500, 300);
    EXPECT_EQ(target.view().at(2, 2), 0x123456u);
    EXPECT_EQ(target.view().at(285, 29), 0x123456u);
    // Column 286 and row 30 are the first outside the background and must be left as they were.
    EXPECT_EQ(target.view().at(286, 29), 0u);
    EXPECT_EQ(target.view().at(2, 30), 0u);
    // The cursor is shown counting from 0, so the last of five reads 4. Both numbers are padded to
    // three characters.
    const auto counter = texts.find("  4 /  5");
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_EQ(counter[0].x, 20);
    EXPECT_EQ(counter[0].y, 10);
    EXPECT_EQ(counter[0].colour, 0xffffu);
}

// A click at a point, the two conditions it is made under, and the result. Saving and loading show
// up as a timer armed with 0 ms, not as a dialog opened while drawing.
struct ClickCase {
    const char* what;
    int32_t x, y;
    int32_t freeCursor, inGame;
    int32_t cursor;  // after the click, from 4 of 5
    int32_t timer;   // armed with 0 ms, -1 none
};

TEST_F(ReplayDrawTest, AClickActsOnlyWhileTheCursorIsFreeAndNeverInAGame)
{
    const ClickCase cases[] = {
        {"first", 90, 10, 1, 0, 0, -1},
        {"previous", 110, 10, 1, 0, 3, -1},
        {"next at the end", 160, 10, 1, 0, 4, -1},
        {"first, the cursor captured", 90, 10, 0, 0, 4, -1},
        {"first, in a game", 90, 10, 1, 1, 4, -1},
        {"save: the dialog opens from timer 8", 210, 10, 1, 0, 4, kTimerSaveShots},
        {"load: the dialog opens from timer 9", 250, 10, 1, 0, 4, kTimerLoadShots},
        {"beside the buttons", 60, 10, 1, 0, 4, -1},
    };
    fill(5);
    for (const ClickCase& c : cases) {
        // Brings the cursor back to 4, so the rows do not depend on each other.
        panel.replayLast();
        // A timer armed by an earlier row would otherwise be counted for this one.
        view.timers.clear();
        fields().m_freeCursor = c.freeCursor;
        fields().m_userRecord.inGame = c.inGame;
        click(c.x, c.y);
        EXPECT_EQ(recorder.shotRecorderGetCursor(), c.cursor) << c.what;
        if (c.timer < 0) {
            EXPECT_TRUE(view.timers.empty()) << c.what;
        } else {
            ASSERT_EQ(view.timers.count(c.timer), 1u) << c.what;
            EXPECT_EQ(view.timers[c.timer], 0u) << c.what;
        }
    }
}

TEST_F(ReplayDrawTest, PlayAndStopShareAPlace)
{
    fill(2);
    panel.replayFirst();
    // Play reads record 0 and moves the cursor to 1; the later stop must not move it back.
    click(135, 10);
    EXPECT_EQ(fields().m_replayPlaying, 1);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 1);
    // The double keeps the enabled states; the set draws what the view enabled.
    buttons.buttonSetEnable(ReplayPlay, view.replayButtons[ReplayPlay]);
    buttons.buttonSetEnable(ReplayStop, view.replayButtons[ReplayStop]);
    // The same point as before: with play disabled and stop enabled, the click has to reach stop.
    click(135, 10);
    EXPECT_EQ(fields().m_replayPlaying, 0) << "the same place now stops";
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 1);
}

} // namespace
} // namespace billiards::testing
