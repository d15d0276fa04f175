// The eased paths against worked numbers, and their plain-line and
// degenerate cases.
#include "shared2d/paths/smooth_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace shared2d {
namespace {

// The number of expected points is also the count passed to smoothPath, so a case needs no count
// of its own.
struct PathCase {
    const char* what;
    int32_t x0, y0, x1, y1;
    int passes;
    std::vector<LinePoint> expected;
};

// With six points over 100 pixels the first pass gives 0, 10, 25, 75, 90, 100, and the second
// averages again from the ends: (0 + 10) / 2 = 5, then (5 + 25) / 2 = 15, and the same mirrored
// from 100. With five points only the second and fourth move: 25 to 12 to 6, and 75 to 87 to 93.
const PathCase pathCases[] = {
    {"even spread without passes", 0, 0, 100, 0, 0, {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}}},
    {"one pass", 0, 0, 100, 0, 1, {{0, 0}, {10, 0}, {25, 0}, {75, 0}, {90, 0}, {100, 0}}},
    {"two passes", 0, 0, 100, 0, 2, {{0, 0}, {5, 0}, {15, 0}, {85, 0}, {95, 0}, {100, 0}}},
    {"the minor axis follows the line", 0, 0, 100, 50, 2, {{0, 0}, {5, 2}, {15, 7}, {85, 42}, {95, 47}, {100, 50}}},
    {"odd count: the middle point stays", 0, 0, 100, 0, 2, {{0, 0}, {6, 0}, {50, 0}, {93, 0}, {100, 0}}},
    {"y major, both axes falling", 0, 0, -50, -100, 2,
     {{0, 0}, {-2, -5}, {-7, -15}, {-42, -85}, {-47, -95}, {-50, -100}}},
    {"a tie goes to x", 10, 10, 70, 70, 1, {{10, 10}, {16, 16}, {25, 25}, {55, 55}, {64, 64}, {70, 70}}},
    {"two points are the ends", 3, 4, 300, -40, 5, {{3, 4}, {300, -40}}},
    {"three points: nothing averaged", 0, 0, 100, 10, 7, {{0, 0}, {50, 5}, {100, 10}}},
    {"from off the screen", -53, 185, 369, 255, 2, {{-53, 185}, {-32, 188}, {10, 195}, {305, 244}, {347, 251}, {369, 255}}},
};

TEST(GostopSmoothPath, WorkedPaths)
{
    for (const PathCase& c : pathCases) {
        const int n = static_cast<int>(c.expected.size());
        // No expected point has -999, so one left unwritten fails the comparison.
        std::vector<LinePoint> points(n, LinePoint{-999, -999});
        ASSERT_EQ(smoothPath(c.x0, c.y0, c.x1, c.y1, points.data(), n, c.passes), n) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(points[i].x, c.expected[i].x) << c.what << ", point " << i;
            EXPECT_EQ(points[i].y, c.expected[i].y) << c.what << ", point " << i;
        }
    }
}

TEST(GostopSmoothPath, WithoutPassesIsThePlainLine)
{
    // From (5, 9) these ends cover either axis as the longer one and rising as well as falling
    // coordinates. Counts that do not divide the distance evenly leave fractions to cut, so the
    // rounding of both functions has to agree too.
    const int32_t ends[][2] = {{100, 0}, {-100, 37}, {13, -200}, {-7, -7}, {640, 1}, {0, 572}};
    for (const auto& end : ends) {
        for (int n = 2; n <= 20; ++n) {
            std::vector<LinePoint> eased(n), line(n);
            ASSERT_EQ(smoothPath(5, 9, end[0], end[1], eased.data(), n, 0), n);
            ASSERT_EQ(fw2d::linePoints(5, 9, end[0], end[1], line.data(), n), n);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(eased[i].x, line[i].x) << end[0] << "," << end[1] << " n " << n << " point " << i;
                EXPECT_EQ(eased[i].y, line[i].y) << end[0] << "," << end[1] << " n " << n << " point " << i;
            }
        }
    }
}

TEST(GostopSmoothPath, DegenerateCallsWriteNothing)
{
    // Marks that must still stand after the refused calls.
    LinePoint p[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    EXPECT_EQ(smoothPath(0, 0, 10, 0, p, 1, 2), 0);
    EXPECT_EQ(smoothPath(0, 0, 10, 0, p, 0, 2), 0);
    EXPECT_EQ(smoothPath(4, 4, 4, 4, p, 4, 2), 0);
    EXPECT_EQ(p[0].x, -1);
    EXPECT_EQ(p[3].y, -1);
}

struct StepCase {
    int32_t distance;
    int points;
};

TEST(GostopPathByStep, PointCountsOfStep55)
{
    // The remainder decides: below half a step (27) one point fewer.
    const StepCase cases[] = {{26, 1}, {27, 2}, {54, 2}, {55, 2}, {81, 2}, {82, 3}, {110, 3}, {136, 3}, {137, 4}};
    for (const StepCase& c : cases) {
        EXPECT_EQ(pathPointCount(0, 0, c.distance, 0, 55), c.points) << c.distance << " px along x";
        // The x distance is a third of the y distance, so y decides the count, and the falling y
        // shows that its sign does not matter.
        EXPECT_EQ(pathPointCount(7, 0, 7 + c.distance / 3, -c.distance, 55), c.points) << c.distance << " px along y";
        LinePoint points[8];
        // Eight slots are more than the largest count here, 4, so the array does not shorten the
        // path. A distance of 26 gives a count of 1, which smoothPath turns into 0.
        const int made = pathByStep(0, 0, c.distance, 0, points, 55, 2, 8);
        EXPECT_EQ(made, c.points < 2 ? 0 : c.points) << c.distance << " px: one point does not fly";
    }
}

TEST(GostopPathByStep, EasesLikeSmoothPathAndEndsOnTheTarget)
{
    LinePoint byStep[20], smooth[20];
    // x covers 366 pixels and y 250, so x sets the count.
    const int n = pathByStep(596, 421, 230, 171, byStep, 55, 2, 20);
    ASSERT_EQ(n, 8);  // 366 px: 6 steps and a remainder of 36
    ASSERT_EQ(smoothPath(596, 421, 230, 171, smooth, n, 2), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(byStep[i].x, smooth[i].x) << i;
        EXPECT_EQ(byStep[i].y, smooth[i].y) << i;
    }
    EXPECT_EQ(byStep[n - 1].x, 230);
    EXPECT_EQ(byStep[n - 1].y, 171);
}

TEST(GostopPathByStep, RefusesBadStepsAndKeepsWithinTheArray)
{
    LinePoint points[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    EXPECT_EQ(pathByStep(0, 0, 100, 0, points, 0, 2, 4), 0);
    EXPECT_EQ(pathByStep(0, 0, 100, 0, points, -5, 2, 4), 0);
    EXPECT_EQ(pathByStep(9, 9, 9, 9, points, 55, 2, 4), 0);
    EXPECT_EQ(points[0].x, -1);
    // 1000 px at 55 would take 19 points; the array holds 4.
    EXPECT_EQ(pathByStep(0, 0, 1000, 0, points, 55, 2, 4), 4);
    // Cutting the count spreads fewer points over the whole way, so the last slot still holds the
    // target.
    EXPECT_EQ(points[3].x, 1000);
}

} // namespace
} // namespace shared2d
