#pragma once
// Mouse input as the window procedure and the poll record it, for code that
// drives widgets without a window: tests and the headless driver.
#include "framework2d/input/mouse_state.h"
#include "platform/window/input_state.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"

namespace fw2d {

inline void mouseScriptMove(MouseState& mouse, int32_t x, int32_t y)
{
    mouse.x = x;
    mouse.y = y;
}

inline void mouseScriptPress(MouseState& mouse, int32_t x, int32_t y)
{
    mouseScriptMove(mouse, x, y);
    plat::inputState().held[plat::VK_LBUTTON] = true;
    mouse.leftDown = 1;
    mouseLeftEvent(mouse, MouseDown, plat::makeLParam(x, y));
}

inline void mouseScriptRelease(MouseState& mouse, int32_t x, int32_t y)
{
    mouseScriptMove(mouse, x, y);
    plat::inputState().held[plat::VK_LBUTTON] = false;
    mouse.leftDown = 0;
    mouseLeftEvent(mouse, MouseUp, plat::makeLParam(x, y));
}

} // namespace fw2d
