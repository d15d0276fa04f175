// The table's input over the view double: the stroke script with Ctrl held,
// its spins, the camera's clamps, the hit-point drag, free aiming, ball in
// hand, clicks on the score panel's names and the hot keys; practice strokes
// recorded with F12 and played again from the replay panel.
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/handlers/game_handlers.h"
#include "billiards/input/table_input.h"
#include "billiards/physics/aim.h"
#include "billiards/physics/racks.h"
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/server_records.h"
#include "billiards/replay/replay_panel.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/virtual_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace billiards {
namespace {

using plat::MK_CONTROL;
using plat::MK_LBUTTON;
using plat::MK_RBUTTON;
// The input keeps its own key constants in an unnamed namespace, out of reach here, so these
// repeat the offsets from F1 and must change with them.
constexpr uint32_t kF1 = plat::VK_F1, kF2 = plat::VK_F1 + 1, kF4 = plat::VK_F1 + 3, kF5 = plat::VK_F1 + 4,
                   kF6 = plat::VK_F1 + 5, kF11 = plat::VK_F1 + 10, kF12 = plat::VK_F12,
                   kLeftOfOne = plat::VK_OEM_3;

// The tests call TableInput directly and read the results from the doubles: blocks in frame.sent,
// sounds in view.sounds, and hook calls as texts in `hooks`, in the order they came. The order of
// the members matters, as the view is built on the frame and the input on the view.
class TableInputTest : public ::testing::Test {
protected:
    plat::ManualClock clock{50000};
    plat::ScopedClock scopedClock{clock};
    plat::MessageBoxRecorder boxes;
    RecordingFrame frame;
    RecordingView view{frame};
    std::vector<std::string> hooks;
    std::optional<int32_t> musicVolume;
    CShotRecorder recorder;
    // The hooks are given by position and must follow the order of TableInputHooks. Two of them
    // share the type void(int32_t), so swapping those would still compile.
    TableInput input{view, TableInputHooks{
                               [this] { hooks.push_back("buttons"); },
                               [this](int32_t i) { hooks.push_back("stop " + std::to_string(i)); },
                               [this](int32_t v) { musicVolume = v; },
                               [this](int32_t x, int32_t y) {
                                   hooks.push_back("origin " + std::to_string(x) + "," + std::to_string(y));
                               },
                               [this] {
                                   hooks.push_back("clear");
                                   recorder.shotRecorderClear();
                               },
                               [this] { hooks.push_back("title"); },
                           }};

    TableInputTest()
    {
        // The frame is built before the view that refers to it, so its pointer back to the view
        // can be set no earlier than here.
        frame.view = &view;
        frame.userId = "me";
        ViewFields& f = view.fields();
        f.m_userId = f.m_userRecord.userId = "me";
        f.m_gameType = GameThreeBall;
        f.m_ballCount = 3;
        f.ballRadius = 13;
        f.m_screen = 1;
        // The centre, where the input itself puts the pointer after a free move. The first move of
        // a test is then measured from there.
        f.m_lastMouseX = f.m_lastMouseY = 400;
        rackForGameType(f);
    }
    ViewFields& fields() { return view.fields(); }
    // Leaves inGame alone. stroke() looks for a game first, so on the player's own turn a stroke
    // is struck here and not sent while inGame is 0.
    void practice()
    {
        fields().m_practice = 1;
        fields().m_ownTurn = 1;
    }
    void ownTurnInAGame()
    {
        fields().m_userRecord.inGame = 1;
        fields().m_ownTurn = 1;
    }
    // Mouse moves with Ctrl held, at x 400.
    void ctrlMoves(const std::vector<int32_t>& ys)
    {
        for (int32_t y : ys)
            input.tableMouseMove(MK_CONTROL, 400, y);
    }
    // Decodes the shots among the blocks sent, in sending order, and passes over other codes. The
    // count runs on from the start of the test unless the test clears frame.sent.
    std::vector<ShotMessage> shotsSent() const
    {
        std::vector<ShotMessage> shots;
        for (const GameBlock& b : frame.sent) {
            ShotMessage m;
            if (blockCode(b) == CM_SHOT && decode(b, m))
                shots.push_back(m);
        }
        return shots;
    }
    bool soundPlayed(int32_t index, int32_t volume) const
    {
        for (const RecordingView::Sound& s : view.sounds)
            if (s.index == index && s.volume == volume)
                return true;
        return false;
    }
    // Runs the physics until the balls rest.
    void settle()
    {
        fields().m_fps = 60.0f;
        // The limit ends the loop if the balls never rest, and the assertion then reports it. A
        // failed ASSERT leaves this helper and not the test that called it.
        for (int i = 0; i < 20000 && !fields().m_mayShoot; ++i)
            view.stepPhysics();
        ASSERT_EQ(fields().m_mayShoot, 1);
    }
    // The server's echo of the last shot sent, run until the balls rest.
    void echoAndSettle(GameHandlers& handlers)
    {
        // Taking back() of an empty vector is undefined, so a missing shot has to stop the helper
        // here.
        ASSERT_FALSE(shotsSent().empty());
        ShotMessage echo = shotsSent().back();
        echo.valid = 1;
        handlers.frameDispatchMessage(encode(echo, SM_SHOT));
        settle();
    }
    // A game in which the player has the turn.
    void ownTurnInARunningGame()
    {
        // Room and player state beyond ownTurnInAGame, for the tests that also pass server
        // messages through GameHandlers.
        fields().m_roomData.running = 1;
        fields().m_isPlayer = 1;
        ownTurnInAGame();
        fields().m_userRecord.turnFlag = 1;
    }
};

// One run of Ctrl moves and the power it must give. The power is worked out from the last
// movement, the pull-back and the factor.
struct StrokeCase {
    const char* what;
    bool game;  // own turn in a game, else practice
    float powerFactor;
    std::vector<int32_t> ys;  // Ctrl moves
    int32_t power;            // 0: no stroke
};

TEST_F(TableInputTest, TheStrokeScript)
{
    // In the first row the start is row 400. Row 440 is a pull of 40, which raises m_maxPull to 40
    // / 2 + 10 = 30. Row 380 is 20 above the start, beyond the radius of 13, and strikes: the last
    // movement of 20 gives 200, under the limit of 300. In the last row, 387 is exactly 13 above
    // the start, which is not yet enough.
    const StrokeCase cases[] = {
        {"practice: pulled back 40, pushed 20 at once", false, 1.0f, {405, 420, 440, 400, 380}, 200},
        {"own turn: the same stroke goes to the server", true, 1.0f, {405, 420, 440, 400, 380}, 200},
        {"a slow push gives ten times its last movement", false, 1.0f, {405, 420, 440, 430, 420, 410, 400, 397, 394, 391, 388, 385}, 30},
        {"no pull-back: at most 100 times the factor", false, 0.9f, {398, 380}, 90},
        {"no pull-back, own turn", true, 1.0f, {398, 300}, 100},
        {"a long pull is held to 100", false, 1.0f, {405, 500, 700, 600, 400, 300, 100}, 1000},
        {"pushed up by the radius only: no stroke", false, 1.0f, {405, 420, 440, 400, 387}, 0},
    };
    for (const StrokeCase& c : cases) {
        view.sounds.clear();
        frame.sent.clear();
        hooks.clear();
        ViewFields& f = fields();
        // The rows share one fixture, so fields and latches start afresh for each, and what the
        // constructor had set must be set again. A latch left from the row before could keep this
        // row's stroke from arming.
        f = ViewFields{};
        f.m_userId = f.m_userRecord.userId = "me";
        f.m_gameType = GameThreeBall;
        f.m_ballCount = 3;
        f.ballRadius = 13;
        rackForGameType(f);
        f.m_lastMouseX = f.m_lastMouseY = 400;
        f.m_powerFactor = c.powerFactor;
        input.latches = InputLatches{};
        // A timer 3 must exist beforehand, or its absence after the shot would prove nothing.
        view.timers[3] = 1000;
        if (c.game)
            ownTurnInAGame();
        else
            practice();
        ctrlMoves(c.ys);

        const std::vector<ShotMessage> shots = shotsSent();
        if (c.power == 0) {
            EXPECT_TRUE(shots.empty()) << c.what;
            EXPECT_EQ(f.m_mayShoot, 1) << c.what;
            // The stroke is still armed, so a further move upwards would strike.
            EXPECT_EQ(f.m_strokeArmed, 1) << c.what;
            continue;
        }
        EXPECT_EQ(f.m_strokeArmed, 0) << c.what;
        EXPECT_EQ(f.m_pull, 0) << c.what;
        EXPECT_EQ(f.m_hitX, 45) << c.what;
        if (c.game) {
            ASSERT_EQ(shots.size(), 1u) << c.what;
            EXPECT_EQ(shots[0].power, c.power) << c.what;
            EXPECT_EQ(shots[0].aimX, f.m_aimX) << c.what << ": scene units go to the server";
            EXPECT_EQ(view.timers.count(3), 0u) << c.what;
            EXPECT_EQ(f.m_shotClock, 30) << c.what;
            EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "stop 15"), 1) << c.what << ": the clock's sound";
            EXPECT_EQ(f.m_mayShoot, 1) << c.what << ": the balls move when the server's echo comes";
            EXPECT_EQ(f.m_balls[0].speed, 0.0) << c.what;
        } else {
            EXPECT_TRUE(shots.empty()) << c.what;
            EXPECT_EQ(f.m_mayShoot, 0) << c.what;
            // A copy of a ball the stroke has not touched, reset and put in the cue ball's place,
            // is struck with the expected power. The cue ball itself already carries its speed. A
            // hit point at the centre gives no side spin and a vertical of -0.2.
            CBall expected = f.m_balls[1];
            ballInit(expected);
            expected.x = f.m_balls[0].x;
            expected.y = f.m_balls[0].y;
            expected.ballStrike(aimToTable(f.m_aimX), aimToTable(f.m_aimY), c.power, 0.0, -0.2f);
            EXPECT_EQ(f.m_balls[0].speed, expected.speed) << c.what;
            EXPECT_TRUE(soundPlayed(0, std::min(c.power / 10, 100))) << c.what;
        }
    }
}

// A quick hand strokes again before the server has answered the first shot:
// whatever re-arms the stroke (a free move, Ctrl's release, a left press),
// nothing more goes out until the echo comes back or a new turn begins.
TEST_F(TableInputTest, ASecondStrokeBeforeTheEchoSendsNoSecondShot)
{
    GameHandlers handlers(view, frame);
    ownTurnInARunningGame();
    // The shot goes out at row 380, 20 above the start. The moves to 360 and 340 already fall into
    // the wait for the echo.
    ctrlMoves({405, 440, 400, 380, 360, 340});
    ASSERT_EQ(shotsSent().size(), 1u);

    // This move re-arms the stroke through rearmStroke(), so the shot awaiting its echo is what
    // holds back the Ctrl moves that follow.
    input.tableMouseMove(0, 400, 400);
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(shotsSent().size(), 1u) << "after a free move";
    input.ctrlUp(400);
    input.keyDown(plat::VK_CONTROL, true);
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(shotsSent().size(), 1u) << "after Ctrl's release";
    input.tableLeftDown(400, 300);
    input.tableLeftUp(400, 300);
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(shotsSent().size(), 1u) << "after a left press";

    // The echo: the balls run and come to rest; the turn is still the
    // player's, and Ctrl's release starts the next stroke.
    echoAndSettle(handlers);
    input.ctrlUp(400);
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(shotsSent().size(), 2u) << "after the echo";

    // No echo this time; the server gives the next turn to the player.
    TurnMessage turn;
    turn.nextShooter = "me";
    turn.inPlay = {1, 1, 1};
    handlers.frameDispatchMessage(encode(turn));
    // The first of these moves finds the new turn begun. It ends the wait for the missing echo and
    // re-arms the stroke before it reaches stroke(), so the same run of moves can strike.
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(shotsSent().size(), 3u) << "a new turn";
}

TEST_F(TableInputTest, ReleasingCtrlReArmsTheStroke)
{
    GameHandlers handlers(view, frame);
    ownTurnInARunningGame();
    ctrlMoves({405, 440, 400, 380, 360});
    echoAndSettle(handlers);
    // m_strokeArmed is still 0 from the first stroke. stroke() follows these moves and returns
    // before it strikes, although row 380 is past the start by more than the radius.
    ctrlMoves({405, 440, 400, 380});
    ASSERT_EQ(shotsSent().size(), 1u) << "Ctrl held all along: the same stroke";
    // The release finds strokeEndLatch set by the first stroke, and so arms the next one.
    input.ctrlUp(400);
    input.keyDown(plat::VK_CONTROL, true);
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(shotsSent().size(), 2u) << "Ctrl released and pressed again: a new stroke";
}

// The hand holds the mouse still (Ctrl down or not) while the balls of the
// last stroke run; the next stroke starts a new turn without a free move.
TEST_F(TableInputTest, ANewTurnReArmsTheStrokeWithoutAFreeMove)
{
    GameHandlers handlers(view, frame);
    auto deliver = [&](const auto& message) { handlers.frameDispatchMessage(encode(message)); };
    auto myTurn = [&] {
        TurnMessage t;
        t.nextShooter = "me";
        t.inPlay = {1, 1, 1};
        t.cueBall = 0;
        deliver(t);
    };
    ownTurnInARunningGame();

    // The turn goes on after a point.
    ctrlMoves({405, 440, 400, 380, 360});
    ASSERT_EQ(shotsSent().size(), 1u);
    echoAndSettle(handlers);
    // Without this turn the moves below would send nothing, since Ctrl was not released and no
    // move was made without it.
    myTurn();
    ctrlMoves({405, 440, 400, 380});
    ASSERT_EQ(shotsSent().size(), 2u) << "the own turn after a point";

    // The game ends: practice follows at once.
    echoAndSettle(handlers);
    MoneyMessage money;
    money.entries = {MoneyEntry{"me", 1, 500, 0}};
    deliver(money);
    ASSERT_EQ(fields().m_practice, 1);
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(fields().m_mayShoot, 0) << "the first practice stroke strikes";
    settle();

    // A practice stroke's balls come to rest: the next stroke.
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(fields().m_mayShoot, 0) << "the next practice stroke strikes";
    settle();

    // A game starts with the player's shot.
    GameStartMessage start;
    start.status = 1;
    start.firstShooter = "me";
    start.x = {250.0f, 750.0f, 500.0f};
    start.y = {250.0f, 250.0f, 250.0f};
    start.cueBall = 0;
    deliver(start);
    settle();
    // Earlier shots are dropped so that the count below is this game's alone.
    frame.sent.clear();
    ctrlMoves({405, 440, 400, 380});
    EXPECT_EQ(shotsSent().size(), 1u) << "the first shot of a game";
}

// After a replay has played out, the hit-point marker shows where the next
// stroke strikes the cue ball.
TEST_F(TableInputTest, AfterAReplayTheNextStrokeHitsWhereTheMarkerShows)
{
    practice();
    ReplayPanel panel(view, recorder);
    ShotRecord r;
    r.gameType = GameThreeBall;
    r.power = 300;
    r.x = {200, 350, 500};
    r.y = {250, 250, 250};
    r.inPlay = {1, 1, 1};
    r.sideAngle = 0.2f;  // by a shooter of level 30: the marker at (-22, 32)
    r.verticalAngle = 0.1f;
    r.aimX = 800.0f;
    r.aimY = 400.0f;
    r.shooterIndex = 0;
    r.handicaps = {30, 0, 0, 0};
    recorder.shotRecorderAppend(r);
    fields().m_replayPanel = 1;
    panel.replayPlayStep();
    ASSERT_EQ(fields().m_spinOffsetX, -22);
    settle();
    ASSERT_EQ(view.timers.count(10), 1u);
    // The test does the timer's work: it stops timer 10 and asks for the next step itself. The
    // list holds one record, so that step ends the replay.
    view.viewKillTimer(10);
    panel.replayPlayStep();  // the list's end
    ASSERT_EQ(fields().m_replayPlaying, 0);

    const int32_t markerX = fields().m_spinOffsetX, markerY = fields().m_spinOffsetY;
    // Known factors in place of those the replay left, since the expected angles below are worked
    // out with 0.4 and 0.3.
    fields().m_sideSpinFactor = 0.4f;
    fields().m_vertSpinFactor = 0.3f;
    // Recording has to be on before the stroke, as the record is where its angles are read from.
    input.keyDown(kF12, true);
    ctrlMoves({405, 440, 400, 380});
    ASSERT_EQ(view.shotRecords.size(), 1u);
    // The formula of stroke(), with the marker's offset in place of the hit point less 45. For the
    // marker at (-22, 32) the side is -22 * -0.0222 * 0.4, about 0.196. The vertical is 32 *
    // 0.0222 * 0.3 - 0.2, about 0.013, and being positive it is raised by 1.75 to about 0.023.
    float vertical = static_cast<float>(markerY) * 0.022222223f * 0.3f - 0.2f;
    if (vertical >= 0)
        vertical *= 1.75f;
    EXPECT_FLOAT_EQ(view.shotRecords[0].sideAngle, static_cast<float>(markerX) * -0.022222223f * 0.4f);
    EXPECT_FLOAT_EQ(view.shotRecords[0].verticalAngle, std::min(vertical, 1.0f));
}

TEST_F(TableInputTest, TheStrokesSpinsComeFromTheHitPointAndTheFactors)
{
    struct Case {
        int32_t hitX, hitY;
        float sideFactor, vertFactor;
        float side, vertical;
    };
    // For the hit point (60, 30) the side is 15 * -0.0222 * 0.4 = -0.133 and the vertical -15 *
    // 0.0222 * 0.3 - 0.2 = -0.3. In the third row 0.3 - 0.2 is positive and times 1.75 gives
    // 0.175. In the last, 0.85 * 1.75 is over 1 and is held to 1.
    const Case cases[] = {
        {45, 45, 0.4f, 0.3f, 0.0f, -0.2f},
        {60, 30, 0.4f, 0.3f, -0.13333334f, -0.3f},
        {30, 90, 0.8f, 0.3f, 0.26666668f, 0.175f},
        {45, 90, 0.8f, 1.05f, 0.0f, 1.0f},
    };
    ownTurnInAGame();
    for (const Case& c : cases) {
        frame.sent.clear();
        // No echo comes in this test, so without a new turn the shot of the case before would hold
        // this one back.
        fields().m_turnBegan = 1;  // each case a turn of its own
        input.tableMouseMove(0, 400, 400);
        // Set anew for each case, because a strike puts the hit point back to 45.
        fields().m_hitX = c.hitX;
        fields().m_hitY = c.hitY;
        fields().m_sideSpinFactor = c.sideFactor;
        fields().m_vertSpinFactor = c.vertFactor;
        ctrlMoves({405, 440, 400, 380});
        const std::vector<ShotMessage> shots = shotsSent();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_FLOAT_EQ(shots[0].sideAngle, c.side) << c.hitX;
        EXPECT_FLOAT_EQ(shots[0].verticalAngle, c.vertical) << c.hitY;
    }
}

TEST_F(TableInputTest, TheStrokeWhileBallsMoveOnlyWaitsForTheNextOne)
{
    practice();
    fields().m_mayShoot = 0;
    // Cleared so that the 1 expected below must come from the moves. They take the branch for
    // rolling balls, which sets the latch and also brings m_maxPull back to 10.
    input.latches.strokeLatch = 0;
    fields().m_maxPull = 50;
    ctrlMoves({405, 380});
    EXPECT_EQ(input.latches.strokeLatch, 1);
    EXPECT_EQ(fields().m_maxPull, 10);
    EXPECT_EQ(fields().m_pullDraw, 0);
    EXPECT_EQ(fields().m_balls[0].speed, 0.0);
}

// The wheel table below reuses this type, with the wheel's delta in `y`. The delta's sign picks
// the direction and its size does not count.
struct CameraCase {
    const char* what;
    int32_t distance;
    int32_t y;  // the right-button move from row 400
    int32_t expected;
};

TEST_F(TableInputTest, TheCameraDistanceIsHeldToItsClamps)
{
    // A drag moves the camera by rows * 5 * 0.625, cut to a whole number: 10 rows give 31.25, so
    // 31, and 20 rows give 62. From 1200 that makes 1262, which is over 1250 and becomes 1249.
    // From 1219 it makes exactly 1250, which is kept.
    const CameraCase drags[] = {
        {"down by 10 from the centre: 31 nearer", 937, 410, 906},
        {"up by 10: 31 farther", 937, 390, 968},
        {"beyond 1250 gives 1249", 1200, 380, 1249},
        {"exactly 1250 stays", 1219, 390, 1250},
        {"below 62.5 gives 62", 100, 420, 62},
        {"63 stays", 94, 410, 63},
    };
    for (const CameraCase& c : drags) {
        fields().m_cameraDistance = c.distance;
        fields().m_lastMouseY = 400;
        input.tableMouseMove(MK_RBUTTON, 400, c.y);
        EXPECT_EQ(fields().m_cameraDistance, c.expected) << c.what;
        EXPECT_EQ(fields().m_lastMouseY, 400) << c.what << ": the cursor goes back to the centre";
    }
    const CameraCase wheel[] = {
        {"up: 62 farther", 937, 120, 999},   {"beyond 1250 gives 1249", 1200, 120, 1249},
        {"1188 to 1250 stays", 1188, 120, 1250}, {"down: 62 nearer", 937, -120, 875},
        {"below 62.5 gives 62", 100, -120, 62},
    };
    // A wheel step is 62 whatever the delta: 1188 + 62 is 1250 and stays, while 100 - 62 is 38 and
    // becomes 62.
    for (const CameraCase& c : wheel) {
        fields().m_cameraDistance = c.distance;
        input.tableMouseWheel(c.y);
        EXPECT_EQ(fields().m_cameraDistance, c.expected) << c.what;
    }
}

TEST_F(TableInputTest, FreeAimingHandsTheDeltasToTheSceneAndPutsTheCursorBack)
{
    fields().m_maxPull = 40;
    input.tableMouseMove(0, 410, 395);
    EXPECT_EQ(fields().m_mouseMoved, 1);
    // The deltas are the last point less the new one: 400 - 410 is -10 across, and 400 - 395 is 5
    // for a move up.
    EXPECT_EQ(fields().m_mouseDX, -10);
    EXPECT_EQ(fields().m_mouseDY, 5);
    EXPECT_EQ(fields().m_lastMouseX, 400);
    EXPECT_EQ(fields().m_lastMouseY, 400);
    EXPECT_EQ(fields().m_maxPull, 10);
    EXPECT_EQ(hooks, std::vector<std::string>{"buttons"});

    // With the right button only the yaw turns.
    input.tableMouseMove(MK_RBUTTON, 390, 420);
    EXPECT_EQ(fields().m_mouseDX, 10);
    // Still the 5 of the move before. With the right button the rows go to the camera distance and
    // m_mouseDY is not written; otherwise it would be 400 - 420 = -20.
    EXPECT_EQ(fields().m_mouseDY, 5);

    // A free cursor only points at the buttons.
    fields().m_mouseMoved = 0;
    fields().m_freeCursor = 1;
    input.tableMouseMove(0, 300, 300);
    EXPECT_EQ(fields().m_mouseMoved, 0);
}

TEST_F(TableInputTest, TheHitPointDragsWithItsSoundsOnTheOwnTurn)
{
    practice();
    // The press point (300, 300) and the offsets at that moment are taken here, once. The two
    // moves after it are measured from them, so the last is 100 to the right and is held to 43,
    // which puts m_hitX at 45 + 43 = 88.
    input.tableMouseMove(MK_LBUTTON, 300, 300);
    input.tableMouseMove(MK_LBUTTON, 320, 290);
    input.tableMouseMove(MK_LBUTTON, 400, 300);
    EXPECT_EQ(view.sounds, (std::vector<RecordingView::Sound>{{3, 100}})) << "the press sound once";
    EXPECT_EQ(fields().m_spinOffsetX, 43) << "held to the circle";
    EXPECT_EQ(fields().m_hitX, 88);
    EXPECT_EQ(fields().m_hitY, 45);
    input.tableMouseMove(0, 400, 300);
    input.tableMouseMove(0, 400, 300);
    EXPECT_EQ(view.sounds, (std::vector<RecordingView::Sound>{{3, 100}, {4, 100}})) << "the release sound once";

    // Ctrl with the left button drags too, from where the press began.
    input.tableMouseMove(MK_LBUTTON | MK_CONTROL, 300, 320);
    EXPECT_EQ(fields().m_spinOffsetY, 20);

    // Outside a game and out of practice, or while a replay plays: nothing.
    for (int32_t playing : {0, 1}) {
        // 0 is neither practice nor replay, and 1 is practice with a replay playing. Each value
        // meets a different half of the condition that stops the drag.
        fields().m_practice = playing;
        fields().m_replayPlaying = playing;
        fields().m_hitX = 45;
        input.tableMouseMove(MK_LBUTTON, 350, 350);
        EXPECT_EQ(fields().m_hitX, 45);
    }
}

TEST_F(TableInputTest, BallInHandCyclesTheBallsAndPlacesThemWithTheMouse)
{
    practice();
    std::vector<int32_t> placed;
    for (int i = 0; i < 4; ++i) {
        input.keyDown(kLeftOfOne, true);
        placed.push_back(fields().m_placeBallIndex);
        EXPECT_EQ(fields().m_ballMoveMode, 1);
    }
    // With three balls, the step after ball 2 reaches m_ballCount and goes back to ball 0.
    EXPECT_EQ(placed, (std::vector<int32_t>{0, 1, 2, 0}));

    const double x = fields().m_balls[0].x, y = fields().m_balls[0].y;
    input.tableMouseMove(0, 410, 390);
    // The move is 10 right and 10 up from (400, 400). The ball's place loses its fraction before
    // the move is added, hence the trunc.
    EXPECT_EQ(fields().m_balls[0].x, std::trunc(x) + 10);
    EXPECT_EQ(fields().m_balls[0].y, std::trunc(y) + 10) << "up on the screen is up the table";

    // A click outside a game ends ball in hand.
    input.tableLeftDown(400, 300);
    EXPECT_EQ(fields().m_ballMoveMode, 0);
    // With -1 the next press of the key begins at ball 0 again.
    EXPECT_EQ(fields().m_placeBallIndex, -1);

    // In a game the key only ends it; the release fixes the cue ball.
    ownTurnInAGame();
    fields().m_ballMoveMode = 1;
    input.tableLeftUp(400, 300);
    EXPECT_EQ(fields().m_ballMoveMode, 0);
    EXPECT_EQ(fields().m_cameraMode, 0);
    ASSERT_EQ(frame.sentCodes(), std::vector<int32_t>{CM_BALL_FIX});
    fields().m_ballMoveMode = 1;
    input.keyDown(kLeftOfOne, true);
    EXPECT_EQ(fields().m_ballMoveMode, 0);
}

TEST_F(TableInputTest, ALeftPressArmsTheStrokeOnlyOverTheTableWhileBallsRest)
{
    struct Case {
        int32_t x, y, mayShoot, armed;
    };
    // Row 400 still counts as the table and 401 does not. The third case is on the table while the
    // balls roll. m_strokeArmed is cleared first, as a 1 from the case before would stay.
    for (const Case& c : {Case{400, 300, 1, 1}, Case{400, 401, 1, 0}, Case{400, 300, 0, 0}}) {
        fields().m_strokeArmed = 0;
        fields().m_mayShoot = c.mayShoot;
        input.tableLeftDown(c.x, c.y);
        EXPECT_EQ(fields().m_strokeArmed, c.armed) << c.y;
        if (c.armed) {
            EXPECT_EQ(fields().m_strokeStartY, c.y);
        }
    }
}

TEST_F(TableInputTest, ScorePanelNamesAnswerClicksStrictlyInsideTheirBoxes)
{
    CScorePanel& scores = view.scorePanel();
    scores.scorePanelAddPlayer("amy", 0, 0);
    scores.scorePanelAddPlayer("bob", 0, 0);
    fields().m_freeCursor = 1;
    // The boxes start at x 89 + 168 * i and y 531, and are 130 by 20 with their edges left out.
    // (258, 532) is the first point inside the second box, which is bob's.
    input.tableLeftDown(89 + 168 + 1, 532);
    input.tableLeftDown(89 + 168, 540);       // on the edge
    input.tableLeftDown(89 + 2 * 168 + 5, 540);  // a third box the panel does not hold
    ASSERT_EQ(frame.sentCodes(), std::vector<int32_t>{CM_USER_INFO});
    UserInfoRequest r;
    decode(frame.sent[0], r);
    EXPECT_EQ(r.name, "bob");
    input.tableRightDown(100, 545);
    EXPECT_EQ(fields().m_whisperTarget, "amy");
    fields().m_freeCursor = 0;
    // This point lies in bob's box, so a click that counted would have changed the target from
    // amy.
    input.tableRightDown(260, 545);
    EXPECT_EQ(fields().m_whisperTarget, "amy") << "the captured cursor clicks nothing";
}

TEST_F(TableInputTest, HotKeys)
{
    ViewFields& f = fields();
    input.keyDown(plat::VK_TAB, true);
    EXPECT_EQ(f.m_cameraMode, 1);
    EXPECT_TRUE(soundPlayed(5, 100));
    f.m_cameraMode = 2;
    input.keyDown(plat::VK_TAB, true);
    EXPECT_EQ(f.m_cameraMode, 1) << "anything but 1 becomes 1";
    // The camera mode is 1 here, so a Tab that still switched would make it 0.
    f.m_ballMoveMode = 1;
    input.keyDown(plat::VK_TAB, true);
    EXPECT_EQ(f.m_cameraMode, 1) << "kept in ball-move mode";
    f.m_ballMoveMode = 0;

    input.keyDown(plat::VK_CONTROL, true);
    EXPECT_EQ(f.m_ctrlHeld, 1);
    f.m_maxPull = 60;
    f.m_pull = 30;
    input.ctrlUp(377);
    EXPECT_EQ(f.m_ctrlHeld, 0);
    EXPECT_EQ(f.m_pull, 0);
    EXPECT_EQ(f.m_strokeStartY, 377);
    EXPECT_EQ(f.m_maxPull, 10);

    // viewSetCapture takes 1 to free the cursor and 0 to capture it, the reverse of what its name
    // suggests.
    input.keyDown(plat::VK_ESCAPE, true);
    EXPECT_EQ(view.capture, 1) << "a captured cursor is freed";
    f.m_freeCursor = 1;
    input.keyDown(plat::VK_ESCAPE, true);
    EXPECT_EQ(view.capture, 0);

    // The help, the chat on the table, the music and the effects all start switched on, so their
    // first press gives 0.
    input.keyDown(kF1, true);
    EXPECT_EQ(f.m_helpOverlay, 0);
    input.keyDown(kF4, true);
    EXPECT_EQ(f.m_chatOnTable, 0);
    view.sounds.clear();
    input.keyDown(kF2, true);
    EXPECT_EQ(view.sounds, (std::vector<RecordingView::Sound>{{5, 100}}));

    // The waiting room takes F5 and F6 only.
    input.keyDown(kF1, false);
    input.keyDown(plat::VK_TAB, false);
    EXPECT_EQ(f.m_helpOverlay, 0);
    EXPECT_EQ(f.m_cameraMode, 1);
    input.keyDown(kF5, false);
    EXPECT_EQ(f.m_musicOn, 0);
    EXPECT_EQ(musicVolume, 0);
    input.keyDown(kF5, true);
    EXPECT_EQ(musicVolume, 100);
    input.keyDown(kF6, false);
    EXPECT_EQ(f.m_effectsOn, 0);

    // F11 outside a game: the panel and the chat log's place.
    f.m_ballMoveMode = 1;
    // An F11 press changes the ball-move mode and the log's origin together, so the mode is set
    // and the list emptied to see both. Opening moves the log to (9, 38) and closing puts it back
    // to (9, 8).
    hooks.clear();
    input.keyDown(kF11, true);
    EXPECT_EQ(f.m_replayPanel, 1);
    EXPECT_EQ(f.m_ballMoveMode, 0);
    input.keyDown(kF11, true);
    EXPECT_EQ(f.m_replayPanel, 0);
    EXPECT_EQ(hooks, (std::vector<std::string>{"origin 9,38", "origin 9,8"}));
    f.m_userRecord.inGame = 1;
    input.keyDown(kF11, true);
    EXPECT_EQ(f.m_replayPanel, 0) << "not in a game";

    // F12: recording on empties the list; both say so in the chat log.
    hooks.clear();
    input.keyDown(kF12, true);
    input.keyDown(kF12, true);
    // Switching the recording off repaints the title and does not clear, so the recorded shots are
    // still there for the replay panel.
    EXPECT_EQ(hooks, (std::vector<std::string>{"clear", "title", "title"}));
    ASSERT_EQ(view.chat.size(), 2u);
    EXPECT_EQ(view.chat[0].text, plat::cp949("녹화가 시작되었습니다"));
    EXPECT_EQ(view.chat[1].text, plat::cp949("녹화가 종료되었습니다"));
    EXPECT_EQ(view.chat[0].colour, 255u);
}

// F12 records the practice strokes; F11's panel puts the balls back and
// plays them again: they end where the strokes left them.
TEST_F(TableInputTest, PracticeStrokesRecordedWithF12PlayAgainFromTheReplayPanel)
{
    practice();
    ReplayPanel panel(view, recorder);
    std::vector<ShotRecord> appended;
    input.keyDown(kF12, true);
    const double startX = fields().m_balls[0].x;
    std::vector<double> after;
    for (int32_t stroke = 0; stroke < 2; ++stroke) {
        input.tableMouseMove(0, 400, 400);  // a free move re-arms the stroke
        fields().m_aimX = 400.0f + 50.0f * stroke;
        fields().m_aimY = 150.0f;
        ctrlMoves({405, 440, 400, 380});
        settle();
        after.push_back(fields().m_balls[0].x);
    }
    input.keyDown(kF12, true);
    ASSERT_EQ(view.shotRecords.size(), 2u);
    // The view double collects the records in its own list, so the test hands them to the recorder
    // the replay panel reads. This comes after both F12 presses, since switching the recording on
    // clears that recorder.
    for (const ShotRecord& r : view.shotRecords)
        recorder.shotRecorderAppend(r);

    input.keyDown(kF11, true);
    panel.replayFirst();
    // The record holds single-precision places, so the start is rounded in the same way before it
    // is compared.
    EXPECT_EQ(fields().m_balls[0].x, static_cast<float>(startX));
    panel.replayPlayStep();
    settle();
    EXPECT_EQ(fields().m_balls[0].x, after[0]);
    ASSERT_EQ(view.timers.count(10), 1u) << "the scene asks for the next record";
    view.viewKillTimer(10);
    panel.replayPlayStep();
    settle();
    // The record keeps the balls' places as singles: the second stroke
    // starts from its record's rounding of the first's end.
    EXPECT_NEAR(fields().m_balls[0].x, after[1], 0.01);
    view.viewKillTimer(10);
    // Both records have been played, so this third step finds the end of the list and stops the
    // replay.
    panel.replayPlayStep();
    EXPECT_EQ(fields().m_replayPlaying, 0);
}

} // namespace
} // namespace billiards
