#pragma once
// The drawing of one frame of the table: table and walls, balls with their
// shadows and gloss, the chalk marker and the cue while the balls rest, and
// the overlays (hit point, ball pictures, combo).
#include "billiards/scene/scene_host.h"
#include "billiards/scene/table_scene.h"
#include "billiards/services/view_services.h"
#include "platform/3d/device.h"

namespace billiards {

// 0, also when the scene cannot begin (then nothing is drawn).
int32_t sceneRender(TableScene& scene, ViewFields& view, plat3d::Device3D& device, SceneHost& host);

// The room: drawn after the table, giving the picture of the room drawn before it.
void sceneDrawWalls(TableScene& scene, const ViewFields& view, plat3d::Device3D& device);
void sceneDrawTable(TableScene& scene, const ViewFields& view, plat3d::Device3D& device);
void sceneDrawBalls(TableScene& scene, ViewFields& view, plat3d::Device3D& device);
void sceneDrawCue(TableScene& scene, const ViewFields& view, plat3d::Device3D& device, SceneHost& host);
void sceneDrawHitPoint(TableScene& scene, plat3d::Device3D& device);
void sceneDrawDigits(TableScene& scene, const ViewFields& view, plat3d::Device3D& device);
void sceneDrawCombo(TableScene& scene, ViewFields& view, plat3d::Device3D& device);

// The aim line of a frame at rest: its end on the table's edge and the cue
// ball's centre into the scene; the chalk angle moves on.
void sceneComputeAimLine(TableScene& scene, const ViewFields& view);

// The table changes from one frame to the next by itself: balls roll, the
// combo count grows, or a ball outside the cushion lines waits to be put
// back. Otherwise the next frame would show the same table (apart from the
// chalk marker's turn, which moves only in frames drawn for another reason).
bool sceneChangesByItself(const TableScene& scene, const ViewFields& view);

// The cue's texture index for a level.
int32_t cueTextureForLevel(int32_t level);

// The strip cell u of the combo picture: cell k spans k x 0.06388 .. (k + 1) x 0.06388.
constexpr float comboCellWidth = 0.06388f;

} // namespace billiards
