#pragma once
// Showing 16-bit 5-5-5 pixels in a window. The window keeps its own copy of
// what was presented and paints it whenever the toolkit asks, so a surface
// may change right after it was presented.
#include "platform/picture/picture.h"
#include "platform/surface/surface.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <vector>

namespace plat {

// Copies the whole surface (rows of `pitch` pixels) to the client area at
// (0, 0). Pixels beyond the client area are left out.
bool presentSurface(HWND hwnd, const uint16_t* pixels, int width, int height, int pitch);

// Copies the part (srcX, srcY, w, h) of the surface to (dstX, dstY) of the
// client area, clipped to both.
bool presentSurfaceRect(HWND hwnd, const uint16_t* pixels, int width, int height, int pitch, int srcX, int srcY,
                        int w, int h, int dstX, int dstY);

inline bool presentSurface(HWND hwnd, const SurfaceView& s)
{
    return presentSurface(hwnd, s.pixels, s.width, s.height, s.pitch);
}
inline bool presentSurfaceRect(HWND hwnd, const SurfaceView& s, int srcX, int srcY, int w, int h, int dstX, int dstY)
{
    return presentSurfaceRect(hwnd, s.pixels, s.width, s.height, s.pitch, srcX, srcY, w, h, dstX, dstY);
}

// Copies a whole 32-bit picture (0x00RRGGBB) to the client area at (0, 0),
// keeping every colour: the window shows 32-bit pixels from then on.
bool presentPicture(HWND hwnd, const PictureView& picture);

// What the window shows: its client area row by row, 5-5-5, bit 15 clear.
// Empty for an unknown handle.
std::vector<uint16_t> windowPixels(HWND hwnd);

} // namespace plat
