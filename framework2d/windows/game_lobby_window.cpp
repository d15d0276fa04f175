/*
 * Paints the shared room list, user list and lobby chat into a buffer of its own and turns mouse,
 * key and edit input into actions. gameLobbyInit has to run first, because gameLobbyOnCreate,
 * gameLobbyOnTimer and gameLobbyDrawMyInfo use the window record without testing it. Creation
 * points the shared widgets at this window's mouse and closing points them back. The player
 * record's waitingOnly and wideLayout hold the state: input changes them, and painting reads them
 * to choose the tab and the layout button.
 */
#include "framework2d/windows/game_lobby_window.h"

#include "framework2d/capture/capture_screen.h"
#include "framework2d/core/utilities.h"
#include "framework2d/channel/channel_data.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/user_actions.h"
#include "framework2d/windows/window_frame.h"
#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"

#include <cstdio>
#include <string>

namespace fw2d {
namespace {

// These two frames follow the buttons' frames in the sprite and mark the tab that is in force,
// which is drawn as a plain sprite instead of a button.
constexpr int32_t tabAllMarkFrame = 17;
constexpr int32_t tabWaitingMarkFrame = 18;

bool waitingOnly()
{
    // Without a player record the answer is false, so the window falls back to the full user list.
    PlayerRecord* record = playerRecord();
    return record && record->waitingOnly == 1;
}

bool wideLayout()
{
    PlayerRecord* record = playerRecord();
    return record && record->wideLayout == 1;
}

// A bar holds four mouse pointers: its own, one for each arrow and one for the thumb. All must
// change together, or a part left behind would go on reading another window's mouse.
void bindScrollBar(ScrollBar& bar, MouseState* mouse)
{
    bar.mouse = mouse;
    bar.arrowBack.mouse = mouse;
    bar.arrowForward.mouse = mouse;
    bar.thumb.mouse = mouse;
}

// The corner l, t is passed twice, once within the button's rectangle and once after it. The
// const_cast is allowed because the record that gameLobbyInit passes was not created const.
void initButton(SpriteButton& b, const GameLobbyWindow& w, int32_t l, int32_t t, int32_t r, int32_t bottom,
                int32_t frame, uint32_t kind = ButtonKindTwoFrame)
{
    Resources& res = appResources();
    buttonInit(b, kind, l, t, r, bottom, l, t, &w.sprite, frame, res.hoverSound, res.clickSound,
               const_cast<MouseState*>(&w.window.mouse));
}

const GameLobbyVariant& gameLobbyVariant() { return windowLinks().gameLobby; }

// The layout switch as the waiting room does it, with this window's boards.
void switchLayout(GameLobbyWindow& w, bool wide)
{
    Resources& r = appResources();
    const GameLobbyVariant& v = gameLobbyVariant();
    // The board is loaded before anything else is touched, so when that fails the panes, the room
    // rows and wideLayout keep the old layout together.
    if (!imageLoad(w.board, wide ? v.wideBoardFile : v.boardFile, 0, nullptr))
        return;
    const uint16_t track = packRgb16(28, 56, 28);
    const LobbyLayout& l = wide ? *v.wideLayout : *v.normalLayout;
    textViewSetRect(r.lobbyChat, l.chatPane.left, l.chatPane.top, l.chatPane.right, l.chatPane.bottom);
    textViewAttachScrollBar(r.lobbyChat, l.chatScroll.left, l.chatScroll.top, l.chatScroll.right, l.chatScroll.bottom,
                            &r.winButton, l.chatScrollFrame, track);
    roomListSetRows(r.roomList, l.roomRows);
    roomListAttachScroll(r.roomList, l.roomScroll.left, l.roomScroll.top, l.roomScroll.right, l.roomScroll.bottom,
                         &r.winButton, l.roomScrollFrame, track);
    // This has to come before gameLobbyPaint below, which reads wideLayout to decide which of the
    // two switch buttons to draw.
    if (PlayerRecord* record = playerRecord())
        record->wideLayout = wide ? 1 : 0;
    textViewUpdate(r.lobbyChat);
    roomListHitTest(r.roomList);
    gameLobbyPaint();
}

void drawRight(const Area& a, int32_t inset, const std::string& text)
{
    drawTextRight(a.right - inset, a.top, text.c_str());
}

} // namespace

void bindSharedWidgetsMouse(MouseState* mouse)
{
    Resources& r = appResources();
    // Both user lists are bound, whichever tab is showing, so a change of tab needs no new
    // binding.
    for (ListView* list : {&r.channelUserList, &r.waitingUserList}) {
        list->mouse = mouse;
        bindScrollBar(list->scrollBar, mouse);
    }
    r.lobbyChat.mouse = mouse;
    bindScrollBar(r.lobbyChat.scrollBar, mouse);
    roomListSetMouse(r.roomList, mouse);
}

// Returns 1 on success and failBox's result at the first step that fails. The record is stored in
// the shared resources before the files are loaded, so gameLobbyRelease can still reach it after a
// later failure.
int gameLobbyInit(WorkPool& pool)
{
    Resources& r = appResources();
    GameLobbyWindow* w = poolNewRecord<GameLobbyWindow>(pool);
    if (!w)
        return failBox("메모리", "이미지 작업용 메모리가 모자랍니다.");
    r.windows.gameLobby = w;
    if (!spriteSetLoad(w->sprite, "Sprite\\gameLoby.spr", pool))
        return failBox("에러", "Sprite\\gameLoby.spr 데이터파일이 없거나 손상 돼었습니다.");
    const GameLobbyVariant& v = gameLobbyVariant();
    // Only this first load is given the pool; gameLobbyOnCreate and switchLayout load into the
    // same board with a null one.
    if (!imageLoad(w->board, v.startBoardFile, 0, &pool))
        return failBox("에러", v.startFailTextUtf8);
    w->window.width = gameLobbyWidth;
    w->window.height = gameLobbyHeight;
    if (!offscreenCreate(w->window.buffer, gameLobbyWidth, gameLobbyHeight))
        return failBox("에러", "대기실용 백버퍼를 만드는데 실패 했습니다.");
    // The last number is the button's first frame, and each button takes as many frames as its
    // kind says: userInfo has 0 and 1, privateChat 2 to 4, invite starts at 5. The last button
    // ends at 16, which leaves 17 and 18 for the tab marks. A frame added in between shifts all
    // the later numbers.
    initButton(w->userInfo, *w, 556, 473, 638, 493, 0);
    initButton(w->privateChat, *w, 641, 473, 709, 493, 2, ButtonKindThreeFrame);
    initButton(w->invite, *w, 712, 473, 780, 493, 5);
    initButton(w->close, *w, 670, 542, 774, 561, 7);
    const Area& layout = v.layoutButton;
    // Both layout buttons share one rectangle. That works because painting and input handle only
    // the one that leads away from the current layout.
    initButton(w->toWide, *w, layout.left, layout.top, layout.right, layout.bottom, 9);
    initButton(w->toNormal, *w, layout.left, layout.top, layout.right, layout.bottom, 11);
    initButton(w->tabAll, *w, 556, 126, 666, 141, 13);
    initButton(w->tabWaiting, *w, 670, 126, 780, 141, 15);
    // Zero leaves the private chat button in use, as painting and input accept counts up to 1.
    w->playerCount = 0;
    return 1;
}

void gameLobbyRelease() { releaseWindowRecord(appResources().windows.gameLobby); }

// The record exists from gameLobbyInit on, before there is a window, so both have to be tested.
bool gameLobbyExists() { return gameLobbyWindow() && windowExists(gameLobbyWindow()->window); }

void gameLobbyOnCreate(plat::HWND hwnd)
{
    GameLobbyWindow& w = *gameLobbyWindow();
    Resources& r = appResources();
    bindSharedWidgetsMouse(&w.window.mouse);
    // The target is filled in before the edit box is created, so that messages arriving during its
    // creation already find this window's mouse and handler.
    editSubclassState().targets[EditGameLobbyWindow] = {&w.window.mouse, gameLobbyOnInput};
    const GameLobbyVariant& v = gameLobbyVariant();
    if (editCreateSubclassed(w.chatEdit, hwnd, shell().instance, v.chatEdit.x, v.chatEdit.y, v.chatEdit.width,
                             v.chatEdit.height, 0, EditGameLobbyWindow)) {
        editSetFont(w.chatEdit, plat::FontSpec{"굴림체", 12, plat::FW_NORMAL});
        // One below the line size leaves room for the closing NUL.
        plat::setEditLimit(w.chatEdit.window, windowChatLineSize - 1);
        plat::showWindow(w.chatEdit.window, plat::SW_SHOW);
        plat::setFocus(w.chatEdit.window);
    }
    // Unlike the other buttons, this one draws from the shared winButton sprites and not from the
    // window's own set.
    buttonInit(w.capture, ButtonKindTwoFrame, 745, 505, 780, 529, 745, 505, &r.winButton, WinFrameCapture,
               r.hoverSound, r.clickSound, &w.window.mouse);
    // The player record may already ask for the wide layout when the window opens, so the start
    // board from gameLobbyInit is replaced here. A failed load is reported, but the window stays
    // open.
    const bool wide = wideLayout();
    if (!imageLoad(w.board, wide ? v.wideBoardFile : v.boardFile, 0, nullptr))
        failBox("에러", wide ? v.wideBoardFailTextUtf8 : v.boardFailTextUtf8);
}

void gameLobbyOnClose()
{
    // This is done even without a window record, since the widgets are shared: left bound, they
    // would go on reading the mouse of a closed window.
    bindSharedWidgetsMouse(&shell().mainMouse);
    if (GameLobbyWindow* w = gameLobbyWindow())
        editDestroy(w->chatEdit);
}

void gameLobbyOnTimer()
{
    GameLobbyWindow& w = *gameLobbyWindow();
    Resources& r = appResources();
    // While the waiting tab is on, its list is copied afresh on each tick, before it is painted
    // and hit-tested below.
    if (waitingOnly())
        copyWaitingUsers();
    // Polling comes first so that the painting and the widget updates of this tick work from the
    // same mouse position.
    mousePoll(w.window.mouse);
    gameLobbyPaint();
    listViewUpdate(shownUserList());
    textViewUpdate(r.lobbyChat);
    roomListHitTest(r.roomList);
}

void gameLobbyDrawMyInfo()
{
    GameLobbyWindow& w = *gameLobbyWindow();
    PlayerRecord* p = playerRecord();
    if (!p)
        return;
    const Area& a = w.avatar;
    // Sprites and frames have separate clip rectangles, so both are set to the avatar's area
    // before the avatar is drawn.
    spriteClipRect() = {a.left, a.top, a.right + 1, a.bottom + 1};
    frameClipRect() = spriteClipRect();
    drawMyAvatar((a.left + a.right) / 2, a.top + 50);
    // Without a text painter the avatar is already drawn, but the text lines and the level badge
    // are skipped.
    plat::TextPainter* dc = drawDC();
    if (!dc)
        return;
    selectFont(appFonts().normal14);
    dc->setTextColor(plat::RGB(255, 255, 255));
    drawRight(w.idLine, 4, p->userId);
    selectFont(appFonts().normal12);
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    drawRight(w.infoLines[0], 4, "(" + std::string(p->name) + ")");
    SUITE_GCC_FALSE_ALARM_END
    dc->setTextColor(plat::RGB(180, 180, 255));
    // The class of the money the player has now, not the stored one.
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    drawRight(w.infoLines[1], 4, "(" + std::string(levelName(moneyClassOf(moneyClasses(), p->money))) + ")");
    SUITE_GCC_FALSE_ALARM_END
    dc->setTextColor(plat::RGB(240, 240, 0));
    char money[32];
    formatMoneyHundreds(money, p->money);
    drawRight(w.infoLines[2], 4, money + plat::cp949("원"));
    dc->setTextColor(plat::RGB(255, 255, 255));
    // The test for no games also keeps the division from dividing by zero. The percentage is
    // rounded down: 2 wins in 3 games give 200 / 3 = 66. The cast does the multiplication by 100
    // in 64 bits, so a large win count does not overflow.
    std::string text = p->games == 0 ? plat::cp949("0전 0승 0%")
                                     : std::to_string(p->games) + plat::cp949("전 ") + std::to_string(p->wins) +
                                           plat::cp949("승 ") + std::to_string(uint64_t(p->wins) * 100 / p->games) +
                                           "%";
    drawRight(w.infoLines[3], 2, text);
    drawMyLevelBadge(w.badge.left, w.badge.top);
}

void gameLobbyPaint()
{
    GameLobbyWindow* wp = gameLobbyWindow();
    // The painting flag stops a nested call from starting a second drawing pass on the same
    // buffer. Any return added below must clear the flag first, or the window would never paint
    // again.
    if (!wp || wp->window.painting || !wp->window.hwnd)
        return;
    GameLobbyWindow& w = *wp;
    Resources& r = appResources();
    PlayerRecord* p = playerRecord();
    w.window.painting = 1;
    windowDrawBegin(w.window);
    selectFont(r.fonts.normal14);
    imageBlit(w.board);

    if (!waitingOnly())
        spriteDraw(w.sprite, w.tabAll.left, w.tabAll.top, tabAllMarkFrame);
    else
        spriteDraw(w.sprite, w.tabWaiting.left, w.tabWaiting.top, tabWaitingMarkFrame);

    buttonDraw(w.userInfo);
    buttonDraw(w.capture);
    // Of the two layout buttons, and likewise of the two tabs, only the one leading to the other
    // state is drawn as a button. gameLobbyOnInput updates the same one, and the two choices must
    // stay in step, or a button that is not shown could be pressed.
    buttonDraw(wideLayout() ? w.toNormal : w.toWide);
    buttonDraw(waitingOnly() ? w.tabAll : w.tabWaiting);
    // The hint appears only while the mouse is over the capture button, up and to the left of it:
    // 745 - 36 = 709 and 505 - 10 = 495.
    if (buttonContains(w.capture, w.window.mouse.x, w.window.mouse.y))
        spriteDraw(r.winButton, w.capture.left - 36, w.capture.top - 10, WinFrameCaptureHint);
    // gameLobbyOnInput has the same test, so the button cannot be pressed while it is not drawn.
    if (w.playerCount <= 1)
        buttonDraw(w.privateChat);
    buttonDraw(w.invite);
    buttonDraw(w.close);

    if (plat::TextPainter* dc = drawDC(); dc && p) {
        selectFont(r.fonts.bold16);
        dc->setTextColor(plat::RGB(255, 255, 255));
        const char* className = channelClassName(p->channelGroup);
        dc->textOut(w.classCaption.left + 6, w.classCaption.top + 3, className ? className : "");
        // The stored indexes count from zero: channelIndex 0 with subChannelIndex 2 reads "1-3
        // Channel".
        std::string channel = std::to_string(p->channelIndex + 1) + "-" + std::to_string(p->subChannelIndex + 1) +
                              " Channel";
        drawTextRight(w.channelLine.right - 4, w.channelLine.top + 3, channel.c_str());
        // The count comes from the channel's full user list, even while the waiting tab shows the
        // shorter one.
        std::string count = std::to_string(r.channelUserList.usedRows) + "/" + std::to_string(p->capacity) +
                            plat::cp949("명");
        drawTextRight(w.countLine.right - 4, w.countLine.top + 3, count.c_str());
    }

    // A client may supply its own drawing of the player's details; without one the standard
    // version is used.
    if (gameLobbyVariant().drawMyInfo)
        gameLobbyVariant().drawMyInfo();
    else
        gameLobbyDrawMyInfo();
    roomListDrawGameLobby(r.roomList);
    ListView& shown = shownUserList();
    listViewDraw(shown);
    // The hover drawing follows the lists so that it lies on top of them.
    textViewDrawHover(r.lobbyChat, 255, 0, 0);
    listViewDrawHover(shown);
    windowDrawEnd(w.window);
    w.window.painting = 0;
}

void gameLobbyOpen()
{
    GameLobbyWindow* w = gameLobbyWindow();
    if (!w)
        return;
    // An open window is only repainted. After a creation the handle is read from the record again
    // below, so createGameLobbyWindow has to have stored it there by the time it returns.
    if (w->window.hwnd)
        plat::sendMessage(w->window.hwnd, plat::WM_PAINT, 0, 0);
    else if (!createGameLobbyWindow(plat::cp949("대기실").c_str(), w->window.width, w->window.height))
        return;
    plat::setFocus(w->window.hwnd);
    plat::showWindow(w->window.hwnd, plat::SW_RESTORE);
}

void gameLobbyOnInput()
{
    GameLobbyWindow* wp = gameLobbyWindow();
    if (!wp)
        return;
    GameLobbyWindow& w = *wp;
    Resources& r = appResources();
    MouseState& mouse = w.window.mouse;
    // Without a window, recorded clicks are dropped so that they do not take effect once it opens.
    if (!w.window.hwnd) {
        clearWindowClicks(mouse);
        return;
    }
    if (waitingOnly()) {
        copyWaitingUsers();
        mousePoll(mouse);
    }
    // buttonUpdate stands first so that it runs on each pass; with the operands swapped, F5 would
    // skip it. The key is then cleared so that one press takes one picture, which comes from this
    // window's buffer and not from the screen.
    if (buttonUpdate(w.capture) || mouse.key == keyF5) {
        mouse.key = 0;
        captureScreen(&workPools().capture, w.window.buffer.pixels, w.window.buffer.width, w.window.buffer.height,
                      ownUserId(), gameLobbyVariant().captureBoardFile);
    }
    textViewUpdate(r.lobbyChat);
    ListView& shown = shownUserList();
    // A result of zero or more means a row was double-clicked. The user number is then read from
    // the list's selected row, as it is for the userInfo button.
    int32_t doubled = listViewUpdate(shown);
    if (doubled >= 0 && shownListUsable())
        requestUserInfoFromList(static_cast<uint16_t>(listViewGetInt(shown, UserListNumber, shown.selected)));
    if (buttonUpdate(w.userInfo) && shownListUsable())
        requestUserInfoFromList(static_cast<uint16_t>(listViewGetInt(shown, UserListNumber, shown.selected)));
    if (buttonUpdate(wideLayout() ? w.toNormal : w.toWide))
        switchLayout(w, !wideLayout());
    if (PlayerRecord* p = playerRecord()) {
        // The two branches exclude each other, so one click cannot switch to the other tab and
        // straight back.
        if (p->waitingOnly == 1 && buttonUpdate(w.tabAll)) {
            p->waitingOnly = 0;
            gameLobbyPaint();
        } else if (p->waitingOnly != 1 && buttonUpdate(w.tabWaiting)) {
            p->waitingOnly = 1;
            // The list is filled before painting, so that the tab does not open with old rows.
            copyWaitingUsers();
            gameLobbyPaint();
        }
    }
    // A result of zero or more is itself the user number to ask about, not a row or seat index;
    // negative results stand for anything else.
    int face = roomListFaceHitTest(r.roomList);
    if (face >= 0)
        requestUserInfo(static_cast<uint16_t>(face));
    if (w.playerCount <= 1 && buttonUpdate(w.privateChat))
        openPrivateChatFromList();
    if (buttonUpdate(w.invite)) {
        // The client's own handler comes first. Without one the screen state decides between the
        // six-seat and the five-seat invitation, and in any other state the click does nothing.
        if (gameLobbyVariant().invite)
            gameLobbyVariant().invite();
        else if (shell().screenState == windowLinks().sixSeatRoomState)
            inviteUser();
        else if (shell().screenState == windowLinks().fiveSeatRoomState)
            inviteUserFive();
    }
    if (buttonUpdate(w.close)) {
        // sendMessage returns only after the message has been handled, so the window and its edit
        // box may be gone by now. The return keeps the code below from using them; the mouse
        // belongs to the record, so its clicks can still be cleared.
        plat::sendMessage(w.window.hwnd, plat::WM_CLOSE, 0, 0);
        clearWindowClicks(mouse);
        return;
    }
    if (mouse.key == keyEnter) {
        mouse.key = 0;
        editGetText(w.chatEdit, w.chatLine, sizeof w.chatLine);
        // The edit box is emptied only when sendChatLine accepts the line, so a refused one stays
        // there to be sent again. An empty line is never sent.
        if (w.chatLine[0] && sendChatLine(w.chatLine)) {
            w.chatLine[0] = '\0';
            editSetText(w.chatEdit, "");
        }
    }
    char name[playerNameSize];
    if (textViewTextAtMouse(r.lobbyChat, name) && name[0]) {
        // The name clicked in the chat may belong to someone who is no longer in the channel; the
        // row is then negative and nothing is requested.
        int32_t row = channelUserRowById(name);
        if (row >= 0)
            requestUserInfo(static_cast<uint16_t>(listViewGetInt(r.channelUserList, UserListNumber, row)));
    }
    // The test uses the place recorded for the left press, as the mouse may have moved since.
    if (mouse.leftEvent == MouseDown && w.myInfo.contains(mouse.lastLeftX, mouse.lastLeftY))
        showOwnInfo();
    // Clicks are cleared last, because the tests above still need them; left in place, they would
    // act again on the next call.
    clearWindowClicks(mouse);
}

void gameLobbySetCursor()
{
    GameLobbyWindow* wp = gameLobbyWindow();
    if (!wp)
        return;
    GameLobbyWindow& w = *wp;
    Resources& r = appResources();
    if (!w.window.hwnd) {
        w.window.mouse.key = 0;
        return;
    }
    if (gameLobbyVariant().refreshWaitingOnMove && waitingOnly())
        copyWaitingUsers();
    mousePoll(w.window.mouse);
    // The tests stop at the first widget that asks for a repaint, since one painting covers them
    // all.
    if (listViewUpdate(shownUserList()) == -2 || textViewUpdate(r.lobbyChat) ||
        roomListFaceHitTest(r.roomList) == RoomHitScroll)
        gameLobbyPaint();
    bool hand = roomListOverFace(r.roomList) || textViewHitTest(r.lobbyChat) ||
                w.myInfo.contains(w.window.mouse.x, w.window.mouse.y);
    setWindowCursor(w.window, hand);
}

void gameLobbyClose()
{
    if (GameLobbyWindow* w = gameLobbyWindow(); w && w->window.hwnd)
        plat::sendMessage(w->window.hwnd, plat::WM_CLOSE, 0, 0);
}

} // namespace fw2d
