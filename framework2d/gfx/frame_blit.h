#pragma once
// The run walker that every sprite blitter shares: it places a loaded frame
// with its hot spot at (x, y), cuts every run to a clip rectangle (always
// within the target) and hands the visible part of each run to a pixel
// operation. Clients' own blitters (level mixes and the like) plug their
// pixel operation in here.
#include "framework2d/gfx/display.h"

#include <algorithm>
#include <cstdint>

namespace fw2d {

// The clip area inside the target: `clip` cut to 0..pitch, 0..height.
inline ClipRect clipToTarget(const ClipRect& clip, const DrawTarget& target)
{
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, target.pitch),
            std::min(clip.bottom, target.height)};
}

inline ClipRect wholeTarget(const DrawTarget& target) { return {0, 0, target.pitch, target.height}; }

// op(uint16_t* dst, const uint16_t* src, int32_t count) for every visible
// part of a run. `frame` must be a frame that a loader has checked.
template <typename PixelOp>
void frameBlit(const uint16_t* frame, int32_t x, int32_t y, const ClipRect& clipIn, const DrawTarget& target,
               PixelOp op)
{
    if (!frame || !target.pixels)
        return;
    const ClipRect clip = clipToTarget(clipIn, target);
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    const int32_t width = static_cast<int16_t>(frame[0]);
    const int32_t height = static_cast<int16_t>(frame[1]);
    const int32_t left = x - static_cast<int16_t>(frame[2]);
    const int32_t top = y - static_cast<int16_t>(frame[3]);
    if (height <= 0 || width <= 0)
        return;
    const int32_t bottom = top + height;
    const int32_t right = left + width;
    if (bottom <= clip.top || top >= clip.bottom || right <= clip.left || left >= clip.right)
        return;

    const uint16_t* p = frame + 4;
    int32_t row = top;
    // Rows above the clip area: step over their runs, touching headers only.
    for (; row < clip.top; ++row) {
        uint32_t runs = *p++;
        for (uint32_t r = 0; r < runs; ++r) {
            uint32_t n = p[1];
            p += 2 + n;
        }
    }
    const int32_t lastRow = std::min(bottom, clip.bottom);
    for (; row < lastRow; ++row) {
        uint16_t* dstRow = target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch;
        uint32_t runs = *p++;
        for (uint32_t r = 0; r < runs; ++r) {
            int32_t runLeft = left + p[0];
            int32_t n = p[1];
            const uint16_t* src = p + 2;
            p += 2 + n;
            int32_t from = std::max(runLeft, clip.left);
            int32_t to = std::min(runLeft + n, clip.right);
            if (from < to)
                op(dstRow + from, src + (from - runLeft), to - from);
        }
    }
}

} // namespace fw2d
