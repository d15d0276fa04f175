#pragma once
// State shared by every widget of a program: whether a press that began on
// some widget is still under way. While it is, buttons that are not armed
// show no hover look and play no hover sound, so dragging a thumb across a
// row of buttons does not light them up.
#include <cstdint>

namespace fw2d {

struct WidgetState {
    int32_t widgetPressed = 0;  // set when a press begins on a button or a scroll bar's track
};

// The program's one record.
WidgetState& widgetState();
// Back to a fresh record (tests, screen switches).
void widgetStateReset();

} // namespace fw2d
