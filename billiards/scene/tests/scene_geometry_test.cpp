// The scene's own geometry: the ball spheres and the cue.
#include "billiards/scene/tests/scene_fixture.h"
#include "platform/3d/matrix.h"

#include <cmath>

namespace billiards {
namespace {

using testing::SceneTest;

plat3d::Vec3 cross(plat3d::Vec3 a, plat3d::Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TEST(SceneGeometry, SeventeenSpheresOf597VerticesShareTheirIndices)
{
    TableScene scene;
    const float radius = 13 * 0.625f;
    sceneBuildBallMeshes(scene, radius, sphereRings);
    ASSERT_EQ(scene.spheres.size(), 17u);
    EXPECT_EQ(scene.spheres[0].size(), 597u);
    ASSERT_EQ(scene.sphereIndices.size(), 3468u);
    for (uint16_t i : scene.sphereIndices) {
        ASSERT_LT(i, 597);
    }
    // Every vertex on its sphere; the shell is 1.01 times larger.
    for (const plat3d::Vertex& v : scene.spheres[3]) {
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), radius, 1e-4);
    }
    EXPECT_NEAR(scene.spheres[16][596].y, -radius * 1.01f, 1e-4);
    // Every triangle that is not degenerate turns its front outwards
    // (clockwise seen from outside): (b - a) x (c - a) points away from the centre.
    const auto& s = scene.spheres[0];
    int faces = 0;
    for (std::size_t k = 0; k < scene.sphereIndices.size(); k += 3) {
        const plat3d::Vertex& a = s[scene.sphereIndices[k]];
        const plat3d::Vertex& b = s[scene.sphereIndices[k + 1]];
        const plat3d::Vertex& c = s[scene.sphereIndices[k + 2]];
        const plat3d::Vec3 n = cross({b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
        const float area = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (area < 1e-3f) {
            continue;
        }
        ++faces;
        const float centreX = (a.x + b.x + c.x) / 3, centreY = (a.y + b.y + c.y) / 3, centreZ = (a.z + b.z + c.z) / 3;
        ASSERT_GT(n.x * centreX + n.y * centreY + n.z * centreZ, 0.0f) << "triangle " << k / 3;
    }
    EXPECT_GT(faces, 1000);
}

TEST(SceneGeometry, TheCueLiesAlongMinusXTiltedAndCapped)
{
    TableScene scene;
    sceneBuildCue(scene, 13);
    const CueGeometry& cue = scene.cue;
    // Before the turn about x the rings were at x -18.75 and -375; the turn keeps x.
    EXPECT_FLOAT_EQ(cue.body[0].x, -18.75f);
    EXPECT_FLOAT_EQ(cue.body[13].x, -375.0f);
    // Ring radii kept by the turn.
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(std::hypot(cue.body[i].y, cue.body[i].z), 1.4375f, 1e-4);
        EXPECT_NEAR(std::hypot(cue.body[13 + i].y, cue.body[13 + i].z), 5.03125f, 1e-4);
    }
    // Vertex 0 of the tip ring was (0, 0, r): turned by 0.4 about x.
    EXPECT_NEAR(cue.body[0].y, -1.4375f * std::sin(0.4f), 1e-5);
    EXPECT_NEAR(cue.body[0].z, 1.4375f * std::cos(0.4f), 1e-5);
    EXPECT_EQ(cue.bodyIndices[0], 0);
    EXPECT_EQ(cue.bodyIndices[2], 13);
    EXPECT_EQ(cue.bodyIndices[3], 14);
    EXPECT_EQ(cue.bodyIndices[71], 12);
    EXPECT_EQ(cue.tipCap[0].y, cue.tipCap[12].y);
    EXPECT_EQ(cue.buttCap[0].z, cue.buttCap[12].z);
    EXPECT_EQ(cue.buttCap[5].u, 1.0f);
    EXPECT_EQ(cue.body[20].v, 1.0f);
    EXPECT_NEAR(cue.body[20].u, 7 * 0.0833333358f, 1e-6);
}

TEST_F(SceneTest, SetUpMakesTheMeshesOfBothModels)
{
    startScene();
    EXPECT_EQ(scene.tableMeshes.size(), 5u);
    EXPECT_EQ(scene.wallMeshes.size(), 2u);
    EXPECT_FALSE(scene.tableMeshes[0].indices.empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SceneTest, AMissingModelSaysWhichAndLeavesTheSceneWithoutIt)
{
    view.tnVariant = 1;
    std::filesystem::rename("wall_tn.tdf", "wall_tn.tdf.away");
    EXPECT_EQ(sceneInitDeviceObjects(scene, view), 0);
    std::filesystem::rename("wall_tn.tdf.away", "wall_tn.tdf");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, plat::cp949("wall_tn.tdf 파일 로드 실패"));
    EXPECT_TRUE(scene.tableMeshes.empty());
}

TEST(SceneTextures, NamesOfTableAndWallTextures)
{
    EXPECT_EQ(tableTextureName(0), "smap00.bmp");
    EXPECT_EQ(tableTextureName(9), "smap09.bmp");
    EXPECT_EQ(tableTextureName(10), "smap010.bmp");
    EXPECT_EQ(wallTextureName(3, 1), "BG03_tn.bmp");
    EXPECT_EQ(wallTextureName(3, 0), "BG03.bmp");
}

} // namespace
} // namespace billiards
