#pragma once
// The polled side of input: where the pointer is on the screen and which
// mouse buttons and keys are held, as the programs ask once per tick. The
// window layer keeps the record current from the toolkit's events; tests
// set it directly (and make it fresh with `inputState() = {}`).
#include "platform/window/messages.h"

#include <array>
#include <cstdint>

namespace plat {

struct InputState {
    int cursorX = 0;  // screen coordinates
    int cursorY = 0;
    std::array<bool, 256> held{};  // by virtual-key code; VK_LBUTTON, VK_RBUTTON for the buttons
    // A warp of the real pointer whose own motion has not come back yet:
    // until it does (or kWarpWaitMs pass), moves are not the user's.
    bool warpPending = false;
    int warpX = 0;  // screen coordinates
    int warpY = 0;
    uint32_t warpAt = 0;  // the layer's clock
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
// it. The motion that the warp itself causes is not a move of the user's:
// moveIsTheUsers() says so when it arrives.
bool warpCursorClientPos(HWND hwnd, int x, int y);

// How long a warp waits for its own motion event; a pointer that was
// already there brings none.
constexpr uint32_t kWarpWaitMs = 250;

// For a motion of the pointer to screen point (x, y) at `now`: false while a
// warp's own motion is awaited (the motion at the warp's point ends the
// wait; motions queued before it are stale), true for every other motion.
bool moveIsTheUsers(InputState& state, int x, int y, uint32_t now);

} // namespace plat
