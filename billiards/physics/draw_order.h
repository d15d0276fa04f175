#pragma once
// The order the balls are drawn in: farthest from the eye first.
#include "billiards/services/view_services.h"

namespace billiards {

// Scene units per table unit (the scene is the table divided by 1.6).
constexpr double sceneUnitsPerTableUnit = 0.625;

// Fills m_drawOrder for the first m_ballCount balls by their distance from
// the eye in the table plane (the eye's x and z against the ball's x and y,
// both in scene units), largest first; on equal distances the earlier ball
// comes first.
void viewSortBallsByDistance(ViewFields& view);

} // namespace billiards
