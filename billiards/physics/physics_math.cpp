#include "billiards/physics/physics_math.h"

#include "billiards/physics/angle_reduction.h"
#include "billiards/physics/double_double.h"
#include "billiards/physics/physics_math_tables.h"

#include <cmath>

namespace billiards {

namespace {

using trig::DoubleDouble;

// An angle r >= 0 of at most pi/4 as the table's step j/64 plus an offset
// of at most 1/128, and sin and cos of the offset from their series: sin as
// a double-double, cos less one as a double (it is below 2^-15, so its
// rounding does not reach the result's last bit).
struct AngleAtStep {
    int step = 0;
    DoubleDouble sinOffset;
    double cosOffsetLessOne = 0.0;
};

AngleAtStep angleAtStep(DoubleDouble r)
{
    AngleAtStep at;
    at.step = static_cast<int>(r.hi * 64.0 + 0.5);
    // Exact: r.hi and the step are within a factor of two of each other.
    const DoubleDouble offset = trig::twoSum(r.hi - at.step * (1.0 / 64.0), r.lo);
    const double b = offset.hi;
    const double z = b * b;
    // The series' next terms are below 2^-90 of the offset.
    const double sinTail = b * z * (-1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0))));
    at.sinOffset = trig::fastTwoSum(b, offset.lo + sinTail);
    at.cosOffsetLessOne =
        z * z * (1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0))) - (0.5 * z + b * offset.lo);
    return at;
}

// sin(r) for 0 <= r <= pi/4: sin(s) cos(b) + cos(s) sin(b) at step s.
double sinOfQuarter(DoubleDouble r)
{
    const AngleAtStep at = angleAtStep(r);
    const DoubleDouble sinStep = trig::sinSteps[at.step];
    const DoubleDouble cosStep = trig::cosSteps[at.step];
    DoubleDouble product = trig::twoProduct(cosStep.hi, at.sinOffset.hi);
    product.lo += cosStep.hi * at.sinOffset.lo + cosStep.lo * at.sinOffset.hi;
    const DoubleDouble sum = trig::twoSum(sinStep.hi, product.hi);
    const double lo = ((sum.lo + product.lo) + sinStep.lo) + sinStep.hi * at.cosOffsetLessOne;
    return sum.hi + lo;
}

// cos(r) for 0 <= r <= pi/4: cos(s) cos(b) - sin(s) sin(b) at step s.
double cosOfQuarter(DoubleDouble r)
{
    const AngleAtStep at = angleAtStep(r);
    const DoubleDouble sinStep = trig::sinSteps[at.step];
    const DoubleDouble cosStep = trig::cosSteps[at.step];
    DoubleDouble product = trig::twoProduct(sinStep.hi, at.sinOffset.hi);
    product.lo += sinStep.hi * at.sinOffset.lo + sinStep.lo * at.sinOffset.hi;
    const DoubleDouble sum = trig::twoSum(cosStep.hi, -product.hi);
    const double lo = ((sum.lo - product.lo) + cosStep.lo) + cosStep.hi * at.cosOffsetLessOne;
    return sum.hi + lo;
}

// sin and cos of a reduced angle's rest, whatever its sign.
double sinOfRest(DoubleDouble r)
{
    return r.hi < 0.0 ? -sinOfQuarter({-r.hi, -r.lo}) : sinOfQuarter(r);
}

double cosOfRest(DoubleDouble r)
{
    return r.hi < 0.0 ? cosOfQuarter({-r.hi, -r.lo}) : cosOfQuarter(r);
}

// 1/a as a double-double, 1 < a <= 2^60.
DoubleDouble reciprocal(double a)
{
    const double q = 1.0 / a;
    const DoubleDouble qa = trig::twoProduct(q, a);
    // 1 - q*a exactly (q*a is within an ulp of 1), divided by a.
    return {q, ((1.0 - qa.hi) - qa.lo) / a};
}

// atan(y) for 0 <= y <= 1: atan(c) + atan((y - c) / (1 + y c)) with c the
// table's step nearest y, the quotient at most 1/128.
DoubleDouble atanUpToOne(DoubleDouble y)
{
    const int step = static_cast<int>(y.hi * 64.0 + 0.5);
    const double c = step * (1.0 / 64.0);
    // Exact: y.hi and c are within a factor of two of each other.
    const DoubleDouble numerator = trig::twoSum(y.hi - c, y.lo);
    DoubleDouble yc = trig::twoProduct(y.hi, c);
    yc.lo += y.lo * c;
    DoubleDouble denominator = trig::twoSum(1.0, yc.hi);
    denominator.lo += yc.lo;
    const double th = numerator.hi / denominator.hi;
    const DoubleDouble thd = trig::twoProduct(th, denominator.hi);
    const double tl =
        ((((numerator.hi - thd.hi) - thd.lo) + numerator.lo) - th * denominator.lo) / denominator.hi;
    // The series' next terms are below 2^-84 of the quotient.
    const double z = th * th;
    const double tail =
        th * z * (-1.0 / 3.0 + z * (1.0 / 5.0 + z * (-1.0 / 7.0 + z * (1.0 / 9.0 + z * (-1.0 / 11.0)))));
    const DoubleDouble atanStep = trig::atanSteps[step];
    const DoubleDouble sum = trig::twoSum(atanStep.hi, th);
    return {sum.hi, ((sum.lo + atanStep.lo) + tl) + tail};
}

} // namespace

double physSin(double x)
{
    const double a = std::fabs(x);
    if (!(a <= 0x1.fffffffffffffp1023)) {
        return x - x;  // NaN for NaN and the infinities
    }
    if (a < 0x1p-26) {
        return x;  // sin(x) rounds to x
    }
    const trig::ReducedAngle r = trig::reduceAngle(a);
    double v;
    switch (r.quadrant) {
    case 0:
        v = sinOfRest(r.rest);
        break;
    case 1:
        v = cosOfRest(r.rest);
        break;
    case 2:
        v = -sinOfRest(r.rest);
        break;
    default:
        v = -cosOfRest(r.rest);
        break;
    }
    return x < 0.0 ? -v : v;
}

double physCos(double x)
{
    const double a = std::fabs(x);
    if (!(a <= 0x1.fffffffffffffp1023)) {
        return x - x;
    }
    if (a < 0x1p-27) {
        return 1.0;  // cos(x) rounds to 1
    }
    const trig::ReducedAngle r = trig::reduceAngle(a);
    switch (r.quadrant) {
    case 0:
        return cosOfRest(r.rest);
    case 1:
        return -sinOfRest(r.rest);
    case 2:
        return -cosOfRest(r.rest);
    default:
        return sinOfRest(r.rest);
    }
}

double physAtan(double x)
{
    const double a = std::fabs(x);
    if (a != a) {
        return x + x;
    }
    if (a < 0x1p-27) {
        return x;  // atan(x) rounds to x
    }
    if (a > 0x1p60) {
        return std::copysign(trig::halfPi.hi, x);  // pi/2 - 1/a rounds to pi/2
    }
    double v;
    if (a > 1.0) {
        // pi/2 - atan(1/a).
        const DoubleDouble inner = atanUpToOne(reciprocal(a));
        const DoubleDouble sum = trig::twoSum(trig::halfPi.hi, -inner.hi);
        v = sum.hi + ((sum.lo + trig::halfPi.lo) - inner.lo);
    } else {
        const DoubleDouble inner = atanUpToOne({a, 0.0});
        v = inner.hi + inner.lo;
    }
    return std::copysign(v, x);
}

} // namespace billiards
