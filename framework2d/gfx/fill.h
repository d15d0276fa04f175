#pragma once
// Fills and 50% blends of rectangles of the draw target.
#include <cstdint>

namespace fw2d {

// Fills the inclusive rectangle with the colour, two pixels per 32-bit word.
// Parts outside the target are left out.
void fillRect16(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);

// Mixes `length` pixels of row y from x on 50% with the colour; the run is
// cut to the row and nothing happens for a row outside the target.
void blendRow(int32_t x, int32_t y, int32_t length, uint16_t colour);

// blendRow for every row of the inclusive rectangle.
void blendRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);

} // namespace fw2d
