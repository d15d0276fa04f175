// The view's keys and windows, with a window of its own: the table's keys
// work from the chat line and from the whisper name box alike, Tab at the
// table only switches the camera (the keyboard stays in the chat line, so
// the next line typed is sent), and the caption's help button shows the
// waiting room's help window at its first press; the table hides it. The
// key left of 1 is the table's and types nothing there.
#include "billiards/view/tests/view_fixture.h"

#include "platform/window/inject.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <utility>

namespace billiards::testing {
namespace {

class ViewControlsTest : public ViewTest {
protected:
    plat::HWND frameWindow = 0;

    void SetUp() override
    {
        ViewTest::SetUp();
        plat::WindowSpec spec;
        spec.proc = [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
            if (view)
                return view->windowProc(h, m, w, l);
            return plat::defWindowProc(h, m, w, l);
        };
        spec.clientWidth = 800;
        spec.clientHeight = 600;
        spec.frameless = true;
        frameWindow = plat::createWindow(spec);
        ASSERT_NE(frameWindow, 0u);
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        plat::destroyWindow(frameWindow);
    }
    // A started view in the frame's window, at a practice table.
    CMorvellView& atTable()
    {
        frame.window = frameWindow;
        frame.connected = true;
        CMorvellView& v = make();
        v.m_hwnd = frameWindow;
        v.OnInitialUpdate();
        plat::showWindow(frameWindow, plat::SW_SHOW);
        v.viewEnterTable();
        plat::processPendingMessages();
        frame.sent.clear();
        return v;
    }
    void press(plat::HWND control, uint32_t vk)
    {
        plat::injectKey(control, vk);
        plat::processPendingMessages();
    }
};

TEST_F(ViewControlsTest, TheTablesKeysReachTheViewFromTheChatLineAndTheNameBox)
{
    CMorvellView& v = atTable();
    ASSERT_NE(v.m_whisperEdit, 0u);
    ASSERT_NE(v.m_chatEdit.hwnd(), 0u);
    struct Case {
        const char* control;
        plat::HWND hwnd;
    };
    for (const Case& c : {Case{"chat line", v.m_chatEdit.hwnd()}, Case{"name box", v.m_whisperEdit}}) {
        SCOPED_TRACE(c.control);
        const int32_t freeCursor = f().m_freeCursor, help = f().m_helpOverlay, chat = f().m_chatOnTable;
        press(c.hwnd, plat::VK_ESCAPE);
        EXPECT_NE(f().m_freeCursor, freeCursor) << "Esc frees or takes the cursor";
        press(c.hwnd, plat::VK_F1);
        EXPECT_NE(f().m_helpOverlay, help) << "F1 flips the help panel";
        press(c.hwnd, plat::VK_F1 + 3);  // F4
        EXPECT_NE(f().m_chatOnTable, chat) << "F4 flips the chat over the table";
        const int32_t camera = f().m_cameraMode;
        press(c.hwnd, plat::VK_TAB);
        EXPECT_NE(f().m_cameraMode, camera) << "Tab switches the camera";
    }
}

TEST_F(ViewControlsTest, TabAtTheTableLeavesTheKeyboardInTheChatLine)
{
    CMorvellView& v = atTable();
    plat::setFocus(v.m_chatEdit.hwnd());
    plat::processPendingMessages();
    if (plat::getFocus() != v.m_chatEdit.hwnd())
        GTEST_SKIP() << "this platform gives no keyboard focus to a control";
    const int32_t camera = f().m_cameraMode;
    press(v.m_chatEdit.hwnd(), plat::VK_TAB);
    EXPECT_NE(f().m_cameraMode, camera);
    EXPECT_EQ(plat::getFocus(), v.m_chatEdit.hwnd()) << "Tab moved the keyboard elsewhere";
    EXPECT_EQ(plat::getWindowText(v.m_chatEdit.hwnd()), "") << "Tab is no character of the chat line";
}

// The key left of 1 picks the ball in hand at the table: it types nothing
// into the line that has the keyboard, with Shift or without.
TEST_F(ViewControlsTest, TheKeyLeftOfOneTypesNothingAtTheTable)
{
    CMorvellView& v = atTable();
    for (plat::HWND control : {v.m_chatEdit.hwnd(), v.m_whisperEdit}) {
        plat::setWindowText(control, "");
        for (const char* typed : {"`", "~"}) {
            SCOPED_TRACE(typed);
            const int32_t placed = f().m_placeBallIndex;
            plat::injectKeyWithText(control, plat::VK_OEM_3, typed);
            plat::processPendingMessages();
            EXPECT_NE(f().m_placeBallIndex, placed) << "the next ball in hand";
            EXPECT_EQ(f().m_ballMoveMode, 1);
            EXPECT_EQ(plat::getWindowText(control), "");
        }
    }
    // In the waiting room the key is a character like any other.
    v.viewEnterWaitingRoom();
    plat::injectKeyWithText(v.m_chatEdit.hwnd(), plat::VK_OEM_3, "`");
    plat::processPendingMessages();
    EXPECT_EQ(plat::getWindowText(v.m_chatEdit.hwnd()), "`");
}

TEST_F(ViewControlsTest, TheCaptionsHelpButtonShowsTheHelpWindowAtItsFirstPress)
{
    CMorvellView& v = atTable();
    v.viewEnterWaitingRoom();
    ASSERT_NE(v.m_helpDlg.hwnd(), 0u);
    ASSERT_FALSE(plat::isWindowVisible(v.m_helpDlg.hwnd()));
    const auto pressHelp = [&] {
        v.OnLButtonDown(plat::MK_LBUTTON, 682, 10);
        v.OnLButtonUp(0, 682, 10);
        plat::processPendingMessages();
    };
    pressHelp();
    EXPECT_TRUE(plat::isWindowVisible(v.m_helpDlg.hwnd())) << "the first press";
    pressHelp();
    EXPECT_FALSE(plat::isWindowVisible(v.m_helpDlg.hwnd())) << "the second press";
}

// The waiting room's help window belongs to that screen: the table shows its
// own help panel.
TEST_F(ViewControlsTest, TheHelpWindowGoesAwayWhenThePlayerEntersATable)
{
    CMorvellView& v = atTable();
    v.viewEnterWaitingRoom();
    v.OnLButtonDown(plat::MK_LBUTTON, 682, 10);
    v.OnLButtonUp(0, 682, 10);
    plat::processPendingMessages();
    ASSERT_TRUE(plat::isWindowVisible(v.m_helpDlg.hwnd()));
    v.viewEnterTable();
    plat::processPendingMessages();
    EXPECT_FALSE(plat::isWindowVisible(v.m_helpDlg.hwnd()));
    EXPECT_EQ(f().m_helpOverlay, 1) << "help asked for: the table's panel shows";
}

// The help window opens at (240, 90) of the picture, wherever the window has
// gone since the start-up made the help window (the start-up itself centres
// the window and then fills the screen), and keeps that place while the
// window moves under it.
TEST_F(ViewControlsTest, TheHelpWindowOpensAndStaysAtItsPlaceOfThePicture)
{
    CMorvellView& v = atTable();
    v.viewEnterWaitingRoom();
    const auto offset = [&] {
        int hx = 0, hy = 0, vx = 0, vy = 0;
        plat::getClientOrigin(v.m_helpDlg.hwnd(), &hx, &hy);
        plat::getClientOrigin(frameWindow, &vx, &vy);
        return std::make_pair(hx - vx, hy - vy);
    };
    plat::moveWindow(frameWindow, 130, 70);
    plat::processPendingMessages();
    v.OnLButtonDown(plat::MK_LBUTTON, 682, 10);  // the caption's help button
    v.OnLButtonUp(0, 682, 10);
    plat::processPendingMessages();
    ASSERT_TRUE(plat::isWindowVisible(v.m_helpDlg.hwnd()));
    EXPECT_EQ(offset(), std::make_pair(240, 90)) << "where it opened";
    plat::moveWindow(frameWindow, 210, 120);
    plat::processPendingMessages();
    EXPECT_EQ(offset(), std::make_pair(240, 90)) << "after the window moved";
}

} // namespace
} // namespace billiards::testing
