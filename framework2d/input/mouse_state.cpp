#include "framework2d/input/mouse_state.h"

#include "platform/time/clock.h"
#include "platform/window/input_state.h"
#include "platform/window/virtual_keys.h"

#include <cstdlib>

namespace fw2d {
namespace {

// The fields of one button, so that both buttons share the rule.
struct ButtonFields {
    int32_t& event;
    int32_t& doubleMark;
    int32_t& lastX;
    int32_t& lastY;
    uint32_t& downTime;
};

void buttonEvent(ButtonFields b, int32_t kind, plat::LPARAM position)
{
    int32_t x = plat::xFromLParam(position);
    int32_t y = plat::yFromLParam(position);
    if (kind == MouseDown) {
        uint32_t now = plat::timeGetTime();
        bool soon = now - b.downTime <= doubleClickMs;  // unsigned: the clock's wrap is harmless
        bool near = std::abs(x - b.lastX) < doubleClickDistance && std::abs(y - b.lastY) < doubleClickDistance;
        // The mark tells about this down only, so a single click after a
        // double click of the same button is not taken for another one.
        b.doubleMark = soon && near ? MouseDoubleClick : MouseNoEvent;
        b.downTime = now;
    }
    b.event = kind;
    b.lastX = x;
    b.lastY = y;
}

} // namespace

void mousePoll(MouseState& state)
{
    plat::Point p = plat::getCursorPos();
    if (plat::screenToClient(state.window, &p)) {
        state.moved = (p.x != state.x || p.y != state.y) ? 1 : 0;
        state.x = p.x;
        state.y = p.y;
    } else {
        state.moved = 0;  // no window to measure against: the position stays
    }
    state.leftDown = (plat::getAsyncKeyState(plat::VK_LBUTTON) & 0x8000) ? 1 : 0;
    state.rightDown = (plat::getAsyncKeyState(plat::VK_RBUTTON) & 0x8000) ? 1 : 0;
}

void mouseLeftEvent(MouseState& s, int32_t kind, plat::LPARAM position)
{
    buttonEvent({s.leftEvent, s.leftDouble, s.lastLeftX, s.lastLeftY, s.lastLeftDownTime}, kind, position);
}

void mouseRightEvent(MouseState& s, int32_t kind, plat::LPARAM position)
{
    if ((kind == MouseDown && s.rightEvent == MouseDown) || (kind == MouseUp && s.rightEvent == MouseUp))
        return;
    buttonEvent({s.rightEvent, s.rightDouble, s.lastRightX, s.lastRightY, s.lastRightDownTime}, kind, position);
}

int inputReset(MouseState& s)
{
    s.moved = 0;
    s.leftDown = 0;
    s.rightDown = 0;
    s.leftEvent = MouseNoEvent;
    s.rightEvent = MouseNoEvent;
    s.leftDouble = 0;
    s.rightDouble = 0;
    s.lastLeftDownTime = 0;
    s.lastRightDownTime = 0;
    s.key = 0;
    return 1;
}

} // namespace fw2d
