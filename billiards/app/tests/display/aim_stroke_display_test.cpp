// Aiming and the stroke by a person's mouse at the display. On the own
// turn the cursor is captured and the aim turns with the pointer's moves:
// the program puts the real pointer back at the picture's (400, 400) after
// each move, so that a move of one pixel turns the aim by a fraction of a
// degree, five pixels by more and twenty by more still (judged from the
// aims the client reports to the server each second). Then a stroke with
// Ctrl held, the mouse pulled back and pushed forward: the client's CM_SHOT
// goes where it aimed, and its report of the shot's end is shotrun's.
//
// A person's desktop is not the test display: the same turn is played again
// with the pointer slowed to half (the server then puts it between pixels,
// as acceleration does), and by the program scaled by 2 on the second
// screen of a display; in each, the aim turns by what the hand moved and the
// stroke's power is that of its last move.
#include "billiards/app/tests/display/display_road.h"
#include "billiards/app/tests/shotrun_outcomes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace billiards::display {
namespace {

using namespace std::chrono_literals;

// The pointer's transformation: the server moves it by a part of what the
// hand (xdotool's relative moves) does.
void slowThePointer(double factor)
{
    const std::string f = std::to_string(factor);
    plat::ProcessStart spec;
    spec.argv = {"xinput", "set-prop", "Virtual core XTEST pointer", "Coordinate Transformation Matrix", f, "0", "0",
                 "0", f, "0", "0", "0", "1"};
    spec.searchPath = true;
    plat::Process p;
    ASSERT_TRUE(p.start(spec)) << "xinput is missing (scripts/bootstrap installs it)";
    ASSERT_TRUE(p.waitForExit(5000));
    uint32_t code = 1;
    p.exitCode(code);
    ASSERT_EQ(code, 0u) << "xinput could not set the pointer's transformation";
}

class AimAndStroke : public TovacueAtDisplay {
protected:
    void TearDown() override
    {
        if (slowed_)
            slowThePointer(1.0);  // the display is shared with the next tests
        TovacueAtDisplay::TearDown();
    }

    void slowToHalf()
    {
        slowed_ = true;
        slowThePointer(0.5);
    }

    // The player's cue ball (each player of three-ball has one of their
    // own) where the last finished shot left it.
    bool playersCueBall(int& cue, float& x, float& y)
    {
        std::optional<peer::DemoWorld::ShotLog> robotShot, lastShot;
        for (const peer::DemoWorld::ShotLog& log : world->demo().shotLog())
            if (!log.ends.empty()) {
                lastShot = log;
                if (log.shooter != kPlayer)
                    robotShot = log;
            }
        if (!robotShot)
            return false;
        cue = 1 - robotShot->setup.cueBall;
        x = lastShot->ends.front().second.x[cue];
        y = lastShot->ends.front().second.y[cue];
        return true;
    }

    size_t ownShotsFinished()
    {
        size_t n = 0;
        for (const peer::DemoWorld::ShotLog& log : world->demo().shotLog())
            n += log.shooter == kPlayer && !log.ends.empty();
        return n;
    }

    // After the own shot: the robot's turn, or the own turn kept by a
    // point; in either case the turn is the player's again and the client
    // aims.
    bool turnComesBack()
    {
        const WallClock::time_point ended = WallClock::now();
        return waitUntil(
            [&] {
                const std::vector<peer::DemoWorld::ShotLog> logs = world->demo().shotLog();
                if (logs.empty() || logs.back().ends.empty())
                    return false;  // a shot runs
                if (logs.back().shooter != kPlayer) {
                    const auto turn = world->playerTurnAt();
                    return turn && *turn > ended;
                }
                for (const WatchedWorld::Arrival& a : arrivals(CM_AIM))
                    if (a.at > ended + 1500ms)
                        return true;
                return false;
            },
            40000);
    }

    // One turn of the player: aims by moves of 1, 5 and 20 pixels of the
    // program, a steady stream of small moves, then the stroke. The hand
    // moves `handPerPixel` pixels for each of the program's (2 with the
    // pointer slowed to half or the program scaled by 2: moves of the hand's
    // single pixels land between the program's). The shot's power.
    int aimAndStroke(int handPerPixel, const std::string& name)
    {
        const int k = handPerPixel;
        const size_t shotsBefore = arrivals(CM_SHOT).size();
        pump(500);
        screenshot(name + "-own-turn");

        // The cursor is captured on the own turn. A first move: the pointer
        // goes back to the picture's (400, 400), and stays there after every move.
        const ScreenPoint home = screenPoint(400, 400);
        moveBy(3 * k, 0);
        EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 1500))
            << "the pointer stays at (" << x.pointer().x << ", " << x.pointer().y
            << "), not at the picture's (400, 400) = (" << home.x << ", " << home.y << ")";

        // The aims after moves of 1, 5 and 20 pixels; each is the next one
        // the client reports once the move has been made.
        std::vector<AimRequest> aims;
        const auto aimNow = [&] {
            const std::optional<AimRequest> a = aimReportedAfter(WallClock::now() + 150ms);
            if (a)
                aims.push_back(*a);
            return a.has_value();
        };
        if (!aimNow()) {
            ADD_FAILURE() << "no aim reported on the own turn";
            return 0;
        }
        for (int pixels : {1, 5, 20}) {
            moveBy(pixels * k, 0);
            EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 1500))
                << "after a move of " << pixels << " px the pointer stays at (" << x.pointer().x << ", "
                << x.pointer().y << ")";
            if (!aimNow()) {
                ADD_FAILURE() << "no aim reported after a move of " << pixels << " px";
                return 0;
            }
        }

        // A steady hand: one stream of small moves at several speeds with no
        // pause between them, faster than the table's frames. Every pixel of
        // it turns the aim (the hand's single pixels too, where they land
        // between the program's), and the pointer ends at (400, 400).
        std::vector<std::string> stream;
        int streamPixels = 0;  // the hand's
        const struct {
            int pixels, everyMs, moves;
        } speeds[] = {{1, 2, 60}, {2, 4, 40}, {3, 8, 40}, {6, 16, 20}, {2, 3, 30}};
        for (const auto& speed : speeds)
            for (int m = 0; m < speed.moves; ++m) {
                stream.insert(stream.end(), {"mousemove_relative", std::to_string(speed.pixels), "0", "sleep",
                                             std::to_string(speed.everyMs / 1000.0)});
                streamPixels += speed.pixels;
            }
        xdo(stream);
        EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 3000))
            << "after the steady stream the pointer stays at (" << x.pointer().x << ", " << x.pointer().y << ")";
        std::optional<AimRequest> afterStream = aimReportedAfter(WallClock::now() + 150ms);
        if (!afterStream) {
            ADD_FAILURE() << "no aim reported after the steady stream";
            return 0;
        }

        // The turns, seen from the player's cue ball.
        int cue = 0;
        float bx = 0, by = 0;
        if (!playersCueBall(cue, bx, by)) {
            ADD_FAILURE() << "the robot's shot was not finished";
            return 0;
        }
        std::vector<double> directions;
        for (const AimRequest& a : aims)
            directions.push_back(aimDirection(a.aimX, a.aimY, bx, by));
        const double by1 = turnBetween(directions[0], directions[1]);
        const double by5 = turnBetween(directions[1], directions[2]);
        const double by20 = turnBetween(directions[2], directions[3]);
        const std::string turns = name + ": turns of " + std::to_string(by1) + ", " + std::to_string(by5) + " and " +
                                  std::to_string(by20) + " degrees for moves of 1, 5 and 20 px";
        std::printf("the aim, %s\n", turns.c_str());
        EXPECT_GT(by1, 0.0) << turns;
        EXPECT_LT(by1, 0.5) << "one pixel turns the aim by a fraction of a degree; " << turns;
        EXPECT_GT(by5, by1) << turns;
        EXPECT_LT(by5, 2.0) << turns;
        EXPECT_GT(by20, by5) << turns;
        EXPECT_LT(by20, 6.0) << turns;
        // In step with the move: five and twenty times the turn of one pixel.
        if (by1 > 0) {
            EXPECT_NEAR(by5 / by1, 5.0, 1.0) << turns;
            EXPECT_NEAR(by20 / by1, 20.0, 4.0) << turns;
        }

        // A pixel across turns the aim by 1/500 of a radian: the stream turns
        // it by all its pixels' worth, to within half a pixel's (a pixel's
        // where the hand's last part of a pixel is still to be told).
        const double programPixels = double(streamPixels) / k;
        const double streamTurn =
            turnBetween(directions[3], aimDirection(afterStream->aimX, afterStream->aimY, bx, by));
        std::printf("%s: the steady stream of %.1f px turned the aim by %f degrees (%f px)\n", name.c_str(),
                    programPixels, streamTurn, streamTurn / kPixelTurn);
        EXPECT_NEAR(streamTurn, programPixels * kPixelTurn, k == 1 ? kPixelTurn / 2 : kPixelTurn)
            << name << ": a stream of " << programPixels << " px turned the aim by " << streamTurn / kPixelTurn
            << " px' worth";

        // The stroke: Ctrl held, pulled back 50 pixels by the hand's single
        // pixels, pushed forward past the ball in one move of 75. The shot
        // goes where the player aimed last.
        xdo({"keydown", "ctrl"});
        pump(100);
        std::vector<std::string> pull;
        for (int m = 0; m < 50 * k; ++m)
            pull.insert(pull.end(), {"mousemove_relative", "--", "0", "1", "sleep", "0.004"});
        xdo(pull);
        pump(200);
        moveBy(0, -75 * k);
        xdo({"keyup", "ctrl"});
        if (!waitUntil([&] { return arrivals(CM_SHOT).size() > shotsBefore; }, 5000)) {
            ADD_FAILURE() << name << ": the stroke sent no shot; sent: " << ::testing::PrintToString(codesSent());
            return 0;
        }
        ShotMessage shot;
        EXPECT_TRUE(decode(arrivals(CM_SHOT).back().block, shot));
        EXPECT_GT(shot.power, 0);
        EXPECT_EQ(shot.shooter, kPlayer);
        EXPECT_EQ(shot.x[cue], bx);
        EXPECT_EQ(shot.y[cue], by);
        AimRequest lastAim;
        EXPECT_TRUE(decode(arrivals(CM_AIM).back().block, lastAim));
        EXPECT_LT(turnBetween(aimDirection(lastAim.aimX, lastAim.aimY, bx, by),
                              aimDirection(shot.aimX, shot.aimY, bx, by)),
                  0.01);
        std::printf("%s: the stroke's power %d\n", name.c_str(), shot.power);

        // The shot comes back from the server and the client reports where
        // the balls ended.
        const size_t finished = ownShotsFinished();
        EXPECT_TRUE(waitUntil([&] { return ownShotsFinished() > finished; }, 30000))
            << name << ": the own shot was not finished";
        screenshot(name + "-after-the-shot");
        return shot.power;
    }

private:
    bool slowed_ = false;
};

TEST_F(AimAndStroke, APixelTurnsTheAimByAFractionOfADegreeAndTheStrokeShootsWhereItAimed)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(makeRoom("aim"));
    ASSERT_TRUE(startGameAndWaitForTurn());
    const int power = aimAndStroke(1, "aim");
    ASSERT_GT(power, 0);

    // The next turn with the pointer slowed to half: the server reports
    // places between pixels, and every move of the hand counts.
    ASSERT_TRUE(turnComesBack()) << "the turn did not come back to the player";
    ASSERT_NO_FATAL_FAILURE(slowToHalf());
    const int slowedPower = aimAndStroke(2, "aim-slowed-pointer");
    EXPECT_EQ(slowedPower, power) << "the same stroke with the pointer slowed gives another power";
    expectShotReportsAsShotrun(world->demo(), kPlayer, 2, kPlayer);
}

// The program scaled by 2 (QT_SCALE_FACTOR: two device pixels to a pixel of
// the picture), on the second screen of a display of its own.
class AimScaledOnASecondScreen : public AimAndStroke {
protected:
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr)
            return;  // each test skips
        const std::string why = server().start();
        ASSERT_TRUE(why.empty()) << why;
        TovacueAtDisplay::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        TovacueAtDisplay::TearDownTestSuite();
        server().stop();
    }
    void SetUp() override
    {
        pictureScale = 2;
        screenNumber = SecondScreenServer::kScreen;
        setenv("QT_SCALE_FACTOR", "2", 1);  // for the program started
        AimAndStroke::SetUp();
    }
    void TearDown() override
    {
        AimAndStroke::TearDown();
        unsetenv("QT_SCALE_FACTOR");
    }

private:
    static SecondScreenServer& server()
    {
        static SecondScreenServer s;
        return s;
    }
};

TEST_F(AimScaledOnASecondScreen, TheAimTurnsByWhatTheHandMovedAndTheStrokeShoots)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(makeRoom("scaled"));
    ASSERT_TRUE(startGameAndWaitForTurn());
    EXPECT_GT(aimAndStroke(2, "aim-scaled"), 0);
    expectShotReportsAsShotrun(world->demo(), kPlayer, 1, kPlayer);
}

} // namespace
} // namespace billiards::display
