#include "billiards/input/table_input.h"

#include "billiards/panel/score_panel.h"
#include "billiards/physics/aim.h"
#include "billiards/physics/ball_in_hand.h"
#include "billiards/physics/stroke_factors.h"
#include "billiards/replay/replay_panel.h"
#include "billiards/senders/view_senders.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

#include <algorithm>

namespace billiards {
namespace {

constexpr int32_t kSoundStroke = 0, kSoundHitPress = 3, kSoundHitRelease = 4, kSoundClick = 5, kSoundTimer = 15;
constexpr uint32_t kRecordingColour = 255;
// The function keys follow F1; the key left of 1 is the grave accent's.
constexpr uint32_t kKeyF2 = plat::VK_F1 + 1, kKeyF4 = plat::VK_F1 + 3, kKeyF5 = plat::VK_F1 + 4,
                   kKeyF6 = plat::VK_F1 + 5, kKeyF11 = plat::VK_F1 + 10, kKeyF12 = plat::VK_F12;
constexpr uint32_t kKeyLeftOfOne = plat::VK_OEM_3;

bool pocketLine(int32_t gameType) { return gameType == GameFifteen || gameType == GameNine; }

void call(const std::function<void()>& f)
{
    if (f)
        f();
}

// The camera's distance moved by `step`, held to the nearest and farthest.
void moveCamera(ViewFields& f, int32_t step)
{
    f.m_cameraDistance += step;
    if (step > 0 && f.m_cameraDistance > 1250)
        f.m_cameraDistance = kCameraFarthest;
    if (step < 0 && f.m_cameraDistance < 62.5)
        f.m_cameraDistance = kCameraNearest;
}

} // namespace

TableInput::TableInput(ViewServices& view, TableInputHooks hooks) : view_(view), hooks_(std::move(hooks)) {}

bool TableInput::inGame() const { return view_.fields().m_userRecord.inGame != 0; }

void TableInput::tableLeftDown(int32_t x, int32_t y)
{
    ViewFields& f = view_.fields();
    if (!inGame()) {
        f.m_ballMoveMode = 0;
        f.m_placeBallIndex = -1;
    }
    call(hooks_.tableButtons);
    if (f.m_freeCursor) {
        viewScorePanelClick(x, y, true);
    } else if (x >= 0 && x <= 800 && y >= 0 && y <= 400 && f.m_mayShoot) {
        f.m_pull = 0;
        f.m_strokeArmed = 1;
        f.m_strokeStartY = y;
    }
}

void TableInput::rearmStroke()
{
    InputLatches& l = latches;
    if (!l.strokeEndLatch)
        return;
    ViewFields& f = view_.fields();
    l.strokeEndLatch = 0;
    l.strokeLatch = 1;
    f.m_strokeArmed = 1;
    f.m_pull = 0;
}

void TableInput::tableMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    ViewFields& f = view_.fields();
    InputLatches& l = latches;
    // A stroke that struck waits for a new turn, or for the hand to let Ctrl
    // go: a move without it, or its release (ctrlUp).
    if (f.m_turnBegan || !(flags & plat::MK_CONTROL)) {
        // A new turn: the server has done with the shot sent before it.
        if (f.m_turnBegan)
            f.m_shotAwaitingEcho = 0;
        f.m_turnBegan = 0;
        rearmStroke();
    }
    // 1. Ball in hand outside a game: the chosen ball anywhere, or the cue
    // ball (on the line of the fifteen- and nine-ball games).
    if (!inGame()) {
        if (f.m_placeBallIndex >= 0 && f.m_ballMoveMode)
            viewPlaceBall(f, f.m_placeBallIndex, false, x, y);
        else if (f.m_ballMoveMode)
            viewPlaceBall(f, 0, pocketLine(f.m_gameType), x, y);
    }
    // 2. The buttons; a free cursor only points at them.
    call(hooks_.tableButtons);
    if (f.m_freeCursor)
        return;
    // 3. Ball in hand in a game.
    if (view_.frameConnected() && f.m_ballMoveMode && inGame()) {
        if (pocketLine(f.m_gameType))
            viewPlaceBall(f, 0, true, x, y);
        else if (f.m_gameType == GameFreePocket)
            viewPlaceBall(f, 0, false, x, y);
    }
    // 4. The buttons held.
    if (flags == plat::MK_LBUTTON) {
        if (l.pressLatch && f.m_mayShoot && f.m_ownTurn) {
            l.pressLatch = 0;
            l.releaseLatch = 1;
            l.pressX = x;
            l.pressY = y;
            l.startOffsetX = f.m_spinOffsetX;
            l.startOffsetY = f.m_spinOffsetY;
            view_.viewPlaySound(kSoundHitPress, 100);
        }
        f.m_lastMouseX = x;
        f.m_lastMouseY = y;
        f.m_leftDrag = 1;
    } else if (flags == plat::MK_RBUTTON) {
        const int32_t d = f.m_lastMouseY - y;
        if (d != 0)
            moveCamera(f, static_cast<int32_t>(d * 5 * 0.625));
    } else {
        if (l.releaseLatch && f.m_mayShoot && f.m_ownTurn) {
            view_.viewPlaySound(kSoundHitRelease, 100);
            l.releaseLatch = 0;
            l.pressLatch = 1;
        }
        f.m_leftDrag = 0;
    }
    // 5. The hit-point drag: in a game, or in practice while no replay plays.
    if (f.m_leftDrag || flags == (plat::MK_LBUTTON | plat::MK_CONTROL)) {
        if (!inGame() && (!f.m_practice || f.m_replayPlaying))
            return;
        viewHandicapScale(f, x, y, l.pressX, l.pressY, l.startOffsetX, l.startOffsetY);
        return;
    }
    if (flags == plat::MK_CONTROL) {
        // 6. The stroke. After a shot sent in a game the hand's moves change
        // nothing until the server answers it (its echo, or a new turn).
        const bool awaitingEcho = f.m_shotAwaitingEcho && inGame();
        if (f.m_mayShoot && !awaitingEcho) {
            stroke(x, y);
            return;
        }
        if (!f.m_mayShoot)
            l.strokeLatch = 1;
        // No stroke now (balls rolling, the shot awaiting its echo): the
        // move turns nothing, but the pointer goes back to the centre as
        // after any move while held, so that the next move is measured
        // from there and not from wherever this one left it.
        f.m_mouseMoved = 1;
        f.m_mouseDX = 0;
        f.m_mouseDY = 0;
        f.m_lastMouseX = 400;
        f.m_lastMouseY = 400;
    } else {
        // 7. Free aiming: the scene turns the aim by the deltas and puts the
        // cursor back at (400, 400).
        f.m_mouseMoved = 1;
        f.m_mouseDX = f.m_lastMouseX - x;
        if (flags != plat::MK_RBUTTON)
            f.m_mouseDY = f.m_lastMouseY - y;
        f.m_lastMouseX = 400;
        f.m_lastMouseY = 400;
        rearmStroke();
    }
    // 8.
    f.m_maxPull = 10;
    f.m_pullDraw = 0;
}

void TableInput::stroke(int32_t x, int32_t y)
{
    ViewFields& f = view_.fields();
    InputLatches& l = latches;
    if (l.strokeLatch) {
        l.strokeLatch = 0;
        l.strokeEndLatch = 1;
        f.m_strokeArmed = 1;
        f.m_pull = 0;
        f.m_strokeStartY = 400;
        l.strokeBase = 400;
        l.strokeOffset = 400 - y;
    } else {
        l.strokeBase = l.strokeOffset + y;
    }
    f.m_mouseDX = f.m_lastMouseX - x;
    f.m_mouseDY = f.m_lastMouseY - y;
    f.m_lastMouseX = x;
    f.m_lastMouseY = y;
    // Pulling the mouse towards the player (down) is positive.
    f.m_pull = l.strokeOffset < 0 ? y - f.m_strokeStartY : l.strokeBase - f.m_strokeStartY;
    const int32_t half = f.m_pull / 2;
    if (half + 10 > f.m_maxPull) {
        f.m_maxPull = half + 10;
        f.m_pullDraw = 2 * half;
        if (f.m_maxPull > 100) {
            f.m_maxPull = 100;
            f.m_pullDraw = 90;
        }
    }
    // The cue hits once the mouse has gone up past the start by more than a
    // ball's radius; one hit per armed stroke.
    if (!f.m_strokeArmed || f.m_pull >= -f.ballRadius)
        return;
    f.m_strokeArmed = 0;
    const float side = static_cast<float>(f.m_hitX - 45) * -0.022222223f * f.m_sideSpinFactor;
    float vertical = static_cast<float>(f.m_hitY - 45) * 0.022222223f * f.m_vertSpinFactor - 0.2f;
    if (vertical >= 0)
        vertical *= 1.75f;
    vertical = std::min(vertical, 1.0f);
    int32_t speed = std::min(f.m_mouseDY * 10, 1000);
    if (f.m_powerLimited)
        speed = std::min(speed, f.m_maxPull * 10);
    const int32_t power = static_cast<int32_t>(static_cast<float>(speed) * f.m_powerFactor);
    if (power > 0 && f.m_ownTurn == 1 && inGame()) {
        view_.viewSenders().viewSendShot(f.m_aimX, f.m_aimY, power, side, vertical);
        f.m_shotAwaitingEcho = 1;
        view_.viewKillTimer(3);
        f.m_shotClock = 30;
        if (hooks_.stopSound)
            hooks_.stopSound(kSoundTimer);
    } else if (power > 0 && f.m_practice) {
        f.cueBall().ballStrike(aimToTable(f.m_aimX), aimToTable(f.m_aimY), power, side, vertical);
        f.m_mayShoot = 0;
        view_.viewResetShotEvents();
        view_.viewPlaySound(kSoundStroke, std::min(power / 10, 100));
        if (f.m_recording)
            view_.shotRecorderAppend(practiceShotRecord(f, view_.scorePanel(), power, side, vertical));
        // The balls run at once, and a stroke waits for them to rest (a Ctrl
        // move meanwhile only keeps it waiting): the next Ctrl move after
        // that starts a new one, however still the hand was.
        l.strokeEndLatch = 0;
        l.strokeLatch = 1;
    }
    f.m_pull = 0;
    f.m_hitX = f.m_hitY = 45;
    f.m_spinOffsetX = f.m_spinOffsetY = 0;
    f.m_mouseDX = f.m_mouseDY = 0;
}

void TableInput::tableLeftUp(int32_t, int32_t)
{
    ViewFields& f = view_.fields();
    call(hooks_.tableButtons);
    if (!f.m_freeCursor && view_.frameConnected() && f.m_ballMoveMode) {
        f.m_ballMoveMode = 0;
        f.m_cameraMode = 0;
        view_.viewSenders().viewSendBallFix(0);
    }
    f.m_leftDrag = 0;
}

void TableInput::tableRightDown(int32_t x, int32_t y)
{
    if (view_.fields().m_freeCursor)
        viewScorePanelClick(x, y, false);
}

void TableInput::tableMouseWheel(int32_t delta)
{
    ViewFields& f = view_.fields();
    if (delta > 0)
        moveCamera(f, 62);
    else if (delta < 0)
        moveCamera(f, -62);
    // Seen in the next frame, not only after the next move.
    if (delta != 0)
        f.m_cameraZoomed = 1;
}

void TableInput::viewScorePanelClick(int32_t x, int32_t y, bool left)
{
    const CScorePanel& panel = view_.scorePanel();
    for (int32_t i = 0; i < std::min(panel.scorePanelCount(), 4); ++i) {
        const int32_t boxX = 89 + 168 * i, boxY = 531;
        if (x <= boxX || x >= boxX + 130 || y <= boxY || y >= boxY + 20)
            continue;
        std::string name;
        panel.scorePanelGetName(i, name);
        if (left)
            view_.viewSenders().viewSendUserInfo(name);
        else
            view_.viewSetWhisperTarget(name);
        return;
    }
}

void TableInput::keyDown(uint32_t key, bool onTable)
{
    ViewFields& f = view_.fields();
    if (key == kKeyF5) {
        f.m_musicOn = f.m_musicOn ? 0 : 1;
        if (hooks_.setMusicVolume)
            hooks_.setMusicVolume(f.m_musicOn ? 100 : 0);
        return;
    }
    if (key == kKeyF6) {
        f.m_effectsOn = f.m_effectsOn ? 0 : 1;
        return;
    }
    if (!onTable)
        return;
    switch (key) {
    case plat::VK_TAB:
        view_.viewPlaySound(kSoundClick, 100);
        if (!f.m_ballMoveMode)
            f.m_cameraMode = f.m_cameraMode == 1 ? 0 : 1;
        break;
    case plat::VK_CONTROL:
        f.m_ctrlHeld = 1;
        break;
    case plat::VK_ESCAPE:
        view_.viewSetCapture(f.m_freeCursor ? 0 : 1);
        break;
    case plat::VK_F1:
        f.m_helpOverlay = f.m_helpOverlay ? 0 : 1;
        break;
    case kKeyF2:
        view_.viewPlaySound(kSoundClick, 100);
        break;
    case kKeyF4:
        f.m_chatOnTable = f.m_chatOnTable ? 0 : 1;
        break;
    case kKeyF11:
        if (inGame())
            break;
        f.m_replayPanel = f.m_replayPanel ? 0 : 1;
        if (f.m_replayPanel) {
            if (hooks_.chatLogOrigin)
                hooks_.chatLogOrigin(9, 38);
            f.m_ballMoveMode = 0;
        } else if (hooks_.chatLogOrigin) {
            hooks_.chatLogOrigin(9, 8);
        }
        break;
    case kKeyF12:
        f.m_recording = f.m_recording ? 0 : 1;
        if (f.m_recording) {
            call(hooks_.clearRecorder);
            view_.frameAddChatLine(kRecordingColour, plat::cp949("녹화가 시작되었습니다"));
        } else {
            view_.frameAddChatLine(kRecordingColour, plat::cp949("녹화가 종료되었습니다"));
        }
        call(hooks_.repaintTitleBar);
        break;
    case kKeyLeftOfOne:
        if (inGame() || f.m_replayPlaying) {
            f.m_ballMoveMode = 0;
            break;
        }
        f.m_placeBallIndex = f.m_placeBallIndex + 1 >= f.m_ballCount ? 0 : f.m_placeBallIndex + 1;
        f.m_ballMoveMode = 1;
        break;
    default:
        break;
    }
}

void TableInput::ctrlUp(int32_t cursorY)
{
    ViewFields& f = view_.fields();
    rearmStroke();
    f.m_ctrlHeld = 0;
    f.m_pull = 0;
    f.m_strokeStartY = cursorY;
    f.m_maxPull = 10;
    f.m_pullDraw = 0;
}

} // namespace billiards
