#pragma once
// The polled side of input: where the pointer is on the screen and which
// mouse buttons and keys are held, as the programs ask once per tick. The
// window layer keeps the record current from the toolkit's events; tests
// set it directly (and make it fresh with `inputState() = {}`).
#include "platform/window/hand_motion.h"
#include "platform/window/messages.h"

#include <array>
#include <cstdint>

class QMouseEvent;

namespace plat {

struct InputState {
    int cursorX = 0;  // screen coordinates
    int cursorY = 0;
    std::array<bool, 256> held{};  // by virtual-key code; VK_LBUTTON, VK_RBUTTON for the buttons
};

InputState& inputState();

struct Point {
    int x;
    int y;
};

// The pointer's position on the screen.
Point getCursorPos();
// Converts between screen and client coordinates of a window or control;
// false (point unchanged) for an unknown handle.
bool screenToClient(HWND hwnd, Point* point);
bool clientToScreen(HWND hwnd, Point* point);
// High bit (0x8000) set while the key or button is held.
uint16_t getAsyncKeyState(uint32_t vk);

// Test help: puts the pointer at a client position of the window (the
// polled position only; the real pointer stays).
bool setCursorClientPos(HWND hwnd, int x, int y);

// Moves the real pointer to a client position of the window (the client
// area's place on the screen, centred in full screen, included) and records
// it. The window holds the pointer from then on (until the capture is
// released): each later move is told to it as this point plus the hand's
// motion since, and the warp's own motion is none (hand_motion.h). While
// the program is not active the real pointer stays where the person has
// it; the hold takes it again on activation.
bool warpCursorClientPos(HWND hwnd, int x, int y);

// Inside the window layer.
namespace detail {

// Installs, once, the observer that keeps the polled input state up to
// date, and starts reading the pointer stream.
void ensureInputObserver();

// Where a mouse event puts the pointer as the program sees it (screen
// coordinates); not to be delivered for a move that is no move of the hand
// while a window holds the pointer.
SeenMove pointerAsSeen(const QMouseEvent& m);

// Another program became active: no key or button is held here any more
// (their releases go to that program).
void forgetHeldKeys(InputState& state);
// Shift, Ctrl and Alt held as the display reports them (on activation, and
// with each of its pointer events); other keys stay as their own events left them.
struct HeldModifiers {
    bool shift = false, ctrl = false, alt = false;
};
void takeHeldModifiers(InputState& state, HeldModifiers held);

} // namespace detail
} // namespace plat
