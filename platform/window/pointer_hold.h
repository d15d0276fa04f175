#pragma once
// A window holding the pointer, as the window layer keeps it with the
// window's place on the screen: the hold point in the window's client
// coordinates (hand_motion.h), the real pointer put back near it (inside
// the screen), and both following the window when it moves.
#include "platform/window/messages.h"

namespace plat::detail {

// `hwnd` holds the pointer at its client point (x, y) from now on; the real
// pointer goes there (pulled in from the screen's edges) unless the program
// is not active, when the hold waits for the program's return.
bool holdPointerFor(HWND hwnd, int x, int y);
// The program is active again: `hwnd`, holding the pointer, takes it again
// at its hold point as the window is placed now.
void takeHoldAgain(HWND hwnd);
// `hwnd` moved, or its client area moved inside it (full screen or back):
// a hold of it follows.
void holderMoved(HWND hwnd);

} // namespace plat::detail
