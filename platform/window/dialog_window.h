#pragma once
// What picture-painted dialogs need of the window layer beyond windows: the
// mouse capture (one window at a time gets the mouse), and modal runs that
// keep the program's other messages flowing until the dialog ends them.
#include "platform/window/messages.h"

namespace plat {

// The window that holds the mouse (0 when none); it gets every mouse message
// until it releases it. Returns the window that held it before. The pointer
// grab that carries a capture out is held only while the program is
// active: another program the person switches to gets the pointer and its
// clicks, and the grab is taken again when the program is active again.
HWND setCapture(HWND hwnd);
bool releaseCapture();
HWND getCapture();

// Runs a nested message loop until endModalLoop is called for the window (or
// the window goes); returns the result given to endModalLoop (-1 when the
// window went without one).
int runModalLoop(HWND hwnd);
// Ends the loop of the window's modal run with the result; false when no run
// of it is going.
bool endModalLoop(HWND hwnd, int result);

} // namespace plat
