#pragma once
// Double-double arithmetic for the physics' sin, cos and atan: a value carried
// as the unevaluated sum hi + lo of two doubles, for the few steps that need
// more than 53 bits. Every operation is plain IEEE double arithmetic rounded
// to nearest (no fused multiply-add, no wider type), so that every build on
// every machine computes the same bits.
namespace billiards::trig {

struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
};

// a + b exactly: the rounded sum and what rounding left out.
inline DoubleDouble twoSum(double a, double b)
{
    const double s = a + b;
    const double bPart = s - a;
    const double aPart = s - bPart;
    return {s, (a - aPart) + (b - bPart)};
}

// a + b exactly where a is 0 or its exponent is at least b's.
inline DoubleDouble fastTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// a as two halves of at most 26 significant bits each, whose products are
// exact doubles. |a| must stay below 2^995.
inline DoubleDouble veltkampSplit(double a)
{
    const double scaled = 134217729.0 * a;  // 2^27 + 1
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a * b exactly: the rounded product and what rounding left out (Dekker's
// product; exact unless the error falls below the smallest normal double).
inline DoubleDouble twoProduct(double a, double b)
{
    const double p = a * b;
    const DoubleDouble as = veltkampSplit(a);
    const DoubleDouble bs = veltkampSplit(b);
    const double error = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, error};
}

} // namespace billiards::trig
