#pragma once
// CMorvellView: the one view of the billiards client. It fills the frame's
// 800 x 600 client area and shows one of two screens: the waiting room (room
// grid, user list, chat, buttons, painted into an 800 x 600 back buffer) and
// the table (the 3D render window at (0, 22), 800 x 496, with its 2D overlay,
// and the score panel and table buttons below it). It owns every widget,
// picture, sound and the 3D objects, runs the start-up after the frame's
// handshake, switches screens when the server moves the user, runs the view
// timers (shot clock, no answer, quit, replay) and releases everything on quit.
//
// The view has no window of its own: the frame passes it the messages it does
// not take (windowProc), and the view paints into the frame's window.
//
// Files: morvell_view.cpp (construction, the operations other parts call),
// view_startup.cpp (start-up, pictures, shut-down), view_screens.cpp (the two
// screens), view_draw.cpp (painting and the table's overlay), view_timers.cpp
// (timers and the shot clock), view_input.cpp (mouse, keys and buttons),
// view_replay.cpp (recording, replay and saved shots).
#include "billiards/dialogs/dialogs.h"
#include "billiards/dialogs/web_pages.h"
#include "billiards/senders/view_senders.h"
#include "billiards/input/frame_button_latch.h"
#include "billiards/input/table_input.h"
#include "billiards/panel/score_panel.h"
#include "billiards/replay/replay_panel.h"
#include "billiards/replay/shot_recorder.h"
#include "billiards/scene/render_host.h"
#include "billiards/scene/scene_host.h"
#include "billiards/scene/table_scene.h"
#include "billiards/services/view_services.h"
#include "billiards/sound/sound_buffer.h"
#include "billiards/widgets/chat_edit.h"
#include "billiards/widgets/chat_log.h"
#include "billiards/widgets/image_button_set.h"
#include "billiards/widgets/screen_msg_box.h"
#include "billiards/widgets/skin_button.h"
#include "billiards/widgets/title_bar.h"
#include "billiards/widgets/user_list.h"
#include "billiards/widgets/wait_room_grid.h"
#include "platform/3d/framework.h"
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"
#include "platform/window/messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace billiards {

// What the view is given beside the frame. The program passes the GL kit and
// a render window inside the frame's window; tests pass a recording kit and
// target and leave the rest empty.
struct ViewSetup {
    std::unique_ptr<plat3d::FrameworkKit> kit;
    // The render window (control 1000); null: frames are drawn and not shown.
    plat3d::PresentTarget* renderWindow = nullptr;
    // Shows or hides the render window at a place of the view.
    std::function<void(bool shown, int32_t x, int32_t y, int32_t w, int32_t h)> placeRenderWindow;
    // The render window's top-left corner on the screen (for d3dOnMove).
    std::function<plat::Point()> renderWindowOrigin;
    // Ends the message loop with an exit code; empty: recorded only.
    std::function<void(int32_t exitCode)> quit;
    // Moves the frame to a screen position (start-up centres it).
    std::function<void(int32_t x, int32_t y)> moveFrame;
    // The desktop's size; empty: the primary screen's.
    std::function<plat::Point()> desktopSize;
    // The portal's web host (with its scheme) for the board and leaderboard pages.
    std::string portalWebHost;
    // Called once, when the first picture after the start-up has gone to the window.
    std::function<void()> firstPicture;
};

// The painted pictures of the screens, by the names of their files.
struct ViewPictures {
    plat::Picture waitmain, killuser, timer, hitball, help3d, power;  // the nine screen slots (three unused)
    plat::Picture groom, visitlevel, ulistbg, mark3d, playbg;
};

class CMorvellView final : public ViewServices, public SceneHost {
public:
    static constexpr int32_t kSoundCount = 28;
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;
    // The render window (control 1000) on the table.
    static constexpr int32_t kRenderX = 0, kRenderY = 22, kRenderW = 800, kRenderH = 496;
    // The timer that ends a painted box whose time is up.
    static constexpr int32_t kMsgBoxTimer = 11;

    CMorvellView(FrameServices& frame, ViewSetup setup);
    ~CMorvellView() override;
    CMorvellView(const CMorvellView&) = delete;
    CMorvellView& operator=(const CMorvellView&) = delete;

    // The frame's messages it does not take (timers, paint, mouse, keys).
    plat::LRESULT windowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

    // ---- start-up, screens, painting, timers, the end (view_startup.cpp ...) ----
    // The start-up sequence, once the frame has read the launch line and
    // shaken hands. Ends early (with its box, a close or the quit) on failure.
    void OnInitialUpdate();
    // The start-up's game type, variant and ball count from the server's port.
    static void viewGameTypeFromPort(ViewFields& f, int32_t port);
    void viewLoadImages();
    // Paints the current screen into the window's picture and shows it.
    void OnDraw();
    void OnTimer(int32_t id);
    void OnDestroy();
    void OnSysKeyDown(uint32_t key);
    // The program went to the background (false) or came back.
    void OnActivateApp(bool active);
    void viewStopSound(int32_t index);
    // One frame of the table (the render loop calls it while the table is
    // shown and the window is not minimised, when viewFrameDue says so).
    void viewRenderFrame();
    // The render loop draws a frame only when the table's picture may have
    // changed: after something happened that may change it (a message to the
    // program's window, a key in the chat line: viewWantFrame), while the
    // table changes by itself (balls rolling, the combo growing), and when a
    // chat line or the message box on the table times out.
    void viewWantFrame() { frameWanted_ = true; }
    bool viewFrameDue() const;
    // One tick of the render loop: the frame when one is due (true), else
    // nothing drawn; either way the tick counts for the frame rate, so that
    // the physics steps by the loop's rate.
    bool viewLoopTick();
    // The 2D overlay of one frame, on the table only.
    void viewDrawOverlay(plat3d::Device3D& device);
    // The same onto a picture of the render window's size (the frame's back buffer).
    void viewDrawOverlayOn(plat::PictureView target);
    // A modal box of the platform; a captured cursor is freed first.
    void viewModalBox(const std::string& text);

    // ---- input (view_input.cpp) ----
    // Mouse messages carry the button and modifier flags (MK_*) and the
    // point in view coordinates.
    void OnLButtonDown(uint32_t flags, int32_t x, int32_t y);
    void OnMouseMove(uint32_t flags, int32_t x, int32_t y);
    void OnLButtonUp(uint32_t flags, int32_t x, int32_t y);
    void OnRButtonDown(uint32_t flags, int32_t x, int32_t y);
    // The pointer left the view's own area (WM_MOUSELEAVE: onto a control, a
    // window over the view, another program): nothing stays lit under it.
    // A captured cursor is the table's aiming and never leaves.
    void OnMouseLeave();
    void OnMouseWheel(uint32_t flags, int32_t delta, int32_t screenX, int32_t screenY);
    // The hot keys; true when the key was taken.
    bool PreTranslateMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    // A key pressed or released in one of the view's controls: the view's
    // hot keys first; true when the key is the view's alone and the control
    // must not see it.
    bool viewControlKey(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void viewOnKickButton();
    // The new-room dialog, modal, for a room (-1: the first free one).
    void viewShowNewRoomDlg(int32_t room);
    // What a completed click of a waiting-room or table button, or of a user
    // list row, does (the paint or the mouse message that completed it calls).
    void viewWaitRoomButtonAction(int32_t id);
    void viewTableButtonAction(int32_t id);
    void viewUserListAction(int32_t row);
    // The user list's answer to a mouse message of the waiting room, after
    // the paint that drew the list and its scroll bar with the mouse.
    void viewUserListInput();
    int32_t viewGetCuePull() const { return cuePull_; }
    // The message box with the cursor and the left button, and its answers.
    void viewMsgBoxInput(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held);

    // ---- shot recording, replay and saved shots (view_replay.cpp) ----
    // The replay panel over the table (when shown and not in a game), with
    // the left button as the frame sees it.
    void replayPanelDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held);
    void replayPlayStep();
    void saveShots();
    void loadShots();

    // ---- SceneHost ----
    bool sceneKeyHeld(int32_t virtualKey) override;
    void sceneSetCursor(int32_t clientX, int32_t clientY) override;
    int32_t scorePanelCurrentAverage() override;

    // ---- ViewServices ----
    ViewFields& fields() override { return f_; }
    CScorePanel& scorePanel() override { return m_scorePanel; }
    FrameServices& frame() override { return frame_; }

    bool frameConnected() const override { return frame_.frameConnected(); }
    void viewPlaySound(int32_t index, int32_t volume) override;
    void viewCountShotEvent(const StepResult& step) override;
    void viewSendShotEnd() override { senders_.viewSendShotEnd(); }
    void frameAddChatLine(uint32_t colour, const std::string& text) override { frame_.frameAddChatLine(colour, text); }
    void viewSetTimer(int32_t id, uint32_t ms) override;
    void viewStartPractice() override;
    void viewTurnStarted() override;
    void viewInvalidate(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    void viewEnterWaitingRoom() override;
    void viewEnterTable() override;
    void viewShutdown() override;
    void viewKillTimer(int32_t id) override;
    void d3dCleanup() override;
    int32_t d3dRestart() override;
    void d3dOnMove() override;
    void viewSelectBall(int32_t index) override;
    int32_t viewCurrentBall() const override { return f_.m_currentBall; }
    void viewSetCapture(int32_t on) override;
    void viewResetShotEvents() override;
    void viewSetCuePull(int32_t distance) override;
    void viewSetShotTime(uint32_t ms) override { f_.m_shotStartTime = ms; }
    void viewRackForGameType() override;
    void shotRecorderAppend(const ShotRecord& record) override;
    void viewFocusChatEdit() override;
    void viewSetWhisperTarget(const std::string& name) override;
    void viewShowHelpDialog(int32_t show) override;
    bool viewHelpDialogShown() const override;
    void viewInvalidateErase(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    ViewSenders& viewSenders() override { return senders_; }

    void msgBoxShow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t buttons, const std::string& text,
                    const std::string& picture, int32_t tag = 0) override;
    void msgBoxShowStyled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineCount,
                          const std::string& text, int32_t textX, int32_t textY, int32_t lineSpacing,
                          const std::string& picture, int32_t buttons, int32_t tag, int32_t style,
                          int32_t visible) override;
    // The box goes when its time is up, by the view's timer, whatever the
    // player does meanwhile.
    void msgBoxSetTimeout(uint32_t ms, uint32_t startTime) override;

    bool titleBarIsMaximized() override { return m_titleBar.titleBarIsMaximized(); }
    void titleBarToggleMaximize() override { m_titleBar.titleBarToggleMaximize(); }
    void titleBarFollowDisplay(bool fullScreen) override;
    void viewFrameMoved() override;
    void titleBarClose() override { m_titleBar.titleBarClose(); }
    void titleBarSetRoom(int32_t room, const std::string& title) override { m_titleBar.titleBarSetRoom(room, title); }

    void userListAdd(const std::string& name, int32_t icon, int32_t level, int32_t a, int32_t b,
                     int32_t score) override;
    void userListRemove(const std::string& name) override;
    void waitRoomGridSetRoom(int32_t cell, const std::string& title, int32_t password) override;
    void waitRoomGridSetPlayers(int32_t cell, int32_t players, int32_t maximum) override;
    void waitRoomGridSetState(int32_t cell, int32_t state) override;
    void chatLogAddLine(uint32_t colour, const std::string& text) override;

    void tableButtonEnable(int32_t index, int32_t on) override;
    void replayButtonEnable(int32_t index, int32_t on) override { m_replayButtons.buttonSetEnable(index, on); }
    void replayStop() override { m_replay.replayStop(); }

    void roomInfoDlgClear() override { m_roomInfoDlg.roomInfoDlgClear(); }
    void roomInfoDlgShow() override;
    void roomInfoDlgSetTitle(const std::string& title) override { m_roomInfoDlg.roomInfoDlgSetTitle(title); }
    void roomInfoDlgSetValue(int32_t roomNumber) override { m_roomInfoDlg.roomInfoDlgSetValue(roomNumber); }
    void roomInfoDlgAddMember(int32_t index, const std::string& name, int32_t value) override
    {
        m_roomInfoDlg.roomInfoDlgAddMember(index, name, value);
    }
    void userInfoDlgShow() override;
    void userInfoDlgSetField(int32_t index, const std::string& text) override;

    // ---- the view's parts (tests and the input and replay files read them) ----
    CTitleBarDlg m_titleBar;
    CHelpDlg m_helpDlg;
    CBoardDlg m_boardDlg;
    CUserInfoDlg m_userInfoDlg;
    CRoomInfoDlg m_roomInfoDlg;
    CWaitRoomGrid m_roomGrid;
    CUserList m_userList;
    CChatLog m_chatLog;
    CChatEdit m_chatEdit;
    plat::HWND m_whisperEdit = 0;  // control 1113, the name box
    CImageButtonSet m_waitButtons;    // 12
    CImageButtonSet m_tableButtons;   // 16
    CImageButtonSet m_replayButtons;  // 8
    CScorePanel m_scorePanel;
    CScreenMsgBox m_msgBox;
    CImageScrollBar m_scrollBar;
    CSkinButton m_kickButton;  // control 1122
    bool m_kickVisible = false;
    ViewPictures m_pictures;
    std::array<CSoundBuffer, kSoundCount> m_sounds;
    int32_t m_soundCount = kSoundCount;
    // The sounds played (index and volume), in order.
    std::vector<std::pair<int32_t, int32_t>> m_soundLog;
    bool m_saveDialog = false;  // the start-up's save dialog exists

    TableScene m_scene;
    RenderHost m_render;

    // The recorded shots, the replay panel over them, and the table's input.
    CShotRecorder m_recorder;
    ReplayPanel m_replay;
    TableInput m_tableInput;

    // What the window shows: the back buffer of the waiting room, copied
    // whole, or the table's lower part drawn over it.
    plat::Picture m_backBuffer;
    plat::Picture m_screenPicture;
    // One latch per screen, both set at start: the first paint of a screen
    // asks for one more full repaint.
    int32_t m_latchWaiting = 1;
    int32_t m_latchTable = 1;
    // The left button on the table as each frame of the overlay sees it.
    FrameButtonLatch m_frameButton;
    // The cursor in view coordinates, as the last mouse message brought it.
    int32_t m_mouseX = 0, m_mouseY = 0;
    int32_t m_mouseHeld = 0;
    // The last mouse message went to the caption bar.
    bool m_titleBarHover = false;
    // The free pointer has gone from the view's own area since the view's
    // last mouse message.
    bool m_pointerAway = false;
    // Set while the left button is up; a press asks about one user row at most.
    int32_t m_userClickLatch = 1;

    // The view timers running, with their periods.
    std::map<int32_t, uint32_t> m_timers;
    // The exit codes asked for (the program's quit is called too).
    std::vector<int32_t> m_quits;
    // Close commands posted to the frame (a failed start-up ends so).
    int32_t m_closeRequests = 0;
    // Repaints asked for (the window's too, when there is one).
    int32_t m_invalidations = 0;
    // The view's window (the frame's), 0 in tests without one.
    plat::HWND m_hwnd = 0;

private:
    TableInputHooks tableInputHooks();
    // How each table button looks now (its state), to tell a change.
    std::vector<int32_t> tableButtonLooks() const;
    // The control's keys pass through viewControlKey before the control's own procedure.
    void viewRouteControlKeys(plat::HWND control);
    // The waiting room's mouse: the message box, or the grid, list and buttons.
    void waitingRoomMouse();
    // The caption bar's share of a left-button or move message; true when it
    // took the message.
    bool titleBarMouse(plat::UINT msg, int32_t x, int32_t y);
    void viewQuit(int32_t exitCode);
    void viewPostClose();
    void viewShotClock();
    // The message box timer's tick: a box whose time is up is hidden and the
    // screen repainted; an early tick waits for the rest.
    void viewMsgBoxTimer();
    // Every mouse message of the view: the pointer is on the view's own area.
    void viewPointerHeard() { m_pointerAway = false; }
    // The mouse as the widgets are drawn with it: nowhere once the pointer has gone.
    int32_t hoverX() const { return m_pointerAway ? -1 : m_mouseX; }
    int32_t hoverY() const { return m_pointerAway ? -1 : m_mouseY; }
    // Arms a timer without restarting what it counts (the shot clock's re-arm).
    void viewArmTimer(int32_t id, uint32_t ms);
    void practiceSetUp();
    void loadSounds();
    void defineButtons();
    void drawWaitingRoom();
    void drawTableLower();
    void drawPowerGauge(plat::PictureCanvas& dc);
    void releasePictures();

    ViewFields f_;
    FrameServices& frame_;
    ViewSenders senders_;
    ViewSetup setup_;
    int32_t cuePull_ = 0;
    bool shutDown_ = false;
    // A frame is asked for (every view starts with one).
    bool frameWanted_ = true;
    // The left button as the last overlay saw it: a press or release answered
    // inside the overlay (a box's or the replay panel's button) shows in the
    // frame after it.
    bool overlayLeftDown_ = false;
};

// The one view of the program (set by the constructor, cleared by the destructor).
CMorvellView* theView();

} // namespace billiards
