/*
 * Prepares a frame before it is drawn. sceneFrameMove turns or moves the camera if asked, finds
 * the ball aimed at, sorts the balls, hands the view matrix to the device and, while no shot may
 * be played, steps the physics. The orbit functions write the eye, the look-at point and the aim
 * point into ViewFields. The aim search works on the line that the drawing left in TableScene and
 * leaves its answer there for the next drawing.
 */
#include "billiards/scene/scene_frame.h"

#include "billiards/physics/draw_order.h"
#include "billiards/physics/physics_frame.h"
#include "billiards/physics/stroke_factors.h"
#include "platform/3d/matrix.h"

#include <cmath>

namespace billiards {

void sceneOrbitCamera(ViewFields& view, SceneHost& host)
{
    const bool alt = host.sceneKeyHeld(vkMenu);
    if (!alt) {
        view.m_cameraPitch += float(view.m_mouseDY) * 0.0025f;
        // Pitch is measured from the vertical, since the eye's height is cos(pitch) * d. The lower
        // bound keeps the eye from standing exactly above the ball; the upper one leaves it at
        // about 0.11 * d above the table.
        if (view.m_cameraPitch >= 1.4607959985733032f) {
            view.m_cameraPitch = 1.4607959985733032f;
        } else if (view.m_cameraPitch < 0.01f) {
            view.m_cameraPitch = 0.01f;
        }
    }
    // A mouse move of 100 turns the camera by 0.2 radians, or by 0.1 with Alt held, which also
    // freezes the pitch.
    view.m_cameraYaw += float(view.m_mouseDX) / (alt ? 1000.0f : 500.0f);
    if (view.m_cameraYaw > 6.283184) {
        view.m_cameraYaw -= 6.283184051513672f;
    } else if (view.m_cameraYaw < 0) {
        view.m_cameraYaw += 6.283184051513672f;
    }
    scenePlaceCamera(view, host);
}

void scenePlaceCamera(ViewFields& view, SceneHost& host)
{
    const float yaw = view.m_cameraYaw, pitch = view.m_cameraPitch;
    const float d = float(view.m_cameraDistance);
    const CBall& cue = view.cueBall();
    const float bx = float(cue.x * sceneScale), bz = float(cue.y * sceneScale);
    view.m_eye = {bx + std::sin(yaw) * std::sin(pitch) * d, std::cos(pitch) * d,
                  bz + std::cos(yaw) * std::sin(pitch) * d};
    view.m_lookAt = {bx, float(view.ballRadius) * sceneScaleF, bz};
    // Holding Shift lets the camera circle while the aim stays. Otherwise the aim point lies half
    // a turn from the eye, 16 camera distances beyond the cue ball.
    if (view.m_ownTurn && !host.sceneKeyHeld(vkShift) && !view.m_replayPlaying) {
        view.m_aimX = bx + std::sin(yaw + 3.141592f) * d * 16;
        view.m_aimY = bz + std::cos(yaw + 3.141592f) * d * 16;
    }
}

void sceneFindAimTarget(TableScene& scene, const ViewFields& view)
{
    const plat3d::Vec3 e = scene.aimEnd, c0 = scene.aimStart;
    const bool smallerX = e.x < c0.x, smallerZ = e.z < c0.z;
    const bool vertical = e.x == c0.x;
    const float m = vertical ? 0.0f : (c0.z - e.z) / (c0.x - e.x);
    const float c = vertical ? 0.0f : e.z - m * e.x;
    auto distance = [&](float px, float pz) {
        // With the line written as m x - z + c = 0, this is the usual distance from a point; a
        // line along z has no slope and needs only the difference in x.
        return vertical ? std::fabs(e.x - px) : std::fabs(m * px - pz + c) / std::sqrt(m * m + 1);
    };
    const int32_t r = view.ballRadius;
    const float R = float(r) * sceneScaleF;
    float nearest = 1250.0f;
    int32_t found = -1;
    float foundL = 0;
    const int32_t count = view.m_ballCount < tableBalls ? view.m_ballCount : tableBalls;
    for (int32_t i = 0; i < count; ++i) {
        const CBall& b = view.m_balls[i];
        if (!b.inPlay || i == view.m_currentBall) {
            continue;
        }
        const float qx = float(b.x) * sceneScaleF, qz = float(b.y) * sceneScaleF;
        const float L = distance(qx, qz);
        // Two radii is the distance at which the balls just touch, so a ball farther from the line
        // is passed by.
        if (L > 2 * R) {
            continue;
        }
        bool ahead;
        // A ball nearly level with the cue ball in x is judged by z, where the difference tells
        // more about the direction.
        if (std::fabs(qx - c0.x) >= 1.25f * float(r)) {
            ahead = smallerX ? qx < c0.x : qx >= c0.x;
        } else {
            ahead = smallerZ ? qz < c0.z : qz >= c0.z;
        }
        const float D = std::sqrt((qx - c0.x) * (qx - c0.x) + (qz - c0.z) * (qz - c0.z));
        if (ahead && D < nearest) {
            nearest = D;
            found = i;
            foundL = L;
        }
    }
    if (found < 0) {
        // A negative distance means no ball is aimed at; aimedBall keeps its old value and must
        // not be read then.
        scene.aimedDistance = -1;
        return;
    }
    scene.aimedBall = found;
    scene.aimedDistance = foundL;
    const CBall& t = view.m_balls[found];
    const float tx = float(t.x * sceneScale), tz = float(t.y * sceneScale);
    if (vertical) {
        // An aim along z: left of it is smaller x going towards larger z.
        scene.aimedSide = e.z >= c0.z ? (tx < e.x ? 1 : 0) : (tx >= e.x ? 1 : 0);
        return;
    }
    // xL is the line's x at the ball's z. Aiming along z = x towards larger x, a ball at (100,
    // 150) has xL = 150 > 100, so the side is 1.
    const float xL = (tz - c) / m;
    const bool firstKind = (m > 0 && e.x > c0.x) || (m <= 0 && e.x <= c0.x);
    const bool secondKind = (m > 0 && e.x <= c0.x) || (m <= 0 && e.x > c0.x);
    scene.aimedSide = ((firstKind && xL > tx) || (secondKind && xL <= tx)) ? 1 : 0;
}

void sceneFrameMove(TableScene& scene, ViewFields& view, plat3d::Device3D& device, SceneHost& host,
                    PhysicsHost& physics)
{
    if (scene.cameraOneShot) {
        sceneOrbitCamera(view, host);
        scene.cameraOneShot = 0;
        // A new cue ball starts with the hit point at the centre, both the
        // marker and the point the stroke strikes at; a replayed stroke
        // (whose restore turns the camera to its cue ball) shows its own.
        if (!view.m_replayPlaying) {
            view.m_spinOffsetX = 0;
            view.m_spinOffsetY = 0;
            view.m_hitX = view.m_hitY = hitPointCentre;
        }
    } else if (view.m_mouseMoved) {
        sceneOrbitCamera(view, host);
        view.m_mouseMoved = 0;
        host.sceneSetCursor(400, 400);
    } else if (view.m_cameraZoomed) {
        scenePlaceCamera(view, host);
    }
    view.m_cameraZoomed = 0;
    plat3d::Vec3 eye{view.m_eye.x, view.m_eye.y, view.m_eye.z};
    plat3d::Vec3 at{view.m_lookAt.x, view.m_lookAt.y, view.m_lookAt.z};
    plat3d::Vec3 up{0, 1, 0};
    if (view.m_cameraMode) {
        // Straight down on the table: +z of the table is up on the screen.
        eye = topViewEye;
        at = topViewLookAt;
        up = {0, 0, 1};
    }
    sceneFindAimTarget(scene, view);
    viewSortBallsByDistance(view);
    plat3d::Matrix matrix;
    if (plat3d::setViewMatrix(matrix, eye, at, up) != plat3d::ok3d) {
        // Looking straight down the world's up: take +z as up instead.
        plat3d::setViewMatrix(matrix, eye, at, {0, 0, 1});
    }
    device.setTransform(plat3d::TransformType::View, matrix);
    if (view.m_mayShoot == 0) {
        scenePhysicsFrame(view, physics);
    }
}

} // namespace billiards
