#pragma once
// The table scene's frame move: the camera orbiting the cue ball, the view
// matrix, the first ball on the aim line, the drawing order and the physics.
#include "billiards/scene/scene_host.h"
#include "billiards/scene/table_scene.h"
#include "billiards/services/view_services.h"
#include "platform/3d/device.h"

namespace billiards {

void sceneFrameMove(TableScene& scene, ViewFields& view, plat3d::Device3D& device, SceneHost& host,
                    PhysicsHost& physics);
// Pitch and yaw from the last frame's mouse motion; eye and look-at around
// the cue ball; the aim point straight away from the camera.
void sceneOrbitCamera(ViewFields& view, SceneHost& host);
// Eye and look-at around the cue ball from the camera's pitch, yaw and
// distance as they are; the aim point straight away from the camera.
void scenePlaceCamera(ViewFields& view, SceneHost& host);
// The nearest ball on the previous frame's aim line, ahead of the cue ball.
void sceneFindAimTarget(TableScene& scene, const ViewFields& view);

// The eye and look-at of the top view (ball in hand).
constexpr plat3d::Vec3 topViewEye{312.5f, 906.25f, 156.25f};
constexpr plat3d::Vec3 topViewLookAt{312.5f, 3.125f, 156.25f};

} // namespace billiards
