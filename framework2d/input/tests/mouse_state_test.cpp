/*
 * Checks the button-event rules and the polling of MouseState. The event tests run on a manual
 * clock and call the event functions directly, so time gaps are exact and no window is needed. The
 * poll tests add a real window and set the cursor and the held keys through the platform's input
 * state, which mousePoll then reads. Each test starts from a fresh MouseState.
 */
#include "framework2d/input/mouse_state.h"

#include "platform/time/clock.h"
#include "platform/window/input_state.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fw2d {
namespace {

using plat::makeLParam;

// The clock starts at 100000 ms because a fresh state has a last down time of 0: the first down is
// then far outside the 350 ms limit, even near (0, 0), where the fresh last position lies.
// ScopedClock is declared after the clock it refers to, so it is destroyed first.
struct MouseFixture : ::testing::Test {
    plat::ManualClock clock{100000};
    plat::ScopedClock scoped{clock};
    MouseState mouse;
};

// One pair of clicks. The gap in milliseconds runs from down to down, as the first release comes
// at the same instant and place as the first down.
struct DoubleCase {
    const char* name;
    int x1, y1;  // first down
    uint32_t gap;
    int x2, y2;  // second down
    int32_t want;
};

// Pins both limits: 350 ms still counts and 351 does not, while 3 pixels on an axis counts and 4
// does not. One axis at 4 is enough to refuse, as in the step from (100, 100) to (104, 100).
TEST_F(MouseFixture, DoubleClickNeedsBothTimeAndPlace)
{
    const DoubleCase cases[] = {
        {"near and soon", 100, 100, 300, 103, 102, MouseDoubleClick},
        {"four pixels right", 100, 100, 300, 104, 100, MouseNoEvent},
        {"four pixels down", 100, 100, 300, 100, 104, MouseNoEvent},
        {"three pixels up-left", 100, 100, 300, 97, 97, MouseDoubleClick},
        {"four pixels left", 100, 100, 300, 96, 100, MouseNoEvent},
        {"360 ms apart", 100, 100, 360, 100, 100, MouseNoEvent},
        {"exactly 350 ms", 100, 100, 350, 100, 100, MouseDoubleClick},
        {"351 ms", 100, 100, 351, 100, 100, MouseNoEvent},
        {"same instant", 5, 5, 0, 5, 5, MouseDoubleClick},
        {"at the window edge", 0, 0, 100, 3, 3, MouseDoubleClick},
    };
    for (const DoubleCase& c : cases) {
        for (bool right : {false, true}) {
            // A fresh state for each button and case, so that no earlier down or position takes
            // part.
            mouse = MouseState{};
            auto event = right ? mouseRightEvent : mouseLeftEvent;
            event(mouse, MouseDown, makeLParam(c.x1, c.y1));
            event(mouse, MouseUp, makeLParam(c.x1, c.y1));
            clock.advance(c.gap);
            event(mouse, MouseDown, makeLParam(c.x2, c.y2));
            EXPECT_EQ(right ? mouse.rightDouble : mouse.leftDouble, c.want) << c.name << (right ? " right" : " left");
            EXPECT_EQ(right ? mouse.rightEvent : mouse.leftEvent, MouseDown);
            EXPECT_EQ(right ? mouse.lastRightX : mouse.lastLeftX, c.x2);
            EXPECT_EQ(right ? mouse.lastRightDownTime : mouse.lastLeftDownTime, clock.now());
            clock.advance(10000);
        }
    }
}

TEST_F(MouseFixture, DistanceIsMeasuredFromTheButtonsLastEventAndMarksOnlyThatDown)
{
    mouseLeftEvent(mouse, MouseDown, makeLParam(100, 100));
    mouseLeftEvent(mouse, MouseUp, makeLParam(110, 100));  // released after a drag
    clock.advance(200);
    // Lies 12 pixels from the first down but 2 from the release at 110, and 200 ms after that
    // down, so it is a double click only if the distance is taken from the release.
    mouseLeftEvent(mouse, MouseDown, makeLParam(112, 100));
    EXPECT_EQ(mouse.leftDouble, MouseDoubleClick);
    // The right button's history does not count for the left one.
    mouseRightEvent(mouse, MouseDown, makeLParam(300, 300));
    EXPECT_EQ(mouse.rightDouble, MouseNoEvent);
    clock.advance(1000);
    // Same place as the down before, so the 1000 ms gap alone makes it single.
    mouseLeftEvent(mouse, MouseDown, makeLParam(112, 100));
    EXPECT_EQ(mouse.leftDouble, MouseNoEvent);  // a slow click after a double click is single
}

TEST_F(MouseFixture, SecondRightDownWithoutUpIsIgnored)
{
    mouseRightEvent(mouse, MouseDown, makeLParam(10, 10));
    uint32_t firstDown = clock.now();
    clock.advance(200);
    mouseRightEvent(mouse, MouseDown, makeLParam(50, 50));
    EXPECT_EQ(mouse.rightEvent, MouseDown);
    EXPECT_EQ(mouse.lastRightX, 10);
    EXPECT_EQ(mouse.lastRightY, 10);
    EXPECT_EQ(mouse.lastRightDownTime, firstDown);  // not renewed

    mouseRightEvent(mouse, MouseUp, makeLParam(10, 10));
    mouseRightEvent(mouse, MouseUp, makeLParam(70, 70));  // a second up is ignored too
    EXPECT_EQ(mouse.rightEvent, MouseUp);
    EXPECT_EQ(mouse.lastRightX, 10);

    // 400 ms after the first down, 200 after the ignored one: not a double click.
    clock.advance(200);
    // The up at (10, 10) makes this down acceptable again and leaves a distance of 0, so the time
    // decides: 400 ms exceeds 350, whereas a renewed down time would have given 200 and a double
    // click.
    mouseRightEvent(mouse, MouseDown, makeLParam(10, 10));
    EXPECT_EQ(mouse.rightDouble, MouseNoEvent);

    // The left button has no such rule.
    mouseLeftEvent(mouse, MouseDown, makeLParam(1, 1));
    mouseLeftEvent(mouse, MouseDown, makeLParam(40, 1));
    EXPECT_EQ(mouse.lastLeftX, 40);
}

TEST_F(MouseFixture, ResetKeepsPositionsAndWindowOnly)
{
    MouseState full;
    // Each field gets a nonzero value, so one that the reset forgets to clear, or clears by
    // mistake, shows up in the comparison.
    full.x = 1, full.y = 2, full.leftDown = 1, full.rightDown = 1, full.moved = 1;
    full.leftEvent = 2, full.rightEvent = 1, full.leftDouble = 3, full.rightDouble = 3;
    full.lastLeftX = 3, full.lastLeftY = 4, full.lastRightX = 5, full.lastRightY = 6;
    full.lastLeftDownTime = 7, full.lastRightDownTime = 8, full.window = 9, full.key = 13;
    EXPECT_EQ(inputReset(full), 1);
    MouseState want;
    want.x = 1, want.y = 2, want.lastLeftX = 3, want.lastLeftY = 4, want.lastRightX = 5, want.lastRightY = 6;
    want.window = 9;
    // Compares the whole record at once; a field added to MouseState is really tested here only
    // when it also gets a nonzero value above.
    EXPECT_EQ(std::memcmp(&full, &want, sizeof want), 0);
}

// Adds a window, since mousePoll updates the position only when it can convert the cursor to the
// client area of the state's window.
struct PollFixture : MouseFixture {
    static void SetUpTestSuite() { ASSERT_TRUE(plat::applicationInit()); }
    void SetUp() override
    {
        // The held keys are shared by the program, so a button left down by an earlier test would
        // show up in the polls here.
        plat::inputState() = {};
        plat::WindowSpec spec;
        spec.className = "PollTest";
        spec.clientWidth = 100;
        spec.clientHeight = 100;
        spec.proc = plat::defWindowProc;
        mouse.window = plat::createWindow(spec);
        ASSERT_NE(mouse.window, 0u);
    }
    void TearDown() override { plat::destroyWindow(mouse.window); }
};

TEST_F(PollFixture, MovingBetweenTwoPollsSetsMovedForOneTick)
{
    plat::setCursorClientPos(mouse.window, 30, 40);
    mousePoll(mouse);
    EXPECT_EQ(mouse.x, 30);
    EXPECT_EQ(mouse.y, 40);
    EXPECT_EQ(mouse.moved, 1);
    // The cursor has not moved since the last poll, which already stored (30, 40), so the flag
    // drops without anyone clearing it.
    mousePoll(mouse);
    EXPECT_EQ(mouse.moved, 0);
    plat::setCursorClientPos(mouse.window, -5, 40);  // outside the client area still counts
    mousePoll(mouse);
    EXPECT_EQ(mouse.x, -5);
    EXPECT_EQ(mouse.moved, 1);
}

TEST_F(PollFixture, ButtonsComeFromTheHeldState)
{
    plat::inputState().held[plat::VK_LBUTTON] = true;
    mousePoll(mouse);
    EXPECT_EQ(mouse.leftDown, 1);
    EXPECT_EQ(mouse.rightDown, 0);
    plat::inputState().held[plat::VK_LBUTTON] = false;
    plat::inputState().held[plat::VK_RBUTTON] = true;
    mousePoll(mouse);
    EXPECT_EQ(mouse.leftDown, 0);
    EXPECT_EQ(mouse.rightDown, 1);
}

TEST_F(PollFixture, AStateWithoutAWindowKeepsItsPosition)
{
    mouse.x = 7;
    mouse.window = 0;
    // Puts the cursor somewhere other than x = 7, so a poll that wrongly took the position would
    // be noticed.
    plat::setCursorClientPos(plat::findWindow("PollTest"), 30, 40);
    mousePoll(mouse);
    EXPECT_EQ(mouse.x, 7);
    EXPECT_EQ(mouse.moved, 0);
    // Put back because TearDown destroys the window through this handle.
    mouse.window = plat::findWindow("PollTest");
}

} // namespace
} // namespace fw2d
