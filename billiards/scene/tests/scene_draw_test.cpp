// The scene's device objects and what one frame draws, on a recording device.
#include "billiards/scene/scene_frame.h"
#include "billiards/scene/scene_render.h"
#include "billiards/scene/tests/scene_fixture.h"
#include "platform/3d/matrix.h"

#include <cmath>

namespace billiards {
namespace {

using plat3d::RecordedDraw;
using plat3d::RenderState;
using testing::SceneTest;

TEST_F(SceneTest, RestoringSetsTheLightsProjectionAndStates)
{
    startScene();
    ASSERT_EQ(device.lights.size(), 4u);
    EXPECT_EQ(device.lights[0].type, plat3d::LightType::Directional);
    EXPECT_FLOAT_EQ(device.lights[0].direction.y, -6.25f);
    EXPECT_FLOAT_EQ(device.lights[0].diffuse.r, 2.0f);
    EXPECT_FLOAT_EQ(device.lights[0].ambient.g, 0.3f);
    EXPECT_FLOAT_EQ(device.lights[2].specular.b, 0.4375f);
    EXPECT_FLOAT_EQ(device.lights[2].attenuation0, 2.0f);
    EXPECT_FLOAT_EQ(device.lights[1].range, 3125.0f);
    EXPECT_EQ(device.lightsOn, 1u);  // light 0 only
    EXPECT_EQ(device.states[RenderState::Ambient], 0x8F8F8F8Fu);
    EXPECT_EQ(device.states[RenderState::ZEnable], 1u);
    EXPECT_EQ(device.states[RenderState::SpecularEnable], 1u);
    // Field of view 0.5, aspect 496 / 800, near 1, far 6000.
    EXPECT_NEAR(plat3d::transformPoint(device.projection, {0, 0, 1}).z, 0, 1e-5);
    EXPECT_NEAR(plat3d::transformPoint(device.projection, {0, 0, 6000}).z, 1, 1e-5);
    EXPECT_NEAR(device.projection.m[0][0], 496.0f / 800.0f / std::tan(0.25f), 1e-4);
}

TEST_F(SceneTest, RestoringWithoutADeviceOrATextureFails)
{
    ASSERT_EQ(sceneInitDeviceObjects(scene, view), 0);
    EXPECT_EQ(sceneRestoreDeviceObjects(scene, view, nullptr), plat3d::invalidArgument3d);
    // A table texture the info file counts but the folder lacks: its name in a box.
    view.m_tableTextureCount = 7;
    TableScene more;
    ASSERT_EQ(sceneInitDeviceObjects(more, view), 0);
    EXPECT_EQ(sceneRestoreDeviceObjects(more, view, &device), plat3d::failed3d);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "smap05.bmp");
}

TEST_F(SceneTest, RestoringAgainBuildsTheSpheresAnew)
{
    startScene();
    scene.spheres[3][10].x += 5;
    ASSERT_EQ(sceneRestoreDeviceObjects(scene, view, &device), plat3d::ok3d);
    TableScene fresh;
    sceneBuildBallMeshes(fresh, 14 * 0.625f, sphereRings);
    EXPECT_EQ(scene.spheres[3][10].x, fresh.spheres[3][10].x);
}

class FrameTest : public SceneTest {
protected:
    testing::RecordingHost physics{view};

    void SetUp() override
    {
        SceneTest::SetUp();
        threeBallTable();
        startScene();
        view.m_practice = 1;
        view.m_ownTurn = 1;
        view.m_mayShoot = 1;
        view.m_fps = 0;  // no physics step: the frames here look at the drawing
    }
    void frame()
    {
        device.draws.clear();
        sceneFrameMove(scene, view, device, host, physics);
        sceneRender(scene, view, device, host);
    }
    std::vector<RecordedDraw> drawsOf(const std::string& texture) const
    {
        std::vector<RecordedDraw> out;
        for (const RecordedDraw& d : device.draws) {
            if (textureOf(d) == texture) {
                out.push_back(d);
            }
        }
        return out;
    }
};

TEST_F(FrameTest, AtRestTheCueTheChalkAndThePicturesAreDrawn)
{
    // Aim straight at ball 1 at (750, 250): not through ball 2 at (250, 250).
    view.m_aimX = 468.75f;
    view.m_aimY = 156.25f;
    frame();
    frame();  // the aimed ball is looked for on the previous frame's line
    EXPECT_EQ(drawsOf("cue00.bmp").size(), 3u);
    EXPECT_EQ(drawsOf("hitpoint.bmp").size(), 1u);
    EXPECT_EQ(drawsOf("00.bmp").size(), 1u);
    // Ball 1 lies on the line: its picture shows, the chalk does not.
    EXPECT_EQ(drawsOf("01.bmp").size(), 1u);
    EXPECT_EQ(drawsOf("chalk.bmp").size(), 0u);
    EXPECT_EQ(drawsOf("ball1.bmp").size(), 1u);
    EXPECT_EQ(drawsOf("ball17.bmp").size(), 3u);
    EXPECT_EQ(drawsOf("shadow.bmp").size(), 3u);
}

TEST_F(FrameTest, WhileAShotRunsNeitherCueNorChalkNorPictures)
{
    view.m_mayShoot = 0;
    frame();
    EXPECT_TRUE(drawsOf("cue00.bmp").empty());
    EXPECT_TRUE(drawsOf("chalk.bmp").empty());
    EXPECT_TRUE(drawsOf("hitpoint.bmp").empty());
    EXPECT_TRUE(drawsOf("00.bmp").empty());
    // During a replay the hit point and the pictures show.
    view.m_replayPlaying = 1;
    frame();
    EXPECT_EQ(drawsOf("hitpoint.bmp").size(), 1u);
    EXPECT_EQ(drawsOf("00.bmp").size(), 1u);
}

TEST_F(FrameTest, WithNothingOnTheLineTheChalkTurnsAtItsEnd)
{
    view.m_aimX = 156.25f;
    view.m_aimY = 0;  // straight towards smaller z, past no ball
    frame();
    frame();
    const std::vector<RecordedDraw> chalk = drawsOf("chalk.bmp");
    ASSERT_EQ(chalk.size(), 5u);
    EXPECT_EQ(chalk[0].state(RenderState::Lighting), 0u);
    // The marker stands at the line's end (x of the cue ball, z 0), turned.
    EXPECT_NEAR(chalk[0].world.m[3][0], 156.25f, 1e-3);
    EXPECT_NEAR(chalk[0].world.m[3][2], 0.0f, 1e-3);
    EXPECT_TRUE(drawsOf("01.bmp").empty());
}

TEST_F(FrameTest, TheAimedPictureShiftsByTheCut)
{
    struct Case {
        const char* what;
        double ballY;  // ball 1, in front of the cue ball along +x
        float left;    // the aimed picture's left edge
    } cases[] = {
        {"exactly on the line: straight behind", 210, 354},
        // Distance 6 x 0.625 to the line, on its left (larger z): 11.225 x 3.75 x 0.5 to the left.
        {"towards larger z: shifted left", 216, 354 - 11.225f * 3.75f * 0.5f},
        {"towards smaller z: shifted right", 204, 354 + 11.225f * 3.75f * 0.5f},
    };
    for (const Case& c : cases) {
        view.m_balls[1].x = 700;
        view.m_balls[1].y = c.ballY;
        view.m_aimX = 600;
        view.m_aimY = float(210 * 0.6249999906867744);
        frame();
        frame();
        const std::vector<RecordedDraw> aimed = drawsOf("01.bmp");
        ASSERT_EQ(aimed.size(), 1u) << c.what;
        EXPECT_NEAR(aimed[0].screenVertices[0].x, c.left, 1e-3) << c.what;
        EXPECT_NEAR(aimed[0].screenVertices[2].x, c.left + 92, 1e-3) << c.what;
        EXPECT_EQ(aimed[0].screenVertices[0].z, 0.5f) << c.what;
    }
}

TEST_F(FrameTest, TheCueTextureFollowsTheShootersLevel)
{
    struct Case {
        int32_t level;
        const char* texture;
    } cases[] = {{30, "cue00.bmp"}, {100, "cue01.bmp"}, {150, "cue02.bmp"}, {700, "cue08.bmp"}, {1000, "cue09.bmp"}, {999, "cue00.bmp"}};
    for (const Case& c : cases) {
        host.average = c.level;
        frame();
        EXPECT_EQ(drawsOf(c.texture).size(), 3u) << c.level;
    }
    // Ball in hand: the texture is set but no cue is drawn.
    view.m_ballMoveMode = 1;
    frame();
    EXPECT_TRUE(drawsOf("cue00.bmp").empty());
}

TEST_F(FrameTest, ComboDigitsTakeTheirCells)
{
    struct Case {
        int32_t combo;
        int32_t tensCell, unitsCell;
    } cases[] = {{12, 1, 2}, {5, 10, 5}, {30, 3, 0}};
    for (const Case& c : cases) {
        view.m_combo = c.combo;
        view.m_comboDisplay = 0;
        frame();
        const std::vector<RecordedDraw> combo = drawsOf("combo.bmp");
        ASSERT_EQ(combo.size(), 3u) << c.combo;
        EXPECT_FLOAT_EQ(combo[1].screenVertices[0].u, float(c.tensCell) * comboCellWidth) << c.combo;
        EXPECT_FLOAT_EQ(combo[1].screenVertices[2].u, float(c.tensCell + 1) * comboCellWidth) << c.combo;
        EXPECT_FLOAT_EQ(combo[2].screenVertices[0].u, float(c.unitsCell) * comboCellWidth) << c.combo;
    }
    // Below 2, or in the fifteen-ball game, nothing.
    view.m_combo = 1;
    frame();
    EXPECT_TRUE(drawsOf("combo.bmp").empty());
    view.m_combo = 5;
    view.m_gameType = GameFifteen;
    frame();
    EXPECT_TRUE(drawsOf("combo.bmp").empty());
}

TEST_F(FrameTest, TheComboGrowsForTwentyOneFramesThenRests)
{
    view.m_combo = 3;
    view.m_comboDisplay = 22.0f;
    std::vector<float> tops;
    for (int i = 0; i < 24; ++i) {
        frame();
        tops.push_back(drawsOf("combo.bmp")[2].screenVertices[1].y);
    }
    EXPECT_EQ(tops[0], 445.0f);                // the frame after the count keeps the old layout
    EXPECT_EQ(tops[1], 445.0f - 3 * 21.0f);    // then 63 pixels larger
    EXPECT_EQ(tops[21], 445.0f - 3 * 1.0f);
    EXPECT_EQ(tops[22], 445.0f);
    EXPECT_EQ(tops[23], 445.0f);
    EXPECT_EQ(view.m_comboDisplay, 0.0f);
}

TEST_F(FrameTest, BallsOutOfPlayAreNotDrawn)
{
    view.m_balls[2].inPlay = 0;
    frame();
    EXPECT_EQ(drawsOf("shadow.bmp").size(), 2u);
    EXPECT_TRUE(drawsOf("ball3.bmp").empty());
}

TEST_F(FrameTest, ABallOutsideTheCushionLinesIsRescuedOnlyAtRest)
{
    // The only ball in play, beyond the cushion line x = 13 (a ball drawn
    // inside the lines would start the count again).
    view.m_balls[0].inPlay = 0;
    view.m_balls[1].inPlay = 0;
    view.m_balls[2].x = 5;
    view.m_mayShoot = 0;
    for (int i = 0; i < 250; ++i) {
        frame();
    }
    EXPECT_EQ(view.m_balls[2].x, 5.0);
    EXPECT_GT(scene.outOfCushionFrames, 200);
    view.m_mayShoot = 1;
    frame();
    EXPECT_EQ(view.m_balls[2].x, 100.0);
    EXPECT_EQ(view.m_balls[2].y, 100.0);
}

TEST_F(FrameTest, ABallInsideTheLinesRollsItsSphere)
{
    view.m_balls[1].speed = 0.5;
    view.m_balls[1].roll = 0.5;
    view.m_balls[1].dirX = 1;
    const float before = scene.spheres[1][100].x;
    const float still = scene.spheres[0][100].x;
    frame();
    EXPECT_NE(scene.spheres[1][100].x, before);
    EXPECT_EQ(scene.spheres[0][100].x, still);
}

TEST_F(FrameTest, AFailedBeginDrawsNothing)
{
    device.failBeginScene = true;
    frame();
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(device.scenesEnded, 0);
}

} // namespace
} // namespace billiards
