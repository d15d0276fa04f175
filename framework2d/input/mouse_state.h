#pragma once
// The mouse as the 2D screens read it: each tick polls the pointer and the
// buttons, and the window procedures record button events with their own
// double-click detection. One record per window (the main window and each
// secondary window); widgets and screens read it and consume its events.
#include "platform/window/messages.h"

#include <cstdint>

namespace fw2d {

// Button event kinds and the double-click mark.
enum : int32_t { MouseNoEvent = 0, MouseUp = 1, MouseDown = 2, MouseDoubleClick = 3 };

// A down within this many milliseconds of the previous down of the same
// button, and less than doubleClickDistance pixels away on each axis from
// that button's last event, is a double click.
constexpr uint32_t doubleClickMs = 350;
constexpr int32_t doubleClickDistance = 4;

struct MouseState {
    int32_t x = 0;  // client coordinates of `window`, from the last poll
    int32_t y = 0;
    int32_t leftDown = 0;  // 1 while held, from the last poll
    int32_t rightDown = 0;
    int32_t moved = 0;       // the last poll found another position
    int32_t leftEvent = 0;   // MouseNoEvent, MouseDown or MouseUp
    int32_t rightEvent = 0;
    int32_t leftDouble = 0;  // MouseDoubleClick when the last down of the button was one
    int32_t rightDouble = 0;
    int32_t lastLeftX = 0;  // position of the button's last event
    int32_t lastLeftY = 0;
    int32_t lastRightX = 0;
    int32_t lastRightY = 0;
    uint32_t lastLeftDownTime = 0;
    uint32_t lastRightDownTime = 0;
    plat::HWND window = 0;
    uint32_t key = 0;  // virtual-key code of the window's last key press, 0 when consumed
};

// Reads the pointer (relative to the window's client area) and both buttons.
void mousePoll(MouseState& state);
// Records a button event: kind MouseDown or MouseUp, position packed as in
// mouse messages (x low word, y high word).
void mouseLeftEvent(MouseState& state, int32_t kind, plat::LPARAM position);
// As mouseLeftEvent, but a down while the last right event is a down, or an
// up while it is an up, is ignored entirely.
void mouseRightEvent(MouseState& state, int32_t kind, plat::LPARAM position);
// Forgets movement, buttons, events, double-click marks, down times and the
// key; keeps the position, the last event positions and the window. 1.
int inputReset(MouseState& state);

} // namespace fw2d
