#pragma once
// Argument reduction for the physics' sin and cos: an angle as a whole number
// of quarter turns plus a remainder of at most pi/4 (by a hair more), the
// remainder as a double-double, computed with plain IEEE double and integer
// arithmetic so that every machine gets the same bits.
#include "billiards/physics/double_double.h"

#include <cstdint>

namespace billiards::trig {

struct ReducedAngle {
    int32_t quadrant = 0;  // the quarter turns, modulo 4
    DoubleDouble rest;     // the angle minus those quarter turns, |rest| <= pi/4
};

// Below this the quarter turns fit in 20 bits and the three-part reduction
// is exact enough; at and above it the reduction works on the bits of 2/pi.
constexpr double mediumAngleLimit = 0x1p20;

// Any finite angle a >= 0: by the fitting method below.
ReducedAngle reduceAngle(double a);

// 0 <= a < mediumAngleLimit: a minus k times pi/2 given in parts whose
// products with k are exact.
ReducedAngle reduceMediumAngle(double a);

// Any finite a >= 0: a times 2/pi taken as a long integer product with as
// many bits of 2/pi as the exponent of a calls for, exact to about 2^-138 of
// a quarter turn.
ReducedAngle reduceLargeAngle(double a);

} // namespace billiards::trig
