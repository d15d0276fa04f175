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
// stop.
#include "billiards/physics/ball.h"
#include "billiards/physics/game_type.h"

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
    int32_t m_powerLimited = 1;
    int32_t m_lastMouseX = 0, m_lastMouseY = 0, m_mouseDX = 0, m_mouseDY = 0, m_mouseMoved = 0;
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

} // namespace billiards
