/*
 * Writes solid or half-mixed colour straight into the draw target's 16-bit pixels. The public
 * functions cut their area to the target and pass one horizontal run at a time to a helper. The
 * helpers check no bounds, so the cutting has to come first. blendRect limits the rows itself and
 * leaves the columns to blendRow.
 */
#include "framework2d/gfx/fill.h"

#include "framework2d/gfx/display.h"
#include "framework2d/gfx/pixels.h"

#include <algorithm>
#include <cstring>

namespace fw2d {

namespace {

// Fills n pixels from p, two per 32-bit word where the row allows it.
void fillRun(uint16_t* p, int32_t n, uint16_t colour)
{
    // With bit 1 of the address set, one single pixel brings p to a 32-bit boundary: n = 6 then
    // goes as one pixel, two pairs and one pixel.
    if (n > 0 && (reinterpret_cast<uintptr_t>(p) & 2)) {
        *p++ = colour;
        --n;
    }
    const uint32_t pair = uint32_t(colour) | (uint32_t(colour) << 16);
    for (; n >= 2; n -= 2, p += 2)
        std::memcpy(p, &pair, 4);
    if (n)
        *p = colour;
}

void mixRun(uint16_t* p, int32_t n, uint16_t colour)
{
    const uint16_t half = (colour >> 1) & halfMask;
    if (n > 0 && (reinterpret_cast<uintptr_t>(p) & 2)) {
        *p = static_cast<uint16_t>(half + ((*p >> 1) & halfMask));
        ++p;
        --n;
    }
    const uint32_t halfPair = uint32_t(half) | (uint32_t(half) << 16);
    for (; n >= 2; n -= 2, p += 2) {
        uint32_t two;
        std::memcpy(&two, p, 4);
        two = halfPair + ((two >> 1) & halfMask2);
        std::memcpy(p, &two, 4);
    }
    if (n)
        *p = static_cast<uint16_t>(half + ((*p >> 1) & halfMask));
}

} // namespace

void fillRect16(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour)
{
    const DrawTarget& t = drawTarget();
    if (!t.pixels)
        return;
    // Callers keep their rectangles inside; the cut only guards the memory.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, t.pitch - 1);
    bottom = std::min(bottom, t.height - 1);
    for (int32_t y = top; y <= bottom && left <= right; ++y)
        fillRun(t.pixels + std::ptrdiff_t(y) * t.pitch + left, right - left + 1, colour);
}

void blendRow(int32_t x, int32_t y, int32_t length, uint16_t colour)
{
    const DrawTarget& t = drawTarget();
    if (!t.pixels || y < 0 || y >= t.height || x >= t.pitch)
        return;
    int64_t from = x;
    // 64 bits keep x + length from overflowing. With x = -3 and length 10 the run becomes pixels 0
    // to 6.
    int64_t to = int64_t(x) + length;  // exclusive
    if (from < 0)
        from = 0;
    if (to > t.pitch)
        to = t.pitch;
    if (to <= from)
        return;
    mixRun(t.pixels + std::ptrdiff_t(y) * t.pitch + from, int32_t(to - from), colour);
}

void blendRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour)
{
    const DrawTarget& t = drawTarget();
    // An inverted rectangle gives length 0, which blendRow ignores.
    const int32_t length = int32_t(std::clamp<int64_t>(int64_t(right) - left + 1, 0, INT32_MAX));
    for (int32_t y = std::max(top, 0); y <= bottom && y < t.height; ++y)
        blendRow(left, y, length, colour);
}

} // namespace fw2d
