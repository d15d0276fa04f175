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

// Test help: puts the pointer at a client position of the window.
bool setCursorClientPos(HWND hwnd, int x, int y);

} // namespace plat
