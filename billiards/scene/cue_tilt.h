#pragma once
// How far the cue tilts to clear what lies behind the cue ball: a ball on
// the aim line behind it, or the rail towards the camera.
#include "billiards/scene/table_scene.h"
#include "billiards/services/view_services.h"

namespace billiards {

// Where the line z = K x + B (table units) meets an edge of the table; 1
// when that point lies on the edge. X and Z are written either way.
int32_t edgeCrossLeft(float K, float B, float& X, float& Z);
int32_t edgeCrossRight(float K, float B, float& X, float& Z);
int32_t edgeCrossTop(float K, float B, float& X, float& Z);
int32_t edgeCrossBottom(float K, float B, float& X, float& Z);

// 0..0.9: the rail behind the cue ball, towards the camera.
double sceneCushionTilt(const ViewFields& view);
// At most -0.06: a negative tilt raises the butt.
double sceneCueTilt(const TableScene& scene, const ViewFields& view);

} // namespace billiards
