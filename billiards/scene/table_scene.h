#pragma once
// The table scene: everything the 3D table keeps between frames, in one
// record that the view owns and tests make fresh. Set-up fills it from the
// models and textures (scene_setup.h), the frame move moves the camera and
// runs the physics (scene_frame.h), the drawing draws it (scene_render.h).
//
// Units: the physics works in table units (1000 x 500); the scene in scene
// units, table units x 0.6249999906867744 (the reciprocal of the float 1.6),
// the table in the x-z plane (scene x = table x, scene z = table y), y up.
#include "platform/3d/d3d_types.h"
#include "platform/3d/texture_list.h"

#include <array>
#include <cstdint>
#include <vector>

namespace billiards {

constexpr double sceneScale = 0.6249999906867744;
constexpr float sceneScaleF = 0.625f;

// One model mesh turned into the device's vertices and 16-bit indices.
struct SceneMesh {
    std::vector<plat3d::Vertex> vertices;
    std::vector<uint16_t> indices;  // three a face
    // The same faces last to first (the walls are drawn so, behind the table).
    std::vector<uint16_t> indicesBackwards;
};

constexpr int32_t sphereRings = 17;
constexpr int32_t sphereModels = 17;  // 16 balls and the gloss shell
constexpr int32_t sphereVertexCount = sphereRings * (2 * sphereRings + 1) + 2;  // 597
constexpr int32_t sphereIndexCount = 12 * sphereRings * sphereRings;            // 3468

struct CueGeometry {
    std::array<plat3d::Vertex, 26> body;     // the tip ring then the butt ring
    std::array<uint16_t, 72> bodyIndices;
    std::array<plat3d::Vertex, 13> tipCap;
    std::array<plat3d::Vertex, 13> buttCap;
};

struct TableScene {
    plat3d::TextureList textures;

    std::vector<SceneMesh> tableMeshes;
    std::vector<SceneMesh> wallMeshes;

    // The 17 ball models, each turned in place by its ball's rolling, and
    // their shared indices.
    std::vector<std::array<plat3d::Vertex, sphereVertexCount>> spheres;
    std::vector<uint16_t> sphereIndices;

    CueGeometry cue;
    std::array<plat3d::LVertex, 4> shadow{};  // rewritten for every ball

    // Screen overlays: the hit-point marker, the cue-ball and aimed-ball
    // pictures, the combo's two digits and word; the chalk marker's faces.
    std::array<plat3d::TLVertex, 4> hitPoint{}, cueBallPicture{}, aimedBallPicture{};
    std::array<plat3d::TLVertex, 4> comboTens{}, comboUnits{}, comboWord{};
    std::array<std::array<plat3d::LVertex, 4>, 5> chalk{};

    // The aim line of the last frame at rest: its end E on the table's edge
    // and the cue ball's centre C (scene units, at ball height), its slope.
    plat3d::Vec3 aimEnd{}, aimStart{};
    float aimSlope = 0;
    float chalkAngle = 0;
    // Frames in a row some ball was drawn outside the cushion lines.
    int32_t outOfCushionFrames = 0;
    // The first ball on the aim line: its index, its distance from the line
    // (negative: none found), its side (1: left of the aim seen from behind).
    int32_t aimedBall = 0;
    float aimedDistance = -1;
    int32_t aimedSide = 0;
    // Orbit the camera once at the next frame move (the view sets it).
    int32_t cameraOneShot = 0;
    // The view's table and wall texture counts when the textures were listed.
    int32_t tableTextureCount = 0;
    int32_t wallTextureCount = 0;
    int32_t tnVariant = 0;

    // The device textures, looked up by name when the scene is restored
    // (null: no such texture).
    std::array<plat3d::Texture*, sphereModels> ballTextures{};
    std::array<plat3d::Texture*, 10> cueTextures{};
    std::array<plat3d::Texture*, 16> digitTextures{};
    plat3d::Texture* shadowTexture = nullptr;
    plat3d::Texture* hitPointTexture = nullptr;
    plat3d::Texture* chalkTexture = nullptr;
    plat3d::Texture* comboTexture = nullptr;
    std::vector<plat3d::Texture*> tableTextures;
    std::vector<plat3d::Texture*> wallTextures;
};

} // namespace billiards
