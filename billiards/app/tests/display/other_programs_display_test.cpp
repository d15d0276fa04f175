// Other programs stay usable while the game holds the cursor. On the own
// turn the table captures the pointer and puts it back at the picture's
// (400, 400) after every move; once the person switches to another program
// (Alt+Tab, as a person does), that program's window gets the pointer where
// the hand takes it and the clicks made there. Back in the game (Alt+Tab
// again), the table holds the pointer once more.
#include "billiards/app/tests/display/display_road.h"

namespace billiards::display {
namespace {

TEST_F(TovacueAtDisplay, AnotherProgramGetsThePointerAndItsClicksWhileTheGameIsInactive)
{
    // The other program is on the desktop before the game starts.
    const ScreenRect otherPlace{60, 60, 240, 160};
    const unsigned long other = x.openWindow(otherPlace, "another program");
    ASSERT_NE(other, 0u);
    pump(300);

    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(makeRoom("windows"));
    ASSERT_TRUE(startGameAndWaitForTurn());
    pump(500);
    const ScreenPoint home = screenPoint(400, 400);
    moveBy(3, 0);
    ASSERT_TRUE(waitUntil([&] { return x.pointer() == home; }, 1500))
        << "the table does not hold the pointer on the own turn";

    // To the other program; the hand takes the pointer into its window and
    // on across it, and clicks there.
    xdo({"key", "alt+Tab"});
    ASSERT_TRUE(waitUntil([&] { return x.focused() == other; }, 3000))
        << "Alt+Tab did not bring the other program to the front";
    pump(300);
    screenshot("other-program-in-front");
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

    // Back to the game: the table holds the pointer again.
    xdo({"key", "alt+Tab"});
    ASSERT_TRUE(waitUntil([&] { return x.focused() != other; }, 3000)) << "Alt+Tab did not go back to the game";
    pump(500);
    moveBy(3, 0);
    EXPECT_TRUE(waitUntil([&] { return x.pointer() == home; }, 1500))
        << "back in the game, the pointer stays at (" << x.pointer().x << ", " << x.pointer().y
        << "), not at the picture's (400, 400)";
    screenshot("back-in-the-game");
}

} // namespace
} // namespace billiards::display
