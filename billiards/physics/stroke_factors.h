#pragma once
// The hit point on the cue ball and the stroke factors of the player's level.
#include "billiards/services/view_services.h"

namespace billiards {

// The hit point may lie this far (pixels) from the centre of the cue-ball picture.
constexpr int32_t hitPointRadius = 43;
constexpr int32_t hitPointCentre = 45;

struct StrokeFactors {
    float power = 1.0f;
    float sideSpin = 0.0f;
    float vertSpin = 0.0f;
};

// The factors of a level (30, 50, 80, ... 1000; any other level has its own row).
StrokeFactors strokeFactorsForLevel(int32_t level);

// While the hit point is dragged: the offset of the mouse from the press,
// plus the offset the drag started from, held within the circle; then the
// stroke factors of the game type and the user's level.
void viewHandicapScale(ViewFields& view, int32_t mouseX, int32_t mouseY, int32_t pressX, int32_t pressY,
                       int32_t startOffsetX, int32_t startOffsetY);

} // namespace billiards
