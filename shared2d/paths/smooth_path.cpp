/*
 * Builds the points of an eased straight flight. smoothPath works on the longer axis first: it
 * spreads that coordinate evenly, averages it towards the ends in place, and only then derives the
 * other coordinate from how far along each point lies, so the easing does not bend the line.
 * pathByStep gets its count from pathPointCount, cuts it to the array and hands it on.
 */
#include "shared2d/paths/smooth_path.h"

#include <cstdlib>

namespace shared2d {

int smoothPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePoint* points, int count, int passes)
{
    if (count < 2 || !points)
        return 0;
    // 64-bit products: long paths with many points must not overflow.
    const int64_t dx = std::llabs(int64_t(x1) - x0);
    const int64_t dy = std::llabs(int64_t(y1) - y0);
    const bool majorIsY = dx < dy;
    const int64_t major = majorIsY ? dy : dx;
    const int64_t minor = majorIsY ? dx : dy;
    // Coinciding ends would leave the last loop dividing by zero.
    if (major == 0)
        return 0;
    const int64_t m0 = majorIsY ? y0 : x0;
    const int64_t m1 = majorIsY ? y1 : x1;
    const int64_t n0 = majorIsY ? x0 : y0;
    const int64_t n1 = majorIsY ? x1 : y1;
    const int64_t majorSign = m1 < m0 ? -1 : 1;
    const int64_t minorSign = n1 < n0 ? -1 : 1;

    // The major coordinate, kept in the points' own field until the end.
    auto m = [&](int i) -> int32_t& { return majorIsY ? points[i].y : points[i].x; };
    for (int i = 0; i < count; ++i)
        m(i) = static_cast<int32_t>(m0 + majorSign * (int64_t(i) * major / (count - 1)));

    // Each pass pulls the points towards both ends; the neighbour averaged
    // just before is used, and an odd count's middle point stays.
    const int half = count / 2;
    if (half > 1) {
        for (int pass = 0; pass < passes; ++pass) {
            for (int k = 1; k < half; ++k) {
                // Point k - 1 has already moved in this pass: from 0, 20, 40 the first step gives
                // 10, and the second (10 + 40) / 2 = 25, not 30.
                m(k) = static_cast<int32_t>((int64_t(m(k - 1)) + m(k)) / 2);
                m(count - 1 - k) = static_cast<int32_t>((int64_t(m(count - k)) + m(count - 1 - k)) / 2);
            }
        }
    }

    for (int i = 0; i < count; ++i) {
        // Measured as a distance without sign, so rounding goes towards the start in both
        // directions: 5 along a 100 by 50 path gives 2, or -2 when falling.
        const int64_t along = std::llabs(int64_t(m(i)) - m0);
        const int32_t other = static_cast<int32_t>(n0 + minorSign * (along * minor / major));
        if (majorIsY)
            points[i].x = other;
        else
            points[i].y = other;
    }
    points[0] = LinePoint{x0, y0};
    points[count - 1] = LinePoint{x1, y1};
    return count;
}

int pathPointCount(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int step)
{
    if (step < 1 || (x0 == x1 && y0 == y1))
        return 0;
    const int64_t dx = std::llabs(int64_t(x1) - x0);
    const int64_t dy = std::llabs(int64_t(y1) - y0);
    const int64_t d = dx < dy ? dy : dx;
    const int64_t n = d % step < step / 2 ? d / step + 1 : d / step + 2;
    return n > 0x7FFF ? 0x7FFF : static_cast<int>(n);
}

int pathByStep(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePoint* points, int step, int passes,
               int capacity)
{
    int n = pathPointCount(x0, y0, x1, y1, step);
    if (n > capacity)
        n = capacity;
    // A count of 0 or 1 is passed on as it is, and smoothPath then writes nothing and returns 0.
    return smoothPath(x0, y0, x1, y1, points, n, passes);
}

} // namespace shared2d
