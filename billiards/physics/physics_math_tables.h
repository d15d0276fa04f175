#pragma once
// The constants of the physics' sin, cos and atan (physics_math.cpp), written
// by physics_math_tables.py from values to 2000 bits: each double-double is
// the value rounded to double plus the rest rounded to double.
#include "billiards/physics/double_double.h"

#include <cstdint>

namespace billiards::trig {

// pi/2.
extern const DoubleDouble halfPi;

// pi/2 as a sum of four doubles, the first three cut to 33 significant bits,
// so that k times each of those is exact for every integer k below 2^20.
extern const double halfPiParts[4];

// The binary digits of 2/pi after the point, 32 to a word, most significant
// first: enough for the quarter turns of any finite double.
constexpr int twoOverPiWords = 40;
extern const uint32_t twoOverPiBits[twoOverPiWords];

// sin(j/64) and cos(j/64) for j = 0..51, which covers 0..pi/4 with room.
constexpr int trigStepCount = 52;
extern const DoubleDouble sinSteps[trigStepCount];
extern const DoubleDouble cosSteps[trigStepCount];

// atan(j/64) for j = 0..64.
constexpr int atanStepCount = 65;
extern const DoubleDouble atanSteps[atanStepCount];

} // namespace billiards::trig
