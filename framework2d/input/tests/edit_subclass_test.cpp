/*
 * Drives real edit controls with injected keys and checks who sees a key, in what order, and what
 * text results. The fixture builds a main window with a chat line and registers a hook that
 * records keys in hookKeys; single tests swap that hook or register targets for the other window
 * types. The last test leaves the subclassing aside and follows a plain box through creation,
 * reading and destruction. Since the subclass state is shared by the whole program, it is reset
 * around each test.
 */
#include "framework2d/input/edit_subclass.h"

#include "platform/encoding/cp949.h"
#include "platform/window/inject.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fw2d {
namespace {

// A main window with one subclassed chat line; the click hook records the
// key it sees and consumes it, as the shell's click-hook call does.
struct EditSubclassFixture : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(plat::applicationInit()); }

    plat::HWND main = 0;
    std::vector<plat::UINT> mainMessages;
    MouseState mainMouse;
    std::vector<uint32_t> hookKeys;
    EditBox chat;

    void SetUp() override
    {
        editSubclassState() = {};
        plat::WindowSpec spec;
        spec.className = "VelkorGame";
        spec.clientWidth = 788;
        spec.clientHeight = 572;
        // Records each message that reaches the main window, so a test can prove that keys typed
        // in the control did not also arrive here.
        spec.proc = [this](plat::HWND, plat::UINT m, plat::WPARAM, plat::LPARAM) -> plat::LRESULT {
            mainMessages.push_back(m);
            return 0;
        };
        main = plat::createWindow(spec);
        ASSERT_NE(main, 0u);
        editSubclassState().targets[EditMainWindow] = {&mainMouse, [this] {
                                                           hookKeys.push_back(mainMouse.key);
                                                           // The hook has to do this itself: for the main
                                                           // window type the subclass procedure leaves the key
                                                           // set after the handler.
                                                           mainMouse.key = 0;
                                                       }};
        ASSERT_EQ(editCreateSubclassed(chat, main, 0, 16, 549, 486, 13, 0, EditMainWindow), 1);
        // The control needs its own show call, because editCreate makes it hidden.
        plat::showWindow(main, plat::SW_SHOW);
        plat::showWindow(chat.window, plat::SW_SHOW);
    }
    void TearDown() override
    {
        plat::destroyWindow(main);
        // Drops the hook, which captures this fixture, before the fixture is gone.
        editSubclassState() = {};
    }

    std::string text(const EditBox& box)
    {
        // The box must have a control: without one editGetText leaves this buffer unwritten.
        char buffer[128];
        editGetText(box, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(EditSubclassFixture, EnterAndTabReachTheHookAndInsertNothing)
{
    editSetText(chat, "hello");
    plat::setFocus(chat.window);
    plat::processPendingMessages();
    ASSERT_EQ(plat::getFocus(), chat.window);
    plat::injectKey(chat.window, plat::VK_RETURN);
    plat::injectKey(chat.window, plat::VK_TAB);
    // One entry per press, although a press can bring both a key-down and a character, since the
    // handler runs on WM_KEYDOWN alone.
    EXPECT_EQ(hookKeys, (std::vector<uint32_t>{13, 9}));
    EXPECT_EQ(text(chat), "hello");
    EXPECT_EQ(plat::getFocus(), chat.window);  // Tab did not move on either
    // The keys belong to the control: the main window hears nothing of them.
    for (plat::UINT m : mainMessages)
        EXPECT_TRUE(m != plat::WM_KEYDOWN && m != plat::WM_CHAR) << m;
}

TEST_F(EditSubclassFixture, OtherKeysReachTheHookFirstAndThenTypeAsUsual)
{
    std::string textInHook;
    // Replaces the fixture's hook with one that reads the control's text and leaves the key
    // unconsumed, which the last check relies on.
    editSubclassState().targets[EditMainWindow].onInput = [&] {
        hookKeys.push_back(mainMouse.key);
        textInHook = text(chat);
    };
    plat::injectKey(chat.window, 'A');
    EXPECT_EQ(hookKeys, (std::vector<uint32_t>{'A'}));
    EXPECT_EQ(textInHook, "");  // the hook ran before the control took the key
    EXPECT_EQ(text(chat), "a");
    EXPECT_EQ(mainMouse.key, uint32_t('A'));  // the main window's key stays for the hook call to consume
}

TEST_F(EditSubclassFixture, SecondaryWindowsStoreTheKeyCallTheirHandlerAndClearIt)
{
    const int32_t types[] = {EditGameLobbyWindow, EditSayWindow, EditUserInfoWindow};
    for (int32_t type : types) {
        MouseState windowMouse;
        std::vector<uint32_t> seen;
        // The target refers to locals of this pass, so the box is destroyed at the end of the
        // pass, before they go out of scope.
        editSubclassState().targets[type] = {&windowMouse, [&] { seen.push_back(windowMouse.key); }};
        EditBox box;
        ASSERT_EQ(editCreateSubclassed(box, main, 0, 0, 0, 50, 13, 0, type), 1);
        plat::showWindow(box.window, plat::SW_SHOW);
        plat::injectKey(box.window, plat::VK_RETURN);
        plat::injectKey(box.window, 'B');
        EXPECT_EQ(seen, (std::vector<uint32_t>{13, 'B'})) << type;
        EXPECT_EQ(windowMouse.key, 0u) << type;
        EXPECT_EQ(text(box), "b") << type;
        EXPECT_TRUE(hookKeys.empty()) << type;  // nothing went to the main window's hook
        editDestroy(box);
    }
}

TEST_F(EditSubclassFixture, TheControlsOwnProcedureIsKeptOncePerType)
{
    EditBox second;
    ASSERT_EQ(editCreateSubclassed(second, main, 0, 0, 0, 50, 13, 0, 42), 1);  // unknown type: main window
    // Filled by the chat line in SetUp; the second control finds the slot taken and leaves it as
    // it is. The say window's slot stays empty because no control of that type was made.
    EXPECT_TRUE(editSubclassState().classProc[EditMainWindow]);
    EXPECT_FALSE(editSubclassState().classProc[EditSayWindow]);
    plat::injectKey(second.window, 'C');
    EXPECT_EQ(hookKeys, (std::vector<uint32_t>{'C'}));
    EXPECT_EQ(text(second), "c");
}

TEST_F(EditSubclassFixture, KoreanCompositionReachesTheText)
{
    plat::injectInputMethodCommit(chat.window, "안녕하세요");
    // The control hands its text out as CP949, so the expected string is converted before
    // comparing.
    EXPECT_EQ(text(chat), plat::cp949("안녕하세요"));
}

TEST_F(EditSubclassFixture, BoxOperationsFollowTheControlsLife)
{
    EXPECT_FALSE(plat::isWindowVisible(EditBox{}.window));
    editHide(chat);
    EXPECT_FALSE(plat::isWindowVisible(chat.window));
    char buffer[4] = "xy";
    EditBox none;
    EXPECT_EQ(editGetText(none, buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer), "xy");  // untouched
    editSetText(none, "z");                // nothing happens
    EXPECT_EQ(editDestroy(none), 0);

    plat::HWND old = chat.window;
    // Called on a box that still has its control, with WS_VISIBLE in the style, to cover both the
    // replacement and the masking.
    ASSERT_EQ(editCreate(chat, main, 7, 273, 255, 244, 16, plat::ES_PASSWORD | plat::WS_VISIBLE), 1);
    EXPECT_FALSE(plat::isWindow(old));            // the earlier control went
    EXPECT_FALSE(plat::isWindowVisible(chat.window));  // made hidden whatever the style
    EXPECT_EQ(chat.parent, main);
    EXPECT_EQ(chat.instance, 7u);
    EXPECT_EQ(chat.x, 273);
    EXPECT_EQ(chat.y, 255);

    // Four Hangul syllables take 8 bytes, while the 4-byte buffer leaves 3 for text: one syllable
    // fits in 2 bytes and the third byte cannot hold half of the next.
    editSetText(chat, plat::cp949("가나다라").c_str());
    EXPECT_EQ(editGetText(chat, buffer, sizeof buffer), 2u);  // "가" and a NUL; never half of "나"
    EXPECT_EQ(std::string(buffer), plat::cp949("가"));

    EXPECT_EQ(editDestroy(chat), 1);
    EXPECT_EQ(chat.window, 0u);
    EXPECT_EQ(chat.parent, 0u);
}

} // namespace
} // namespace fw2d
