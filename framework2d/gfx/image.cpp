/*
 * Loads one raw picture into 5-5-5 pixels and copies it, whole or in part, to the draw target.
 * Loading goes from file to bytes to header checks to a converted pixel array, which comes from
 * the pool or already belongs to the record. Drawing relies on the record's width, height and
 * pixelCount agreeing, and tests this before each copy. Image rows are image.width pixels apart
 * and target rows t.pitch pixels apart.
 */
#include "framework2d/gfx/image.h"

#include "framework2d/gfx/display.h"
#include "framework2d/gfx/file_bytes.h"
#include "framework2d/gfx/pixels.h"
#include "platform/encoding/little_endian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace fw2d {

namespace {
// Byte 48 is only the base for the reads below, which take bytes 52 to 71; the pixels start at
// byte 136.
constexpr std::size_t headerFields = 48;
constexpr std::size_t pixelsOffset = 136;
} // namespace

int imageLoadBytes(BoardImage& image, const uint8_t* bytes, std::size_t size, int32_t index, WorkPool* pool)
{
    if (!bytes || size < pixelsOffset || index < 0)
        return 0;
    const uint8_t* h = bytes + headerFields;
    const uint32_t field52 = plat::loadU32(h + 4);
    const uint32_t format = plat::loadU32(h + 8);
    const uint32_t count = plat::loadU32(h + 12);
    const uint32_t width = plat::loadU32(h + 16);
    const uint32_t height = plat::loadU32(h + 20);
    if (uint32_t(index) >= count)
        return 0;
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return 0;
    // Sizes in 64 bits, each bounded by the file before the next product.
    const std::size_t body = size - pixelsOffset;
    const uint64_t pixelCount = uint64_t(width) * height;  // < 2^62
    if (pixelCount > body / 2 || pixelCount > UINT32_MAX / 2)
        return 0;
    const uint64_t imageBytes = pixelCount * 2;
    // All pictures have the same size, so the index must fall among the whole ones in the file. A
    // 100 x 50 picture takes 10000 bytes; a body of 25000 holds two, and index 2 fails even if the
    // header counts more.
    if (uint64_t(index) + 1 > body / imageBytes)
        return 0;

    // Held in a local until nothing can fail any more, so a failed load leaves the record
    // unchanged.
    uint16_t* pixels = image.pixels;
    if (pool) {
        pixels = poolAllocArray<uint16_t>(*pool, static_cast<uint32_t>(pixelCount));
        if (!pixels)
            return 0;
    } else if (!pixels || image.pixelCount < pixelCount) {
        return 0;  // the record's own array cannot take this picture
    }
    const uint8_t* src = bytes + pixelsOffset + std::size_t(index) * imageBytes;
    for (uint64_t i = 0; i < pixelCount; ++i) {
        const uint16_t p = plat::loadU16(src + i * 2);
        // Only format 0 is converted; pixels of every other format value are copied as they are.
        pixels[i] = format == 0 ? rgb565To555(p) : p;
    }
    image.pixels = pixels;
    // pixelCount is the capacity of the array, not the size of the picture. A record with room for
    // 10000 pixels that loads 5000 keeps 10000 and can take a larger picture later.
    if (pool)
        image.pixelCount = static_cast<uint32_t>(pixelCount);
    image.imageCount = count;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.field52 = field52;
    image.format = format;
    return 1;
}

int imageLoad(BoardImage& image, const char* fileName, int32_t index, WorkPool* pool)
{
    std::vector<uint8_t> bytes;
    if (!readAssetFile(fileName, bytes))
        return 0;
    return imageLoadBytes(image, bytes.data(), bytes.size(), index, pool);
}

void imageBlit(const BoardImage& image)
{
    const DrawTarget& t = drawTarget();
    if (!t.pixels || !image.pixels || image.width <= 0 || image.height <= 0)
        return;
    // The record may hold fewer pixels than its size says after a failed
    // reload elsewhere; never read past the array.
    if (uint64_t(image.width) * uint64_t(image.height) > image.pixelCount)
        return;
    const int32_t columns = std::min(image.width, t.pitch);
    const int32_t rows = std::min(image.height, t.height);
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(t.pixels + std::ptrdiff_t(y) * t.pitch, image.pixels + std::ptrdiff_t(y) * image.width,
                    std::size_t(columns) * 2);
}

void imageBlitRect(const BoardImage& image, int32_t dstX, int32_t dstY, int32_t left, int32_t top, int32_t right,
                   int32_t bottom)
{
    const DrawTarget& t = drawTarget();
    if (!t.pixels || !image.pixels || image.width <= 0 || image.height <= 0)
        return;
    if (uint64_t(image.width) * uint64_t(image.height) > image.pixelCount)
        return;
    // Cut the source to the image and the destination to the target, moving
    // both corners together; 64-bit so that no edge overflows.
    int64_t srcX = left, srcY = top, outX = dstX, outY = dstY;
    int64_t width = int64_t(right) - left + 1;
    int64_t height = int64_t(bottom) - top + 1;
    auto cut = [](int64_t& src, int64_t& dst, int64_t& length, int64_t srcLimit, int64_t dstLimit) {
        // One skip moves both corners, so the pixels stay matched. With src = -2, dst = -5 and
        // length 20, skip is 5, giving src = 3, dst = 0 and at most 15 pixels. The limits must be
        // applied after the move.
        const int64_t skip = std::max({int64_t(0), -src, -dst});
        src += skip;
        dst += skip;
        length = std::min({length - skip, srcLimit - src, dstLimit - dst});
    };
    cut(srcX, outX, width, image.width, t.pitch);
    cut(srcY, outY, height, image.height, t.height);
    // A rectangle wholly outside leaves a zero or negative length, which must not reach the
    // unsigned size of memcpy.
    if (width <= 0 || height <= 0)
        return;
    for (int64_t row = 0; row < height; ++row)
        std::memcpy(t.pixels + (outY + row) * t.pitch + outX, image.pixels + (srcY + row) * image.width + srcX,
                    std::size_t(width) * 2);
}

} // namespace fw2d
