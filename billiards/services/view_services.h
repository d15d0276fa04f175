#pragma once
// What the parts of the billiards client use of each other: the view's
// fields that the physics, the scene, the frame's message handlers and the
// widgets read and write, and the view's operations they call.
//
// The view (CMorvellView) holds one ViewFields and implements the interfaces
// below; a test makes a fresh ViewFields and a fake of the interface it needs.
//
// The game flow calls some of the view's flags by what they mean for a shot.
// They are these fields, and only these:
//   shot finished (all balls at rest)          m_mayShoot
//   may shoot now, own turn                    m_ownTurn
//   practice play                              m_practice
//   ball in hand                               m_ballMoveMode
//   top view                                   m_cameraMode
//   camera drag (mouse moved this frame)       m_mouseMoved
//   replay panel shown, replay running         m_replayPanel, m_replayPlaying
//   own shot (the local user plays the game)   m_isPlayer
// m_isPlayer is kept by the room messages; every client that is connected,
// not practising and marked as a player sends the shot's end when all balls
// of a relayed shot stop (m_shotToReport: the start of a game also lets the
// balls settle, and that is no shot to report).
#include "billiards/physics/ball.h"
#include "billiards/physics/game_type.h"
#include "billiards/protocol/game_block.h"
#include "billiards/records/room_data.h"
#include "billiards/records/shot_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

struct Vec3f {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The local user. The room messages fill it; the physics reads turnFlag at
// the end of a shot and the stroke reads the level of the game type.
struct CUserRecord {
    std::string userId;  // CP949 bytes, from the launch line
    int32_t team = 0;
    int32_t roomNumber = 0;  // 0 in the waiting room
    int32_t requested = 0;   // the user asked for a game
    int32_t inGame = 0;      // the user plays in the running game
    int32_t turnFlag = 0;    // the next turn is the user's
    int32_t strokeCounters[2] = {};
    int32_t level[4] = {30, 30, 30, 30};  // GameType 0, 5, 1 and 4, in this order

    // The level of a game type; 30 for a type without its own.
    int32_t levelFor(int32_t gameType) const
    {
        switch (gameType) {
        case GameThreeBall:
            return level[0];
        case GameThreeBallGamble:
            return level[1];
        case GameFourBall:
            return level[2];
        case GameFreePocket:
            return level[3];
        default:
            return 30;
        }
    }
};

// What the cue ball did during the current shot, by the rules of the game
// type; cleared when a shot starts, fed after every physics step.
struct ShotCounters {
    // three-ball (GameType 0 and 5) and four-ball (1)
    int32_t cushionsUntilBoth = 0;  // cue-ball cushion contacts until both object balls were hit
    int32_t hitRed = 0;             // three-ball: ball 2
    int32_t hitRed1 = 0;            // four-ball: ball 2
    int32_t hitRed2 = 0;            // four-ball: ball 3
    int32_t hitOtherCue = 0;
    int32_t cushionsFirst = 0;      // three-ball: steps with a cushion before either object ball
    int32_t cushionFirst = 0;       // four-ball: a cushion before either red
    // pocket games (GameType 2, 3 and 4)
    int32_t firstContact = 0;
    int32_t firstBall = 0;
    int32_t pocketed[tableBalls] = {};
};

// The view's fields, with the values the view starts with.
struct ViewFields {
    // The program-wide ball radius (table units), set by the login result.
    int32_t ballRadius = initialBallRadius;

    // Screen and game.
    int32_t m_screen = 0;    // 0 waiting room, 1 table
    int32_t m_gameType = GameFourBall;
    int32_t tnVariant = 0;   // the alternate table assets
    int32_t m_ballCount = 16;
    CBall m_balls[tableBalls];
    int32_t m_currentBall = 0;  // the cue ball in use, 0 or 1
    int8_t m_drawOrder[tableBalls] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    CBall& cueBall() { return m_balls[m_currentBall]; }
    const CBall& cueBall() const { return m_balls[m_currentBall]; }

    // Turn and shot.
    int32_t m_ownTurn = 0;
    int32_t m_practice = 0;
    int32_t m_mayShoot = 1;
    int32_t m_isPlayer = 0;
    int32_t m_shotToReport = 0;     // 1 from a relayed shot's strike until its end is handled
    int32_t m_shotClock = 0;        // seconds left of the turn
    uint32_t m_shotClockTick = 0;   // ms of the last shot-clock tick
    uint32_t m_shotStartTime = 0;
    int32_t m_combo = 0;            // consecutive scoring shots
    float m_comboDisplay = 0.0f;    // the combo picture's remaining show value
    int32_t m_roomOption = 0;
    int32_t m_leaveReserved = 0;
    int32_t m_giveupAllowed = 0;
    ShotCounters m_shotCounters;

    // Aiming and stroke.
    float m_aimX = 625.0f, m_aimY = 156.25f;  // scene units
    int32_t m_hitX = 45, m_hitY = 45;          // hit point on the cue-ball picture, 45 the centre
    int32_t m_spinOffsetX = 0, m_spinOffsetY = 0;
    int32_t m_strokeArmed = 0, m_strokeStartY = 0, m_pull = 0, m_maxPull = 0, m_pullDraw = 0;
    // A turn of the player began (a game's start, the own turn, practice
    // after a game): the stroke re-arms at the next move, which clears it.
    int32_t m_turnBegan = 0;
    // A shot went to the server in a game: no stroke strikes until its echo
    // comes back or a new turn begins, so that one turn sends one shot.
    int32_t m_shotAwaitingEcho = 0;
    int32_t m_powerLimited = 1;
    int32_t m_lastMouseX = 0, m_lastMouseY = 0, m_mouseDX = 0, m_mouseDY = 0, m_mouseMoved = 0;
    // The camera's distance changed without a move (the wheel): the next
    // frame places the camera anew, turning nothing.
    int32_t m_cameraZoomed = 0;
    int32_t m_leftDown = 0, m_leftDrag = 0, m_freeCursor = 0, m_ctrlHeld = 0;
    int32_t m_cameraMode = 0;
    int32_t m_ballMoveMode = 0;
    int32_t m_placeBallIndex = -1;
    // The stroke factors of the player's level (power, side spin, vertical spin).
    float m_powerFactor = 1.0f, m_sideSpinFactor = 0.0f, m_vertSpinFactor = 0.0f;
    // Ball in hand: the last place a placement was refused at.
    int32_t m_placeBlocked = 0;
    int32_t m_placeBlockedX = 0, m_placeBlockedY = 0;

    // Camera.
    int32_t m_cameraDistance = 249;
    float m_cameraYaw = 4.712389f;
    float m_cameraPitch = 1.270796f;
    Vec3f m_eye{-300.0f, 30.0f, 100.0f};
    Vec3f m_lookAt{0.0f, 5.0f, 100.0f};
    Vec3f m_up{0.0f, 1.0f, 0.0f};

    // Display switches.
    int32_t m_helpOverlay = 1;
    int32_t m_chatOnTable = 1;
    int32_t m_musicOn = 1;
    int32_t m_effectsOn = 1;
    int32_t m_replayPanel = 0;
    int32_t m_recording = 0;
    int32_t m_replayPlaying = 0;
    int32_t m_chatMode = 0;
    int32_t m_hideCue = 0;

    // 3D.
    int32_t m_ready = 0;
    int32_t m_softwareDevice = 0;
    float m_fps = 0.0f;
    // The texture of each mesh of the table and wall models, from the info file.
    int32_t m_tableTextureCount = 0;
    std::vector<uint8_t> m_tableMeshTextures;
    int32_t m_wallTextureCount = 0;
    std::vector<uint8_t> m_wallMeshTextures;

    CUserRecord m_userRecord;
    CRoomData m_roomData;

    // Texts: the user id and the game server's host of the launch line, the
    // name box beside the chat edit (whisper target, control 1113).
    std::string m_userId;
    std::string m_host;
    std::string m_whisperTarget;
};

// What the physics frame asks of the view.
class PhysicsHost {
public:
    virtual ~PhysicsHost() = default;
    // The frame has a game socket.
    virtual bool frameConnected() const = 0;
    // Plays sound `index` at volume 0..100 (when sound is on).
    virtual void viewPlaySound(int32_t index, int32_t volume) = 0;
    // One physics step's accumulated events.
    virtual void viewCountShotEvent(const StepResult& step) = 0;
    // CM_SHOT_END with the shot result and the final positions.
    virtual void viewSendShotEnd() = 0;
    // A chat-log line in a Windows colour (0x00BBGGRR); CP949 text.
    virtual void frameAddChatLine(uint32_t colour, const std::string& text) = 0;
    // Starts (or restarts) view timer `id`.
    virtual void viewSetTimer(int32_t id, uint32_t ms) = 0;
    virtual void viewStartPractice() = 0;
    virtual void viewTurnStarted() = 0;
    // Repaints a rectangle of the view without erasing it.
    virtual void viewInvalidate(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
};

class CScorePanel;
class ViewSenders;

// What the view, the widgets and the dialogs use of the frame (CMainFrame):
// the launch values, the connection and the chat log line. "Connected" is
// frameConnected() everywhere.
class FrameServices {
public:
    virtual ~FrameServices() = default;

    // The launch line (words 2, 7 and 8) and whether the pipe handshake
    // succeeded; the view connects only then.
    virtual const std::string& frameUserId() const = 0;
    virtual const std::string& frameServerHost() const = 0;
    virtual int32_t frameServerPort() const = 0;
    virtual int32_t frameHandshakeDone() const = 0;
    // 0 minimised, 1 window, 2 full screen, 3 minimised from full screen.
    virtual int32_t frameDisplayState() const = 0;
    // The frame's window, to which the caption bar posts system commands.
    virtual uint32_t frameWindow() const = 0;

    virtual bool frameConnected() const = 0;
    // 1 connected (or already connected), 0 failed (its message box shown).
    virtual int32_t frameConnect(const std::string& host, int32_t port) = 0;
    // One whole block; dropped when not connected.
    virtual void frameSendMessage(const GameBlock& block) = 0;
    // Closes the connection and shows "서버 접속 해제"; nothing when not connected.
    virtual void frameDisconnect() = 0;
    // After CM_QUIT went out: the program ends with exit code 1 when the
    // server has not answered within 5 seconds, and at once when it closes
    // the connection instead.
    virtual void frameAwaitQuitAnswer() = 0;
    // A line in the chat log (Windows colour 0x00BBGGRR, CP949 text),
    // repainted at once on the waiting room.
    virtual void frameAddChatLine(uint32_t colour, const std::string& text) = 0;
};

// What the frame, its message handlers, the widgets and the dialogs call of
// the view (CMorvellView), beside the physics frame's calls. The view owns
// every widget; the operations on widgets here act on the view's own ones.
class ViewServices : public PhysicsHost {
public:
    virtual ViewFields& fields() = 0;
    virtual CScorePanel& scorePanel() = 0;
    virtual FrameServices& frame() = 0;

    // Screens and the end.
    virtual void viewEnterWaitingRoom() = 0;
    virtual void viewEnterTable() = 0;
    // Releases the view's sounds, pictures, scene and records before the
    // program quits (the caller quits).
    virtual void viewShutdown() = 0;
    virtual void viewKillTimer(int32_t id) = 0;

    // The 3D objects: released before a display switch and started again
    // after it (device enumeration and initialisation; 0 when that fails).
    virtual void d3dCleanup() = 0;
    virtual int32_t d3dRestart() = 0;
    // The frame moved: the 3D framework learns the render window's new place.
    virtual void d3dOnMove() = 0;

    // Balls and shots.
    // Ball 0 or 1 becomes the current cue ball; other values are ignored.
    virtual void viewSelectBall(int32_t index) = 0;
    virtual int32_t viewCurrentBall() const = 0;
    // 1: cursor shown and free; 0: hidden and captured for the stroke.
    virtual void viewSetCapture(int32_t on) = 0;
    virtual void viewResetShotEvents() = 0;
    virtual void viewSetCuePull(int32_t distance) = 0;
    virtual void viewSetShotTime(uint32_t ms) = 0;
    // The rack of the game type; sets m_ballCount (3, 4, 16 or 10).
    virtual void viewRackForGameType() = 0;
    virtual void shotRecorderAppend(const ShotRecord& record) = 0;
    // The chat edit takes the keyboard focus.
    virtual void viewFocusChatEdit() = 0;
    // Puts a name into the name box and refreshes the view's controls.
    virtual void viewSetWhisperTarget(const std::string& name) = 0;
    // Shows (1) or hides (0) the help window.
    virtual void viewShowHelpDialog(int32_t show) = 0;
    // Whether the help window is on the screen now.
    virtual bool viewHelpDialogShown() const = 0;
    // As viewInvalidate, erasing the area first.
    virtual void viewInvalidateErase(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;

    // The senders, one per client message (billiards/senders/view_senders.h):
    // each builds one block from the view's state and hands it to
    // frameSendMessage; nothing is sent when not connected. Every view
    // sends through the one set, so a new message is added there alone.
    virtual ViewSenders& viewSenders() = 0;

    // The painted message box: one or two buttons, one text line, a picture.
    virtual void msgBoxShow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t buttons,
                            const std::string& text, const std::string& picture, int32_t tag = 0) = 0;
    // The box in full: line count, text place and spacing, style (0 framed,
    // 1 whole picture) and visibility, as the caption bar's close question
    // asks for it.
    virtual void msgBoxShowStyled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineCount,
                                  const std::string& text, int32_t textX, int32_t textY, int32_t lineSpacing,
                                  const std::string& picture, int32_t buttons, int32_t tag, int32_t style,
                                  int32_t visible) = 0;
    // (The tag comes back with a clicked button, for the view to tell boxes apart.)
    // Closes the box `ms` after `startTime`.
    virtual void msgBoxSetTimeout(uint32_t ms, uint32_t startTime) = 0;

    // Caption bar.
    virtual bool titleBarIsMaximized() = 0;
    virtual void titleBarToggleMaximize() = 0;
    // The frame's display state changed (full screen or minimised from it:
    // true), whoever asked for it: the maximise and restore buttons show the
    // state the window is in, without asking for it again.
    virtual void titleBarFollowDisplay(bool fullScreen) = 0;
    // The frame's window moved or its client area did (full screen centres
    // it): the windows the view keeps at a place of its picture follow.
    virtual void viewFrameMoved() {}
    // The caption's close box: nothing during a game, the exit question
    // while connected, the end of the program otherwise. Every close the
    // player asks for (the desktop's too) goes this way.
    virtual void titleBarClose() = 0;
    // "<%d번방>" and the title, or nothing for room 0 or less.
    virtual void titleBarSetRoom(int32_t room, const std::string& title) = 0;

    // Waiting room: the user list, the 72 cells of the room grid (index 0..71;
    // state 1 empty, 2 waiting, 3 playing) and the chat log.
    virtual void userListAdd(const std::string& name, int32_t icon, int32_t level, int32_t a, int32_t b,
                             int32_t score) = 0;
    virtual void userListRemove(const std::string& name) = 0;
    virtual void waitRoomGridSetRoom(int32_t cell, const std::string& title, int32_t password) = 0;
    virtual void waitRoomGridSetPlayers(int32_t cell, int32_t players, int32_t maximum) = 0;
    virtual void waitRoomGridSetState(int32_t cell, int32_t state) = 0;
    // Adds a line to the chat log; on the waiting room the view repaints the
    // log's rectangle at once (on the table the render loop does).
    virtual void chatLogAddLine(uint32_t colour, const std::string& text) = 0;

    // The 16 table buttons and the 8 replay buttons.
    virtual void tableButtonEnable(int32_t index, int32_t on) = 0;
    virtual void replayButtonEnable(int32_t index, int32_t on) = 0;
    // Stops a replay of the recorded shots: the panel shows play again, no
    // next replayed shot follows, and a replay that played leaves the
    // hit-point marker and the stroke's hit point at the centre.
    virtual void replayStop() = 0;

    // The room and user information windows.
    virtual void roomInfoDlgClear() = 0;
    virtual void roomInfoDlgShow() = 0;
    virtual void roomInfoDlgSetTitle(const std::string& title) = 0;
    virtual void roomInfoDlgSetValue(int32_t roomNumber) = 0;
    virtual void roomInfoDlgAddMember(int32_t index, const std::string& name, int32_t value) = 0;
    virtual void userInfoDlgShow() = 0;
    virtual void userInfoDlgSetField(int32_t index, const std::string& text) = 0;
};

} // namespace billiards
