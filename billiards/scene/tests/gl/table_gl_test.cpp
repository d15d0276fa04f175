// The placeholder table drawn for real by the GL kit from a fixed camera,
// probed at known places, and kept as a PNG for people to look at
// (build/screens/billiards/table-gl.png).
#include "billiards/scene/render_host.h"
#include "billiards/scene/scene_render.h"
#include "billiards/scene/tests/scene_fixture.h"
#include "platform/3d/matrix.h"
#include "platform/3d/tests/gl/gl_fixture.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace billiards {
namespace {

using plat3d::Vec3;

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

Rgb rgb(uint32_t p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; }

class TableGlTest : public testing::SceneTest {
protected:
    RenderHost render;
    testing::RecordingHost physics{view};
    plat::PictureView frame;

    void SetUp() override
    {
        // The display's platform first: the placeholder generator then shares its application.
        if (!plat3d::testing::glApplication()) {
            GTEST_SKIP() << "no display: GL tests run under Xvfb";
        }
        testing::SceneTest::SetUp();
        threeBallTable();
        view.m_practice = 1;
        view.m_ownTurn = 1;
        view.m_mayShoot = 1;
        view.m_fps = 0;  // no physics step: the balls stay put
        render.kit = plat3d::makeGlFrameworkKit();
        ASSERT_TRUE(d3dChooseDevice(render, view));
        ASSERT_EQ(d3dInit(render, scene, view), plat3d::ok3d);
        view.m_ready = 1;
    }
    void TearDown() override
    {
        d3dCleanup(render, scene);
        testing::SceneTest::TearDown();
    }

    // Renders frames from a fixed eye and keeps the last one.
    void renderFrom(Vec3 eye, Vec3 at, int frames = 2)
    {
        view.m_eye = {eye.x, eye.y, eye.z};
        view.m_lookAt = {at.x, at.y, at.z};
        for (int i = 0; i < frames; ++i) {
            d3dRenderFrame(render, scene, view, host, physics, [this](plat3d::Device3D& d) { frame = d.lockBackBuffer(); });
        }
        eye_ = eye;
        at_ = at;
    }
    // The pixel where a scene point lands.
    uint32_t at(Vec3 p) const
    {
        plat3d::Matrix v, proj;
        Vec3 up{0, 1, 0};
        if (plat3d::setViewMatrix(v, eye_, at_, up) != plat3d::ok3d) {
            plat3d::setViewMatrix(v, eye_, at_, {0, 0, 1});
        }
        plat3d::setProjectionMatrix(proj, 0.5f, 496.0f / 800.0f, 1.0f, 6000.0f);
        const Vec3 ndc = plat3d::transformPoint(proj, plat3d::transformPoint(v, p));
        const int x = int((ndc.x + 1) / 2 * 800), y = int((1 - ndc.y) / 2 * 496);
        return frame.at(x, y);
    }

private:
    Vec3 eye_, at_;
};

TEST_F(TableGlTest, ThePlaceholderTableFromAFixedCamera)
{
    // Aim at the red ball (2, at (250, 250)) with a cut, from the cue ball at (250, 210).
    view.m_aimX = float(262 * 0.625);
    view.m_aimY = float(260 * 0.625);
    const Vec3 eye{312.5f, 620, -380}, centre{312.5f, 0, 156.25f};
    renderFrom(eye, centre);
    ASSERT_TRUE(frame.valid());
    const std::filesystem::path png = std::filesystem::path(SUITE_BUILD_DIR) / "screens/billiards/table-gl.png";
    std::filesystem::create_directories(png.parent_path());
    EXPECT_TRUE(plat::savePicturePng(frame, png.string()));
    std::printf("table frame: %s\n", png.string().c_str());

    // The cloth: green.
    const Rgb cloth = rgb(at({375, 0, 62.5f}));
    EXPECT_GT(cloth.g, cloth.r + 20);
    EXPECT_GT(cloth.g, cloth.b + 20);
    // The yellow ball 1 at (750, 250): its top is yellow.
    const float R = 13 * 0.625f;
    const Rgb ball = rgb(at({468.75f, R + R * 0.5f, 156.25f}));
    EXPECT_GT(ball.r, 120);
    EXPECT_GT(ball.g, 100);
    EXPECT_LT(ball.b, ball.g / 2);
    // The shadow of the cue ball stretches away from the table's centre
    // (towards smaller x): darker than the cloth on the other side.
    const Rgb shadow = rgb(at({156.25f - 11.5f, 0, 131.25f}));
    const Rgb open = rgb(at({156.25f + 25, 0, 131.25f}));
    EXPECT_LT(shadow.sum(), open.sum() - 30);
    // The cue-ball picture's keyed corner shows the scene behind it.
    EXPECT_NE(frame.at(356, 399) & 0xFFFFFF, 0u);
    // The cue-ball picture (white) in front; the aimed red ball's beside it by the cut.
    ASSERT_GE(scene.aimedDistance, 0.0f);
    EXPECT_EQ(scene.aimedBall, 2);
    const Rgb cuePicture = rgb(frame.at(385, 425));
    EXPECT_GT(cuePicture.sum(), 500);
    const float shift = 11.225f * scene.aimedDistance * 0.5f * (scene.aimedSide == 1 ? -1.0f : 1.0f);
    ASSERT_GT(std::fabs(shift), 15.0f);
    const Rgb aimed = rgb(frame.at(int(400 + shift + (shift > 0 ? 30 : -30)), 443));
    EXPECT_GT(aimed.r, aimed.g + 60);
    EXPECT_GT(aimed.r, aimed.b + 60);
}

// The room is drawn after the table, so that what the table hides of it is
// never shaded; the picture must be the one of the room drawn first (as the
// scene was always drawn), pixel for pixel, from every side.
TEST_F(TableGlTest, TheRoomDrawnBehindTheTableGivesThePictureOfTheRoomDrawnFirst)
{
    using namespace plat3d;
    Device3D& d = *render.device;
    auto grab = [&] {
        const plat::PictureView frame = d.lockBackBuffer();
        return std::vector<uint32_t>(frame.pixels, frame.pixels + std::size_t(frame.pitch) * frame.height);
    };
    auto look = [&](Vec3 eye, Vec3 at) {
        Matrix m;
        ASSERT_EQ(setViewMatrix(m, eye, at, {0, 1, 0}), ok3d);
        d.setTransform(TransformType::View, m);
    };
    auto tableState = [&] {
        Material m;
        m.diffuse = colourValue(1, 1, 1, 1);
        m.ambient = colourValue(0.5f, 0.5f, 0.5f, 1);
        d.setMaterial(m);
        d.setRenderState(RenderState::Lighting, 1);
    };
    const struct {
        Vec3 eye, at;
    } views[] = {
        {{312.5f, 620, -380}, {312.5f, 0, 156.25f}},     // the fixed camera above
        {{-150, 25, 156.25f}, {312.5f, 10, 156.25f}},    // low over the short rail
        {{700, 40, -60}, {200, 0, 250}},                 // low from a corner
        {{312.5f, 5, -200}, {312.5f, 5, 156.25f}},       // at the height of the cloth
        {{312.5f, 900, 156.26f}, {312.5f, 0, 156.25f}},  // from straight above
    };
    for (const auto& v : views) {
        SCOPED_TRACE(::testing::Message() << v.eye.x << "," << v.eye.y << "," << v.eye.z);
        // As drawn now: the table, then the room behind it.
        d.clear(0, 1.0f);
        d.beginScene();
        look(v.eye, v.at);
        d.setTransform(TransformType::World, identityMatrix());
        tableState();
        sceneDrawTable(scene, view, d);
        sceneDrawWalls(scene, view, d);
        d.endScene();
        const std::vector<uint32_t> drawn = grab();

        // The room first, forward, then the table, as it always was.
        d.clear(0, 1.0f);
        d.beginScene();
        look(v.eye, v.at);
        d.setTransform(TransformType::World, identityMatrix());
        d.setRenderState(RenderState::Ambient, 0x6F6F6F6F);
        d.lightEnable(1, false);
        d.lightEnable(0, false);
        d.lightEnable(3, true);
        Material room;
        room.diffuse = colourValue(1, 1, 1, 1);
        room.ambient = colourValue(1, 1, 1, 1);
        d.setMaterial(room);
        for (std::size_t i = 0; i < scene.wallMeshes.size(); ++i) {
            const SceneMesh& mesh = scene.wallMeshes[i];
            const uint8_t t = i < view.m_wallMeshTextures.size() ? view.m_wallMeshTextures[i] : 255;
            d.setTexture(0, t < scene.wallTextures.size() ? scene.wallTextures[t] : nullptr);
            d.drawIndexed(Primitive::TriangleList, mesh.vertices.data(), int32_t(mesh.vertices.size()),
                          mesh.indices.data(), int32_t(mesh.indices.size()));
        }
        d.lightEnable(0, true);
        d.lightEnable(3, false);
        d.setRenderState(RenderState::Ambient, 0x8F8F8F8F);
        tableState();
        sceneDrawTable(scene, view, d);
        d.endScene();
        const std::vector<uint32_t> first = grab();

        ASSERT_EQ(drawn.size(), first.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            differ += drawn[i] != first[i];
        EXPECT_EQ(differ, 0u);
        // The view shows both the room and the table.
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), std::ptrdiff_t(drawn.size()));
    }
}

TEST_F(TableGlTest, LookingUpOverTheWallsShowsTheClearColour)
{
    renderFrom({312.5f, 50, 156.25f}, {312.5f, 1000, 156.26f}, 1);
    EXPECT_EQ(frame.at(400, 150) & 0xFFFFFF, 0u);
    EXPECT_EQ(frame.at(100, 50) & 0xFFFFFF, 0u);
}

} // namespace
} // namespace billiards
