// Aiming and the stroke by a person's mouse at the display. On the own
// turn the cursor is captured and the aim turns with the pointer's moves:
// the program puts the real pointer back at the picture's (400, 400) after
// each move, so that a move of one pixel turns the aim by a fraction of a
// degree, five pixels by more and twenty by more still (judged from the
// aims the client reports to the server each second). Then a stroke with
// Ctrl held, the mouse pulled back and pushed forward: the client's CM_SHOT
// goes where it aimed, and its report of the shot's end is shotrun's.
#include "billiards/app/tests/display/display_road.h"
#include "billiards/app/tests/shotrun_outcomes.h"

#include <cmath>
#include <cstdio>

namespace billiards::display {
namespace {

using namespace std::chrono_literals;

class AimAndStroke : public TovacueAtDisplay {};

TEST_F(AimAndStroke, APixelTurnsTheAimByAFractionOfADegreeAndTheStrokeShootsWhereItAimed)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(makeRoom("aim"));
    ASSERT_TRUE(startGameAndWaitForTurn());
    pump(500);
    screenshot("aim-own-turn");

    // The game's start captured the cursor. A first move: the pointer goes
    // back to the picture's (400, 400), and stays there after every move.
    const ScreenPoint home = screenPoint(400, 400);
    moveBy(3, 0);
    EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 1500))
        << "the pointer stays at (" << x.pointer().x << ", " << x.pointer().y << "), not at the picture's (400, 400) = ("
        << home.x << ", " << home.y << ")";

    // The aims after moves of 1, 5 and 20 pixels; each is the next one the
    // client reports once the move has been made.
    std::vector<AimRequest> aims;
    const auto aimNow = [&] {
        const std::optional<AimRequest> a = aimReportedAfter(WallClock::now() + 150ms);
        if (a)
            aims.push_back(*a);
        return a.has_value();
    };
    ASSERT_TRUE(aimNow()) << "no aim reported on the own turn";
    for (int pixels : {1, 5, 20}) {
        moveBy(pixels, 0);
        EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 1500))
            << "after a move of " << pixels << " px the pointer stays at (" << x.pointer().x << ", " << x.pointer().y
            << ")";
        ASSERT_TRUE(aimNow()) << "no aim reported after a move of " << pixels << " px";
    }

    // A steady hand: one stream of small moves at several speeds with no
    // pause between them, faster than the table's frames. Every pixel of it
    // turns the aim, and the pointer ends at (400, 400).
    std::vector<std::string> stream;
    int streamPixels = 0;
    const struct {
        int pixels, everyMs, moves;
    } speeds[] = {{1, 2, 60}, {2, 4, 40}, {3, 8, 40}, {6, 16, 20}, {2, 3, 30}};
    for (const auto& speed : speeds)
        for (int k = 0; k < speed.moves; ++k) {
            stream.insert(stream.end(), {"mousemove_relative", std::to_string(speed.pixels), "0", "sleep",
                                         std::to_string(speed.everyMs / 1000.0)});
            streamPixels += speed.pixels;
        }
    xdo(stream);
    EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 3000))
        << "after the steady stream the pointer stays at (" << x.pointer().x << ", " << x.pointer().y << ")";
    std::optional<AimRequest> afterStream = aimReportedAfter(WallClock::now() + 150ms);
    ASSERT_TRUE(afterStream) << "no aim reported after the steady stream";

    // The turns, seen from the player's cue ball where the robot's shot left
    // it (each player of three-ball has a cue ball of their own).
    int cue = 0;
    float bx = 0, by = 0;
    ASSERT_TRUE(playerCueBallAfterTheRobot(cue, bx, by)) << "the robot's shot was not finished";
    std::vector<double> directions;
    for (const AimRequest& a : aims)
        directions.push_back(aimDirection(a.aimX, a.aimY, bx, by));
    const double by1 = turnBetween(directions[0], directions[1]);
    const double by5 = turnBetween(directions[1], directions[2]);
    const double by20 = turnBetween(directions[2], directions[3]);
    const std::string turns = "turns of " + std::to_string(by1) + ", " + std::to_string(by5) + " and " +
                              std::to_string(by20) + " degrees for moves of 1, 5 and 20 px";
    std::printf("the aim: %s\n", turns.c_str());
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
    // it by all its pixels' worth, to within half a pixel's.
    const double pixelTurn = kPixelTurn;
    const double streamTurn = turnBetween(directions[3], aimDirection(afterStream->aimX, afterStream->aimY, bx, by));
    std::printf("the steady stream of %d px turned the aim by %f degrees (%f px)\n", streamPixels, streamTurn,
                streamTurn / pixelTurn);
    EXPECT_NEAR(streamTurn, streamPixels * pixelTurn, pixelTurn / 2)
        << "a stream of " << streamPixels << " px turned the aim by " << streamTurn / pixelTurn << " px' worth";

    // The stroke: Ctrl held, pulled back 50 pixels, pushed forward past the
    // ball. The shot goes where the player aimed last.
    xdo({"keydown", "ctrl"});
    pump(100);
    for (int k = 0; k < 5; ++k)
        moveBy(0, 10);
    moveBy(0, -75);
    xdo({"keyup", "ctrl"});
    ASSERT_TRUE(waitUntil([&] { return sent(CM_SHOT); }, 5000))
        << "the stroke sent no shot; sent: " << ::testing::PrintToString(codesSent());
    ShotMessage shot;
    ASSERT_TRUE(decode(arrivals(CM_SHOT).front().block, shot));
    EXPECT_GT(shot.power, 0);
    EXPECT_EQ(shot.shooter, kPlayer);
    EXPECT_EQ(shot.x[cue], bx);
    EXPECT_EQ(shot.y[cue], by);
    AimRequest lastAim;
    ASSERT_TRUE(decode(arrivals(CM_AIM).back().block, lastAim));
    EXPECT_LT(turnBetween(aimDirection(lastAim.aimX, lastAim.aimY, bx, by), aimDirection(shot.aimX, shot.aimY, bx, by)),
              0.01);

    // The shot comes back from the server and the client reports where the
    // balls ended: shotrun's positions, bit for bit.
    const auto ownShotFinished = [&] {
        for (const peer::DemoWorld::ShotLog& log : world->demo().shotLog())
            if (log.shooter == kPlayer && !log.ends.empty())
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(ownShotFinished, 30000)) << "the own shot was not finished";
    screenshot("aim-after-the-shot");
    expectShotReportsAsShotrun(world->demo(), kPlayer, 1, kPlayer);
}

} // namespace
} // namespace billiards::display
