/*
 * Draws one frame of the table and tells whether the picture would change without input.
 * sceneRender fixes the order: table, room, balls, then the chalk and the cue on the aim line, and
 * last the flat pictures for the hit point, the contact preview and the combo count. The passes
 * share the device's state, so lights, blending and filters set by one carry over to the next
 * unless put back. Drawing also advances the scene: balls roll, the chalk turns and the combo
 * digits shrink by a step per drawn frame.
 */
#include "billiards/scene/scene_render.h"

#include "billiards/scene/cue_tilt.h"
#include "billiards/scene/scene_setup.h"
#include "platform/3d/matrix.h"

#include <cmath>

namespace billiards {

using namespace plat3d;

namespace {

plat3d::Texture* meshTexture(const std::vector<plat3d::Texture*>& textures, const std::vector<uint8_t>& table,
                             std::size_t mesh)
{
    // A mesh past its table, or an index that names no texture, goes untextured.
    if (mesh >= table.size() || table[mesh] >= textures.size()) {
        return nullptr;
    }
    return textures[table[mesh]];
}

void drawMeshes(std::vector<SceneMesh>& meshes, const std::vector<plat3d::Texture*>& textures,
                const std::vector<uint8_t>& table, Device3D& device)
{
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        SceneMesh& mesh = meshes[i];
        device.setTexture(0, meshTexture(textures, table, i));
        device.drawIndexed(Primitive::TriangleList, mesh.vertices.data(), int32_t(mesh.vertices.size()),
                           mesh.indices.data(), int32_t(mesh.indices.size()));
    }
}

// The meshes last to first, each face last to first, where only a nearer
// fragment replaces what is drawn: of the fragments nearest at a pixel the
// one drawn first stays, which is the one the forward order with "nearer or
// as near" leaves. Drawn after what stands in front of them, the meshes give
// the picture of the forward order drawn before it, without shading what is
// hidden.
void drawMeshesBehind(std::vector<SceneMesh>& meshes, const std::vector<plat3d::Texture*>& textures,
                      const std::vector<uint8_t>& table, Device3D& device)
{
    device.setRenderState(RenderState::ZFunc, uint32_t(Compare::Less));
    // The index is tested before it is lowered, so the unsigned counter ends cleanly at 0 and an
    // empty list draws nothing.
    for (std::size_t i = meshes.size(); i-- > 0;) {
        SceneMesh& mesh = meshes[i];
        device.setTexture(0, meshTexture(textures, table, i));
        device.drawIndexed(Primitive::TriangleList, mesh.vertices.data(), int32_t(mesh.vertices.size()),
                           mesh.indicesBackwards.data(), int32_t(mesh.indicesBackwards.size()));
    }
    // The forward order of drawMeshes counts on this comparison: there a later face at the same
    // depth replaces an earlier one.
    device.setRenderState(RenderState::ZFunc, uint32_t(Compare::LessEqual));
}

void filters(Device3D& device, Filter f)
{
    device.setTextureStageState(0, StageState::MinFilter, uint32_t(f));
    device.setTextureStageState(0, StageState::MagFilter, uint32_t(f));
}

// The combo count is drawn (and its growth counted down) on these tables only.
bool comboShown(const ViewFields& view)
{
    const int32_t type = view.m_gameType;
    return (type == GameThreeBall || type == GameFourBall || type == GameFreePocket || type == GameThreeBallGamble) &&
           view.m_combo >= 2;
}

// The picture of a ball as the contact preview shows it.
int32_t pictureOfBall(int32_t gameType, int32_t ball)
{
    // On these tables the balls from 2 up share one picture: ball 3 gives 2 here and 3 elsewhere.
    if (gameType == GameThreeBall || gameType == GameFourBall || gameType == GameThreeBallGamble) {
        return ball >= 2 ? 2 : ball;
    }
    return ball;
}

} // namespace

// Matches exact levels only, so 90 gives 0 just as an unknown level does. The result indexes
// scene.cueTextures, which must therefore hold ten entries.
int32_t cueTextureForLevel(int32_t level)
{
    switch (level) {
    case 80:
    case 100:
    case 120:
        return 1;
    case 150:
        return 2;
    case 200:
        return 3;
    case 250:
        return 4;
    case 300:
        return 5;
    case 400:
        return 6;
    case 500:
        return 7;
    case 700:
        return 8;
    case 1000:
        return 9;
    default:
        return 0;
    }
}

void sceneDrawWalls(TableScene& scene, const ViewFields& view, Device3D& device)
{
    // Of the lights switched here only light 3 shines on the room, with a dimmer ambient. Light 0
    // and the ambient 0x8F8F8F8F are put back at the end for the passes that follow.
    device.setRenderState(RenderState::Ambient, 0x6F6F6F6F);
    device.lightEnable(1, false);
    device.lightEnable(0, false);
    device.lightEnable(3, true);
    device.setTransform(TransformType::World, identityMatrix());
    Material m;
    m.diffuse = colourValue(1, 1, 1, 1);
    m.ambient = colourValue(1, 1, 1, 1);
    device.setMaterial(m);
    drawMeshesBehind(scene.wallMeshes, scene.wallTextures, view.m_wallMeshTextures, device);
    device.lightEnable(1, false);
    device.lightEnable(0, true);
    device.lightEnable(3, false);
    device.setRenderState(RenderState::Ambient, 0x8F8F8F8F);
}

// Sets neither a world matrix nor a material: it relies on the identity matrix and the white
// material that sceneRender sets just before.
void sceneDrawTable(TableScene& scene, const ViewFields& view, Device3D& device)
{
    device.setRenderState(RenderState::Ambient, 0xFFFFFFFF);
    device.lightEnable(1, true);
    device.lightEnable(0, false);
    drawMeshes(scene.tableMeshes, scene.tableTextures, view.m_tableMeshTextures, device);
    device.lightEnable(1, false);
    device.lightEnable(0, true);
    device.setRenderState(RenderState::Ambient, 0x8F8F8F8F);
}

void sceneDrawBalls(TableScene& scene, ViewFields& view, Device3D& device)
{
    device.lightEnable(0, true);
    device.lightEnable(1, false);
    device.lightEnable(2, false);
    const int32_t r = view.ballRadius;
    const float R = float(r) * sceneScaleF;
    // The shadow reaches four table units beyond the ball before it is stretched.
    const float R4 = float(r + 4) * sceneScaleF;
    // Measured from the ball's centre, which the world matrix lifts to height R, so the shadow
    // ends up at -0.01 in the scene.
    const float h = -(R + 0.01f);
    const int32_t count = view.m_ballCount < tableBalls ? view.m_ballCount : tableBalls;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t b = view.m_drawOrder[i];
        // An order entry that names no ball is skipped. Until the sphere models are all built
        // nothing is drawn, since the loop reads the ball's own model and model 16 for the gloss.
        if (b < 0 || b >= tableBalls || scene.spheres.size() < std::size_t(sphereModels)) {
            continue;
        }
        CBall& ball = view.m_balls[b];
        if (!ball.inPlay) {
            continue;
        }
        device.setTransform(TransformType::World, identityMatrix());
        const float cx = float(ball.x * sceneScale), cz = float(ball.y * sceneScale);

        // This frame's rolling.
        double ax = (2 * ball.roll + 1) * ball.dirY * ball.speed * 1.4;
        double az = -((2 * ball.roll + 1) * ball.dirX * ball.speed * 1.4);
        double ay = ball.sideSpin * 0.2;
        // Above a speed of 1 the division takes the speed out of the rolling turn. With roll 0 and
        // dirY 1, a speed of 0.5 turns the ball by 0.7 and a speed of 3 by 1.4, not 4.2. The side
        // spin is divided too: a sideSpin of 2 at speed 4 turns it by 0.1 instead of 0.4.
        if (ball.speed > 1) {
            ax /= ball.speed;
            az /= ball.speed;
            ay /= ball.speed;
        }
        // A ball rolls only while its whole width lies inside the table: with a radius of 14, x
        // must be between 14 and 986. Outside, its model keeps the pose it had.
        if (r < ball.x && ball.x < 1000 - r && r < ball.y && ball.y < 500 - r) {
            // The turn is written into the model's own vertices, so the pose builds up from frame
            // to frame without a stored rotation. Drawing a moving ball twice in a frame would
            // therefore roll it twice.
            auto& sphere = scene.spheres[std::size_t(b)];
            const Matrix turnX = rotationX(float(ax)), turnZ = rotationZ(float(az)), turnY = rotationY(float(ay));
            // Each vertex through the three turns in turn; the normal follows
            // the last position (the first two would only be set again).
            const float radius = float(r) * sceneScaleF;
            for (Vertex& v : sphere) {
                Vec3 p = transformPoint(turnX, {v.x, v.y, v.z});
                p = transformPoint(turnZ, p);
                p = transformPoint(turnY, p);
                v.x = p.x;
                v.y = p.y;
                v.z = p.z;
                // The model is centred on its origin, so a vertex divided by the radius is already
                // the outward unit normal.
                v.nx = p.x / radius;
                v.ny = p.y / radius;
                v.nz = p.z / radius;
            }
            scene.outOfCushionFrames = 0;
        } else {
            scene.outOfCushionFrames += 1;
            // A ball stuck outside the cushion lines goes back onto the
            // table, but only while every ball rests: never mid-shot.
            if (scene.outOfCushionFrames > 200 && view.m_mayShoot) {
                ball.x = 100;
                ball.y = 100;
            }
        }
        device.setTransform(TransformType::World, translationMatrix(cx, R, cz));

        // The shadow, stretched away from the table's centre, just under the cloth.
        const float sx = float(std::fabs(ball.x - 500)) * 0.015f, sz = float(std::fabs(ball.y - 250)) * 0.015f;
        // At x = 900, sx = 400 * 0.015 = 6: the far edge moves out by 6 and the near edge moves in
        // by 6 / 7, about 0.86. Below x = 500 the two edges swap roles, and z works the same way
        // about 250.
        constexpr float seventh = 1.0f / 7.0f;
        const float minX = ball.x >= 500 ? sx * seventh - R4 : -(R4 + sx);
        const float maxX = ball.x >= 500 ? R4 + sx : R4 - sx * seventh;
        const float minZ = ball.y >= 250 ? sz * seventh - R4 : -(R4 + sz);
        const float maxZ = ball.y >= 250 ? R4 + sz : R4 - sz * seventh;
        auto corner = [h](float x, float z, float u, float v) {
            LVertex l;
            l.x = x;
            l.y = h;
            l.z = z;
            l.colour = kSceneWhite;
            l.u = u;
            l.v = v;
            return l;
        };
        // The corners run in strip order, two at maxZ and then two at minZ, so that the two
        // triangles fill the rectangle.
        scene.shadow = {corner(minX, maxZ, 0, 0), corner(maxX, maxZ, 1, 0), corner(minX, minZ, 0, 1),
                        corner(maxX, minZ, 1, 1)};
        device.setRenderState(RenderState::Lighting, 0);
        device.setRenderState(RenderState::AlphaBlendEnable, 1);
        // These factors multiply the cloth by the picture: white texels leave it as it is, black
        // ones turn it black.
        device.setRenderState(RenderState::SourceBlend, uint32_t(Blend::Zero));
        device.setRenderState(RenderState::DestinationBlend, uint32_t(Blend::SourceColour));
        // The bias lets the shadow win the depth test against the cloth that almost coincides with
        // it. It returns to 0 so that the ball is drawn at its true depth.
        device.setRenderState(RenderState::ZBias, 2);
        device.setTexture(0, scene.shadowTexture);
        device.drawLVertices(Primitive::TriangleStrip, scene.shadow.data(), 4);
        device.setRenderState(RenderState::ZBias, 0);

        // The ball.
        device.setRenderState(RenderState::Lighting, 1);
        device.setRenderState(RenderState::AlphaBlendEnable, 0);
        device.setTexture(0, scene.ballTextures[std::size_t(b)]);
        Material m;
        m.diffuse = colourValue(0.5f, 0.5f, 0.5f, 1);
        m.ambient = colourValue(0.5f, 0.5f, 0.5f, 1);
        m.specular = colourValue(2.8f, 2.8f, 2.8f, 2.8f);
        // A high power draws the highlight together into a small spot.
        m.power = 100;
        device.setMaterial(m);
        device.drawIndexed(Primitive::TriangleList, scene.spheres[std::size_t(b)].data(), sphereVertexCount,
                           scene.sphereIndices.data(), int32_t(scene.sphereIndices.size()));

        // The gloss shell.
        device.setRenderState(RenderState::AlphaBlendEnable, 1);
        // What is already drawn is scaled by one minus the shell's colour before the shell is
        // added, so black texels leave the ball unchanged and bright ones lighten it.
        device.setRenderState(RenderState::SourceBlend, uint32_t(Blend::SourceAlpha));
        device.setRenderState(RenderState::DestinationBlend, uint32_t(Blend::InverseSourceColour));
        device.setRenderState(RenderState::Lighting, 0);
        device.setTexture(0, scene.ballTextures[16]);
        device.drawIndexed(Primitive::TriangleList, scene.spheres[16].data(), sphereVertexCount,
                           scene.sphereIndices.data(), int32_t(scene.sphereIndices.size()));
        device.setRenderState(RenderState::Lighting, 1);
        device.setRenderState(RenderState::AlphaBlendEnable, 0);
    }
    device.lightEnable(0, false);
    device.lightEnable(1, true);
    device.lightEnable(2, false);
    device.lightEnable(3, false);
}

// Extends the line from the cue ball through the aim point to the table's edge, in scene units
// where the table is 625 by 312.5. The line is z = m x + c; the end edge on the aim's side is
// tried first, and if the line misses it, the sign of m tells which long side it meets.
void sceneComputeAimLine(TableScene& scene, const ViewFields& view)
{
    const CBall& cue = view.cueBall();
    const float cx = float(cue.x * sceneScale), cz = float(cue.y * sceneScale);
    const float ax = view.m_aimX, az = view.m_aimY;
    float ex, ez;
    if (ax != cx) {
        const float m = (az - cz) / (ax - cx);
        scene.aimSlope = m;
        const float c = az - m * ax;
        if (ax >= cx) {
            // z1 is the height of the line at the edge x = 625. With m = 1 and c = 0 it is 625,
            // beyond 312.5, so the line ends on the long side at (312.5, 312.5). A level line has
            // z1 = c, which is in range for a cue ball on the table, so m = 0 does not reach the
            // divisions.
            const float z1 = 625 * m + c;
            if (0 <= z1 && z1 <= 312.5f) {
                ex = 625;
                ez = z1;
            } else if (m >= 0) {
                ex = (312.5f - c) / m;
                ez = 312.5f;
            } else {
                ex = -c / m;
                ez = 0;
            }
        } else {
            // At the edge x = 0 the line's z is simply c. With m = 1 and c = -100 that misses the
            // edge, and the line ends at (100, 0).
            if (0 <= c && c <= 312.5f) {
                ex = 0;
                ez = c;
            } else if (m >= 0) {
                ex = -c / m;
                ez = 0;
            } else {
                ex = (312.5f - c) / m;
                ez = 312.5f;
            }
        }
    } else {
        // An aim along z ends straight ahead on the near or far side.
        ex = cx;
        ez = az >= cz ? 312.5f : 0.0f;
    }
    const float y = float(view.ballRadius) * 0.625f;
    // sceneRender places the chalk and the cue by these points, and sceneFindAimTarget reads them
    // in the next frame move. An aim along z leaves aimSlope at its old value, so compare the two
    // x values before using the slope.
    scene.aimEnd = {ex, y, ez};
    scene.aimStart = {cx, y, cz};
    // Each call turns the chalk by 0.05 radians, about 126 drawn frames for a full turn.
    scene.chalkAngle += 0.05f;
}

void sceneDrawCue(TableScene& scene, const ViewFields& view, Device3D& device, SceneHost& host)
{
    Material m;
    m.diffuse = colourValue(1, 1, 1, 1);
    m.ambient = colourValue(0.5f, 0.5f, 0.5f, 1);
    device.setMaterial(m);
    const int32_t cue = cueTextureForLevel(host.scorePanelCurrentAverage());
    device.setTexture(0, scene.cueTextures[std::size_t(cue)]);
    // There is no cue while a ball is being placed by hand or when the cue ball is off the table.
    if (view.m_ballMoveMode || !view.cueBall().inPlay) {
        return;
    }
    // The counts are written out to fit the cue's model: 26 vertices with 72 indices for 24
    // triangles, and 13 vertices for each cap. A model of another size needs these numbers changed
    // too.
    device.drawIndexed(Primitive::TriangleList, scene.cue.body.data(), 26, scene.cue.bodyIndices.data(), 72);
    device.drawVertices(Primitive::TriangleFan, scene.cue.tipCap.data(), 13);
    device.drawVertices(Primitive::TriangleFan, scene.cue.buttCap.data(), 13);
}

void sceneDrawHitPoint(TableScene& scene, Device3D& device)
{
    // Without its picture the marker is not drawn.
    if (scene.hitPointTexture == nullptr) {
        return;
    }
    device.setTexture(0, scene.hitPointTexture);
    // The colour key drops black texels. Point filtering goes with it, because linear filtering
    // would mix the picture's edge with black into dark colours that the key no longer matches.
    scene.hitPointTexture->setColourKeyBlack();
    device.setRenderState(RenderState::ColourKeyEnable, 1);
    filters(device, Filter::Point);
    device.drawTLVertices(Primitive::TriangleStrip, scene.hitPoint.data(), 4);
    device.setRenderState(RenderState::ColourKeyEnable, 0);
    filters(device, Filter::Linear);
}

void sceneDrawDigits(TableScene& scene, const ViewFields& view, Device3D& device)
{
    filters(device, Filter::Point);
    // Only the top view blends the preview pictures with the scene; blending is switched off again
    // at the end in either case.
    if (view.m_cameraMode) {
        device.setRenderState(RenderState::AlphaBlendEnable, 1);
        device.setRenderState(RenderState::SourceBlend, uint32_t(Blend::SourceAlpha));
        device.setRenderState(RenderState::DestinationBlend, uint32_t(Blend::InverseSourceColour));
    }
    plat3d::Texture* cuePicture = scene.digitTextures[view.m_currentBall == 0 ? 0 : 1];
    device.setTexture(0, cuePicture);
    if (cuePicture) {
        cuePicture->setColourKeyBlack();
    }
    device.setRenderState(RenderState::ColourKeyEnable, 1);
    device.drawTLVertices(Primitive::TriangleStrip, scene.cueBallPicture.data(), 4);
    if (scene.aimedDistance >= 0) {
        // Turns the ball's distance from the aim line into pixels. At radius 14 a grazing ball is
        // 2 * 14 * 0.625 = 17.5 away, and 10.525 * 17.5 / 2 is about 92, the width of the picture
        // from 354 to 446. The two pictures then stand side by side, while a full hit lays one on
        // the other.
        const float b = view.ballRadius == 14 ? 10.525f : (view.ballRadius == 12 ? 11.825f : 11.225f);
        const float c = b * scene.aimedDistance * 0.5f;
        const float shift = scene.aimedSide == 1 ? -c : c;
        scene.aimedBallPicture[0].x = scene.aimedBallPicture[1].x = 354 + shift;
        scene.aimedBallPicture[2].x = scene.aimedBallPicture[3].x = 446 + shift;
        const int32_t picture = pictureOfBall(view.m_gameType, scene.aimedBall);
        // The mask keeps the index within 0 to 15 whatever ball number is stored.
        plat3d::Texture* aimed = scene.digitTextures[std::size_t(picture & 15)];
        device.setTexture(0, aimed);
        if (aimed) {
            aimed->setColourKeyBlack();
        }
        device.drawTLVertices(Primitive::TriangleStrip, scene.aimedBallPicture.data(), 4);
    }
    device.setRenderState(RenderState::AlphaTestEnable, 0);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    device.setRenderState(RenderState::TexturePerspective, 1);
    device.setRenderState(RenderState::ColourKeyEnable, 0);
    filters(device, Filter::Linear);
}

void sceneDrawCombo(TableScene& scene, ViewFields& view, Device3D& device)
{
    if (scene.comboTexture == nullptr) {
        return;
    }
    const int32_t n = view.m_combo;
    const int32_t tens = n / 10, units = n % 10;
    const float v = view.m_comboDisplay;
    // The digits start large and shrink towards their lower left corner. At v = 10 they are 30
    // pixels larger each way: the units reach right to 77 and up to 415. From 22 upwards the count
    // runs down while the corners stay as they were.
    if (0 <= v && v < 22) {
        const float grow = 3 * v;
        scene.comboTens[0].x = scene.comboTens[1].x = 5;
        scene.comboTens[1].y = scene.comboTens[3].y = 445 - grow;
        scene.comboTens[2].x = scene.comboTens[3].x = 25 + grow;
        scene.comboUnits[0].x = scene.comboUnits[1].x = 27;
        scene.comboUnits[1].y = scene.comboUnits[3].y = 445 - grow;
        scene.comboUnits[2].x = scene.comboUnits[3].x = 47 + grow;
    }
    if (v > 0) {
        view.m_comboDisplay = v - 1;
    } else {
        // Once the count has run out, the corners are set to the resting size, whatever size was
        // drawn last.
        scene.comboTens[1].y = scene.comboTens[3].y = 445;
        scene.comboTens[2].x = scene.comboTens[3].x = 25;
        scene.comboUnits[1].y = scene.comboUnits[3].y = 445;
        scene.comboUnits[2].x = scene.comboUnits[3].x = 47;
    }
    auto cell = [](std::array<TLVertex, 4>& quad, int32_t k) {
        const float left = float(k) * comboCellWidth, right = float(k + 1) * comboCellWidth;
        quad[0].u = quad[1].u = left;
        quad[2].u = quad[3].u = right;
    };
    // A count below 10 takes cell 10 for its tens instead of cell 0: 7 uses cells 10 and 7, 23
    // uses cells 2 and 3.
    cell(scene.comboTens, tens > 0 ? tens : 10);
    cell(scene.comboUnits, units);
    device.setTexture(0, scene.comboTexture);
    scene.comboTexture->setColourKeyBlack();
    device.setRenderState(RenderState::ColourKeyEnable, 1);
    filters(device, Filter::Point);
    device.drawTLVertices(Primitive::TriangleStrip, scene.comboWord.data(), 4);
    device.drawTLVertices(Primitive::TriangleStrip, scene.comboTens.data(), 4);
    device.drawTLVertices(Primitive::TriangleStrip, scene.comboUnits.data(), 4);
    device.setRenderState(RenderState::ColourKeyEnable, 0);
    filters(device, Filter::Linear);
}

int32_t sceneRender(TableScene& scene, ViewFields& view, Device3D& device, SceneHost& host)
{
    device.clear(0x00000000, 1.0f);
    // If the scene cannot begin, nothing is drawn and nothing advances; the result is 0 either
    // way.
    if (device.beginScene() != ok3d) {
        return 0;
    }
    device.setTransform(TransformType::World, identityMatrix());
    Material m;
    m.diffuse = colourValue(1, 1, 1, 1);
    m.ambient = colourValue(0.5f, 0.5f, 0.5f, 1);
    device.setMaterial(m);
    device.setRenderState(RenderState::Lighting, 1);
    sceneDrawTable(scene, view, device);
    // The room around the table, as if drawn before it (see drawMeshesBehind).
    sceneDrawWalls(scene, view, device);
    // The rasteriser fills the table and the room while the balls are set up.
    device.flush();
    sceneDrawBalls(scene, view, device);

    if (view.m_userRecord.inGame || view.m_practice) {
        device.setTransform(TransformType::World, identityMatrix());
        if (view.m_mayShoot) {
            sceneComputeAimLine(scene, view);
            // The turn comes before the move, so the chalk spins about its own axis and not about
            // the table's corner.
            const Matrix chalk = multiply(rotationY(scene.chalkAngle), translationMatrix(scene.aimEnd.x, 0, scene.aimEnd.z));
            device.setTransform(TransformType::World, chalk);
            device.setRenderState(RenderState::Lighting, 0);
            // The chalk marks the line's end only when no ball is in the way; otherwise the
            // contact preview shows the aim.
            if (scene.aimedDistance < 0) {
                device.setTexture(0, scene.chalkTexture);
                for (const auto& face : scene.chalk) {
                    device.drawLVertices(Primitive::TriangleStrip, face.data(), 4);
                }
            }
            device.setRenderState(RenderState::Lighting, 1);
        }
        device.setRenderState(RenderState::Ambient, 0xFFFFFFFF);
        device.lightEnable(1, true);
        device.lightEnable(0, false);
        if (view.m_mayShoot) {
            // The cue behind the cue ball, turned to the aim and tilted over what lies behind.
            const bool vertical = scene.aimEnd.x == scene.aimStart.x;
            const bool largerX = scene.aimEnd.x >= scene.aimStart.x;
            float t;
            if (vertical) {
                t = scene.aimEnd.z >= scene.aimStart.z ? 4.712389f : 1.5707964f;
            } else {
                // The arctangent covers only half the directions, so the aim's side in x adds the
                // other half turn. For m = 1 the angle is 5.498 towards larger x and 2.356 towards
                // smaller x.
                const float atanM = float(std::atan(double(scene.aimSlope)));
                t = largerX ? 6.283184f - atanM : 3.141592f - atanM;
            }
            const float u = float(sceneCueTilt(scene, view));
            // The cue is modelled along x, so it is tilted about z first; after the turn about y
            // that axis would no longer lie across it.
            Matrix world = multiply(rotationZ(u), rotationY(t));
            // Whole-number division: a pull of 10 moves the cue back by 3 table units. The hit
            // point counts from 45, so an m_hitX of 30 shifts the cue 5 units sideways, and 43
            // does not shift it at all.
            const int32_t P = view.m_pull / 3;
            const int32_t Q = (45 - view.m_hitX) / 3;
            const int32_t V = (45 - view.m_hitY) / 3;
            const double k = sceneScale;
            // P draws the cue back against the aim and Q moves it across. For an aim straight
            // towards larger z, sin(t) is -1 and cos(t) is 0, so a pull lowers z only.
            world.m[3][0] = float(scene.aimStart.x + std::sin(t) * Q * k - P * std::cos(t) * k);
            // The cue lies at the height of the ball's centre, and an m_hitY below 45 raises it.
            world.m[3][1] = float(view.ballRadius * 0.625 + V * 0.625);
            world.m[3][2] = float(scene.aimStart.z + std::cos(t) * Q * k + P * std::sin(t) * k);
            device.setTransform(TransformType::World, world);
            sceneDrawCue(scene, view, device, host);
        }
        device.setRenderState(RenderState::Ambient, 0xFFFFFFFF);
        device.lightEnable(1, true);
        device.lightEnable(0, false);
    }
    device.setTransform(TransformType::World, identityMatrix());
    // A replay shows the marker and the preview whoever's turn it is.
    if ((view.m_mayShoot && view.m_ownTurn && !view.m_ballMoveMode) || view.m_replayPlaying) {
        const float hx = float(view.m_spinOffsetX), hy = float(view.m_spinOffsetY);
        // A square of 10 pixels centred on (399, 442), moved by the spin offset. Its corners are
        // already screen positions, so the world matrix does not touch them.
        scene.hitPoint[0].x = 394 + hx;
        scene.hitPoint[0].y = 447 + hy;
        scene.hitPoint[0].u = 0;
        scene.hitPoint[0].v = 1;
        scene.hitPoint[1].x = 394 + hx;
        scene.hitPoint[1].y = 437 + hy;
        scene.hitPoint[1].u = 0;
        scene.hitPoint[1].v = 0;
        scene.hitPoint[2].x = 404 + hx;
        scene.hitPoint[2].y = 447 + hy;
        scene.hitPoint[2].u = 1;
        scene.hitPoint[2].v = 1;
        scene.hitPoint[3].x = 404 + hx;
        scene.hitPoint[3].y = 437 + hy;
        scene.hitPoint[3].u = 1;
        scene.hitPoint[3].v = 0;
        sceneDrawHitPoint(scene, device);
        sceneDrawDigits(scene, view, device);
    }
    if (comboShown(view)) {
        sceneDrawCombo(scene, view, device);
    }
    device.endScene();
    return 0;
}

// Says whether another frame is needed though nothing was touched. The chalk's turning does not
// count: it only moves on in frames drawn for another reason.
bool sceneChangesByItself(const TableScene& scene, const ViewFields& view)
{
    if (view.m_mayShoot == 0) {
        return true;
    }
    // The picture must be tested as well: without it sceneDrawCombo returns before its countdown,
    // so m_comboDisplay would stay above 0 and the scene would never come to rest.
    if (comboShown(view) && scene.comboTexture != nullptr && view.m_comboDisplay > 0) {
        return true;
    }
    // The last balls drawn lay outside the cushion lines: every frame at rest
    // counts towards putting them back.
    return scene.outOfCushionFrames > 0;
}

} // namespace billiards
