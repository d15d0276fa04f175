#pragma once
// Test help: real toolkit events delivered to a window or control, so that
// a test runs the same way as a user's input (the polled input state is fed
// too). Positions are client coordinates of the target.
#include "platform/window/messages.h"

#include <cstdint>
#include <string>

namespace plat {

// Presses and releases the key; the character it types is the one of a US
// keyboard without shift (letters lower case, Enter "\r", Tab "\t", Back
// "\b", Escape "\x1b", Space " "), none for keys that type nothing.
bool injectKey(HWND target, uint32_t vk);
// The same with the given typed text (UTF-8), which may be empty.
bool injectKeyWithText(HWND target, uint32_t vk, const std::string& text);

enum class MouseButton { Left, Right };
bool injectMouseButton(HWND target, MouseButton button, bool down, int x, int y);
bool injectMouseMove(HWND target, int x, int y);

// Ends an input-method composition with the text (UTF-8), as a Korean input
// method does when a syllable is finished.
bool injectInputMethodCommit(HWND target, const std::string& text);

} // namespace plat
