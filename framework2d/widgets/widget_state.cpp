/*
 * Keeps the one widget record; reset overwrites it, so references stay valid.
 */
#include "framework2d/widgets/widget_state.h"

namespace fw2d {

namespace {
WidgetState state;
}

WidgetState& widgetState() { return state; }

void widgetStateReset() { state = WidgetState{}; }

} // namespace fw2d
