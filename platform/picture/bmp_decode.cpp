/*
 * Turns BMP bytes into a Picture in two stages. readBmpLayout checks the headers and fills a
 * BmpLayout with sides, masks, palette and row positions; decodeBmp then walks the stored rows and
 * has convertRow write each one into the picture. bmpBytesRead runs the same header pass without
 * touching pixels, so it agrees with the decoder on where the rows end. An accepted layout has its
 * rows within the stated file size, and the later stages rely on that without checking again.
 */
#include "platform/picture/bmp_decode.h"

#include "platform/encoding/little_endian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// The cast brings back negative numbers: a stored 0xFFFFFFFE becomes -2, the form a top-down
// height takes.
int32_t i32At(const uint8_t* p) { return static_cast<int32_t>(plat::loadU32(p)); }

constexpr uint32_t compressionRgb = 0;
constexpr uint32_t compressionBitFields = 3;

// One colour channel taken out of a pixel word by its mask, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Finds the lowest set bit and the run of ones above it: 0x07E0 gives shift 5 and bits 6. A
    // zero mask leaves early, because the search for a set bit would never end on it.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (mask == 0) {
            return;
        }
        while (((mask >> shift) & 1u) == 0) {
            ++shift;
        }
        // The bound keeps the shift below 32: for 0xFF000000 the shift is 24 and the count stops
        // at 8.
        while (bits < 32 - shift && ((mask >> (shift + bits)) & 1u) != 0) {
            ++bits;
        }
    }
    uint32_t take(uint32_t word) const
    {
        // Without this a zero mask would divide by zero in the last line.
        if (bits == 0) {
            return 0;
        }
        // Shifting by 32 is undefined, so a full-width channel gets its limit as a constant.
        const uint32_t v = ((word & mask) >> shift) & (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
        // A wide channel drops its low bits: ten bits of 0x3FF become 255. Below eight bits the
        // value is stretched instead: 16 of 31 gives 16 * 255 / 31 = 131.
        if (bits >= 8) {
            return v >> (bits - 8);
        }
        // A narrower channel is scaled to the full 0..255.
        return v * 255 / ((1u << bits) - 1);
    }
};

// What the headers say of the pixels, checked against the file's size.
struct BmpLayout {
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    // Five bits a channel, which stands for 16-bit files without masks of their own.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    // Entries the file's table leaves out stay black, so an index beyond a short table still reads
    // a defined colour.
    uint32_t palette[256] = {};
    uint64_t pixelOffset = 0;
    uint64_t stride = 0;

    uint64_t pixelsEnd() const { return pixelOffset + stride * uint64_t(height); }
};

// Reads and checks the headers of a file of `size` bytes whose first `held`
// are at `file`; false for a file that lies or a layout not decoded.
bool readBmpLayout(const uint8_t* file, std::size_t held, std::size_t size, BmpLayout& layout)
{
    held = held < size ? held : size;
    if (file == nullptr || size < bmpFileHeaderSize + 12) {
        return false;
    }
    // The headers from a copy of the file's start, zero where the file ends.
    uint8_t start[bmpHeadersEnd] = {};
    // The reads below go through this copy, so their offsets must stay under bmpHeadersEnd; the
    // furthest, a full table after a 124-byte header, ends at 14 + 124 + 1024 = 1162.
    std::memcpy(start, file, held < bmpHeadersEnd ? held : bmpHeadersEnd);
    const uint8_t* bytes = start;
    const uint64_t pixelOffset = plat::loadU32(bytes + 10);
    const uint8_t* info = bytes + bmpFileHeaderSize;
    const uint32_t infoSize = plat::loadU32(info);
    const bool core = infoSize == 12;
    if (!(core || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124)) {
        return false;
    }
    if (bmpFileHeaderSize + uint64_t(infoSize) > size) {
        return false;
    }
    int64_t width, height;
    uint32_t bitCount, compression = compressionRgb, coloursUsed = 0;
    if (core) {
        width = plat::loadU16(info + 4);
        height = plat::loadU16(info + 6);
        bitCount = plat::loadU16(info + 10);
    } else {
        width = i32At(info + 4);
        height = i32At(info + 8);
        bitCount = plat::loadU16(info + 14);
        compression = plat::loadU32(info + 16);
        coloursUsed = plat::loadU32(info + 32);
    }
    // The height is held in 64 bits, so the most negative 32-bit value can be negated; it becomes
    // 2147483648 and fails the side check.
    const bool topDown = height < 0;
    if (topDown) {
        height = -height;
    }
    if (width < 1 || width > bmpMaxSide || height < 1 || height > bmpMaxSide) {
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return false;
    }
    const bool bitFields = compression == compressionBitFields && (bitCount == 16 || bitCount == 32);
    if (compression != compressionRgb && !bitFields) {
        return false;
    }

    // The colour table, or the channel masks, right after the header.
    uint64_t tableAt = bmpFileHeaderSize + uint64_t(infoSize);
    uint32_t* masks = layout.masks;
    if (bitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (bitFields) {
        // A 40-byte header has the masks after it; longer headers hold them.
        const uint64_t masksAt = infoSize == 40 ? tableAt : bmpFileHeaderSize + 40;
        if (masksAt + 12 > size) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = plat::loadU32(bytes + masksAt + 4 * i);
        }
        if (infoSize == 40) {
            tableAt += 12;
        }
    }
    // A count of zero means a full table, 16 entries for 4 bits. Refusing larger counts also keeps
    // the loop inside the 256 palette entries.
    if (bitCount <= 8) {
        const uint32_t maxColours = 1u << bitCount;
        const uint32_t colours = coloursUsed == 0 ? maxColours : coloursUsed;
        if (colours > maxColours) {
            return false;
        }
        // The 12-byte header goes with blue, green, red triples; the other headers add a fourth
        // byte, which is skipped.
        const uint32_t entrySize = core ? 3 : 4;
        if (tableAt + uint64_t(colours) * entrySize > size) {
            return false;
        }
        for (uint32_t i = 0; i < colours; ++i) {
            const uint8_t* e = bytes + tableAt + uint64_t(i) * entrySize;
            layout.palette[i] = pictureRgb(e[2], e[1], e[0]);
        }
    }

    // Rows are padded to four bytes: three pixels of 24 bits are 72 bits, which round up to 12
    // bytes.
    const uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
    if (pixelOffset < bmpFileHeaderSize + uint64_t(infoSize) || pixelOffset + stride * uint64_t(height) > size) {
        return false;
    }
    // A refusal may already have changed the masks or palette, so a caller must discard the layout
    // when the result is false.
    layout.width = width;
    layout.height = height;
    layout.topDown = topDown;
    layout.bitCount = bitCount;
    layout.pixelOffset = pixelOffset;
    layout.stride = stride;
    return true;
}

// One row of the file's pixels into 0x00RRGGBB words; the depth is chosen
// once a row, not once a pixel.
void convertRow(const BmpLayout& layout, const Channel& red, const Channel& green, const Channel& blue,
                const uint8_t* src, uint32_t* dst)
{
    const int64_t width = layout.width;
    const uint32_t* palette = layout.palette;
    switch (layout.bitCount) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1:
        for (int64_t x = 0; x < width; ++x) {
            dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1u];
        }
        break;
    // The even pixel is the high half of the byte, so 0x34 gives entries 3 and 4.
    case 4:
        for (int64_t x = 0; x < width; ++x) {
            dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu];
        }
        break;
    case 8:
        for (int64_t x = 0; x < width; ++x) {
            dst[x] = palette[src[x]];
        }
        break;
    case 16:
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t word = plat::loadU16(src + 2 * x);
            dst[x] = pictureRgb(uint8_t(red.take(word)), uint8_t(green.take(word)), uint8_t(blue.take(word)));
        }
        break;
    case 24:
        for (int64_t x = 0; x < width; ++x) {
            dst[x] = pictureRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        }
        break;
    default:
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t word = plat::loadU32(src + 4 * x);
            dst[x] = pictureRgb(uint8_t(red.take(word)), uint8_t(green.take(word)), uint8_t(blue.take(word)));
        }
        break;
    }
}

} // namespace

bool decodeBmp(const uint8_t* bytes, std::size_t size, Picture& out) { return decodeBmp(bytes, size, size, out); }

std::size_t bmpBytesRead(const uint8_t* file, std::size_t held, std::size_t size)
{
    BmpLayout layout;
    if (!readBmpLayout(file, held, size, layout)) {
        return std::min(std::min(held, size), bmpHeadersEnd);
    }
    // The header pass copies up to bmpHeadersEnd bytes even when a small picture's rows end
    // sooner, hence the larger of the two.
    return std::size_t(std::max<uint64_t>(layout.pixelsEnd(), std::min<std::size_t>(size, bmpHeadersEnd)));
}

bool decodeBmp(const uint8_t* file, std::size_t held, std::size_t size, Picture& out)
{
    // Released before any check, so that each failure leaves the picture empty.
    out.release();
    held = held < size ? held : size;
    BmpLayout layout;
    if (!readBmpLayout(file, held, size, layout)) {
        return false;
    }
    if (!out.create(int32_t(layout.width), int32_t(layout.height))) {
        return false;
    }
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    const uint64_t stride = layout.stride;
    // A row that runs past the bytes at hand is read from a copy, zero beyond them.
    std::vector<uint8_t> partRow;
    for (int64_t row = 0; row < layout.height; ++row) {
        const uint64_t rowAt = layout.pixelOffset + uint64_t(row) * stride;
        const uint8_t* src = file + rowAt;
        if (rowAt + stride > held) {
            // Refilled with zeros for each such row, or bytes of the row before would show
            // through. With 4 of 12 bytes at hand, the other 8 stay zero.
            partRow.assign(std::size_t(stride), 0);
            if (rowAt < held) {
                std::memcpy(partRow.data(), file + rowAt, std::size_t(held - rowAt));
            }
            src = partRow.data();
        }
        // Bottom-up files store the lowest row first: of two rows, stored row 0 goes to picture
        // row 1.
        uint32_t* dst = out.view().row(int32_t(layout.topDown ? row : layout.height - 1 - row));
        convertRow(layout, red, green, blue, src, dst);
    }
    return true;
}

} // namespace plat
