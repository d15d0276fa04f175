#pragma once
// The transcendental functions of the physics. Every client must compute the
// same bits, so these always call the C library at run time: a compiler that
// folded sin(1.570796) at build time (as g++ does for literals) could round
// differently from the library another build calls. They live in their own
// file, built without the compiler's built-in versions, so that no caller can
// see a constant through them. sqrt is the IEEE square root everywhere.
namespace billiards {

double physSin(double x);
double physCos(double x);
double physAtan(double x);

} // namespace billiards
