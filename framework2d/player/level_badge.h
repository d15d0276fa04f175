#pragma once
// Level badges: one frame of "Sprite\playerLevel.spr" per level.
#include <cstdint>

namespace fw2d {

// Draws the badge with its hot spot at (x, y), unclipped. A level from the
// server that has no badge frame draws nothing.
void drawLevelBadge(int32_t x, int32_t y, int32_t level);
// The local player's badge.
void drawMyLevelBadge(int32_t x, int32_t y);

} // namespace fw2d
