// The camera orbiting the cue ball, the top view, the aim line and the
// first ball on it.
#include "billiards/scene/scene_frame.h"
#include "billiards/scene/scene_render.h"
#include "billiards/scene/tests/scene_fixture.h"
#include "platform/3d/matrix.h"

#include <cmath>

namespace billiards {
namespace {

using testing::FakeSceneHost;
using testing::SceneTest;

// Drives the camera and aim functions with hand-set fields and checks the numbers they leave in
// the view and the scene. Balls are placed in table units; the eye, the aim and the aim line are
// in scene units, 0.625 times as large, with the table's y becoming the scene's z. Orbiting writes
// the aim point, the aim line runs from the cue ball through it to the table's edge, and the
// target search reads that line. Tests that call the search directly must therefore fill in the
// line first.
TEST(CameraOrbit, PitchIsHeldAndYawWraps)
{
    // Pitch moves by 0.0025 a pixel and is held between 0.01 and about 1.4608: 1.4 + 400 x 0.0025
    // = 2.4 ends at the upper bound. Yaw moves by dx / 500, or dx / 1000 with Alt, and wraps by
    // one turn: 6.28 + 0.01 - 6.283184 = 0.006816.
    struct Case {
        const char* what;
        float pitch, yaw;
        int32_t dx, dy;
        bool alt;
        float pitchAfter, yawAfter;
    } cases[] = {
        {"down by 40", 1.0f, 1.0f, 0, 40, false, 1.0f + 40 * 0.0025f, 1.0f},
        {"past the top bound", 1.4f, 1.0f, 0, 400, false, 1.4607959985733032f, 1.0f},
        {"below 0.01", 0.1f, 1.0f, 0, -400, false, 0.01f, 1.0f},
        {"yaw past a whole turn", 1.0f, 6.28f, 5, 0, false, 1.0f, 6.28f + 5 / 500.0f - 6.283184051513672f},
        {"yaw below zero", 1.0f, 0.001f, -5, 0, false, 1.0f, 0.001f - 5 / 500.0f + 6.283184051513672f},
        {"Alt: no pitch, slower yaw", 1.0f, 1.0f, 10, 40, true, 1.0f, 1.0f + 10 / 1000.0f},
    };
    for (const Case& c : cases) {
        // A new view and host for each case, so that no held key or angle carries over.
        ViewFields view;
        FakeSceneHost host;
        if (c.alt) {
            host.held.insert(vkMenu);
        }
        view.m_cameraPitch = c.pitch;
        view.m_cameraYaw = c.yaw;
        view.m_mouseDX = c.dx;
        view.m_mouseDY = c.dy;
        sceneOrbitCamera(view, host);
        EXPECT_FLOAT_EQ(view.m_cameraPitch, c.pitchAfter) << c.what;
        EXPECT_FLOAT_EQ(view.m_cameraYaw, c.yawAfter) << c.what;
    }
}

TEST(CameraOrbit, TheEyeCirclesTheCueBallAndTheAimLiesOpposite)
{
    ViewFields view;
    FakeSceneHost host;
    view.ballRadius = 13;
    view.m_balls[0].x = 400;
    view.m_balls[0].y = 200;
    view.m_cameraDistance = 249;
    view.m_cameraPitch = 0.01f - 0.0025f;  // held at 0.01: almost straight above
    view.m_cameraYaw = 0.5f;
    view.m_mouseDY = 0;
    // Without the player's own turn the orbit leaves the aim point alone, and the last two checks
    // would fail.
    view.m_ownTurn = 1;
    sceneOrbitCamera(view, host);
    // Pitch 0.01 from straight down: 249 x sin 0.01 = 2.49 out from above the ball.
    EXPECT_NEAR(view.m_eye.x, 250.0f + std::sin(0.5f) * 2.48996f, 1e-3);
    // The height counts from the cloth at y = 0, not from the ball's centre, although the camera
    // looks at that centre, 8.125 up.
    EXPECT_NEAR(view.m_eye.y, 249.0f * std::cos(0.01f), 1e-3);
    EXPECT_NEAR(view.m_eye.z, 125.0f + std::cos(0.5f) * 2.48996f, 1e-3);
    EXPECT_FLOAT_EQ(view.m_lookAt.y, 13 * 0.625f);
    // The aim point: from the cue ball, straight away from the camera.
    const float bx = 250.0f, bz = 125.0f;
    // The aim point lies 249 x 16 = 3984 from the ball, far off the table: x is about 250 - 0.4794
    // x 3984 = -1660. m_aimY holds a scene z, despite its name.
    EXPECT_NEAR(view.m_aimX, bx + std::sin(0.5f + 3.141592f) * 249 * 16, 0.01f);
    EXPECT_NEAR(view.m_aimY, bz + std::cos(0.5f + 3.141592f) * 249 * 16, 0.01f);
}

TEST(CameraOrbit, ShiftAReplayOrAnotherPlayersTurnKeepTheAim)
{
    // 0 is Shift, 1 a replay, 2 another player's turn; each run sets just one of them, so each
    // must hold the aim by itself.
    for (int which = 0; which < 3; ++which) {
        ViewFields view;
        FakeSceneHost host;
        view.m_ownTurn = which == 2 ? 0 : 1;
        if (which == 0) {
            host.held.insert(vkShift);
        }
        view.m_replayPlaying = which == 1 ? 1 : 0;
        view.m_mouseDX = 30;
        sceneOrbitCamera(view, host);
        // The aim a new ViewFields starts with; nothing in the test sets it, so a change of those
        // defaults must be followed here.
        EXPECT_EQ(view.m_aimX, 625.0f) << which;
        EXPECT_EQ(view.m_aimY, 156.25f) << which;
    }
}

TEST_F(SceneTest, TheTopViewLooksStraightDownWithTheTablesZUp)
{
    startScene();
    threeBallTable();
    view.m_cameraMode = 1;
    view.m_mayShoot = 1;
    testing::RecordingHost physics(view);
    sceneFrameMove(scene, view, device, host, physics);
    const plat3d::Vec3 centre = plat3d::transformPoint(device.view, {312.5f, 0, 156.25f});
    // The table's centre falls in the middle of the picture, with the eye 906.25 above it.
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    EXPECT_NEAR(centre.z, 906.25f, 1e-2);
    // Looking straight down, the y axis cannot serve as the up direction. These two points fix the
    // picture's orientation: larger z is up and larger x is to the right.
    EXPECT_GT(plat3d::transformPoint(device.view, {312.5f, 0, 300}).y, 0);
    EXPECT_GT(plat3d::transformPoint(device.view, {600, 0, 156.25f}).x, 0);
}

TEST_F(SceneTest, ADraggedCameraPutsTheCursorBack)
{
    startScene();
    threeBallTable();
    view.m_mouseMoved = 1;
    view.m_mouseDX = 10;
    testing::RecordingHost physics(view);
    sceneFrameMove(scene, view, device, host, physics);
    // The move is used up by one frame: the flag is cleared and the cursor is put back once.
    EXPECT_EQ(view.m_mouseMoved, 0);
    ASSERT_EQ(host.cursorMoves.size(), 1u);
    EXPECT_EQ(host.cursorMoves[0], (std::pair<int32_t, int32_t>{400, 400}));
}

// A sloping line is cut at the short side first and, if that point lies off the table, at a long
// side. From (100, 156.25) through (200, 300) it would reach z = 910.9 at x = 625, beyond 312.5,
// so it ends on z = 312.5. When the cue ball and the aim share x = 250 there is no slope, and the
// sign of the z difference picks the side.
TEST(AimLine, ItEndsOnTheTablesEdge)
{
    struct Case {
        const char* what;
        double cueX, cueY;  // table units
        float aimX, aimY;   // scene units
        float endX, endZ;
    } cases[] = {
        {"towards larger x, through the far short side", 160, 250, 400, 156.25f, 625, 156.25f},
        // Slope 1.4375, intercept 12.5: it meets z = 312.5 at x = 300 / 1.4375.
        {"towards larger x, leaving by the side z = 312.5", 160, 250, 200, 300, 208.6957f, 312.5f},
        {"towards smaller x, through the near short side", 800, 250, 300, 156.25f, 0, 156.25f},
        // Slope 1.4625, intercept -575: it meets z = 0 at x = 575 / 1.4625.
        {"towards smaller x, leaving by the side z = 0", 800, 250, 400, 10, 393.1624f, 0},
        {"straight along +z", 400, 200, 250, 900, 250, 312.5f},
        {"straight along -z", 400, 200, 250, -900, 250, 0},
    };
    for (const Case& c : cases) {
        ViewFields view;
        TableScene scene;
        view.m_balls[0].x = c.cueX;
        view.m_balls[0].y = c.cueY;
        view.m_aimX = c.aimX;
        view.m_aimY = c.aimY;
        sceneComputeAimLine(scene, view);
        EXPECT_NEAR(scene.aimEnd.x, c.endX, 1e-2) << c.what;
        EXPECT_NEAR(scene.aimEnd.z, c.endZ, 1e-2) << c.what;
        EXPECT_FLOAT_EQ(scene.aimEnd.y, 14 * 0.625f) << c.what;
        EXPECT_NEAR(scene.aimStart.x, float(c.cueX * 0.625), 1e-3) << c.what;
        // The scene is new in each case, so this is the angle after a single call.
        EXPECT_FLOAT_EQ(scene.chalkAngle, 0.05f) << c.what;
    }
}

// A ball 12 table units off the line is 7.5 scene units away and counts; one 50 off is 31.25 away
// and does not. Side 1 means left of the aim, while 0 means right or exactly on the line.
TEST(AimTarget, TheNearestBallAheadOnTheLineAndItsSide)
{
    struct Case {
        const char* what;
        double ballX, ballY;  // ball 2, table units
        int32_t aimed;        // -1: none
        int32_t side;
    } cases[] = {
        {"on the line ahead", 500, 250, 2, 0},
        {"ahead, a little towards larger z: left of an aim towards larger x", 500, 262, 2, 1},
        {"ahead, a little towards smaller z: right", 500, 238, 2, 0},
        {"behind the cue ball", 100, 250, -1, 0},
        {"too far from the line", 500, 300, -1, 0},
    };
    for (const Case& c : cases) {
        ViewFields view;
        TableScene scene;
        view.ballRadius = 13;
        view.m_ballCount = 3;
        view.m_balls[0].x = 250;
        view.m_balls[0].y = 250;
        // Ball 1 is taken out of play so that ball 2 is the one candidate.
        view.m_balls[1].inPlay = 0;
        view.m_balls[2].x = c.ballX;
        view.m_balls[2].y = c.ballY;
        // The previous frame's aim line: from the cue ball towards larger x.
        scene.aimStart = {156.25f, 8.125f, 156.25f};
        scene.aimEnd = {625, 8.125f, 156.25f};
        // No ball here has this number, so it shows whether the search wrote the field.
        scene.aimedBall = 7;
        sceneFindAimTarget(scene, view);
        if (c.aimed < 0) {
            // A miss is told by the distance alone: aimedBall keeps its old number, so readers
            // must check for a negative distance first.
            EXPECT_EQ(scene.aimedDistance, -1.0f) << c.what;
            EXPECT_EQ(scene.aimedBall, 7) << c.what;
        } else {
            EXPECT_EQ(scene.aimedBall, c.aimed) << c.what;
            EXPECT_NEAR(scene.aimedDistance, std::fabs(float(c.ballY * 0.625) - 156.25f), 1e-3) << c.what;
            EXPECT_EQ(scene.aimedSide, c.side) << c.what;
        }
    }
}

TEST(AimTarget, AnAimAlongZTakesTheSideByItsDirection)
{
    for (bool towardsLargerZ : {true, false}) {
        ViewFields view;
        TableScene scene;
        view.m_ballCount = 3;
        view.m_balls[0].x = 500;
        view.m_balls[0].y = 250;
        view.m_balls[1].inPlay = 0;
        view.m_balls[2].x = 490;  // a little towards smaller x
        // The ball is placed on the same side as the line's end, so it is ahead in both runs.
        view.m_balls[2].y = towardsLargerZ ? 400 : 100;
        scene.aimStart = {312.5f, 8.75f, 156.25f};
        scene.aimEnd = {312.5f, 8.75f, towardsLargerZ ? 312.5f : 0.0f};
        sceneFindAimTarget(scene, view);
        ASSERT_EQ(scene.aimedBall, 2) << towardsLargerZ;
        // The cue ball is at x = 312.5 and the ball at 306.25, so the distance is the plain
        // difference in x, 6.25.
        EXPECT_NEAR(scene.aimedDistance, 10 * 0.625f, 1e-3);
        // Towards larger z, smaller x is on the left; towards smaller z, on the right.
        EXPECT_EQ(scene.aimedSide, towardsLargerZ ? 1 : 0);
    }
}

} // namespace
} // namespace billiards
