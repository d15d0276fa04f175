#pragma once
// Arguments for checking the physics' sin, cos and atan, drawn from a seeded
// generator: the ranges the physics feeds them and the whole of the doubles.
// Shared by the accuracy tests and the check in a child process.
#include "billiards/physics/physics_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace billiards::trigtest {

using Draw = double (*)(std::mt19937_64&);

struct ArgumentRange {
    const char* name;
    Draw draw;
};

inline double unitDraw(std::mt19937_64& random)
{
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

inline double signDraw(std::mt19937_64& random)
{
    return (random() & 1) != 0 ? -1.0 : 1.0;
}

// A significand in [1, 2) with every bit drawn, times 2^(low..high), either sign.
inline double scaledDraw(std::mt19937_64& random, int low, int high)
{
    const double significand = 1.0 + unitDraw(random);
    const int exponent = low + static_cast<int>(random() % static_cast<uint64_t>(high - low + 1));
    return signDraw(random) * std::ldexp(significand, exponent);
}

// Angles of the cushions and the cue's strike.
inline double physicsAngle(std::mt19937_64& random)
{
    return (unitDraw(random) * 2.0 - 1.0) * 3.141592653589793;
}

inline double smallMagnitude(std::mt19937_64& random) { return scaledDraw(random, -31, -1); }
inline double mediumAngle(std::mt19937_64& random) { return scaledDraw(random, 0, 19); }

// The doubles nearest k quarter turns and their neighbours a few units away,
// where sin or cos is small and the reduction must keep its bits.
inline double nearQuarterTurns(std::mt19937_64& random)
{
    const long double k = static_cast<long double>(1 + random() % (uint64_t{1} << 21));
    double x = static_cast<double>(k * 1.57079632679489661923132169163975144L);
    for (int step = static_cast<int>(random() % 9) - 4; step != 0; step += step < 0 ? 1 : -1) {
        x = std::nextafter(x, step < 0 ? 0.0 : 1e300);
    }
    return x;
}

// Any finite double, every bit pattern alike.
inline double anyFinite(std::mt19937_64& random)
{
    for (;;) {
        const uint64_t bits = random();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) {
            return x;
        }
    }
}

// The cushion's ratio of two direction components.
inline double directionRatio(std::mt19937_64& random)
{
    const double u = unitDraw(random) * 2.0 - 1.0;
    const double v = unitDraw(random) * 2.0 - 1.0;
    return v == 0.0 ? u : u / v;
}

inline double wideMagnitude(std::mt19937_64& random) { return scaledDraw(random, -60, 60); }

inline const std::vector<ArgumentRange>& angleRanges()
{
    static const std::vector<ArgumentRange> ranges = {
        {"physics angles", physicsAngle}, {"small", smallMagnitude},      {"medium", mediumAngle},
        {"near quarter turns", nearQuarterTurns}, {"any double", anyFinite},
    };
    return ranges;
}

inline const std::vector<ArgumentRange>& ratioRanges()
{
    static const std::vector<ArgumentRange> ranges = {
        {"small", smallMagnitude},
        {"direction ratios", directionRatio},
        {"2^-60..2^60", wideMagnitude},
        {"any double", anyFinite},
    };
    return ranges;
}

// A digest of the bits of sin, cos and atan over `perRange` arguments of each
// range: equal digests, equal functions on those arguments.
using Function = double (*)(double);
inline uint64_t trigDigest(Function sinF, Function cosF, Function atanF, int perRange)
{
    uint64_t digest = 14695981039346656037u;
    auto mix = [&digest](double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            digest = (digest ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211u;
        }
    };
    std::mt19937_64 random(38);
    for (const ArgumentRange& range : angleRanges()) {
        for (int i = 0; i < perRange; ++i) {
            const double x = range.draw(random);
            mix(sinF(x));
            mix(cosF(x));
        }
    }
    for (const ArgumentRange& range : ratioRanges()) {
        for (int i = 0; i < perRange; ++i) {
            mix(atanF(range.draw(random)));
        }
    }
    return digest;
}

} // namespace billiards::trigtest
