// The view's mouse, keys and buttons on both screens. The table's own input
// (aiming, the stroke, the hit point, the camera, ball in hand, the hot
// keys) is billiards/input's TableInput; here the messages reach it after
// the widgets (message box, buttons, grid, user list) had their turn.
#include "billiards/senders/view_senders.h"
#include "billiards/view/morvell_view.h"

#include "platform/dialogs/message_box.h"
#include "platform/time/clock.h"
#include "platform/encoding/cp949.h"
#include "platform/window/dialog_window.h"
#include "platform/window/edit_control.h"
#include "platform/window/input_state.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace billiards {
namespace {

constexpr int32_t kSoundTableButton = 10, kSoundWaitButton = 11;

} // namespace

std::vector<int32_t> CMorvellView::tableButtonLooks() const
{
    std::vector<int32_t> looks;
    for (int32_t i = 0; i < m_tableButtons.count(); ++i)
        looks.push_back(m_tableButtons.button(i)->state);
    return looks;
}

TableInputHooks CMorvellView::tableInputHooks()
{
    TableInputHooks hooks;
    // The table buttons are drawn with the mouse; a completed click acts.
    // A button that lights or goes out is put on the screen at once: the
    // table's frames draw only the table above them.
    hooks.tableButtons = [this] {
        const std::vector<int32_t> before = tableButtonLooks();
        drawTableLower();
        if (tableButtonLooks() != before)
            viewInvalidate(0, kRenderY + kRenderH, kWidth, kHeight);
    };
    hooks.stopSound = [this](int32_t index) { viewStopSound(index); };
    hooks.setMusicVolume = [this](int32_t volume) {
        if (f_.m_ready)
            m_sounds[6].soundBufferSetVolume(volume);
    };
    hooks.chatLogOrigin = [this](int32_t x, int32_t y) { m_chatLog.chatLogSetOrigin(x, y); };
    hooks.clearRecorder = [this] { m_recorder.shotRecorderClear(); };
    hooks.repaintTitleBar = [this] { viewInvalidate(0, 0, kWidth, CTitleBarDlg::kHeight); };
    return hooks;
}

// ---- mouse ----

// The caption bar has the mouse over its strip while the cursor is free (a
// captured cursor belongs to the table's aiming), and from a press on it to
// the release wherever the mouse goes, as a child window holding the mouse
// capture would. The drag follows the cursor on the screen.
bool CMorvellView::titleBarMouse(plat::UINT msg, int32_t x, int32_t y)
{
    const bool overStrip = x >= 0 && x < kWidth && y >= 0 && y < CTitleBarDlg::kHeight;
    if (!m_titleBar.hasCapture() && !(overStrip && f_.m_freeCursor)) {
        if (m_titleBarHover) {
            m_titleBarHover = false;
            m_titleBar.OnMouseLeave();
            viewInvalidate(0, 0, kWidth, CTitleBarDlg::kHeight);
        }
        return false;
    }
    // The pointer coming onto the strip has left the view's own buttons:
    // the whole view is painted again, so that what was lit goes out.
    const bool entering = !m_titleBarHover;
    const plat::Point screen = plat::getCursorPos();
    switch (msg) {
    case plat::WM_LBUTTONDOWN:
        m_titleBar.OnLButtonDown(x, y, screen.x, screen.y);
        break;
    case plat::WM_MOUSEMOVE:
        m_titleBar.OnMouseMove(x, y, screen.x, screen.y);
        break;
    case plat::WM_LBUTTONUP:
        m_titleBar.OnLButtonUp(x, y);
        break;
    default:
        break;
    }
    m_titleBarHover = true;
    viewInvalidate(0, 0, kWidth, entering ? kHeight : CTitleBarDlg::kHeight);
    return true;
}

void CMorvellView::waitingRoomMouse()
{
    if (m_msgBox.msgBoxIsVisible()) {
        plat::PictureCanvas dc(m_backBuffer.view());
        viewMsgBoxInput(dc, m_mouseX, m_mouseY, f_.m_leftDown);
        viewInvalidate(0, 22, 600, 422);
        return;
    }
    // The grid's hover, the user list and the buttons: a click that completes
    // in this paint acts.
    OnDraw();
    viewUserListInput();
}

void CMorvellView::OnLButtonDown(uint32_t, int32_t x, int32_t y)
{
    viewPointerHeard();
    if (titleBarMouse(plat::WM_LBUTTONDOWN, x, y))
        return;
    f_.m_leftDown = 1;
    m_mouseX = x;
    m_mouseY = y;
    if (f_.m_screen == 0) {
        if (!m_msgBox.msgBoxIsVisible()) {
            const int32_t room = m_roomGrid.waitRoomGridHitTest(x, y);
            if (room > 0) {
                if (m_roomGrid.waitRoomGridGetState(room - 1) == 1) {
                    viewShowNewRoomDlg(room);
                } else if (m_roomGrid.waitRoomGridGetPassword(room - 1)) {
                    CRoomPasswordDlg dlg(this);
                    dlg.dlgSetParam(room);
                    dlg.DoModal();
                } else {
                    viewSenders().viewSendJoinRoom(room, "");
                }
            }
        }
        waitingRoomMouse();
        return;
    }
    // The overlay's widgets see the press in a frame of their own; the box
    // shown now takes it.
    m_frameButton.press(x, y, m_msgBox.msgBoxIsVisible());
    if (!m_msgBox.msgBoxIsVisible())
        m_tableInput.tableLeftDown(x, y);
}

void CMorvellView::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    viewPointerHeard();
    if (titleBarMouse(plat::WM_MOUSEMOVE, x, y)) {
        // Over the strip the pointer is over none of the view's buttons.
        m_mouseX = x;
        m_mouseY = y;
        return;
    }
    // Only a move with exactly the left button keeps it held.
    if (flags != plat::MK_LBUTTON) {
        f_.m_leftDown = 0;
        if (f_.m_screen == 1)
            m_frameButton.release(x, y);
    }
    m_mouseX = x;
    m_mouseY = y;
    if (f_.m_screen == 0) {
        if (!m_msgBox.msgBoxIsVisible()) {
            f_.m_mouseDX = f_.m_mouseDY = 0;
            f_.m_lastMouseX = x;
            f_.m_lastMouseY = y;
        }
        waitingRoomMouse();
        return;
    }
    if (!m_msgBox.msgBoxIsVisible())
        m_tableInput.tableMouseMove(flags, x, y);
}

void CMorvellView::OnLButtonUp(uint32_t, int32_t x, int32_t y)
{
    viewPointerHeard();
    if (titleBarMouse(plat::WM_LBUTTONUP, x, y))
        return;
    f_.m_leftDown = 0;
    m_mouseX = x;
    m_mouseY = y;
    if (f_.m_screen == 0) {
        // A box without buttons closes on a click.
        if (m_msgBox.msgBoxIsVisible() && m_msgBox.tag() == 0) {
            m_msgBox.msgBoxSetVisible(0);
            viewInvalidate(0, 0, kWidth, kHeight);
        }
        waitingRoomMouse();
        return;
    }
    // The release of a press the box took is the box's, even when the box
    // has gone meanwhile.
    const bool boxsPress = m_frameButton.boxHoldsPress();
    m_frameButton.release(x, y);
    if (!m_msgBox.msgBoxIsVisible()) {
        if (!boxsPress)
            m_tableInput.tableLeftUp(x, y);
    } else if (m_msgBox.tag() == 0) {
        m_msgBox.msgBoxSetVisible(0);
    }
}

void CMorvellView::OnMouseLeave()
{
    if (!f_.m_freeCursor || m_pointerAway)
        return;
    m_pointerAway = true;
    if (m_titleBarHover) {
        m_titleBarHover = false;
        m_titleBar.OnMouseLeave();
    }
    viewInvalidate(0, 0, kWidth, kHeight);
}

void CMorvellView::OnRButtonDown(uint32_t, int32_t x, int32_t y)
{
    viewPointerHeard();
    if (f_.m_screen == 0) {
        const int32_t room = m_roomGrid.waitRoomGridHitTest(x, y);
        if (room >= 1 && room <= CWaitRoomGrid::kCells)
            viewSenders().viewSendRoomInfo(room);
        // The row under the point, as the list draws it.
        std::string name;
        if (m_userList.userListNameAt(m_userList.userListRowAt(x, y), name))
            viewSetWhisperTarget(name.substr(0, 24));
        return;
    }
    if (!m_msgBox.msgBoxIsVisible())
        m_tableInput.tableRightDown(x, y);
}

void CMorvellView::OnMouseWheel(uint32_t, int32_t delta, int32_t, int32_t)
{
    if (f_.m_screen == 1 && !m_msgBox.msgBoxIsVisible())
        m_tableInput.tableMouseWheel(delta);
}

// ---- keys ----

void CMorvellView::OnActivateApp(bool active)
{
    // Ctrl let go in another program never comes back as a key-up here: the
    // stroke ends when the game goes to the background, as at Ctrl's release.
    if (!active && f_.m_screen == 1 && f_.m_ctrlHeld)
        m_tableInput.ctrlUp(m_mouseY);
}

bool CMorvellView::PreTranslateMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM)
{
    const uint32_t key = static_cast<uint32_t>(wParam);
    if (msg == plat::WM_KEYDOWN)
        m_tableInput.keyDown(key, f_.m_screen == 1);
    else if (msg == plat::WM_KEYUP && key == plat::VK_CONTROL && f_.m_screen == 1)
        m_tableInput.ctrlUp(m_mouseY);
    // Every key goes on to the view's own handling.
    return false;
}

bool CMorvellView::viewControlKey(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    PreTranslateMessage(msg, wParam, lParam);
    // At the table Tab is the camera's alone: it never moves the keyboard
    // from one control to the next (the cursor may be captured, and the
    // hot keys and the chat line must keep working). The key left of 1
    // picks the ball in hand and types nothing.
    return f_.m_screen == 1 && (wParam == plat::VK_TAB || wParam == plat::VK_OEM_3);
}

void CMorvellView::viewRouteControlKeys(plat::HWND control)
{
    auto base = std::make_shared<plat::WndProc>();
    *base = plat::setWindowProc(control, [this, base](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
        if ((m == plat::WM_KEYDOWN || m == plat::WM_KEYUP) && viewControlKey(m, w, l))
            return plat::LRESULT(0);
        return *base ? (*base)(h, m, w, l) : plat::editClassProc(h, m, w, l);
    });
}

// ---- the widgets' answers ----

void CMorvellView::viewMsgBoxInput(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held)
{
    if (!m_msgBox.msgBoxIsVisible())
        return;
    const int32_t clicked = m_msgBox.msgBoxDraw(dc, mouseX, mouseY, held);
    if (clicked <= 0)
        return;
    switch (m_msgBox.tag()) {
    case 1:  // the exit question
        m_msgBox.msgBoxSetVisible(0);
        if (clicked == 1) {
            if (frameConnected()) {
                viewSenders().viewSendQuit();
                frame_.frameAwaitQuitAnswer();
            } else {
                viewPostClose();
            }
        } else {
            viewInvalidate(0, 0, kWidth, kHeight);
        }
        break;
    case 2:
        if (clicked == 1)
            m_msgBox.msgBoxSetVisible(0);
        break;
    default:
        break;
    }
}

void CMorvellView::viewWaitRoomButtonAction(int32_t id)
{
    const bool roomButton = id == 2 || id == 3;
    if (!roomButton)
        viewPlaySound(kSoundWaitButton, 100);
    switch (id) {
    case 0:
    case 1:
        m_userList.userListSetFirst(m_userList.userListGetFirst() + (id == 0 ? -1 : 1));
        viewInvalidate(566, 61, 743, 397);
        break;
    case 2:
    case 3: {
        int32_t columns = 0, rows = 0;
        m_roomGrid.waitRoomGridGetLayout(columns, rows);
        const int32_t first = m_roomGrid.waitRoomGridGetFirstRow();
        const int32_t perPage = m_roomGrid.waitRoomGridGetRowsPerPage();
        if (m_roomGrid.waitRoomGridGetMode() == 0) {
            if (id == 2)
                m_roomGrid.waitRoomGridSetFirstRow(std::max(first - perPage, 0));
            else if (first + perPage < rows)
                m_roomGrid.waitRoomGridSetFirstRow(std::min(first + perPage, rows));
        } else if (id == 2) {
            if (first > 0)
                m_roomGrid.waitRoomGridSetFirstRow(first - 1);
        } else if (first + perPage < m_roomGrid.waitRoomGridCountOpen()) {
            m_roomGrid.waitRoomGridSetFirstRow(first + 1);
        }
        viewPlaySound(kSoundWaitButton, 100);
        viewInvalidate(20, 34, 670, 444);
        viewFocusChatEdit();
        break;
    }
    case 4:
        if (frameConnected()) {
            msgBoxShowStyled(270, 190, 265, 117, 1, plat::cp949("게임을 종료 하시겠습니까?"), 18, 18, 0, "msgbox2.pvk", 2,
                             1, CScreenMsgBox::StyleFramed, 1);
        } else {
            if (m_titleBar.titleBarIsMaximized())
                m_titleBar.titleBarToggleMaximize();
            viewShutdown();
            viewQuit(1);
        }
        break;
    case 5:
        m_boardDlg.openLeaderboard(setup_.portalWebHost, f_.m_gameType);
        break;
    case 6:
        m_boardDlg.viewOpenBoard(setup_.portalWebHost, f_.m_userId);
        break;
    case 9:
        m_boardDlg.viewOpenEventBoard(setup_.portalWebHost);
        break;
    case 7:
        m_titleBar.titleBarToggleSideWindow();
        break;
    case 8:
        viewShowNewRoomDlg(-1);
        viewFocusChatEdit();
        break;
    case 10:
        m_waitButtons.buttonSetEnable(10, 0);
        m_waitButtons.buttonSetEnable(11, 1);
        f_.m_chatMode = 0;
        break;
    case 11:
        m_waitButtons.buttonSetEnable(11, 0);
        m_waitButtons.buttonSetEnable(10, 1);
        f_.m_chatMode = 1;
        break;
    default:
        break;
    }
}

void CMorvellView::viewTableButtonAction(int32_t id)
{
    // A captured cursor clicks nothing: Esc frees it first.
    if (!f_.m_freeCursor)
        return;
    const bool inGame = f_.m_userRecord.inGame != 0;
    bool sound = true;
    switch (id) {
    case 0:
        if (frameConnected())
            viewSenders().viewSendGameStart();
        else
            viewModalBox(plat::cp949("서버와 연결 불능"));
        break;
    case 1:
    case 2:
        if (!frameConnected())
            viewModalBox(plat::cp949("서버와 연결 불능"));
        else if (f_.m_userRecord.requested == 0)
            viewSenders().viewSendGameRequest();
        else
            viewSenders().viewSendGameCancel();
        break;
    case 3:
    case 4:
        viewPlaySound(kSoundTableButton, 100);
        sound = false;
        if (!inGame || !f_.m_isPlayer) {
            viewSenders().viewSendLeave();
        } else if (f_.m_gameType == GameThreeBallGamble) {
            if (f_.m_leaveReserved == 0) {
                msgBoxShowStyled(270, 190, 265, 117, 1, "", 50, 50, 0, "msgbox.pvk", 0, 0,
                                 CScreenMsgBox::StyleWholePicture, 1);
                msgBoxSetTimeout(4000, plat::timeGetTime());
            }
            viewSenders().viewSendLeaveReserve();
        }
        break;
    case 5:
    case 6: {
        viewPlaySound(kSoundTableButton, 100);
        sound = false;
        if (inGame)
            break;
        // 5 steps down (15 to 60, 30 to 15, 60 to 30), 6 up (15 to 30, 30 to 60, 60 to 15).
        const int32_t limit = m_scorePanel.scorePanelGetTimeLimit();
        int32_t next = limit;
        if (limit == 15)
            next = id == 5 ? 60 : 30;
        else if (limit == 30)
            next = id == 5 ? 15 : 60;
        else if (limit == 60)
            next = id == 5 ? 30 : 15;
        m_scorePanel.scorePanelSetTimeLimit(next);
        viewSenders().viewSendTimeLimit();
        break;
    }
    case 7:
    case 8:
        viewSenders().viewSendRoomOption(id == 8 ? 1 : 0);
        break;
    case 9:
    case 10:
        if (inGame) {
            sound = false;
            break;
        }
        if (id == 10)
            viewSenders().viewSendTeam1();
        else
            viewSenders().viewSendTeam0();
        break;
    case 11:
    case 12:
        viewSenders().viewSendGiveupMode();
        break;
    case 13:
        viewSenders().viewSendGiveup();
        break;
    case 14:
        m_tableButtons.buttonSetEnable(14, 0);
        m_tableButtons.buttonSetEnable(15, 1);
        f_.m_chatMode = 0;
        break;
    case 15:
        m_tableButtons.buttonSetEnable(15, 0);
        m_tableButtons.buttonSetEnable(14, 1);
        f_.m_chatMode = 1;
        break;
    default:
        sound = false;
        break;
    }
    if (sound)
        viewPlaySound(kSoundTableButton, 100);
    viewFocusChatEdit();
    viewInvalidate(0, 518, kWidth, kHeight);
}

void CMorvellView::viewUserListAction(int32_t row)
{
    std::string name;
    if (m_userList.userListNameAt(row, name))
        viewSenders().viewSendUserInfo(name);
}

// A row asks about its user once per press: the row under the mouse while
// the button is held, when the latch is set (it clears it); the button up
// sets it again. A press that holds the scroll bar's thumb (which overlaps
// the rows' right end) is the bar's, never a row's.
void CMorvellView::viewUserListInput()
{
    if (!f_.m_leftDown) {
        m_userClickLatch = 1;
        return;
    }
    if (m_scrollBar.dragging()) {
        m_userClickLatch = 0;
        return;
    }
    if (!m_userClickLatch)
        return;
    const int32_t row = m_userList.userListRowAt(m_mouseX, m_mouseY);
    if (row < 0)
        return;
    m_userClickLatch = 0;
    viewUserListAction(row);
}

void CMorvellView::viewOnKickButton()
{
    viewPlaySound(kSoundTableButton, 100);
    viewFocusChatEdit();
}

void CMorvellView::viewShowNewRoomDlg(int32_t room)
{
    CNewRoomDlg dlg(this);
    dlg.dlgSetParam(room);
    dlg.DoModal();
}

// ---- the cursor and practice ----

void CMorvellView::viewSetCapture(int32_t on)
{
    f_.m_freeCursor = on ? 1 : 0;
    if (!on) {
        // Aiming measures every move from the centre, where the scene puts
        // the cursor back after each one: the first move after the capture
        // too, not from wherever the free cursor was.
        f_.m_lastMouseX = f_.m_lastMouseY = 400;
        sceneSetCursor(400, 400);
    }
    if (!m_hwnd)
        return;
    // The captured cursor is hidden.
    plat::setCursor(m_hwnd, on ? plat::CursorShape::Arrow : plat::CursorShape::Hidden);
    if (on)
        plat::releaseCapture();
    else
        plat::setCapture(m_hwnd);
}

void CMorvellView::viewSetCuePull(int32_t distance)
{
    cuePull_ = distance;
    f_.m_pull = distance;
}

void CMorvellView::viewStartPractice()
{
    if (f_.m_userRecord.inGame) {
        viewModalBox(plat::cp949("지금은 연습게임을 하실 수 없습니다."));
    } else {
        practiceSetUp();
    }
    viewPlaySound(kSoundTableButton, 100);
    viewFocusChatEdit();
}

} // namespace billiards
