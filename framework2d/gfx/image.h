#pragma once
// Raw image files (.img): one picture of a file read into a work pool or
// into the record's own array, and the block copy to the draw target.
#include "framework2d/core/work_pool.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

struct BoardImage {
    uint16_t* pixels = nullptr;
    uint32_t pixelCount = 0;   // how many pixels the array holds
    uint32_t imageCount = 0;   // images in the file
    int32_t width = 0;
    int32_t height = 0;
    uint32_t field52 = 0;      // kept from the header, not used for drawing
    uint32_t format = 0;       // 0 = 5-6-5 in the file (converted), 1 = 5-5-5
};

// Loads image `index` of the file. With a pool the pixels are taken from it;
// without one (null) they are read into the array the record holds, which
// must hold width x height pixels (pixelCount) or the load fails. 1 on
// success; 0 when the file cannot be opened or is damaged (header sizes that
// overflow or pass the file's end), the index is not below the image count,
// or there is no room. On failure the record's array and capacity are kept.
int imageLoad(BoardImage& image, const char* fileName, int32_t index, WorkPool* pool);
// The order the clients' own screens use: (image, file, pool, index).
inline int imageLoad(BoardImage& image, const char* fileName, WorkPool* pool, int32_t index)
{
    return imageLoad(image, fileName, index, pool);
}
int imageLoadBytes(BoardImage& image, const uint8_t* bytes, std::size_t size, int32_t index, WorkPool* pool);

// Copies the image row by row to the top-left corner of the draw target
// (row i to target row i), cut to the target. A record whose array holds
// fewer than width x height pixels (pixelCount) draws nothing.
void imageBlit(const BoardImage& image);

// Copies the rectangle (left, top)-(right, bottom) of the image, edges
// included, to the draw target with its top-left corner at (dstX, dstY);
// with dstX = left and dstY = top it restores the picture under that
// rectangle. The rectangle is cut to the image and the target, so a
// rectangle partly outside either copies only what lies inside both.
void imageBlitRect(const BoardImage& image, int32_t dstX, int32_t dstY, int32_t left, int32_t top, int32_t right,
                   int32_t bottom);

} // namespace fw2d
