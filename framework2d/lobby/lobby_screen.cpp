/*
 * Runs the lobby screen from entry to exit. lobbyScreenStep follows the sub state: 0 enters with
 * cleared lists, 1 comes back with the lists kept, and 2 runs one tick that draws, reads messages
 * and then updates the controls to suit the popup page. Both entries go through lobbyScreenInit,
 * which allocates the screen from a pool, loads its images, builds buttons, edits and pages, and
 * installs the hooks. The hooks act between ticks and check the sub state first. The screen
 * pointer, variant and links come from the current LobbyContext, which ScopedLobbyContext can
 * exchange for a time.
 */
#include "framework2d/lobby/lobby_screen.h"

#include "framework2d/channel/channel_screen.h"
#include "framework2d/core/utilities.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"

namespace fw2d {
namespace {

// Returns the pointer itself by reference, so that ScopedLobbyContext can redirect it. Until then
// it points to the program's own context.
LobbyContext*& currentLobby()
{
    static LobbyContext program;
    static LobbyContext* current = &program;
    return current;
}

void setUpButtons(LobbyScreen& s, const LobbyVariant& v)
{
    Resources& r = appResources();
    MouseState* mouse = &mainMouse();
    auto make = [&](SpriteButton& b, int32_t l, int32_t t, int32_t rt, int32_t bt, const SpriteSet* set,
                    int32_t frame) {
        // The buttons receive pointers to the sprite sets and the mouse, not copies, so those must
        // stay in place while the buttons are used.
        buttonInit(b, ButtonKindTwoFrame, l, t, rt, bt, l, t, set, frame, r.hoverSound, r.clickSound, mouse);
    };
    const LobbyRect& layout = v.layoutButton;
    make(s.quit, 670, 542, 774, 561, &s.sprite, LobbyFrameQuit);
    make(s.back, 562, 542, 666, 561, &s.sprite, LobbyFrameBack);
    make(s.userInfo, 556, 473, 666, 493, &s.sprite, LobbyFrameUserInfo);
    make(s.privateChat, 670, 473, 780, 493, &s.sprite, LobbyFramePrivateChat);
    make(s.capture, 745, 505, 780, 529, &r.winButton, WinFrameCapture);
    // The two buttons of an on/off pair share one rectangle, here and for invite and layout below.
    // Code that draws or tests them has to choose one by the current setting, since the position
    // fits both.
    make(s.whisperOn, 561, 507, 614, 526, &s.sprite, v.whisperOnFrame);
    make(s.whisperOff, 561, 507, 614, 526, &s.sprite, v.whisperOffFrame);
    make(s.inviteOn, 621, 507, 674, 526, &s.sprite, LobbyFrameInviteOn);
    make(s.inviteOff, 621, 507, 674, 526, &s.sprite, LobbyFrameInviteOff);
    make(s.toWide, layout.left, layout.top, layout.right, layout.bottom, &s.sprite, v.toWideFrame);
    make(s.toNormal, layout.left, layout.top, layout.right, layout.bottom, &s.sprite, v.toNormalFrame);
    make(s.tabAll, 556, 126, 666, 141, &s.sprite, v.tabAllFrame);
    make(s.tabWaiting, 670, 126, 780, 141, &s.sprite, v.tabWaitingFrame);
}

void createEdit(EditBox& box, const LobbyEditPlace& at, uint32_t style, int pixelHeight)
{
    ShellState& sh = shell();
    // Without a main window no edit is made, so later code tests box.window before it uses the
    // box.
    if (!sh.mainWindow)
        return;
    if (!editCreateSubclassed(box, sh.mainWindow, sh.instance, at.x, at.y, at.width, at.height, style,
                              EditMainWindow))
        return;
    // One place is kept back for the terminating zero of a lobbyTextSize buffer.
    plat::setEditLimit(box.window, lobbyTextSize - 1);
    editSetFont(box, plat::FontSpec{plat::cp949("굴림체"), pixelHeight, 500});
}

void setUpEdits(LobbyScreen& s, const LobbyVariant& v)
{
    createEdit(s.chatEdit, v.chatEdit, plat::ES_AUTOHSCROLL, 12);
    createEdit(s.titleEdit, v.titleEdit, plat::ES_AUTOHSCROLL, 16);
    createEdit(s.newPasswordEdit, v.newPasswordEdit, plat::ES_AUTOHSCROLL | plat::ES_PASSWORD, 16);
    createEdit(s.secretPasswordEdit, v.secretPasswordEdit, plat::ES_AUTOHSCROLL | plat::ES_PASSWORD, 16);
    if (s.chatEdit.window)
        plat::setFocus(s.chatEdit.window);
}

// The chat pane reads the main mouse, and so do its bar and the bar's buttons.
void giveChatTheMouse()
{
    TextView& chat = appResources().lobbyChat;
    MouseState* mouse = &mainMouse();
    // The scroll bar and its three buttons each hold a mouse pointer of their own, so setting the
    // pane's alone would leave them reading another one.
    chat.mouse = mouse;
    chat.scrollBar.mouse = mouse;
    chat.scrollBar.arrowBack.mouse = mouse;
    chat.scrollBar.arrowForward.mouse = mouse;
    chat.scrollBar.thumb.mouse = mouse;
}

void showEdit(const EditBox& box)
{
    // Called on every tick, so the window is shown only when it is hidden.
    if (box.window && !plat::isWindowVisible(box.window))
        plat::showWindow(box.window, plat::SW_SHOW);
}

void copyRow(const ListView& from, ListView& to, int32_t row)
{
    // The row is added before its cells are set, and under the same number as in the source list.
    listViewAddRow(to, row);
    // Stops at the shorter of the two column sets, so lists with different columns can be copied
    // without reaching past either.
    for (int32_t c = 0; c < from.columnCount && c < to.columnCount; ++c) {
        int32_t type = from.columns[c].type;
        if (type == ListColumnText)
            listViewSetText(to, c, row, listViewGetText(from, c, row));
        else
            listViewSetInt(to, c, row, listViewGetInt(from, c, row));
    }
}

bool bothSecondaryWindowsAbsent(const LobbyLinks& links)
{
    // A link that is not set counts as a window that does not exist.
    bool userInfo = links.userInfoWindowExists && links.userInfoWindowExists();
    bool say = links.sayWindowExists && links.sayWindowExists();
    return !userInfo && !say;
}

} // namespace

LobbyContext& lobbyContext() { return *currentLobby(); }

// Gives the index of the choice with this number of seats. With choices of 6 and 5 seats, 5 gives
// 1, while 7 matches nothing and gives 0, the first choice.
uint16_t lobbyRoomChoiceOf(const LobbyVariant& variant, int32_t seats)
{
    for (std::size_t i = 0; i < variant.roomChoiceCount && i < roomChoiceMax; ++i)
        if (variant.roomChoices[i].seats == seats)
            return static_cast<uint16_t>(i);
    return 0;
}

ScopedLobbyContext::ScopedLobbyContext() : mine_(std::make_unique<LobbyContext>()), earlier_(currentLobby())
{
    // The new context takes over at once, and the earlier one is remembered for the destructor.
    // Nested scopes must therefore end in the reverse order of their creation.
    currentLobby() = mine_.get();
}

ScopedLobbyContext::~ScopedLobbyContext() { currentLobby() = earlier_; }

bool lobbyNoPage()
{
    // Both the hidden page and popupNoPage count as no page, so callers need not tell them apart.
    uint32_t key = mainPopup().currentKey;
    return key == LobbyPageNone || key == popupNoPage;
}

void lobbyHidePopup() { popupShow(mainPopup(), LobbyPageNone); }

ListView& lobbyShownList()
{
    PlayerRecord* record = playerRecord();
    Resources& r = appResources();
    // The waiting-only list is a copy filled by lobbyCopyWaitingUsers, so it is as current as the
    // last call of that function.
    return record && record->waitingOnly ? r.waitingUserList : r.channelUserList;
}

int lobbyScreenStep()
{
    // This is a reference: when lobbyScreenInit sets the sub state to 2, the test further down
    // sees the new value.
    uint32_t& sub = screenSubStates().lobby;
    int result = 0;
    switch (sub) {
    case 0:
        result = lobbyScreenEnter();
        break;
    case 1:
        result = lobbyScreenReenter();
        break;
    case 2: {
        int run = lobbyScreenRun();
        if (run == 0)
            lobbyLeaveToQuit();
        return run;
    }
    default:
        lobbyLeaveToQuit();
        return 0;
    }
    if (result != 1) {
        lobbyLeaveToQuit();
        return result;
    }
    // After a successful entry the first tick runs in the same call, so the screen is drawn
    // without waiting for the next step.
    if (sub == 2)
        return lobbyScreenRun();
    lobbyLeaveToQuit();
    return 0;
}

int lobbyScreenInit()
{
    WorkPools& pools = workPools();
    // The pools are emptied before anything is allocated, so pointers into the previous screen's
    // objects and images must not be used from here on.
    poolReset(pools.screen);
    poolReset(pools.image);
    LobbyContext& context = lobbyContext();
    context.screen = poolAllocArray<LobbyScreen>(pools.screen, 1);
    if (!context.screen) {
        errorBox(plat::cp949("메모리").c_str(), "%s", plat::cp949("이미지 작업용 메모리가 모자랍니다.").c_str());
        return 0;
    }
    LobbyScreen& s = *context.screen;
    PlayerRecord* record = playerRecord();
    // Only the board picture depends on the wide setting; without a player record the normal board
    // is used.
    const char* board = record && record->wideLayout ? lobbyWideBoardFile : lobbyBoardFile;
    if (!imageLoad(s.board, board, &pools.image, 0) || !spriteSetLoad(s.sprite, lobbySpriteFile, pools.image)) {
        errorBox(plat::cp949("에러").c_str(), "%s",
                 plat::cp949("채널용 이미지 데이터파일이 없거나 손상 돼었습니다.").c_str());
        return 0;
    }
    giveChatTheMouse();
    setUpButtons(s, *context.variant);
    setUpEdits(s, *context.variant);

    Popup& popup = mainPopup();
    // The order matters: old pages go first, then the lobby's are added, and only then can the two
    // form pages take their pictures.
    popupResetPages(popup);
    lobbyAddPages(popup, *context.variant);
    popupSetPicture(popup, LobbyPageMakeRoom, &s.sprite, LobbyFrameMakeForm);
    popupSetPicture(popup, LobbyPageSecretPassword, &s.sprite, LobbyFramePasswordForm);

    // Set only once everything above has succeeded. The hooks and lobbyLeaveToQuit take 2 as the
    // sign that the screen and its edits exist.
    screenSubStates().lobby = 2;
    setClickHook(lobbyOnClick);
    setMoveHook(lobbyOnMouseMove);
    setCloseHook(askQuitOnClose);
    setMessageHook(lobbySetCursorHook);
    inputReset(mainMouse());

    const LobbyLinks& links = context.links;
    if (links.userInfoOnLobbyEnter)
        links.userInfoOnLobbyEnter();
    if (links.gameLobbyClose)
        links.gameLobbyClose();
    return 1;
}

int lobbyScreenEnter()
{
    if (!lobbyScreenInit())
        return 0;
    Resources& r = appResources();
    // A fresh entry starts from empty lists, and the receiving page covers them until the user
    // list message hides it.
    roomListClear(r.roomList);
    for (int32_t row = 0; row < r.channelUserList.capacity; ++row)
        listViewRemoveRow(r.channelUserList, row);
    textViewClear(r.lobbyChat);
    popupShow(mainPopup(), LobbyPageReceiving);
    return 1;
}

int lobbyScreenReenter()
{
    if (!lobbyScreenInit())
        return 0;
    // Coming back from a room keeps the lists and the chat, so there is nothing to wait for and no
    // page is shown.
    popupShow(mainPopup(), LobbyPageNone);
    return 1;
}

int lobbyScreenRun()
{
    PlayerRecord* record = playerRecord();
    // The copy is renewed before drawing, so the waiting-only list shows the latest moves.
    if (record && record->waitingOnly)
        lobbyCopyWaitingUsers();
    // Drawing comes before the messages, so what they change is seen on the next tick.
    lobbyScreenDraw();
    lobbyHandleMessages();
    // The messages may have taken the player to another screen.
    LobbyScreen* s = lobbyContext().screen;
    // The pointer is fetched again and the states are checked because the rest works on edits that
    // a change of screen has destroyed. Returning 1 keeps lobbyScreenStep from quitting.
    if (!s || shell().screenState != screenNumbers().lobby || screenSubStates().lobby != 2)
        return 1;

    Resources& r = appResources();
    // The popup page decides which edits are visible: the form pages show their own, no page shows
    // the chat edit, and any other page hides all four.
    switch (mainPopup().currentKey) {
    case LobbyPageMakeRoom:
        showEdit(s->titleEdit);
        showEdit(s->newPasswordEdit);
        editHide(s->secretPasswordEdit);
        editHide(s->chatEdit);
        break;
    case LobbyPageSecretPassword:
        showEdit(s->secretPasswordEdit);
        editHide(s->titleEdit);
        editHide(s->newPasswordEdit);
        editHide(s->chatEdit);
        break;
    case LobbyPageNone:
    case popupNoPage:
        editHide(s->titleEdit);
        editHide(s->newPasswordEdit);
        editHide(s->secretPasswordEdit);
        if (shell().appActive) {
            showEdit(s->chatEdit);
            // Focus is drawn back to the chat edit on each tick, but not while the user info or
            // 1:1 chat window exists, or the player could not type there.
            if (s->chatEdit.window && bothSecondaryWindowsAbsent(lobbyContext().links) &&
                plat::getFocus() != s->chatEdit.window)
                plat::setFocus(s->chatEdit.window);
            // The lists, chat and rooms follow the mouse only while the program is active and no
            // page lies over them.
            listViewUpdate(lobbyShownList());
            textViewUpdate(r.lobbyChat);
            roomListHitTest(r.roomList);
        }
        break;
    default:
        editHide(s->titleEdit);
        editHide(s->newPasswordEdit);
        editHide(s->secretPasswordEdit);
        editHide(s->chatEdit);
        break;
    }
    return 1;
}

void lobbyDestroyEdits()
{
    // Does nothing when there is no screen, so it may be called on any way out of the lobby.
    LobbyScreen* s = lobbyContext().screen;
    if (!s)
        return;
    editDestroy(s->chatEdit);
    editDestroy(s->titleEdit);
    editDestroy(s->newPasswordEdit);
    editDestroy(s->secretPasswordEdit);
}

void lobbyLeaveToQuit()
{
    // Read before screenLeaveToQuit, which may change the sub state. If initialisation failed, the
    // state is not 2 and there are no edits to destroy.
    bool running = screenSubStates().lobby == 2;
    screenLeaveToQuit();
    if (running)
        lobbyDestroyEdits();
}

void lobbyCopyWaitingUsers()
{
    Resources& r = appResources();
    const ListView& all = r.channelUserList;
    ListView& waiting = r.waitingUserList;
    // Lists that have no row storage yet are left alone.
    if (!all.used || !waiting.used)
        return;
    // Rebuilding the rows would lose the scroll position and the selection, so both are saved
    // first and put back at the end.
    int32_t top = waiting.topRow;
    int32_t selected = waiting.selected;
    for (int32_t row = 0; row < waiting.capacity; ++row)
        listViewRemoveRow(waiting, row);
    // A user keeps the row number of the full list: one in row 7 there is copied to row 7 here,
    // and rows of users sitting in rooms stay free.
    for (int32_t row = 0; row < all.capacity && row < waiting.capacity; ++row)
        if (all.used[row] && placeIsWaitingRoom(listViewGetText(all, UserColumnPlace, row)))
            copyRow(all, waiting, row);
    // The selection is restored by row number, and only if that row is in use again after the
    // copy.
    if (selected >= 0 && selected < waiting.capacity && waiting.used[selected])
        waiting.selected = selected;
    listViewSetTop(waiting, top);
}

void lobbyOnMouseMove()
{
    // The hook can run while another page is open or the program is in the background, and then
    // the controls must not react.
    if (screenSubStates().lobby != 2 || !shell().appActive || !lobbyNoPage())
        return;
    PlayerRecord* record = playerRecord();
    if (record && record->waitingOnly)
        lobbyCopyWaitingUsers();
    MouseState& mouse = mainMouse();
    mousePoll(mouse);
    Resources& r = appResources();
    // Only the value -2 from the list asks for a redraw here.
    bool redraw = listViewUpdate(lobbyShownList()) == -2;
    // The call stands to the left of `|| redraw`, so it runs even when a redraw is already due.
    // The other way round, the short circuit would skip the update.
    redraw = textViewUpdate(r.lobbyChat) != 0 || redraw;
    redraw = roomListHitTest(r.roomList) == RoomHitScroll || redraw;
    if (redraw)
        lobbyScreenDraw();
    // The polled click has been dealt with above; clearing it keeps the same event from being
    // handled a second time.
    mouse.leftEvent = MouseNoEvent;
}

int lobbySetCursor()
{
    ShellState& sh = shell();
    // Returning 0 here leaves the cursor as it is, since the pointer is then not the lobby's to
    // shape.
    if (screenSubStates().lobby != 2 || !mainWindowInFront() || !lobbyNoPage() || !lobbyContext().screen)
        return 0;
    const MouseState& m = sh.mainMouse;
    Resources& r = appResources();
    bool hand = LobbyGeometry::myInfo.contains(m.x, m.y) || textViewHitTest(r.lobbyChat) ||
                roomListOverFace(r.roomList);
    plat::CursorShape want = hand ? plat::CursorShape::Hand : plat::CursorShape::Arrow;
    // The cursor is set only when the shape differs, as this runs again and again while messages
    // come in.
    if (plat::getCursor(sh.mainWindow) != want)
        plat::setCursor(sh.mainWindow, want);
    return hand ? 1 : 0;
}

void lobbySetCursorHook() { lobbySetCursor(); }

} // namespace fw2d
