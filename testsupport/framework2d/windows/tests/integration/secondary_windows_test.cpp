// The three secondary windows in a whole client: creation and raising,
// placement, closing with their timers and EDIT controls, the game lobby
// window's hand-over of the shared lists' mouse, the 1:1 window's send
// conditions and partner switching, and the find control's gating.
#include "windows_fixture.h"

#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/window_frame.h"
#include "platform/window/input_state.h"
#include "platform/window/virtual_keys.h"

#include <cstring>

namespace fw2d::testing {
namespace {

// Drives the windows the way a player would: tests fill the channel list, send window messages for
// keys, clicks, timers and closing, then read the window records, the painted pixels and the
// messages the server received. The records come from functions such as userInfoRecord(), and they
// stay readable after their window has closed, so tests keep references to them. Whether a partner
// can be reached follows from this list and the player count of his room, while the test clock
// decides when a find may go out. Order matters here: row 0 is the player, row 1 bob and row 2
// carol, whose "3 번방" is room index 2.
const std::vector<User> kListedUsers = {
    {"tester", 1, 2, "대기실"},
    {"bob", 7, 4, "대기실"},
    {"carol", 9, 5, "3 번방"},
};

// Minimising between the two opens gives the second call something to undo: it must keep the
// handle and also restore the window, which the isIconic check shows.
TEST_F(WindowsTest, OpeningThe1to1WindowTwiceRaisesTheExistingOne)
{
    sayWindowOpen();
    plat::HWND first = sayWindow()->window.hwnd;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(plat::getWindowText(first), plat::cp949("1:1 대화창"));
    int w = 0, h = 0;
    ASSERT_TRUE(plat::getClientSize(first, &w, &h));
    EXPECT_EQ(w, 380);
    EXPECT_EQ(h, 252);
    plat::showWindow(first, plat::SW_MINIMIZE);
    sayWindowOpen();
    EXPECT_EQ(sayWindow()->window.hwnd, first);
    EXPECT_EQ(plat::findWindow(plat::cp949("1:1 대화창")), first);
    EXPECT_FALSE(plat::isIconic(first));
}

// Taking half the client size off each centre leaves fixed distances between the two client
// corners. Across, 190 + 220 - 126 + 280 puts the information window 564 pixels right of the 1:1
// window; down, 126 + 140 - 180 - 100 puts it 14 pixels higher.
TEST_F(WindowsTest, WindowsArePlacedAtTheirOffsetsFromEachOther)
{
    sayWindowOpen();
    userInfoOpen();
    plat::Point say{0, 0}, info{0, 0};
    ASSERT_TRUE(plat::clientToScreen(sayWindow()->window.hwnd, &say));
    ASSERT_TRUE(plat::clientToScreen(userInfoRecord()->window.hwnd, &info));
    // Both centred on the same point before their offsets.
    EXPECT_EQ(info.x + 252 / 2 - 280, say.x + 380 / 2 + 220);
    EXPECT_EQ(info.y + 360 / 2 + 100, say.y + 252 / 2 + 140);
}

// Holds functions rather than pointers to the records, because the table is built before a test
// has set up its client; the records are looked up when the test calls them.
struct CloseCase {
    const char* name;
    void (*open)();
    SecondaryWindow* (*frame)();
    EditBox* (*edit)();
};

const CloseCase kCloseCases[] = {
    {"GameLobby", gameLobbyOpen, [] { return &gameLobbyWindow()->window; }, [] { return &gameLobbyWindow()->chatEdit; }},
    {"Say", sayWindowOpen, [] { return &sayWindow()->window; }, [] { return &sayWindow()->chatEdit; }},
    {"UserInfo", userInfoOpen, [] { return &userInfoRecord()->window; }, [] { return &userInfoRecord()->findEdit; }},
};

struct CloseTest : WindowsTest, ::testing::WithParamInterface<CloseCase> {};

// Closing must clean up in order: EDIT control and timer first, then the window. Checking after
// WM_CLOSE alone could not show this, as destroying a window also takes its children and timers,
// so a probe looks at both during WM_DESTROY.
TEST_P(CloseTest, ClosingKillsTheTimerAndDestroysTheEditBeforeTheWindowGoes)
{
    const CloseCase& c = GetParam();
    c.open();
    plat::HWND hwnd = c.frame()->hwnd;
    ASSERT_NE(hwnd, 0u);
    plat::HWND edit = c.edit()->window;
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(plat::getParent(edit), hwnd);
    EXPECT_TRUE(plat::isWindowVisible(edit));

    // The close handler runs before the default procedure destroys the window.
    bool editGoneAtClose = false;
    bool timerGoneAtClose = false;
    // Setting an empty procedure hands back the current one, which the probe below captures by
    // copy and calls. No message may be dispatched between the two calls, or the window's own
    // handler would miss it.
    plat::WndProc proc = plat::setWindowProc(hwnd, {});
    plat::setWindowProc(hwnd, [&, proc](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
        if (m == plat::WM_DESTROY) {
            editGoneAtClose = !plat::isWindow(edit);
            // killTimer fails when the timer no longer exists, so a failure here means the close
            // handler had already stopped it.
            timerGoneAtClose = !plat::killTimer(h, windowTimerId);
        }
        // Passing each message on keeps the real close handling running; the probe only observes.
        return proc(h, m, w, l);
    });
    plat::sendMessage(hwnd, plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(editGoneAtClose);
    EXPECT_TRUE(timerGoneAtClose);
    EXPECT_FALSE(plat::isWindow(hwnd));
    EXPECT_EQ(c.frame()->hwnd, 0u);
    EXPECT_EQ(c.edit()->window, 0u);
    // Opened again, it comes back with a new control and a running timer.
    c.open();
    EXPECT_NE(c.frame()->hwnd, 0u);
    EXPECT_NE(c.edit()->window, 0u);
    // Success proves that reopening started a timer, since there must be one to kill.
    EXPECT_TRUE(plat::killTimer(c.frame()->hwnd, windowTimerId));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, CloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lists exist once and are shown by two windows, so opening the game lobby points them at its
// mouse state and closing must point them back. A pointer left behind would make the main window's
// lists deaf to clicks.
TEST_F(WindowsTest, TheSharedListsAnswerTheMainWindowsMouseAgainAfterTheGameLobbyCloses)
{
    Resources& r = appResources();
    MouseState* main = &shell().mainMouse;
    ASSERT_EQ(r.channelUserList.mouse, main);
    gameLobbyOpen();
    MouseState* own = &gameLobbyWindow()->window.mouse;
    // Lists, scroll bars, thumbs and arrows hold mouse pointers of their own, so the hand-over has
    // to reach the nested parts too; this samples several levels.
    for (MouseState* m : {r.channelUserList.mouse, r.waitingUserList.mouse, r.channelUserList.scrollBar.mouse,
                          r.channelUserList.scrollBar.thumb.mouse, r.waitingUserList.scrollBar.arrowBack.mouse,
                          r.lobbyChat.mouse, r.lobbyChat.scrollBar.arrowForward.mouse, r.roomList.mouse,
                          r.roomList.scrollBar.mouse})
        EXPECT_EQ(m, own);
    gameLobbyClose();
    EXPECT_FALSE(gameLobbyExists());
    for (MouseState* m : {r.channelUserList.mouse, r.waitingUserList.mouse, r.channelUserList.scrollBar.mouse,
                          r.channelUserList.scrollBar.thumb.mouse, r.waitingUserList.scrollBar.arrowBack.mouse,
                          r.lobbyChat.mouse, r.lobbyChat.scrollBar.arrowForward.mouse, r.roomList.mouse,
                          r.roomList.scrollBar.mouse})
        EXPECT_EQ(m, main);

    // A row clicked in the main window is selected through the main mouse again.
    addUsers(kListedUsers);
    // One row height plus 2 pixels below the top falls inside the second row, index 1, which is
    // bob.
    int32_t y = r.channelUserList.top + r.channelUserList.rowHeight + 2;
    d->click(r.channelUserList.left + 20, y);
    mouseLeftEvent(*main, MouseDown, plat::makeLParam(r.channelUserList.left + 20, y));
    plat::setCursorClientPos(d->mainWindow(), r.channelUserList.left + 20, y);
    mousePoll(*main);
    listViewUpdate(r.channelUserList);
    EXPECT_EQ(r.channelUserList.selected, 1);
}

// Compares one pixel 3 in and 3 down from the button's corner with the same spot on the bare
// board: different means the button was drawn, equal means it was not.
TEST_F(WindowsTest, TheGameLobbyDrawsThe1to1ButtonOnlyWhileThePlayerIsAlone)
{
    gameLobbyOpen();
    GameLobbyWindow& w = *gameLobbyWindow();
    const SpriteButton& b = w.privateChat;
    // Each image is indexed with its own width as the row stride, so the two may differ in width.
    auto buttonPixel = [&] { return w.window.buffer.pixels[(b.top + 3) * w.window.width + b.left + 3]; };
    auto boardPixel = [&] { return w.board.pixels[(b.top + 3) * w.board.width + b.left + 3]; };
    w.playerCount = 1;
    gameLobbyPaint();
    EXPECT_NE(buttonPixel(), boardPixel());
    // The second paint has to put the board back over the button from the first, or the pixel
    // would still differ.
    w.playerCount = 2;
    gameLobbyPaint();
    EXPECT_EQ(buttonPixel(), boardPixel());
}

// A refused Enter must not lose the typed line: once whispers are accepted again, the same text
// goes out without retyping, and only then is the edit emptied.
TEST_F(WindowsTest, WithWhispersRefusedEnterSendsNothingAndTheTextStays)
{
    addUsers(kListedUsers);
    openPrivateChat("bob");
    SayWindow& s = *sayWindow();
    playerRecord()->whisperAccept = 0;
    editSetText(s.chatEdit, "hello");
    plat::sendMessage(s.window.hwnd, plat::WM_KEYDOWN, keyEnter, 0);
    EXPECT_TRUE(sent(MsgChatSend).empty());
    EXPECT_EQ(plat::getWindowText(s.chatEdit.window), "hello");
    EXPECT_EQ(sayWindowState(), SayState::WhispersRefused);

    playerRecord()->whisperAccept = 1;
    plat::sendMessage(s.window.hwnd, plat::WM_KEYDOWN, keyEnter, 0);
    std::vector<std::vector<uint8_t>> seen = sentEventually(MsgChatSend);
    ASSERT_EQ(seen.size(), 1u);
    // Little-endian 16-bit fields: the total size 16 at offset 2, the code 0xF5 at 4 and bob's
    // number 7 at 8. The text starts at 10, and its five letters get a zero to make the length
    // even.
    EXPECT_EQ(seen[0], (std::vector<uint8_t>{0x1F, 0x2F, 16, 0, 0xF5, 0, 2, 0, 7, 0, 'h', 'e', 'l', 'l', 'o', 0}));
    EXPECT_EQ(plat::getWindowText(s.chatEdit.window), "");
}

// The state is worked out afresh at each call, so changing the room or the list is enough to
// change it while the window stays open. Neither Enter may send or clear "hi".
TEST_F(WindowsTest, APartnerWhoLeftOrPlaysCannotBeMessaged)
{
    addUsers(kListedUsers);
    openPrivateChat("bob");
    SayWindow& s = *sayWindow();
    roomPlayers(2, 1);
    openPrivateChat("carol");  // alone in her room: reachable
    EXPECT_EQ(sayWindowState(), SayState::Reachable);
    roomPlayers(2, 2);
    EXPECT_EQ(sayWindowState(), SayState::PartnerPlaying);
    editSetText(s.chatEdit, "hi");
    plat::sendMessage(s.window.hwnd, plat::WM_KEYDOWN, keyEnter, 0);
    // Row 2 is carol, so the partner is gone from the list although the window still names her.
    listViewRemoveRow(appResources().channelUserList, 2);
    EXPECT_EQ(sayWindowState(), SayState::PartnerAbsent);
    plat::sendMessage(s.window.hwnd, plat::WM_KEYDOWN, keyEnter, 0);
    EXPECT_TRUE(sent(MsgChatSend).empty());
    EXPECT_EQ(plat::getWindowText(s.chatEdit.window), "hi");
}

TEST_F(WindowsTest, ClickingANameInThePaneSwitchesThePartnerForTheNextLine)
{
    addUsers(kListedUsers);
    openPrivateChat("bob");
    SayWindow& s = *sayWindow();
    textViewAddNamedLine(s.pane, "carol", 48, 48, 160, "", 0, 0, 0, " <- yo", 0, 0, 36, 5);
    // With no players in room index 2 carol does not count as playing, so the later Enter is not
    // refused.
    roomPlayers(2, 0);
    sayWindowPaint();
    const TextView& pane = s.pane;
    // Turns the newest line into a row on screen: with 3 lines and no scrolling it is row 2, so
    // the click lands 2 pixels into the third row, at its left end where the name is.
    int32_t row = pane.lineCount - 1 - pane.scrollPosition;
    int32_t x = pane.left + 4;
    int32_t y = pane.top + row * pane.lineHeight + 2;
    plat::setCursorClientPos(s.window.hwnd, x, y);
    plat::sendMessage(s.window.hwnd, plat::WM_LBUTTONDOWN, 1, plat::makeLParam(x, y));
    EXPECT_STREQ(s.partner, "carol");
    editSetText(s.chatEdit, "hey");
    plat::sendMessage(s.window.hwnd, plat::WM_KEYDOWN, keyEnter, 0);
    std::vector<std::vector<uint8_t>> seen = sentEventually(MsgChatSend);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(loadU16(seen[0].data() + 8), 9);  // carol's user number
}

// Takes the three conditions one at a time, moving the clock so that the interval is not what
// blocks the own ID or the pending find.
TEST_F(WindowsTest, TheFindControlIsGatedByOwnIdPendingFindAndInterval)
{
    userInfoOpen();
    UserInfoRecord& u = *userInfoRecord();
    // The WM_TIMER message makes the window handle the new text at once instead of waiting for its
    // real timer.
    auto type = [&](const char* text) {
        editSetText(u.findEdit, text);
        plat::sendMessage(u.window.hwnd, plat::WM_TIMER, windowTimerId, 0);
    };
    auto enter = [&] { plat::sendMessage(u.findEdit.window, plat::WM_KEYDOWN, keyEnter, 0); };

    d->clock().advance(findIntervalMs);
    type("tester");  // the own ID: no button, Enter does nothing
    EXPECT_FALSE(userInfoFindAllowed());
    enter();
    type("bob");
    EXPECT_TRUE(userInfoFindAllowed());
    enter();
    EXPECT_EQ(u.findPending, 1u);
    EXPECT_EQ(plat::cp949ToUtf8(u.findResult), "bob님을 찾는 중입니다.");
    d->clock().advance(findIntervalMs);
    type("carol");  // a reply is outstanding: no second find even after 5000 ms
    EXPECT_FALSE(userInfoFindAllowed());
    enter();
    // Answers the pending find by hand. The notice names bob although the edit already holds
    // "carol", so the searched ID is kept apart from the typed text.
    showFindUserReply(0xFFFF, 0, 0, 0);
    EXPECT_EQ(plat::cp949ToUtf8(u.findResult), "bob님은 이서버에 접속하지 않으셨습니다.");
    EXPECT_TRUE(userInfoFindAllowed());
    enter();
    type("dave");  // within 5000 ms of the last find
    EXPECT_FALSE(userInfoFindAllowed());
    // Two messages in all, bob and carol: the Enter for the own ID and the one during the pending
    // find left no trace.
    std::vector<std::vector<uint8_t>> seen = sentEventually(MsgFindUser, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(seen[0].data() + 6)), "bob");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(seen[1].data() + 6)), "carol");
}

// The record outlives its window, so the late reply still has a place to land: it must clear
// findPending, or later finds would stay blocked, but leave the text and the closed window alone.
TEST_F(WindowsTest, AFindReplyAfterTheWindowClosedOnlyClearsThePendingFind)
{
    userInfoOpen();
    UserInfoRecord& u = *userInfoRecord();
    d->clock().advance(findIntervalMs);
    editSetText(u.findEdit, "bob");
    plat::sendMessage(u.findEdit.window, plat::WM_KEYDOWN, keyEnter, 0);
    ASSERT_EQ(u.findPending, 1u);
    plat::sendMessage(u.window.hwnd, plat::WM_CLOSE, 0, 0);
    ASSERT_FALSE(userInfoExists());
    ASSERT_TRUE(d->tickUntil([&] { return u.findPending == 0; }, 100));
    EXPECT_EQ(plat::cp949ToUtf8(u.findResult), "bob님을 찾는 중입니다.");
    EXPECT_FALSE(userInfoExists());
}

// Channel and room numbers arrive counted from 0 and are shown from 1, so 1, 2 and 4 read as
// "2-3채널 5번방". The special values are 0xFFFE for a user in no channel and 0xFFFF as the room for
// one in no room.
TEST_F(WindowsTest, FindRepliesNameTheChannelAndTheRoom)
{
    userInfoOpen();
    UserInfoRecord& u = *userInfoRecord();
    // No find was sent here, so the name the notices use has to be set by hand.
    std::strcpy(u.searchedId, "bob");
    showFindUserReply(0xFFFE, 0, 0, 0);
    EXPECT_EQ(plat::cp949ToUtf8(u.findResult), "bob님은 게임에 접속해서 채널에 입장하지 않은 상태 입니다.");
    const char* className = channelClassName(0);
    // The class name may be null, and a string must not be built from a null pointer.
    std::string cls = className ? plat::cp949ToUtf8(className) : "";
    showFindUserReply(0, 1, 2, 0xFFFF);
    EXPECT_EQ(plat::cp949ToUtf8(u.findResult), "bob님은 " + cls + " 2-3채널에 있습니다.");
    showFindUserReply(0, 1, 2, 4);
    EXPECT_EQ(plat::cp949ToUtf8(u.findResult), "bob님은 " + cls + " 2-3채널 5번방에 있습니다.");
}

TEST_F(WindowsTest, TheChannelScreensLinksOpenTheRealWindows)
{
    const ChannelLinks& links = channelContext().links;
    ASSERT_TRUE(links.userInfoOpen);
    links.userInfoOpen("tester");
    EXPECT_TRUE(userInfoExists());
    sayWindowOpen();
    ASSERT_TRUE(links.sayWindowClose);
    links.sayWindowClose();
    EXPECT_FALSE(sayWindowExists());
}

} // namespace
} // namespace fw2d::testing
