// BMP files of every layout the pictures use, and files that lie.
#include "platform/assetio/billiards_writers.h"
#include "platform/picture/bmp_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace plat {
namespace {

// A BMP built field by field, for layouts the asset writer does not make.
struct BmpBuilder {
    // The defaults describe a 3 x 2 picture of 24 bits, so a case sets only what differs.
    uint32_t infoSize = 40;
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> masks;    // bit fields after a 40-byte header
    std::vector<std::vector<uint8_t>> rows;  // as stored, first stored row first (unpadded)

    // Lays the file out in order: file header, information header, masks, palette, rows. The pixel
    // offset is known only after the palette, so it is patched into bytes 10 and 11 at the end.
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out(14, 0);
        auto put16 = [&out](uint32_t v) {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        };
        auto put32 = [&](uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        out[0] = 'B';
        out[1] = 'M';
        put32(infoSize);
        // The short header holds its sides in 16 bits and has no compression or colour count.
        if (infoSize == 12) {
            put16(uint32_t(width));
            put16(uint32_t(height));
            put16(1);
            put16(bitCount);
        } else {
            put32(uint32_t(width));
            put32(uint32_t(height));
            put16(1);
            put16(bitCount);
            put32(compression);
            put32(0);
            put32(2835);
            put32(2835);
            put32(coloursUsed);
            put32(0);
            // Fills a longer header with zeros up to its stated size: the fields written so far
            // end at byte 54, and a 124-byte header must end at 138.
            while (out.size() < 14 + infoSize) {
                out.push_back(0);
            }
        }
        for (uint32_t m : masks) {
            put32(m);
        }
        for (uint32_t c : palette) {
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
            // The decoder steps through the table by 3 bytes after a 12-byte header and by 4
            // otherwise; the filler byte has to match.
            if (infoSize != 12) {
                out.push_back(0);
            }
        }
        const uint32_t offset = uint32_t(out.size());
        for (const auto& row : rows) {
            out.insert(out.end(), row.begin(), row.end());
            // Padding is counted from the first pixel byte, since the offset itself, 54 for
            // instance, need not divide by four. A 9-byte row gets three zeros.
            while ((out.size() - offset) % 4 != 0) {
                out.push_back(0);
            }
        }
        // Two bytes are enough for these files: the largest offset, 14 + 12 + 256 * 3 = 794, is
        // stored as 0x1A, 0x03.
        out[10] = uint8_t(offset);
        out[11] = uint8_t(offset >> 8);
        return out;
    }
};

// Reads the pixels as one run, which works because a Picture's rows follow each other without
// gaps.
std::vector<uint32_t> pixelsOf(const Picture& p)
{
    return std::vector<uint32_t>(p.pixels(), p.pixels() + std::size_t(p.width()) * p.height());
}

TEST(BmpDecode, TheWritersTwentyFourBitFileComesBackPixelForPixel)
{
    // Colours such as 0x123456 differ in each channel, so swapped channels would show, as would
    // rows in the wrong order. Five pixels take 15 bytes, so the row padding is tested as well.
    const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000,
                                          0x808080, 0x010203, 0xABCDEF, 0x102030};
    const std::vector<uint8_t> bmp = assets::encodeBmp(5, 2, pixels);
    Picture p;
    ASSERT_TRUE(decodeBmp(bmp.data(), bmp.size(), p));
    EXPECT_EQ(p.width(), 5);
    EXPECT_EQ(p.height(), 2);
    EXPECT_EQ(pixelsOf(p), pixels);
}

TEST(BmpDecode, EveryPixelLayout)
{
    // Each builds a 3 x 2 picture whose top row is red, green, blue and
    // bottom row white, black, grey (bottom-up files store the bottom row first).
    const std::vector<uint32_t> expected = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    // Each case has its own expected pixels, because one bit holds only two colours and five or
    // six bits cannot give exactly 0x80.
    struct Case {
        const char* what;
        std::function<BmpBuilder()> build;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"8 bits with a table", [&] {
             BmpBuilder b;
             b.bitCount = 8;
             b.coloursUsed = 6;
             b.palette = palette;
             b.rows = {{3, 4, 5}, {0, 1, 2}};
             return b;
         }, expected},
        {"4 bits", [&] {
             BmpBuilder b;
             b.bitCount = 4;
             b.palette = palette;
             // coloursUsed stays 0 here, which makes the decoder ask for all 16 entries.
             b.palette.resize(16);
             // Three pixels fill one and a half bytes: 0x34, 0x50 are entries 3, 4 and 5, and the
             // last half is unused.
             b.rows = {{0x34, 0x50}, {0x01, 0x20}};
             return b;
         }, expected},
        {"1 bit, a two-colour table", [&] {
             BmpBuilder b;
             b.bitCount = 1;
             b.palette = {0x000000, 0xFFFFFF};
             // Only the top three bits count: 010 is black, white, black for the bottom row and
             // 101 the reverse for the top.
             b.rows = {{0b01000000}, {0b10100000}};
             return b;
         }, std::vector<uint32_t>{0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000}},
        {"16 bits five-five-five", [&] {
             BmpBuilder b;
             b.bitCount = 16;
             // The last pixel of the bottom row is 0x4210, which is 16 in each channel; 16 * 255 /
             // 31 = 131, or 0x83.
             b.rows = {{0xFF, 0x7F, 0x00, 0x00, 0x10, 0x42}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}};
             return b;
         }, std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x838383}},
        {"16 bits by bit fields five-six-five", [&] {
             BmpBuilder b;
             b.bitCount = 16;
             b.compression = 3;
             b.masks = {0xF800, 0x07E0, 0x001F};
             // The grey is 0x8410. Red and blue are 16 of 31 and give 0x83, while the six-bit
             // green is 32 of 63: 32 * 255 / 63 = 129, or 0x81.
             b.rows = {{0xFF, 0xFF, 0x00, 0x00, 0x10, 0x84}, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}};
             return b;
         }, std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x838183}},
        {"32 bits", [&] {
             BmpBuilder b;
             b.bitCount = 32;
             // The fourth byte of each pixel lies outside the default masks and has no effect.
             b.rows = {{0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0}, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}};
             return b;
         }, expected},
        {"rows stored top down", [&] {
             BmpBuilder b;
             // With a negative height the first stored row is the top one, so the rows are listed
             // in the other order here.
             b.height = -2;
             b.rows = {{0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0}, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80}};
             return b;
         }, expected},
        {"the old 12-byte header", [&] {
             BmpBuilder b;
             b.infoSize = 12;
             b.bitCount = 8;
             b.palette = palette;
             // A 12-byte header cannot state a colour count, so the decoder expects the full 256
             // entries.
             b.palette.resize(256);
             b.rows = {{3, 4, 5}, {0, 1, 2}};
             return b;
         }, expected},
        {"a 124-byte header", [&] {
             BmpBuilder b;
             b.infoSize = 124;
             b.rows = {{0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80}, {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0}};
             return b;
         }, expected},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = c.build().bytes();
        Picture p;
        ASSERT_TRUE(decodeBmp(bytes.data(), bytes.size(), p)) << c.what;
        EXPECT_EQ(pixelsOf(p), c.expected) << c.what;
        // Given only the bytes it says it reads, the decoder draws the same.
        const std::size_t read = bmpBytesRead(bytes.data(), std::min(bytes.size(), bmpHeadersEnd), bytes.size());
        EXPECT_LE(read, bytes.size()) << c.what;
        Picture fromRead;
        // The full size is still passed beside the shorter `held`, because the header checks
        // compare the rows with the size of the file.
        ASSERT_TRUE(decodeBmp(bytes.data(), read, bytes.size(), fromRead)) << c.what;
        EXPECT_EQ(pixelsOf(fromRead), c.expected) << c.what;
    }
}

// A reader of a stream keeps what the headers say the decoder reads: up to
// the end of the last row, from the headers alone, and never the bytes after.
TEST(BmpDecode, TheBytesReadEndWithTheLastRow)
{
    // At 24 bits the rows take 60 * 3 * 40 = 7200 bytes, well past bmpHeadersEnd, so the answer
    // comes from the rows and not from the room kept for headers.
    std::vector<uint32_t> pixels(60 * 40);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint32_t(i * 0x010305) & 0xFFFFFF;
    }
    const std::vector<uint8_t> bmp = assets::encodeBmp(60, 40, pixels);
    std::vector<uint8_t> longer = bmp;
    // The trailing bytes belong to no row, so the count must stop before them.
    longer.resize(bmp.size() + 500, 0xEE);
    const std::size_t read = bmpBytesRead(longer.data(), bmpHeadersEnd, longer.size());
    EXPECT_EQ(read, bmp.size());
    Picture p;
    ASSERT_TRUE(decodeBmp(longer.data(), read, longer.size(), p));
    EXPECT_EQ(pixelsOf(p), pixels);
    // Headers that are refused ask for no more than the headers' room.
    std::vector<uint8_t> refused = longer;
    // Byte 28 is the low byte of the bit count, and 7 is not a depth the decoder takes.
    refused[28] = 7;
    EXPECT_LE(bmpBytesRead(refused.data(), bmpHeadersEnd, refused.size()), bmpHeadersEnd);
}

TEST(BmpDecode, FilesThatLieAreRefused)
{
    // Four pixels of 24 bits fill 12 bytes exactly, so the file's last byte belongs to a pixel and
    // not to padding.
    const std::vector<uint8_t> good = assets::encodeBmp(4, 3, std::vector<uint32_t>(12, 0x336699));
    // Overwrites a header field in little-endian order. The offsets used below are 10 for the
    // pixel offset, 14 for the header size, 18 and 22 for the sides, 30 for the compression and 46
    // for the colour count.
    auto set32 = [](std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + i] = uint8_t(v >> (8 * i));
        }
    };
    // Each case spoils the good file in one respect, so that one check has to catch it. A width of
    // 0xFFFFFFFC, for example, reads as -4, and a 124-byte header needs 138 bytes where 60 are
    // left.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"cut in the header", [](auto& b) { b.resize(30); }},
        {"cut in the last row", [](auto& b) { b.pop_back(); }},
        {"unknown header size", [&](auto& b) { set32(b, 14, 41); }},
        {"header size past the file", [&](auto& b) { set32(b, 14, 124); b.resize(60); }},
        {"width 0", [&](auto& b) { set32(b, 18, 0); }},
        {"width above 4096", [&](auto& b) { set32(b, 18, 4097); }},
        {"a negative width", [&](auto& b) { set32(b, 18, 0xFFFFFFFC); }},
        {"height beyond 4096 top down", [&](auto& b) { set32(b, 22, uint32_t(-5000)); }},
        {"the most negative height", [&](auto& b) { set32(b, 22, 0x80000000u); }},
        {"7 bits a pixel", [](auto& b) { b[28] = 7; }},
        {"run-length compression", [&](auto& b) { set32(b, 30, 1); }},
        {"bit fields on 24 bits", [&](auto& b) { set32(b, 30, 3); }},
        {"pixel offset past the end", [&](auto& b) { set32(b, 10, 0xFFFFFFF0u); }},
        {"pixel offset inside the header", [&](auto& b) { set32(b, 10, 20); }},
        {"a colour table larger than the bits allow", [&](auto& b) { b[28] = 8; set32(b, 46, 257); }},
        {"a colour table past the end", [&](auto& b) { b[28] = 8; set32(b, 46, 200); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that no damage carries over to the next.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        Picture p;
        EXPECT_FALSE(decodeBmp(bytes.data(), bytes.size(), p)) << c.what;
        EXPECT_FALSE(p.valid()) << c.what;
    }
}

} // namespace
} // namespace plat
