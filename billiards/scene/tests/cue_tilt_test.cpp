// The edges a line from the cue ball meets, and the tilts of the cue.
#include "billiards/scene/cue_tilt.h"

#include <gtest/gtest.h>

namespace billiards {
namespace {

TEST(EdgeCross, EachEdgeWritesItsPointAndSaysWhetherItIsOnTheEdge)
{
    struct Case {
        int32_t (*cross)(float, float, float&, float&);
        float K, B;
        float X, Z;
        int32_t onEdge;
    } cases[] = {
        {edgeCrossLeft, 2, 300, 0, 300, 1},    {edgeCrossLeft, 2, 500, 0, 500, 1},
        {edgeCrossLeft, 2, 501, 0, 501, 0},    {edgeCrossLeft, 2, -1, 0, -1, 0},
        {edgeCrossRight, 0.25f, 100, 1000, 350, 1}, {edgeCrossRight, 0.5f, 100, 1000, 600, 0},
        {edgeCrossTop, 0.5f, -100, 200, 0, 1},  {edgeCrossTop, 0.5f, 100, -200, 0, 0},
        {edgeCrossBottom, 0.5f, 0, 1000, 500, 1}, {edgeCrossBottom, 0.25f, 0, 2000, 500, 0},
    };
    for (const Case& c : cases) {
        float X = -7, Z = -7;
        EXPECT_EQ(c.cross(c.K, c.B, X, Z), c.onEdge) << c.K << " " << c.B;
        EXPECT_FLOAT_EQ(X, c.X) << c.K << " " << c.B;
        EXPECT_FLOAT_EQ(Z, c.Z) << c.K << " " << c.B;
    }
}

// A cue ball at (x, y) with the camera at `yaw` behind it.
ViewFields cueBallAt(double x, double y, float yaw, int32_t hy = 0)
{
    ViewFields view;
    view.ballRadius = 13;
    view.m_ballCount = 3;
    view.m_balls[0].x = x;
    view.m_balls[0].y = y;
    view.m_balls[1].inPlay = 0;
    view.m_balls[2].inPlay = 0;
    view.m_cameraYaw = yaw;
    view.m_spinOffsetY = hy;
    return view;
}

TEST(CushionTilt, TheRailTowardsTheCameraTiltsTheCue)
{
    struct Case {
        const char* what;
        double x, y;
        float yaw;
        int32_t hy;
        double tilt;
    } cases[] = {
        // Yaw 0.8: the line towards the camera runs to larger x and y.
        {"the rail far away", 100, 50, 0.8f, 0, 0.0},
        {"the rail within 500", 700, 300, 0.8f, 0, 0.08},
        {"near the rail, hitting low", 990, 495, 0.8f, 20, 0.08 + 20 * 0.01},
        {"hitting very low is held to 0.9", 995, 498, 0.8f, 90, 0.9},
        {"far away, hitting low", 100, 50, 0.8f, 20, 20 * 0.001},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(sceneCushionTilt(cueBallAt(c.x, c.y, c.yaw, c.hy)), c.tilt, 1e-9) << c.what;
    }
}

TEST(CueTilt, TheRailBehindTiltsItAtLeastAsMuchAsItAsks)
{
    TableScene scene;
    scene.aimStart = {250, 8.125f, 156.25f};
    scene.aimEnd = {625, 8.125f, 156.25f};
    // The cue ball 400 from the rail behind it: the rail asks for 0.08.
    ViewFields view = cueBallAt(400, 250, 4.712389f);
    EXPECT_NEAR(sceneCueTilt(scene, view), -0.08, 1e-9);
}

TEST(CueTilt, ABallBehindTheCueBallRaisesTheButt)
{
    TableScene scene;
    // Aim along +x from the cue ball at table (600, 250).
    scene.aimStart = {375, 8.125f, 156.25f};
    scene.aimEnd = {625, 8.125f, 156.25f};
    struct Case {
        const char* what;
        bool ballBehind;
        double ballX;
        int32_t hy;
        double tilt;
    } cases[] = {
        {"nothing behind", false, 0, 0, -0.06},
        {"touching behind on the line, hit at the centre", true, 574, 0, -0.42},
        {"touching behind, hit low", true, 574, 10, -0.42 - 10 * 0.01},
    };
    for (const Case& c : cases) {
        // The camera looks along the aim from behind: the rail behind is 600 away.
        ViewFields view = cueBallAt(600, 250, 4.712389f, c.hy);
        if (c.ballBehind) {
            view.m_balls[2].inPlay = 1;
            view.m_balls[2].x = c.ballX;
            view.m_balls[2].y = 250;
        }
        EXPECT_NEAR(sceneCueTilt(scene, view), c.tilt, 1e-6) << c.what;
    }
}

} // namespace
} // namespace billiards
