// Other programs stay usable while the game holds the cursor. On the own
// turn the table captures the pointer and puts it back at the picture's
// (400, 400) after every move; once the person switches to another program
// (Alt+Tab, as a person does), that program's window gets the pointer where
// the hand takes it and the clicks made there, also when a game starts and
// the turn comes while the person is away. Back in the game (Alt+Tab
// again), the table holds the pointer once more, and no key let go while
// away (Alt of Alt+Tab) is held in the game.
#include "billiards/app/tests/display/display_road.h"

#include <optional>

namespace billiards::display {
namespace {

using namespace std::chrono_literals;

class OtherPrograms : public TovacueAtDisplay {
protected:
    void switchTo(unsigned long other)
    {
        xdo({"key", "alt+Tab"});
        ASSERT_TRUE(waitUntil([&] { return x.focused() == other; }, 3000))
            << "Alt+Tab did not bring the other program to the front";
        pump(300);
    }

    // The hand takes the pointer into the other program's window and on
    // across it, and clicks there: both land where the hand took them.
    void useTheOtherProgram(unsigned long other, const std::string& when)
    {
        SCOPED_TRACE(when);
        const ScreenRect inside = x.placeOf(other);
        xdo({"mousemove", std::to_string(inside.x + 20), std::to_string(inside.y + 20)});
        pump(100);
        for (int k = 0; k < 10; ++k)
            moveBy(6, 4);
        pump(300);
        const ScreenPoint hand{inside.x + 80, inside.y + 60};
        EXPECT_EQ(x.pointer(), hand) << "the pointer is at (" << x.pointer().x << ", " << x.pointer().y
                                     << "), not where the hand took it";
        const int pressesBefore = x.pressesOn(other);
        xdo({"click", "1"});
        EXPECT_TRUE(waitUntil([&] { return x.pressesOn(other) == pressesBefore + 1; }, 2000))
            << "the click did not reach the other program's window";
    }

    // Back to the game by Alt+Tab: on the own turn the table holds the
    // pointer again.
    void backToTheGame(unsigned long other, const std::string& when)
    {
        SCOPED_TRACE(when);
        xdo({"key", "alt+Tab"});
        ASSERT_TRUE(waitUntil([&] { return x.focused() != other; }, 3000)) << "Alt+Tab did not go back to the game";
        pump(500);
        const ScreenPoint home = screenPoint(400, 400);
        moveBy(3, 0);
        EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 3000))
            << "back in the game, the pointer stays at (" << x.pointer().x << ", " << x.pointer().y
            << "), not at the picture's (400, 400)";
    }
};

TEST_F(OtherPrograms, GetThePointerAndTheirClicksWhileTheGameIsInactiveWhateverStartsMeanwhile)
{
    // The other program is on the desktop before the game starts.
    const unsigned long other = x.openWindow({60, 60, 240, 160}, "another program");
    ASSERT_NE(other, 0u);
    pump(300);

    // The player leaves the game idle in the waiting room; the demo's tour
    // takes it into a room and starts a game against the robot, whose shot
    // hands the turn over, all while the other program is in front.
    peer::DemoOptions options = demoOptions();
    options.tourAfterMs = 3000;
    options.tourStartAfterMs = 1000;
    ASSERT_NO_FATAL_FAILURE(startTovacue(options));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(switchTo(other));
    ASSERT_NO_FATAL_FAILURE(useTheOtherProgram(other, "away from the waiting room, the tour under way"));
    ASSERT_TRUE(waitUntil([&] { return world->playerTurnAt().has_value(); }, 40000))
        << "the tour's game never handed the turn to the player";
    pump(500);
    screenshot("other-program-in-front");
    ASSERT_NO_FATAL_FAILURE(useTheOtherProgram(other, "after a game started while the game was inactive"));

    // The game, on the own turn; then away while it holds the pointer, and back.
    ASSERT_NO_FATAL_FAILURE(backToTheGame(other, "to the own turn"));
    ASSERT_NO_FATAL_FAILURE(switchTo(other));
    ASSERT_NO_FATAL_FAILURE(useTheOtherProgram(other, "away from the own turn"));
    ASSERT_NO_FATAL_FAILURE(backToTheGame(other, "to the own turn again"));
    screenshot("back-in-the-game");

    // Each Alt+Tab pressed Alt here and let it go at the window manager:
    // back in the game Alt is not held, and a move turns the aim by all of
    // it (Alt held would halve it, for fine aiming).
    int cue = 0;
    float bx = 0, by = 0;
    ASSERT_TRUE(playerCueBallAfterTheRobot(cue, bx, by)) << "the robot's shot was not finished";
    const std::optional<AimRequest> before = aimReportedAfter(WallClock::now() + 150ms);
    ASSERT_TRUE(before) << "no aim reported back in the game";
    moveBy(20, 0);
    EXPECT_TRUE(waitUntil([&] { return x.pointer() == screenPoint(400, 400); }, 1500));
    const std::optional<AimRequest> after = aimReportedAfter(WallClock::now() + 150ms);
    ASSERT_TRUE(after) << "no aim reported after the move";
    const double turn = turnBetween(aimDirection(before->aimX, before->aimY, bx, by),
                                    aimDirection(after->aimX, after->aimY, bx, by));
    EXPECT_NEAR(turn, 20 * kPixelTurn, kPixelTurn / 2)
        << "a move of 20 px turned the aim by " << turn / kPixelTurn << " px' worth";
}

} // namespace
} // namespace billiards::display
