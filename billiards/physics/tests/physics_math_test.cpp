// The physics' own sin, cos and atan against the C library's long double
// versions (11 bits finer than double, used here as the reference only):
// within one unit in the last place everywhere, the correctly rounded result
// nearly always; the special values; the two argument reductions agreeing;
// the tables holding the values they name.
#include "billiards/physics/angle_reduction.h"
#include "billiards/physics/physics_math.h"
#include "billiards/physics/physics_math_tables.h"
#include "billiards/physics/tests/trig_arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace billiards {
namespace {

using trigtest::ArgumentRange;

struct TrigCase {
    const char* name;
    double (*ours)(double);
    double (*library)(double);
    long double (*reference)(long double);
    const std::vector<ArgumentRange>& (*ranges)();
};

const TrigCase trigCases[] = {
    {"sin", physSin, [](double x) { return std::sin(x); }, [](long double x) { return sinl(x); },
     trigtest::angleRanges},
    {"cos", physCos, [](double x) { return std::cos(x); }, [](long double x) { return cosl(x); },
     trigtest::angleRanges},
    {"atan", physAtan, [](double x) { return std::atan(x); }, [](long double x) { return atanl(x); },
     trigtest::ratioRanges},
};

// |got - want| in units in the last place of a double near want.
double ulpsOff(double got, long double want)
{
    if (want == 0.0L) {
        return got == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    }
    int exponent = 0;
    frexpl(want, &exponent);
    const long double ulp = ldexpl(1.0L, std::max(exponent - 53, -1074));
    return static_cast<double>(fabsl(static_cast<long double>(got) - want) / ulp);
}

struct Tally {
    int64_t arguments = 0;
    int64_t unlikeLibrary = 0;  // differs from the C library's double function
    double worstUlps = 0.0;
    double worstArgument = 0.0;
};

// The reference carries its own error of about 2^-11 ulp of a double (and
// rounding it to double rounds twice, so it is no judge of the nearest
// double): a correctly rounded result may show a little over half an ulp.
constexpr double nearlyHalfAnUlp = 0.5 + 0x1p-8;

Tally tallyRange(const TrigCase& c, const ArgumentRange& range, int count, uint64_t seed)
{
    std::mt19937_64 random(seed);
    Tally t;
    for (int i = 0; i < count; ++i) {
        const double x = range.draw(random);
        const double got = c.ours(x);
        const long double want = c.reference(x);
        const double off = ulpsOff(got, want);
        ++t.arguments;
        t.unlikeLibrary += got != c.library(x);
        if (!(off <= t.worstUlps)) {
            t.worstUlps = off;
            t.worstArgument = x;
        }
    }
    return t;
}

TEST(PhysicsMath, WithinOneUnitInTheLastPlaceOfTheReferenceOnALargeTable)
{
    constexpr int perRange = 200000;
    for (const TrigCase& c : trigCases) {
        uint64_t seed = 1;
        for (const ArgumentRange& range : c.ranges()) {
            const Tally t = tallyRange(c, range, perRange, seed++);
            EXPECT_LE(t.worstUlps, 1.0) << c.name << " on " << range.name << " at " << std::hexfloat
                                        << t.worstArgument;
            // Rounded once from a sum exact to about 2^-68: a result further
            // off than the reference's error allows was rounded twice.
            EXPECT_LE(t.worstUlps, nearlyHalfAnUlp) << c.name << " on " << range.name << " at " << std::hexfloat
                                                    << t.worstArgument;
            RecordProperty(std::string(c.name) + " " + range.name + " unlike the C library",
                           static_cast<int>(t.unlikeLibrary));
        }
    }
}

// The expected values are correctly rounded (computed to 3000 bits).
TEST(PhysicsMath, SpecialValuesGiveTheStandardResults)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double halfPi = 0x1.921fb54442d18p+0;
    struct Case {
        double x, sin, cos, atan;
    } cases[] = {
        {0.0, 0.0, 1.0, 0.0},
        {tiny, tiny, 1.0, tiny},
        {-tiny, -tiny, 1.0, -tiny},
        {0x1p-30, 0x1p-30, 1.0, 0x1p-30},
        {1.0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1, 0x1.921fb54442d18p-1},
        {-1.0, -0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1, -0x1.921fb54442d18p-1},
        {0x1p70, -0x1.ff115edfec132p-1, 0x1.ee19681c47dc1p-5, halfPi},
        {-0x1.fffffffffffffp+1023, -0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, -halfPi},
        // The double nearest a multiple of pi/2 (4.7e-19 away): the large
        // reduction must keep the rest's bits.
        {0x1.6ac5b262ca1ffp+849, 1.0, -0x1.14ae72e6ba22fp-61, halfPi},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(physSin(c.x), c.sin) << std::hexfloat << c.x;
        EXPECT_EQ(physCos(c.x), c.cos) << std::hexfloat << c.x;
        EXPECT_EQ(physAtan(c.x), c.atan) << std::hexfloat << c.x;
    }
    EXPECT_TRUE(std::signbit(physSin(-0.0)));
    EXPECT_TRUE(std::signbit(physAtan(-0.0)));
    EXPECT_EQ(physAtan(inf), halfPi);
    EXPECT_EQ(physAtan(-inf), -halfPi);
    for (double x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(physSin(x))) << x;
        EXPECT_TRUE(std::isnan(physCos(x))) << x;
    }
    EXPECT_TRUE(std::isnan(physAtan(nan)));
}

// Below 2^20 both reductions apply; they must name the same quarter turns and
// rests equal to far below the last bit.
TEST(PhysicsMath, TheMediumAndTheLargeReductionAgree)
{
    std::mt19937_64 random(20);
    for (int i = 0; i < 200000; ++i) {
        double a = std::fabs(i % 2 == 0 ? trigtest::mediumAngle(random) : trigtest::nearQuarterTurns(random));
        if (a >= trig::mediumAngleLimit) {
            continue;
        }
        const trig::ReducedAngle medium = trig::reduceMediumAngle(a);
        const trig::ReducedAngle large = trig::reduceLargeAngle(a);
        const long double mediumRest = static_cast<long double>(medium.rest.hi) + medium.rest.lo;
        const long double largeRest = static_cast<long double>(large.rest.hi) + large.rest.lo;
        ASSERT_LE(fabsl(largeRest), 0.78539816339744830962L * (1 + 0x1p-60L)) << std::hexfloat << a;
        if (medium.quadrant != large.quadrant) {
            // Only a tie at an odd multiple of pi/4 may round either way.
            ASSERT_GT(fabsl(largeRest), 0.785398L) << std::hexfloat << a;
            continue;
        }
        // Differences below the long double's own rounding of the sum.
        ASSERT_LE(fabsl(mediumRest - largeRest), fabsl(largeRest) * 0x1p-63L) << std::hexfloat << a;
        ASSERT_LE(std::fabs(medium.rest.hi - large.rest.hi), std::fabs(large.rest.hi) * 0x1p-52)
            << std::hexfloat << a;
    }
}

TEST(PhysicsMath, TheTablesHoldTheValuesTheyName)
{
    auto expectDoubleDouble = [](const trig::DoubleDouble& v, long double want, const char* what, int j) {
        EXPECT_EQ(v.hi, static_cast<double>(want)) << what << " " << j;
        EXPECT_LE(fabsl(static_cast<long double>(v.hi) + v.lo - want), fabsl(want) * 0x1p-62L) << what << " " << j;
    };
    for (int j = 0; j < trig::trigStepCount; ++j) {
        expectDoubleDouble(trig::sinSteps[j], sinl(j / 64.0L), "sin", j);
        expectDoubleDouble(trig::cosSteps[j], cosl(j / 64.0L), "cos", j);
    }
    for (int j = 0; j < trig::atanStepCount; ++j) {
        expectDoubleDouble(trig::atanSteps[j], atanl(j / 64.0L), "atan", j);
    }
    const long double halfPi = 1.57079632679489661923132169163975144L;
    expectDoubleDouble(trig::halfPi, halfPi, "pi/2", 0);
    long double parts = 0.0L;
    for (int i = 0; i < 4; ++i) {
        parts += trig::halfPiParts[i];
        if (i < 3) {
            // At most 33 significant bits: the low 20 bits of the significand are 0.
            int exponent = 0;
            const double significand = std::frexp(trig::halfPiParts[i], &exponent);
            EXPECT_EQ(std::fmod(std::ldexp(significand, 33), 1.0), 0.0) << i;
        }
    }
    EXPECT_LE(fabsl(parts - halfPi), 0x1p-63L);
    // The first 64 bits of 2/pi.
    const uint64_t leading = (uint64_t{trig::twoOverPiBits[0]} << 32) | trig::twoOverPiBits[1];
    EXPECT_LE(fabsl(ldexpl(static_cast<long double>(leading), -64) - 2.0L / (2.0L * halfPi)), 0x1p-63L);
}

// The figures of the closing note: 20 million arguments a function, how many
// results differ from the C library's, and the worst error. Run by hand (--gtest_also_run_disabled_tests),
// also with GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA for the C library's
// other paths.
TEST(PhysicsMath, DISABLED_TwentyMillionArgumentsAgainstTheCLibrary)
{
    for (const TrigCase& c : trigCases) {
        Tally all;
        const int perRange = 20000000 / static_cast<int>(c.ranges().size());
        uint64_t seed = 1000;
        for (const ArgumentRange& range : c.ranges()) {
            const Tally t = tallyRange(c, range, perRange, seed++);
            std::printf("%-5s %-20s %9lld arguments: %6lld unlike the C library, worst %.7f ulp\n", c.name,
                        range.name, static_cast<long long>(t.arguments), static_cast<long long>(t.unlikeLibrary),
                        t.worstUlps);
            all.arguments += t.arguments;
            all.unlikeLibrary += t.unlikeLibrary;
            all.worstUlps = std::max(all.worstUlps, t.worstUlps);
        }
        std::printf("%-5s %-20s %9lld arguments: %6lld unlike the C library, worst %.7f ulp\n", c.name, "all",
                    static_cast<long long>(all.arguments), static_cast<long long>(all.unlikeLibrary), all.worstUlps);
        EXPECT_LE(all.worstUlps, 1.0) << c.name;
    }
}

} // namespace
} // namespace billiards
