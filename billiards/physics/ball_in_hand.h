#pragma once
// Ball in hand: the player moves a ball with the mouse, never onto another.
#include "billiards/services/view_services.h"

namespace billiards {

// The line the cue ball in hand keeps to in the fifteen- and nine-ball games.
constexpr int32_t ballInHandLineX = 240;

// Moves ball `index` by the cursor's motion since m_lastMouseX/Y (client
// coordinates cursorX, cursorY), from its place or from the last blocked
// point; refused off the table and where it would touch another ball (that
// point is remembered). With the fixed line, x stays 240.
void viewPlaceBall(ViewFields& view, int32_t index, bool fixedLine, int32_t cursorX, int32_t cursorY);

} // namespace billiards
