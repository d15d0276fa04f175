#pragma once
// The transcendental functions of the physics. Every client must compute the
// same bits, on every machine and with every build, so these are the
// physics' own, written with plain IEEE double arithmetic (no fused
// multiply-add, no wider type, no call into the C library, whose results
// differ between machines and versions): reduction to a step of a table of
// values to 106 bits, a short series around the step, the sum carried in
// double-double and rounded once. Each result is within one unit in the last
// place and nearly always the correctly rounded one. sqrt is the IEEE square
// root everywhere.
namespace billiards {

double physSin(double x);
double physCos(double x);
double physAtan(double x);

} // namespace billiards
