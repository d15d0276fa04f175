#pragma once
// The table's mouse and keyboard input that works on the view's fields:
// aiming (the scene turns the aim by the mouse's deltas and puts the cursor
// back at (400, 400)), the cue stroke with Ctrl held, the hit-point drag,
// the camera distance, ball in hand, clicks on the score panel's names, and
// the hot keys. The view routes its messages here once it has given its
// widgets (buttons, message box) their turn, and passes what only it can do
// as hooks.
#include "billiards/services/view_services.h"

#include <cstdint>
#include <functional>

namespace billiards {

// The input's own latches and points, program-wide in the view.
struct InputLatches {
    int32_t pressLatch = 1;      // the next left-button drag plays the press sound
    int32_t releaseLatch = 1;    // the next move without it plays the release sound
    int32_t strokeLatch = 1;     // the next Ctrl move starts a stroke
    int32_t strokeEndLatch = 0;  // a stroke began: a move without Ctrl, Ctrl's release or a new turn re-arms
    int32_t userClickLatch = 1;  // the user list takes one click per press
    int32_t pressX = 0, pressY = 0;              // the hit-point drag's press point
    int32_t startOffsetX = 0, startOffsetY = 0;  // and the offsets it started from
    int32_t strokeBase = 0, strokeOffset = 0;
};

// What the view does for the table input beyond its services.
struct TableInputHooks {
    std::function<void()> tableButtons;            // the table buttons with the current mouse
    std::function<void(int32_t index)> stopSound;  // stops a sound buffer
    std::function<void(int32_t volume)> setMusicVolume;
    std::function<void(int32_t x, int32_t y)> chatLogOrigin;
    std::function<void()> clearRecorder;    // empties the list of recorded shots
    std::function<void()> repaintTitleBar;  // the caption bar's recording mark
};

// The camera's distance: nearer than 62.5 gives 62, farther than 1250 gives 1249.
constexpr int32_t kCameraNearest = 62, kCameraFarthest = 1249;

class TableInput {
public:
    TableInput(ViewServices& view, TableInputHooks hooks);

    InputLatches latches;

    // Mouse messages on the table while the message box is hidden; flags are
    // the MK_* bits, points in view coordinates.
    void tableLeftDown(int32_t x, int32_t y);
    void tableMouseMove(uint32_t flags, int32_t x, int32_t y);
    void tableLeftUp(int32_t x, int32_t y);
    void tableRightDown(int32_t x, int32_t y);
    void tableMouseWheel(int32_t delta);

    // A key pressed or released (virtual key); `onTable` tells the screen.
    // F5 and F6 act on both screens, the others on the table only.
    void keyDown(uint32_t key, bool onTable);
    // Ctrl released on the table, the cursor at screen row `cursorY`.
    void ctrlUp(int32_t cursorY);

    // A click on the score panel: left asks for the user's information,
    // right makes the name the whisper target.
    void viewScorePanelClick(int32_t x, int32_t y, bool left);

private:
    void stroke(int32_t x, int32_t y);
    // After a stroke began, the next one starts afresh at its first Ctrl move.
    void rearmStroke();
    bool inGame() const;

    ViewServices& view_;
    TableInputHooks hooks_;
};

} // namespace billiards
