#pragma once
// The placeholder table and room models, in scene units (the table's cloth is
// 625 x 312.5 at y 0, x and z from 0; y up). Faces are wound for the 3D
// layer's convention: seen from the front, a face's vertices turn clockwise,
// so that (b - a) x (c - a) points out of the face.
#include "platform/assetio/billiards_writers.h"

#include <vector>

namespace mkbilliards {

// The table: cloth, cushions, rail, pocket marks, rail marks (in the order
// of the info file's mesh textures).
std::vector<assets::TdfMesh> tableMeshes();
// The room: floor and walls.
std::vector<assets::TdfMesh> wallMeshes();

} // namespace mkbilliards
