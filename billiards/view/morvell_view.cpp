/*
 * Joins the window, the sounds, the widgets and the 3D scene to the game state in f_, which they
 * read and change. Messages enter through windowProc and go to one handler each. Changes to the
 * widgets are stored first and then ask for a repaint through viewInvalidate, while the 3D picture
 * is drawn by viewLoopTick when viewFrameDue finds a reason. Many calls check for their window
 * first, so that state can be set before the window exists.
 */
#include "billiards/view/morvell_view.h"

#include "billiards/physics/racks.h"
#include "billiards/physics/shot_rules.h"
#include "billiards/scene/scene_render.h"
#include "billiards/services/program_caption.h"
#include "platform/dialogs/message_box.h"
#include "platform/time/clock.h"
#include "platform/window/input_state.h"
#include "platform/window/window.h"

namespace billiards {

namespace {
// Points to the view constructed last and does not own it; null when that view is gone.
CMorvellView* g_view = nullptr;
}

CMorvellView* theView() { return g_view; }

CMorvellView::CMorvellView(FrameServices& frame, ViewSetup setup)
    : m_replay(*this, m_recorder, [this](const std::string& text) { viewModalBox(text); }),
      m_tableInput(*this, tableInputHooks()),
      frame_(frame), senders_(f_, frame, m_scorePanel), setup_(std::move(setup))
{
    // The kit is moved out of setup_ into the renderer, so from here on it is to be reached
    // through m_render alone. The hooks in setup_ stay there and are called later.
    m_render.kit = std::move(setup_.kit);
    m_render.renderWindow = setup_.renderWindow;
    m_render.width = kRenderW;
    m_render.height = kRenderH;
    m_titleBar.titleBarSetView(this);
    m_titleBar.quit = [this](int32_t code) { viewQuit(code); };
    m_helpDlg.dlgSetView(this);
    m_userInfoDlg.dlgSetView(this);
    m_roomInfoDlg.roomInfoDlgSetView(this);
    m_chatEdit.setOwnerView(this);
    m_chatEdit.keyHook = [this](plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
        viewWantFrame();
        return viewControlKey(msg, wParam, lParam);
    };
    m_kickButton.setOwnerView(this);
    m_backBuffer.create(kWidth, kHeight);
    m_screenPicture.create(kWidth, kHeight);
    // Set last, so that theView() does not give out a view whose parts are still being connected.
    g_view = this;
}

CMorvellView::~CMorvellView()
{
    // Runs first, while all the members it may need are still alive.
    viewShutdown();
    // A view constructed later may have taken the pointer over; then it must stay.
    if (g_view == this)
        g_view = nullptr;
}

void CMorvellView::viewQuit(int32_t exitCode)
{
    // The code is noted even when no quit hook is set.
    m_quits.push_back(exitCode);
    if (setup_.quit)
        setup_.quit(exitCode);
}

void CMorvellView::viewPostClose()
{
    // Counted even without a frame window. The close is posted, not carried out here, so the
    // handler that asked for it finishes first.
    ++m_closeRequests;
    if (frame_.frameWindow())
        plat::postMessage(frame_.frameWindow(), plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
}

// ---- sounds ----

void CMorvellView::viewPlaySound(int32_t index, int32_t volume)
{
    // Sounds asked for before the game is ready, or outside the loaded range, are dropped without
    // an entry in the log.
    if (!f_.m_ready || index < 0 || index >= m_soundCount)
        return;
    // Sound 6 is exempt from the effects switch and plays with effects off.
    if (index != 6 && !f_.m_effectsOn)
        return;
    m_soundLog.emplace_back(index, volume);
    // The volume comes first, so that the sound does not start at the level of its last use.
    m_sounds[index].soundBufferSetVolume(volume);
    m_sounds[index].soundBufferPlay();
}

void CMorvellView::viewStopSound(int32_t index)
{
    if (index >= 0 && index < m_soundCount)
        m_sounds[index].soundBufferStop();
}

// ---- balls and shots ----

void CMorvellView::viewCountShotEvent(const StepResult& step) { billiards::viewCountShotEvent(f_, step); }
// The qualified name is needed here and in the other calls of this form: inside the class the
// member of the same name hides the free function.
void CMorvellView::viewResetShotEvents() { billiards::viewResetShotEvents(f_); }

void CMorvellView::viewSelectBall(int32_t index)
{
    // Any other index leaves both the ball in use and the camera as they were.
    if (index != 0 && index != 1)
        return;
    f_.m_currentBall = index;
    // The camera turns to the cue ball in use at the next frame, not only
    // once the mouse moves.
    m_scene.cameraOneShot = 1;
}

void CMorvellView::viewRackForGameType()
{
    f_.m_ballCount = ballCountFor(f_.m_gameType);
    rackForGameType(f_);
}

void CMorvellView::viewTurnStarted()
{
    // The camera mode, the sound and the focus follow every turn start; only the move of the
    // render window depends on a connected frame and a hook.
    f_.m_cameraMode = 1;
    if (frame_.frameConnected() && setup_.placeRenderWindow)
        setup_.placeRenderWindow(true, kRenderX, kRenderY, kRenderW, kRenderH);
    viewPlaySound(5, 100);
    viewFocusChatEdit();
}

// ---- timers and repaints ----

void CMorvellView::viewSetTimer(int32_t id, uint32_t ms)
{
    // Every start of the shot clock counts from now.
    if (id == 3)
        f_.m_shotClockTick = plat::timeGetTime();
    viewArmTimer(id, ms);
}

// Starts a timer without touching the shot clock's tick. Timer 3 should therefore be started
// through viewSetTimer, or its clock would go on counting from the earlier start. The period is
// noted even when there is no window, and a second start under the same id replaces the first.
void CMorvellView::viewArmTimer(int32_t id, uint32_t ms)
{
    m_timers[id] = ms;
    if (m_hwnd)
        plat::setTimer(m_hwnd, static_cast<uintptr_t>(id), ms);
}

void CMorvellView::viewKillTimer(int32_t id)
{
    // Killing a timer that was never started is harmless to the table: erasing an absent id does
    // nothing.
    m_timers.erase(id);
    if (m_hwnd)
        plat::killTimer(m_hwnd, static_cast<uintptr_t>(id));
}

void CMorvellView::viewInvalidate(int32_t, int32_t, int32_t, int32_t)
{
    // The rectangle is not used: any call repaints the whole window. Without a window only the
    // count goes up.
    ++m_invalidations;
    if (m_hwnd)
        plat::invalidateWindow(m_hwnd);
}

void CMorvellView::viewInvalidateErase(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Same as the plain form, since windowProc answers WM_ERASEBKGND without erasing anything.
    viewInvalidate(left, top, right, bottom);
}

// ---- widgets ----

void CMorvellView::viewFocusChatEdit()
{
    if (m_chatEdit.hwnd())
        plat::setFocus(m_chatEdit.hwnd());
}

void CMorvellView::viewSetWhisperTarget(const std::string& name)
{
    // The name is kept in f_ even when there is no edit field to show it.
    f_.m_whisperTarget = name;
    if (m_whisperEdit)
        plat::setWindowText(m_whisperEdit, name);
}

void CMorvellView::tableButtonEnable(int32_t index, int32_t on)
{
    // Null for an index without a button, which then asks for no repaint. Otherwise the pointer is
    // read again after the change, and only a state that differs from the one noted here repaints.
    const CImageButton* button = m_tableButtons.button(index);
    const int32_t before = button ? button->state : -1;
    m_tableButtons.buttonSetEnable(index, on);
    // The lower panel is drawn only when the view is painted: a button the
    // server's answer switches (leave and its reservation's cancel, request
    // and cancel...) shows in the next picture, not at the next mouse move.
    if (button && button->state != before)
        viewInvalidate(0, kRenderY + kRenderH, kWidth, kHeight);
}

void CMorvellView::viewShowHelpDialog(int32_t show)
{
    if (!m_helpDlg.hwnd())
        return;
    // At its place of the picture, wherever the window has gone since the
    // help window was made (the start-up centres the window, then fills
    // the screen with it).
    if (show)
        m_helpDlg.helpDlgPlace();
    m_helpDlg.ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}

void CMorvellView::viewFrameMoved()
{
    // The help window cannot be dragged: it keeps its place of the picture.
    if (m_helpDlg.hwnd())
        m_helpDlg.helpDlgPlace();
}

void CMorvellView::titleBarFollowDisplay(bool fullScreen)
{
    // Already in step with the display: nothing to switch and nothing to repaint.
    if (m_titleBar.titleBarIsMaximized() == fullScreen)
        return;
    m_titleBar.titleBarShowMaximized(fullScreen);
    viewInvalidate(0, 0, kWidth, CTitleBarDlg::kHeight);
}

bool CMorvellView::viewHelpDialogShown() const
{
    return m_helpDlg.hwnd() && plat::isWindowVisible(m_helpDlg.hwnd());
}

void CMorvellView::msgBoxShow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t buttons,
                              const std::string& text, const std::string& picture, int32_t tag)
{
    // The short form, shown: a line of text in a frame, or a picture alone
    // (the notice after the login) when there is no text.
    if (text.empty())
        m_msgBox.msgBoxShow(x, y, width, height, 0, text, 0, 0, 0, picture, buttons, tag,
                            CScreenMsgBox::StyleWholePicture, 1);
    else
        m_msgBox.msgBoxShow(x, y, width, height, 1, text, 0, 0, 0, picture, buttons, tag, CScreenMsgBox::StyleFramed,
                            1);
    viewInvalidate(x, y, x + width, y + height);
}

void CMorvellView::msgBoxShowStyled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineCount,
                                    const std::string& text, int32_t textX, int32_t textY, int32_t lineSpacing,
                                    const std::string& picture, int32_t buttons, int32_t tag, int32_t style,
                                    int32_t visible)
{
    m_msgBox.msgBoxShow(x, y, width, height, lineCount, text, textX, textY, lineSpacing, picture, buttons, tag, style,
                        visible);
    viewInvalidate(x, y, x + width, y + height);
}

void CMorvellView::msgBoxSetTimeout(uint32_t ms, uint32_t startTime)
{
    m_msgBox.msgBoxSetTimeout(ms, startTime);
    // The timer runs for the time the box reports as left, not for ms, because the count begins at
    // startTime and part of it may have passed. With nothing left no timer is armed; viewFrameDue
    // asks about the timeout as well.
    if (const uint32_t left = m_msgBox.msgBoxTimeLeft())
        viewArmTimer(kMsgBoxTimer, left);
}

void CMorvellView::userListAdd(const std::string& name, int32_t icon, int32_t level, int32_t a, int32_t b,
                               int32_t score)
{
    m_userList.userListAdd(name, icon, level, a, b, score);
    viewInvalidate(566, 61, 743, 397);
}

void CMorvellView::userListRemove(const std::string& name)
{
    m_userList.userListRemove(name);
    viewInvalidate(566, 61, 743, 397);
}

void CMorvellView::waitRoomGridSetRoom(int32_t cell, const std::string& title, int32_t password)
{
    m_roomGrid.waitRoomGridSetRoom(cell, title, password);
    viewInvalidate(0, 0, kWidth, kHeight);
}

void CMorvellView::waitRoomGridSetPlayers(int32_t cell, int32_t players, int32_t maximum)
{
    m_roomGrid.waitRoomGridSetPlayers(cell, players, maximum);
    viewInvalidate(0, 0, kWidth, kHeight);
}

void CMorvellView::waitRoomGridSetState(int32_t cell, int32_t state)
{
    m_roomGrid.waitRoomGridSetState(cell, state);
    viewInvalidate(0, 0, kWidth, kHeight);
}

void CMorvellView::chatLogAddLine(uint32_t colour, const std::string& text)
{
    // The log takes the text before the colour, the reverse of this method's order.
    m_chatLog.chatLogAddLine(text, colour);
    // On other screens the line is stored without asking for a repaint.
    if (f_.m_screen == 0) {
        const plat::Rect r = m_chatLog.chatLogGetRect();
        viewInvalidate(r.left, r.top, r.right, r.bottom);
    }
}

void CMorvellView::roomInfoDlgShow()
{
    if (m_roomInfoDlg.hwnd())
        m_roomInfoDlg.ShowWindow(plat::SW_SHOW);
}

void CMorvellView::userInfoDlgShow()
{
    if (m_userInfoDlg.hwnd())
        m_userInfoDlg.ShowWindow(plat::SW_SHOW);
}

void CMorvellView::userInfoDlgSetField(int32_t index, const std::string& text)
{
    m_userInfoDlg.userInfoDlgSetField(index, text);
}

// ---- the scene's questions ----

bool CMorvellView::sceneKeyHeld(int32_t virtualKey)
{
    // The high bit tells whether the key is down now; the mask drops the other bits, which do not
    // say so.
    return (plat::getAsyncKeyState(static_cast<uint32_t>(virtualKey)) & 0x8000) != 0;
}

void CMorvellView::sceneSetCursor(int32_t clientX, int32_t clientY)
{
    // The real pointer goes back, so that the next move is measured from
    // this point; its own motion is no move (the window layer drops it).
    if (m_hwnd)
        plat::warpCursorClientPos(m_hwnd, clientX, clientY);
    m_mouseX = clientX;
    m_mouseY = clientY;
}

int32_t CMorvellView::scorePanelCurrentAverage() { return m_scorePanel.scorePanelCurrentAverage(); }

// ---- 3D ----

void CMorvellView::d3dCleanup() { billiards::d3dCleanup(m_render, m_scene); }

int32_t CMorvellView::d3dRestart()
{
    // The old device is given up before a new one is chosen, so a 0 from either step below does
    // not bring it back.
    billiards::d3dCleanup(m_render, m_scene);
    if (!d3dChooseDevice(m_render, f_))
        return 0;
    return d3dInit(m_render, m_scene, f_) == plat3d::ok3d ? 1 : 0;
}

void CMorvellView::d3dOnMove()
{
    // Without a hook the render window counts as lying at 0, 0.
    const plat::Point at = setup_.renderWindowOrigin ? setup_.renderWindowOrigin() : plat::Point{0, 0};
    billiards::d3dOnMove(m_render, f_, at.x, at.y);
}

void CMorvellView::viewRenderFrame()
{
    // Cleared before the drawing, so that a frame asked for while this one is drawn is not lost
    // but comes at the next tick.
    frameWanted_ = false;
    d3dRenderFrame(m_render, m_scene, f_, *this, *this, [this](plat3d::Device3D& device) { viewDrawOverlay(device); });
}

bool CMorvellView::viewFrameDue() const
{
    // A frame is due when one was asked for or the scene is moving. The two checks below cover
    // what changes by the passing of time alone: a chat line over the table that runs out, and a
    // message box whose time is up.
    if (frameWanted_ || sceneChangesByItself(m_scene, f_))
        return true;
    return (f_.m_chatOnTable && m_chatLog.chatLogExpiryDue()) || m_msgBox.msgBoxTimeoutDue();
}

bool CMorvellView::viewLoopTick()
{
    // Answers true when a frame was drawn. A tick without one still goes to the frame counter once
    // the game is ready, so that counting goes on while the picture stands still.
    if (viewFrameDue()) {
        viewRenderFrame();
        return true;
    }
    if (f_.m_ready)
        d3dCountFrame(m_render, f_);
    return false;
}

void CMorvellView::viewModalBox(const std::string& text)
{
    // A captured cursor is hidden and held: the box could not be answered.
    if (!f_.m_freeCursor)
        viewSetCapture(1);
    plat::messageBox(static_cast<unsigned>(frame_.frameWindow()), text, kProgramCaption, plat::MB_OK);
}

// ---- the window's messages ----

plat::LRESULT CMorvellView::windowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // A return means the message is dealt with; a break hands it on to the default procedure at
    // the end.
    switch (msg) {
    case plat::WM_PAINT:
        OnDraw();
        return 0;
    case plat::WM_ERASEBKGND:
        return 1;  // never erased: every paint covers the whole screen
    case plat::WM_MOVE:
        viewFrameMoved();
        return 0;
    case plat::WM_TIMER:
        OnTimer(static_cast<int32_t>(wParam));
        return 0;
    case plat::WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<uint32_t>(wParam), plat::xFromLParam(lParam), plat::yFromLParam(lParam));
        return 0;
    case plat::WM_MOUSEMOVE:
        OnMouseMove(static_cast<uint32_t>(wParam), plat::xFromLParam(lParam), plat::yFromLParam(lParam));
        return 0;
    case plat::WM_LBUTTONUP:
        OnLButtonUp(static_cast<uint32_t>(wParam), plat::xFromLParam(lParam), plat::yFromLParam(lParam));
        return 0;
    case plat::WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<uint32_t>(wParam), plat::xFromLParam(lParam), plat::yFromLParam(lParam));
        return 0;
    case plat::WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case plat::WM_MOUSEWHEEL:
        // The high word is the signed turn of the wheel. Without the cast to 16 bits a backward
        // turn would come out as a large positive number: 0xFF88 would be 65416 instead of -120.
        OnMouseWheel(static_cast<uint32_t>(plat::loWord(wParam)), static_cast<int16_t>(plat::hiWord(wParam)),
                     plat::xFromLParam(lParam), plat::yFromLParam(lParam));
        return 0;
    case plat::WM_KEYDOWN:
    case plat::WM_KEYUP:
        // A key that PreTranslateMessage does not take goes on to the default procedure.
        if (PreTranslateMessage(msg, wParam, lParam))
            return 0;
        break;
    case plat::WM_SYSKEYDOWN:
        // Unlike plain keys, a system key ends here whatever the handler does with it, so the
        // default procedure's own response to it does not run.
        OnSysKeyDown(static_cast<uint32_t>(wParam));
        return 0;
    case plat::WM_ACTIVATEAPP:
        OnActivateApp(wParam != 0);
        return 0;
    case plat::WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace billiards
