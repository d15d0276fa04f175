#pragma once
// Eased straight paths for things that fly across the screen: a card to its
// pile, an item to a board. The points are spread evenly along the longer
// axis, then averaged towards both ends a number of times, so the flight
// starts and stops slowly; the other axis follows the straight line. One
// point is drawn per frame, so the number of points sets the flight's time.
#include "framework2d/core/utilities.h"

#include <cstdint>

namespace shared2d {

using fw2d::LinePoint;

// Fills `count` points from (x0, y0) to (x1, y1) with `passes` averaging
// passes; returns count, or 0 (nothing written) when count < 2 or the two
// points coincide. With 0 passes the points are those of fw2d::linePoints.
int smoothPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePoint* points, int count, int passes);

// The point count for a flight that moves about `step` pixels a frame along
// the longer axis: distance / step + 1, one more when the remainder is at
// least half a step. 0 when step < 1 or the points coincide.
int pathPointCount(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int step);

// smoothPath with pathPointCount's points, at most `capacity` of them (a
// longer flight is cut to the array and moves faster); returns the points
// written, 0 when the flight has fewer than 2.
int pathByStep(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePoint* points, int step, int passes,
               int capacity);

} // namespace shared2d
