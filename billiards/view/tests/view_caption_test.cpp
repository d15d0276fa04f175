// The caption bar reached through the view's own mouse messages: the strip
// at the top takes the mouse while the cursor is free, and holds it from a
// press to the release; its buttons and its double click become the frame's
// system commands, and its drag moves the frame.
#include "billiards/view/tests/view_fixture.h"

#include "platform/window/input_state.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"

namespace billiards::testing {
namespace {

class ViewCaptionTest : public ViewTest {
protected:
    std::vector<plat::WPARAM> commands;  // the system commands the frame's window received
    plat::HWND frameWindow = 0;

    void SetUp() override
    {
        ViewTest::SetUp();
        plat::inputState() = {};
        plat::WindowSpec spec;
        spec.proc = [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
            if (m == plat::WM_SYSCOMMAND)
                commands.push_back(w);
            return plat::defWindowProc(h, m, w, l);
        };
        spec.clientWidth = 800;
        spec.clientHeight = 600;
        spec.frameless = true;
        spec.centred = false;
        spec.x = 60;
        spec.y = 50;
        frameWindow = plat::createWindow(spec);
        ASSERT_NE(frameWindow, 0u);
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        plat::destroyWindow(frameWindow);
        plat::inputState() = {};
    }
    // A started view whose frame has a window of its own; the start-up has
    // asked for full screen once, which is taken back here.
    CMorvellView& startedInWindow()
    {
        frame.window = frameWindow;
        CMorvellView& v = started(7100);
        v.m_titleBar.titleBarToggleMaximize();
        plat::processPendingMessages();
        commands.clear();
        return v;
    }
    // Each message with the cursor where a person's would be on the screen.
    void down(int32_t x, int32_t y)
    {
        at(x, y);
        view->OnLButtonDown(plat::MK_LBUTTON, x, y);
    }
    void move(int32_t x, int32_t y, uint32_t flags = plat::MK_LBUTTON)
    {
        at(x, y);
        view->OnMouseMove(flags, x, y);
    }
    void up(int32_t x, int32_t y)
    {
        at(x, y);
        view->OnLButtonUp(0, x, y);
        plat::processPendingMessages();
    }
    void click(int32_t x, int32_t y)
    {
        down(x, y);
        up(x, y);
    }
    void at(int32_t x, int32_t y)
    {
        plat::Point p{x, y};
        plat::clientToScreen(frameWindow, &p);
        plat::inputState().cursorX = p.x;
        plat::inputState().cursorY = p.y;
    }
    plat::Point origin() const
    {
        plat::Point p{0, 0};
        plat::getClientOrigin(frameWindow, &p.x, &p.y);
        return p;
    }
};

TEST_F(ViewCaptionTest, TheButtonsOfTheStripBecomeTheFramesSystemCommands)
{
    CMorvellView& v = startedInWindow();
    click(705, 10);  // minimise
    click(735, 10);  // maximise
    EXPECT_TRUE(v.m_titleBar.titleBarIsMaximized());
    click(735, 10);  // restore, in the same place
    EXPECT_FALSE(v.m_titleBar.titleBarIsMaximized());
    EXPECT_EQ(commands, (std::vector<plat::WPARAM>{plat::SC_MINIMIZE, plat::SC_MAXIMIZE, plat::SC_RESTORE}));

    // Close, connected in the waiting room: the exit question.
    click(765, 10);
    EXPECT_TRUE(v.m_msgBox.msgBoxIsVisible());
    EXPECT_EQ(v.m_msgBox.tag(), 1);
    EXPECT_EQ(f().m_leftDown, 0) << "the waiting room saw no press";

    // Help: on the waiting room, whose help window is hidden, the press asks
    // for it (the flag says so).
    v.m_msgBox.msgBoxSetVisible(0);
    click(675, 10);
    EXPECT_EQ(f().m_helpOverlay, 1);
}

TEST_F(ViewCaptionTest, ADoubleClickOnTheStripTogglesFullScreenThroughTheBar)
{
    CMorvellView& v = startedInWindow();
    click(300, 10);
    clock.advance(150);
    click(300, 10);
    EXPECT_TRUE(v.m_titleBar.titleBarIsMaximized());
    EXPECT_TRUE(CTitleBarDlg::programMaximized());
    clock.advance(1000);
    click(300, 10);
    clock.advance(150);
    click(300, 10);
    EXPECT_FALSE(v.m_titleBar.titleBarIsMaximized());
    EXPECT_EQ(commands, (std::vector<plat::WPARAM>{plat::SC_MAXIMIZE, plat::SC_RESTORE}));
}

TEST_F(ViewCaptionTest, TheDragMovesTheWindowAndHoldsTheMouseUntilTheRelease)
{
    CMorvellView& v = startedInWindow();
    const plat::Point before = origin();
    down(300, 10);
    // The cursor moves 40 right and 20 down on the screen (below the strip:
    // the bar holds the mouse); the window follows, so that the cursor is
    // over the point pressed again; then 30 further down.
    move(340, 30);
    move(300, 40);
    up(300, 10);
    const plat::Point after = origin();
    EXPECT_EQ(after.x - before.x, 40);
    EXPECT_EQ(after.y - before.y, 50);
    EXPECT_EQ(f().m_leftDown, 0) << "the waiting room saw none of it";

    // A release below the strip ends the bar's hold too.
    clock.advance(1000);
    down(300, 10);
    EXPECT_TRUE(v.m_titleBar.hasCapture());
    up(300, 100);
    EXPECT_FALSE(v.m_titleBar.hasCapture());

    // Below the strip without a press on it, the waiting room has the mouse.
    move(20, 300, 0);
    down(20, 300);
    EXPECT_EQ(f().m_leftDown, 1);
    up(20, 300);
    EXPECT_EQ(origin().x, after.x);
    EXPECT_EQ(origin().y, after.y);

    // Full screen: no drag.
    v.m_titleBar.titleBarToggleMaximize();
    clock.advance(1000);
    down(300, 10);
    move(340, 30);
    up(340, 30);
    EXPECT_EQ(origin().x, after.x);
}

TEST_F(ViewCaptionTest, OnTheTableTheStripWorksOnlyWithTheCursorFree)
{
    CMorvellView& v = startedInWindow();
    v.viewEnterTable();
    ASSERT_EQ(f().m_freeCursor, 0);
    f().m_mouseMoved = 0;
    move(705, 10, 0);
    EXPECT_EQ(f().m_mouseMoved, 1) << "a captured cursor aims";
    click(705, 10);
    EXPECT_TRUE(commands.empty());

    v.PreTranslateMessage(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    ASSERT_EQ(f().m_freeCursor, 1);
    click(705, 10);
    EXPECT_EQ(commands, std::vector<plat::WPARAM>{plat::SC_MINIMIZE});
}

} // namespace
} // namespace billiards::testing
