#include "billiards/physics/physics_math.h"

#include <cmath>

namespace billiards {

double physSin(double x) { return std::sin(x); }
double physCos(double x) { return std::cos(x); }
double physAtan(double x) { return std::atan(x); }

} // namespace billiards
