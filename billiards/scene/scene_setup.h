#pragma once
// The table scene's set-up at every 3D start, the restoring of its device
// objects at every framework start, and its clean-up.
#include "billiards/assets/tdf_model.h"
#include "billiards/scene/table_scene.h"
#include "billiards/services/view_services.h"
#include "platform/3d/framework.h"

namespace billiards {

// Opaque white (0xAARRGGBB): the overlays' vertices and the lights that keep
// the textures' own colours.
inline constexpr plat3d::PackedColour kSceneWhite = 0xFFFFFFFF;

// Textures listed, models read and turned into meshes, cue and shadow
// built. 0 (also after a model that cannot be read: its message box shown
// and the scene left without it).
int32_t sceneInitDeviceObjects(TableScene& scene, const ViewFields& view);
// The screen overlays, the chalk marker, and the hit-point, chalk and combo textures.
void sceneLoadHudTextures(TableScene& scene);
void sceneSetupMeshes(TableScene& scene, const TdfModel& table, const TdfModel& walls);
void sceneBuildCue(TableScene& scene, int32_t ballRadius);
void sceneBuildGuides(TableScene& scene, int32_t ballRadius);
void sceneBuildBallMeshes(TableScene& scene, float radius, int32_t rings);

// Textures onto the device, the spheres anew, materials, stage, projection
// and lights. ok3d, invalidArgument3d without a device, failed3d when a
// texture is missing or the device's capabilities cannot be had.
plat3d::Result sceneRestoreDeviceObjects(TableScene& scene, const ViewFields& view, plat3d::Device3D* device);

// The device check: accepted only with the fog-vertex bit of the triangle
// raster capabilities.
plat3d::Result sceneConfirmDevice(const plat3d::DeviceInfo& device);
int32_t sceneOk();
int32_t sceneReleaseTextures(TableScene& scene);
void sceneFinalCleanup(TableScene& scene);

// The table and wall texture names of an index.
std::string tableTextureName(int32_t index);
std::string wallTextureName(int32_t index, int32_t tnVariant);

// A vertex through a matrix; its normal becomes its new position divided by
// the ball radius in scene units.
void sceneTransformVertex(plat3d::Vertex& v, const plat3d::Matrix& m, int32_t ballRadius);

} // namespace billiards
