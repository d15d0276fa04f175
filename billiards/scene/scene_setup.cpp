/*
 * Builds what the 3D table needs before a frame can be drawn, in two stages.
 * sceneInitDeviceObjects works without a device: it lists texture names, reads the two models into
 * vertex and index arrays, and builds the overlays, cue and shadow. sceneRestoreDeviceObjects then
 * needs a device: it restores the listed textures, looks their pointers up by the same names,
 * makes fresh spheres and sets the render states. Both stages meet in TableScene, whose stored
 * counts and variant keep listing and lookup in step. sceneReleaseTextures nulls the pointers so
 * that a later restore can fill them again, and sceneFinalCleanup empties the geometry.
 */
#include "billiards/scene/scene_setup.h"

#include "platform/3d/matrix.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cmath>

namespace billiards {

using plat3d::LVertex;
using plat3d::TLVertex;
using plat3d::Vertex;

namespace {

// A corner already in screen pixels: it skips the world and projection transforms, so the overlays
// stay put when the camera moves.
TLVertex screen(float x, float y, float z, float rhw, plat3d::PackedColour colour, float u, float v)
{
    TLVertex t;
    t.x = x;
    t.y = y;
    t.z = z;
    t.rhw = rhw;
    t.colour = colour;
    t.specular = 0;
    t.u = u;
    t.v = v;
    return t;
}

// A corner in scene units that carries its own colour. It is still transformed by the camera, but
// the lights do not shade it.
LVertex lit(float x, float y, float z, float u, float v)
{
    LVertex l;
    l.x = x;
    l.y = y;
    l.z = z;
    l.colour = kSceneWhite;
    l.specular = 0;
    l.u = u;
    l.v = v;
    return l;
}

void box(const std::string& utf8)
{
    plat::messageBox(0, plat::cp949(utf8), "", plat::MB_OK);
}

// The leading meshes a model draws, as device vertices and 16-bit indices.
void convert(const TdfModel& model, std::vector<SceneMesh>& out)
{
    out.clear();
    // The model's own count is capped by the meshes really there: a renderCount of 5 with 3 meshes
    // converts 3.
    const uint32_t count = model.renderCount < model.meshes.size() ? model.renderCount : uint32_t(model.meshes.size());
    for (uint32_t i = 0; i < count; ++i) {
        const TdfMesh& mesh = model.meshes[i];
        SceneMesh m;
        m.vertices.resize(mesh.vertices.size());
        for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
            const TdfVertex& v = mesh.vertices[k];
            Vertex& d = m.vertices[k];
            d.x = v.x;
            d.y = v.y;
            d.z = v.z;
            d.nx = v.nx;
            d.ny = v.ny;
            d.nz = v.nz;
            // A vertex without a texture coordinate of its own takes (0, 0).
            if (k < mesh.texCoords.size()) {
                d.u = mesh.texCoords[k].u;
                d.v = mesh.texCoords[k].v;
            }
        }
        m.indices.reserve(mesh.faces.size() * 3);
        for (const TdfFace& f : mesh.faces) {
            for (int32_t v : f.v) {
                // The device takes 16-bit indices, so only the low 16 bits are kept: 65537 would
                // become 1. A mesh must therefore stay within 65536 vertices.
                m.indices.push_back(uint16_t(v & 0xFFFF));
            }
        }
        out.push_back(std::move(m));
    }
}

std::string twoDigits(int32_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); }

} // namespace

// The 0 is a fixed part of the name, not padding: index 3 gives smap03.bmp and index 12 gives
// smap012.bmp. Listing and lookup both build the name here, so they cannot drift apart.
std::string tableTextureName(int32_t index) { return "smap0" + std::to_string(index) + ".bmp"; }

// Any non-zero variant picks the second set: index 3 gives BG03.bmp with 0 and BG03_tn.bmp with 1.
std::string wallTextureName(int32_t index, int32_t tnVariant)
{
    return "BG0" + std::to_string(index) + (tnVariant ? "_tn.bmp" : ".bmp");
}

// The incoming normal is ignored. For a point on a ball centred at the origin, position over
// radius is the unit normal, so a rotation needs no separate step for it. The radius must not be
// 0, as it is the divisor.
void sceneTransformVertex(Vertex& v, const plat3d::Matrix& m, int32_t ballRadius)
{
    const plat3d::Vec3 p = plat3d::transformPoint(m, {v.x, v.y, v.z});
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    const float r = float(ballRadius) * sceneScaleF;
    v.nx = p.x / r;
    v.ny = p.y / r;
    v.nz = p.z / r;
}

void sceneLoadHudTextures(TableScene& scene)
{
    // The grey dims the pictures to 0xDF / 0xFF, about 87%, when modulated with the texture. The
    // low alpha has no effect while stage 0 takes its alpha from the texture, as
    // sceneRestoreDeviceObjects sets it.
    constexpr plat3d::PackedColour picture = 0x0FDFDFDF;
    // A square of 92 x 92 pixels. The corners run bottom left, top left, bottom right, top right,
    // the order of a triangle strip; the other overlays below keep it too.
    scene.cueBallPicture = {screen(354, 489, 0.4f, 0.5f, picture, 0, 1), screen(354, 397, 0.4f, 0.5f, picture, 0, 0),
                            screen(446, 489, 0.4f, 0.5f, picture, 1, 1), screen(446, 397, 0.4f, 0.5f, picture, 1, 0)};
    scene.aimedBallPicture = scene.cueBallPicture;
    for (TLVertex& v : scene.aimedBallPicture) {
        // Same square as the cue-ball picture but deeper, 0.5 against 0.4, so under the usual
        // depth test it lies behind that picture.
        v.z = 0.5f;
    }
    // All four corners start on one point, so the marker has no area until its position and
    // texture coordinates are written.
    for (TLVertex& v : scene.hitPoint) {
        v = screen(0, 0, 0.1f, 0.5f, kSceneWhite, 0, 0);
    }
    // Left and right u are both 0, so the digit shows no cell yet. Drawing a cell k needs u from k
    // x comboCellWidth to (k + 1) x comboCellWidth: for 3, 0.19164 to 0.25552.
    scene.comboTens = {screen(5, 473, 0.5f, 0.1f, kSceneWhite, 0, 1), screen(5, 445, 0.5f, 0.1f, kSceneWhite, 0, 0),
                       screen(25, 473, 0.5f, 0.1f, kSceneWhite, 0, 1), screen(25, 445, 0.5f, 0.1f, kSceneWhite, 0, 0)};
    scene.comboUnits = {screen(27, 473, 0.5f, 0.1f, kSceneWhite, 0, 1), screen(27, 445, 0.5f, 0.1f, kSceneWhite, 0, 0),
                        screen(47, 473, 0.5f, 0.1f, kSceneWhite, 0, 1), screen(47, 445, 0.5f, 0.1f, kSceneWhite, 0, 0)};
    // The word's u is fixed at 0.7 to 1, to the right of cells 0 to 9, which end at 10 x 0.06388 =
    // 0.6388.
    scene.comboWord = {screen(49, 473, 0.5f, 0.1f, kSceneWhite, 0.7f, 1),
                       screen(49, 445, 0.5f, 0.1f, kSceneWhite, 0.7f, 0),
                       screen(138, 473, 0.5f, 0.1f, kSceneWhite, 1, 1), screen(138, 445, 0.5f, 0.1f, kSceneWhite, 1, 0)};
    // The chalk marker: a box without bottom, x and z -3..3, y 13..20.
    scene.chalk = {{
        {lit(-3, 20, -3, 0, 0), lit(3, 20, -3, 1, 0), lit(-3, 13, -3, 0, 0.5f), lit(3, 13, -3, 1, 0.5f)},
        {lit(3, 20, -3, 0, 0), lit(3, 20, 3, 1, 0), lit(3, 13, -3, 0, 0.5f), lit(3, 13, 3, 1, 0.5f)},
        {lit(3, 20, 3, 0, 0), lit(-3, 20, 3, 1, 0), lit(3, 13, 3, 0, 0.5f), lit(-3, 13, 3, 1, 0.5f)},
        {lit(-3, 20, 3, 0, 0), lit(-3, 20, -3, 1, 0), lit(-3, 13, 3, 0, 0.5f), lit(-3, 13, -3, 1, 0.5f)},
        {lit(-3, 20, 3, 0, 0.5f), lit(3, 20, 3, 1, 0.5f), lit(-3, 20, -3, 0, 1), lit(3, 20, -3, 1, 1)},
    }};
    scene.textures.addTexture("hitpoint.bmp");
    scene.textures.addTexture("chalk.bmp");
    scene.textures.addTexture("combo.bmp");
}

// Copies all it needs out of the two models, so the caller may free them straight afterwards.
void sceneSetupMeshes(TableScene& scene, const TdfModel& table, const TdfModel& walls)
{
    convert(table, scene.tableMeshes);
    convert(walls, scene.wallMeshes);
    for (SceneMesh& mesh : scene.wallMeshes) {
        mesh.indicesBackwards.clear();
        // The test comes before the decrement, so the unsigned counter runs from the last face to
        // 0 and an empty mesh does nothing. Whole faces are moved: a b c d e f becomes d e f a b
        // c, which keeps each triangle's winding.
        for (std::size_t face = mesh.indices.size() / 3; face-- > 0;) {
            mesh.indicesBackwards.insert(mesh.indicesBackwards.end(), mesh.indices.begin() + std::ptrdiff_t(3 * face),
                                         mesh.indices.begin() + std::ptrdiff_t(3 * face + 3));
        }
    }
}

// The cue lies along negative x, from its tip at -18.75 to its butt at -375, with the origin ahead
// of the tip. Two rings of points make the body, and each end has a cap of its own.
void sceneBuildCue(TableScene& scene, int32_t ballRadius)
{
    CueGeometry& cue = scene.cue;
    constexpr double step = 0.5235986666666667;  // 3.141592 / 6
    constexpr float tipRadius = 1.437499978579581f, buttRadius = 5.031249925028534f;
    constexpr float twelfth = 0.0833333358168602f;
    // Thirteen points for twelve sides: point 12 falls on point 0 again but has u = 1 instead of
    // 0, so the texture closes round the cue without running backwards in the last side.
    for (int32_t i = 0; i <= 12; ++i) {
        const float s = float(std::sin(i * step)), c = float(std::cos(i * step));
        Vertex tip;
        tip.x = -18.75f;
        tip.y = tipRadius * s;
        tip.z = tipRadius * c;
        tip.ny = s;
        tip.nz = c;
        Vertex butt = tip;
        butt.x = -375.0f;
        butt.y = buttRadius * s;
        butt.z = buttRadius * c;
        tip.u = float(i) * twelfth;
        tip.v = 0;
        butt.u = float(i) * twelfth;
        butt.v = 1;
        cue.body[std::size_t(i)] = tip;
        cue.body[std::size_t(i + 13)] = butt;
        // Each cap takes a single texture point, (0, 0) here and (1, 1) at the butt, so it has one
        // even colour. The two caps face opposite ways, so their points must run in opposite order
        // for both to show their front.
        Vertex tipCap = tip;
        tipCap.u = tipCap.v = 0;
        cue.tipCap[std::size_t(12 - i)] = tipCap;  // reversed
        Vertex buttCap = butt;
        buttCap.u = buttCap.v = 1;
        cue.buttCap[std::size_t(i)] = buttCap;
    }
    std::size_t k = 0;
    for (uint16_t i = 0; i < 12; ++i) {
        // Two triangles a side, joining tip point i with butt point i + 13: side 0 gives 0 1 13
        // and 14 13 1. Twelve sides of six indices fill the 72 places exactly, and the highest
        // index, 11 + 14 = 25, is the last body vertex.
        for (uint16_t index : {i, uint16_t(i + 1), uint16_t(i + 13), uint16_t(i + 14), uint16_t(i + 13), uint16_t(i + 1)}) {
            cue.bodyIndices[k++] = index;
        }
    }
    // The turn is about x, the cue's own length, so it rolls the cue by 0.4 radians and does not
    // slant it. sceneTransformVertex also replaces the normals set in the loop with ones derived
    // from the position.
    const plat3d::Matrix tilt = plat3d::rotationX(0.4f);
    for (Vertex& v : cue.body) {
        sceneTransformVertex(v, tilt, ballRadius);
    }
    for (Vertex& v : cue.tipCap) {
        sceneTransformVertex(v, tilt, ballRadius);
    }
    for (Vertex& v : cue.buttCap) {
        sceneTransformVertex(v, tilt, ballRadius);
    }
    // Twelve steps of the rounded angle end a hair short of a full circle. Copying one end of each
    // cap over the other makes its outline close exactly.
    cue.tipCap[0] = cue.tipCap[12];
    cue.buttCap[0] = cue.buttCap[12];
}

// A square as wide as the ball, given relative to the ball's centre. It lies 0.01 below the ball's
// lowest point so that the two do not share a depth: radius 10 gives r = 6.25 and a height of
// -6.26.
void sceneBuildGuides(TableScene& scene, int32_t ballRadius)
{
    const float r = float(ballRadius) * sceneScaleF;
    const float h = -(r + 0.01f);
    scene.shadow = {lit(-r, h, r, 0, 0), lit(r, h, r, 1, 0), lit(-r, h, -r, 0, 1), lit(r, h, -r, 1, 1)};
}

// Each sphere has 17 rings of 35 points, followed by the top and bottom poles: 17 x 35 + 2 = 597
// vertices. Another ring count leaves the scene as it was.
void sceneBuildBallMeshes(TableScene& scene, float radius, int32_t rings)
{
    constexpr float pi = 3.1415927f;
    const int32_t perRing = 2 * rings + 1;
    const int32_t vertexCount = rings * perRing + 2;
    if (rings != sphereRings) {
        return;  // the arrays hold the 17-ring spheres
    }
    // Starts every model afresh, so any turning that rolling has put into the vertices is lost.
    scene.spheres.assign(sphereModels, {});
    for (int32_t model = 0; model < sphereModels; ++model) {
        // The gloss shell is 1% larger, so it lies just outside the ball it is drawn over.
        const float r = model == 16 ? radius * 1.01f : radius;
        auto& sphere = scene.spheres[std::size_t(model)];
        for (int32_t j = 0; j < rings; ++j) {
            // Ring 0 lies one step below the top pole, while ring 16 has the angle pi and so
            // shrinks onto the bottom pole.
            const float a = float(j + 1) * pi / float(rings);
            for (int32_t k = 0; k <= 2 * rings; ++k) {
                const float b = float(k) * pi / float(rings);
                Vertex& v = sphere[std::size_t(j * perRing + k)];
                v.nx = std::sin(a) * std::sin(b);
                v.ny = std::cos(a);
                v.nz = std::sin(a) * std::cos(b);
                v.x = r * v.nx;
                v.y = r * v.ny;
                v.z = r * v.nz;
                v.u = 1.0f - float(k) / float(2 * rings);
                // v follows the height, not the angle: 0 at the top, 0.5 at the equator, 1 at the
                // bottom. The texture is therefore laid on as from a cylinder round the ball.
                v.v = (1.0f - std::cos(a)) / 2.0f;
            }
        }
        Vertex& top = sphere[std::size_t(vertexCount - 2)];
        top = Vertex{0, r, 0, 0, 1, 0, 0.5f, 0};
        Vertex& bottom = sphere[std::size_t(vertexCount - 1)];
        bottom = Vertex{0, -r, 0, 0, -1, 0, 0.5f, 1};
    }
    // One index array for all models.
    std::vector<uint16_t>& idx = scene.sphereIndices;
    idx.clear();
    idx.reserve(sphereIndexCount);
    // Sixteen bands between the 17 rings, 34 cells each, two triangles a cell. The first cell
    // gives 0 35 1 and 1 35 36. With the two pole fans that makes 3264 + 204 = 3468 indices.
    for (int32_t j = 0; j + 1 < rings; ++j) {
        for (int32_t k = 0; k < 2 * rings; ++k) {
            const int32_t h = j * perRing + k + 1;
            const int32_t g = (j + 1) * perRing + k + 1;
            idx.insert(idx.end(), {uint16_t(h - 1), uint16_t(g - 1), uint16_t(h)});
            idx.insert(idx.end(), {uint16_t(h), uint16_t(g - 1), uint16_t(g)});
        }
    }
    const uint16_t topPole = uint16_t(vertexCount - 2), bottomPole = uint16_t(vertexCount - 1);
    const int32_t last = (rings - 1) * perRing;
    // These triangles join the bottom pole to ring 16, which already lies on it, so they have
    // practically no area; the band above closes the ball.
    for (int32_t k = 0; k < 2 * rings; ++k) {
        idx.insert(idx.end(), {bottomPole, uint16_t(last + k), uint16_t(last + k + 1)});
    }
    for (int32_t k = 0; k < 2 * rings; ++k) {
        idx.insert(idx.end(), {topPole, uint16_t(k), uint16_t(k + 1)});
    }
}

// A model that fails to load ends the work early: the overlay and digit textures are listed by
// then, but the cue, ball, shadow, table and wall textures are not, and the stored counts keep
// their former values.
int32_t sceneInitDeviceObjects(TableScene& scene, const ViewFields& view)
{
    sceneLoadHudTextures(scene);
    scene.textures.addTexture("00.bmp");
    for (int32_t i = 1; i <= 15; ++i) {
        scene.textures.addTexture(twoDigits(i) + ".bmp", true);
    }

    TdfModel table, walls;
    if (!tdfLoad("carom.tdf", table)) {
        box("carom.tdf 파일 로드 실패");
        tdfFree(table);
        return 0;
    }
    const char* wallFile = view.tnVariant ? "wall_tn.tdf" : "wall.tdf";
    if (!tdfLoad(wallFile, walls)) {
        box(std::string(wallFile) + " 파일 로드 실패");
        tdfFree(table);
        tdfFree(walls);
        return 0;
    }
    sceneSetupMeshes(scene, table, walls);
    tdfFree(table);
    tdfFree(walls);

    sceneBuildCue(scene, view.ballRadius);
    sceneBuildGuides(scene, view.ballRadius);

    for (int32_t i = 0; i < 10; ++i) {
        scene.textures.addTexture("cue0" + std::to_string(i) + ".bmp");
    }
    // The names count from 1 but the models from 0: ball1.bmp belongs to model 0 and ball17.bmp to
    // the gloss shell, model 16.
    for (int32_t i = 1; i <= 17; ++i) {
        scene.textures.addTexture("ball" + std::to_string(i) + ".bmp");
    }
    scene.textures.addTexture("shadow.bmp");
    // The restore reads these copies and not the view, so it looks up exactly the names listed
    // here even if the view's values change in between.
    scene.tableTextureCount = view.m_tableTextureCount;
    scene.wallTextureCount = view.m_wallTextureCount;
    scene.tnVariant = view.tnVariant;
    // The limit of 100 is repeated in sceneRestoreDeviceObjects. Both must change together, or the
    // lookup asks for names that were never listed.
    for (int32_t i = 0; i < view.m_tableTextureCount && i < 100; ++i) {
        scene.textures.addTexture(tableTextureName(i));
    }
    for (int32_t j = 0; j < view.m_wallTextureCount && j < 100; ++j) {
        scene.textures.addTexture(wallTextureName(j, view.tnVariant));
    }
    return 0;
}

// Stops at the first missing ball, shadow, cue, digit, table or wall texture. The spheres, render
// states and lights come after those lookups, so a failure leaves them untouched.
plat3d::Result sceneRestoreDeviceObjects(TableScene& scene, const ViewFields& view, plat3d::Device3D* device)
{
    using namespace plat3d;
    if (device == nullptr) {
        return invalidArgument3d;
    }
    scene.textures.restoreAll(*device);

    for (int32_t i = 0; i < sphereModels; ++i) {
        scene.ballTextures[std::size_t(i)] = scene.textures.surface("ball" + std::to_string(i + 1) + ".bmp");
        if (!scene.ballTextures[std::size_t(i)]) {
            return failed3d;
        }
    }
    scene.shadowTexture = scene.textures.surface("shadow.bmp");
    if (!scene.shadowTexture) {
        return failed3d;
    }
    for (int32_t i = 0; i < 10; ++i) {
        scene.cueTextures[std::size_t(i)] = scene.textures.surface("Cue0" + std::to_string(i) + ".bmp");
        if (!scene.cueTextures[std::size_t(i)]) {
            return failed3d;
        }
    }
    for (int32_t i = 0; i < 16; ++i) {
        scene.digitTextures[std::size_t(i)] = scene.textures.surface(twoDigits(i) + ".bmp");
        if (!scene.digitTextures[std::size_t(i)]) {
            return failed3d;
        }
    }
    scene.tableTextures.assign(std::size_t(std::min(scene.tableTextureCount, 100)), nullptr);
    for (std::size_t i = 0; i < scene.tableTextures.size(); ++i) {
        const std::string name = tableTextureName(int32_t(i));
        scene.tableTextures[i] = scene.textures.surface(name);
        // A missing table or wall texture is named in a message box, whereas the ones above fail
        // without a message.
        if (!scene.tableTextures[i]) {
            box(name);
            return failed3d;
        }
    }
    scene.wallTextures.assign(std::size_t(std::min(scene.wallTextureCount, 100)), nullptr);
    for (std::size_t j = 0; j < scene.wallTextures.size(); ++j) {
        const std::string name = wallTextureName(int32_t(j), scene.tnVariant);
        scene.wallTextures[j] = scene.textures.surface(name);
        if (!scene.wallTextures[j]) {
            box(name);
            return failed3d;
        }
    }
    // These three are not checked: a null here does not fail the restore.
    scene.hitPointTexture = scene.textures.surface("Hitpoint.bmp");
    scene.chalkTexture = scene.textures.surface("chalk.bmp");
    scene.comboTexture = scene.textures.surface("combo.bmp");

    sceneBuildBallMeshes(scene, float(view.ballRadius) * sceneScaleF, sphereRings);
    DeviceCaps caps;
    if (device->getCaps(caps) != ok3d) {
        return failed3d;
    }

    Material material;
    material.diffuse = colourValue(1, 1, 1, 1);
    material.ambient = colourValue(1, 1, 1, 1);
    device->setMaterial(material);
    device->setRenderState(RenderState::Ambient, 0x8F8F8F8F);

    // Colour is the texture times the lit vertex colour; alpha comes from the texture alone, so
    // its transparent parts stay transparent whatever the vertex alpha.
    device->setTextureStageState(0, StageState::ColourArg1, uint32_t(StageArg::Texture));
    device->setTextureStageState(0, StageState::ColourArg2, uint32_t(StageArg::Diffuse));
    device->setTextureStageState(0, StageState::ColourOp, uint32_t(StageOp::Modulate));
    device->setTextureStageState(0, StageState::MinFilter, uint32_t(Filter::Linear));
    device->setTextureStageState(0, StageState::MagFilter, uint32_t(Filter::Linear));
    device->setTextureStageState(0, StageState::AlphaOp, uint32_t(StageOp::SelectArg1));
    device->setTextureStageState(0, StageState::AlphaArg1, uint32_t(StageArg::Texture));

    Matrix projection;
    // The aspect is height over width, 0.75 for 640 x 480. The casts come before the division, as
    // whole numbers would give 0.
    setProjectionMatrix(projection, 0.5f, float(device->viewportHeight()) / float(device->viewportWidth()), 1.0f, 6000.0f);
    device->setTransform(TransformType::Projection, projection);
    device->setTransform(TransformType::World, identityMatrix());

    // Without positional lights the whole block is passed over, so neither the lights nor the
    // Lighting state are set here.
    if (caps.positionalLights) {
        auto light = [](LightType type, Vec3 at, float diffuse, float ambient) {
            Light l;
            l.type = type;
            // The same argument serves as a direction for a directional light and as a place for a
            // point light.
            if (type == LightType::Directional) {
                l.direction = at;
            } else {
                l.position = at;
            }
            l.diffuse = colourValue(diffuse, diffuse, diffuse, 1);
            l.ambient = colourValue(ambient, ambient, ambient, 1);
            l.range = 3125.0f;
            l.attenuation0 = 1.0f;
            return l;
        };
        device->setLight(1, light(LightType::Point, {312.5f, 187.5f, 156.25f}, 1.8f, 1.0f));
        device->lightEnable(1, false);
        // Light 0 shines straight down and is the one left on. Lights 1, 2 and 3 are only defined
        // here and stay off until something enables them.
        device->setLight(0, light(LightType::Directional, {0, -6.25f, 0}, 2.0f, 0.3f));
        device->lightEnable(0, true);
        device->setLight(3, light(LightType::Point, {312.5f, 187.5f, 156.25f}, 1.8f, 0.4f));
        device->lightEnable(3, false);
        // Despite its name this is a point light. Its x and z are half the table's 625 x 312.5
        // scene units. The constant attenuation of 2 halves its strength, so the diffuse 1.8 acts
        // as 0.9 if no other attenuation term is set.
        Light spot = light(LightType::Point, {312.5f, 156.25f, 156.25f}, 1.8f, 0.7f);
        spot.specular = colourValue(0.4375f, 0.4375f, 0.4375f, 1);
        spot.attenuation0 = 2.0f;
        device->setLight(2, spot);
        device->lightEnable(2, false);
        device->setRenderState(RenderState::Lighting, 1);
    }
    device->setRenderState(RenderState::ZEnable, 1);
    device->setRenderState(RenderState::SpecularEnable, 1);
    return ok3d;
}

plat3d::Result sceneConfirmDevice(const plat3d::DeviceInfo& device)
{
    return (device.caps.triangleRasterCaps & 0x80u) ? plat3d::ok3d : plat3d::failed3d;
}

int32_t sceneOk() { return 0; }

// The scene's pointers do not own the textures, so they are nulled once the list has released
// them. The table and wall vectors keep their length; the next restore sizes them again.
int32_t sceneReleaseTextures(TableScene& scene)
{
    scene.textures.releaseAll();
    scene.ballTextures.fill(nullptr);
    scene.cueTextures.fill(nullptr);
    scene.digitTextures.fill(nullptr);
    scene.shadowTexture = scene.hitPointTexture = scene.chalkTexture = scene.comboTexture = nullptr;
    std::fill(scene.tableTextures.begin(), scene.tableTextures.end(), nullptr);
    std::fill(scene.wallTextures.begin(), scene.wallTextures.end(), nullptr);
    return 0;
}

// Drops the geometry and the table and wall pointers, but releases no texture: that is the work of
// sceneReleaseTextures. The overlays, the chalk marker and the stored counts stay as they are.
void sceneFinalCleanup(TableScene& scene)
{
    scene.spheres.clear();
    scene.sphereIndices.clear();
    scene.cue = CueGeometry{};
    scene.tableMeshes.clear();
    scene.wallMeshes.clear();
    scene.tableTextures.clear();
    scene.wallTextures.clear();
}

} // namespace billiards
