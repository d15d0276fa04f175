/*
 * Checks loading of board images and copying them to the draw target. Image bytes are encoded in
 * memory, then either written to the private folder for imageLoad or handed straight to
 * imageLoadBytes; both fill a BoardImage whose pixels come from a work pool or, with a null pool,
 * go into the array the record already has. The blit tests then draw such a record over a plain
 * background and compare every target pixel with a value computed from its position.
 */
#include "framework2d/gfx/image.h"

#include "framework2d/gfx/display.h"
#include "gfx_fixture.h"

#include <functional>

namespace fw2d {
namespace {

using testing::GfxTest;
using Bytes = std::vector<uint8_t>;

using testing::put32;

// w x h pixels numbered from `first`.
std::vector<uint16_t> numbered(int w, int h, uint16_t first)
{
    std::vector<uint16_t> p(size_t(w) * h);
    // Consecutive values make a wrong row, column or image index visible. The largest image here
    // has 23 x 14 = 322 pixels, so no value wraps round at 16 bits.
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint16_t>(first + i);
    return p;
}

// Adds only a suite name of its own, which GfxTest also puts into the name of the private folder.
struct ImageTest : GfxTest {};

TEST_F(ImageTest, LoadsTheChosenImageAndConvertsFormatZero)
{
    // Format 0 is converted from 5-6-5 to 5-5-5: 0x07E0 has green 63, which halves to 31 and gives
    // 0x03E0. Format 1 is kept bit for bit, even with the top bit set as in 0xFFFF.
    struct Case { uint32_t format; uint16_t filePixel, loaded; };
    for (Case c : {Case{0, 0xFFFF, 0x7FFF}, Case{0, 0x07E0, 0x03E0}, Case{1, 0xFFFF, 0xFFFF}, Case{1, 0x1234, 0x1234}}) {
        std::vector<uint16_t> second(6, c.filePixel);
        // Image 0 holds 0 to 5 and image 1 the case's pixel, so loading the wrong one shows. The
        // file is opened below with a backslash and different letter case, which the lookup has to
        // accept.
        put("Image/board.img", assets::encodeImage(3, 2, c.format, {numbered(3, 2, 0), second}, 0xABCD));
        BoardImage image;
        ASSERT_EQ(imageLoad(image, "image\\Board.IMG", 1, &pool), 1);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.imageCount, 2u);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.field52, 0xABCDu);
        EXPECT_EQ(image.pixelCount, 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(image.pixels[i], c.loaded) << "format " << c.format;
    }
}

TEST_F(ImageTest, IndexMissingFileAndFullPoolFail)
{
    put("two.img", assets::encodeImage(2, 2, 1, {numbered(2, 2, 0), numbered(2, 2, 9)}));
    BoardImage image;
    EXPECT_EQ(imageLoad(image, "two.img", 2, &pool), 0);
    EXPECT_EQ(imageLoad(image, "two.img", -1, &pool), 0);
    EXPECT_EQ(imageLoad(image, "none.img", 0, &pool), 0);
    // The image needs four 16-bit pixels, 8 bytes, which do not fit into this pool.
    WorkPool tiny;
    ASSERT_EQ(poolCreate(tiny, 4), 1);
    EXPECT_EQ(imageLoad(image, "two.img", 0, &tiny), 0);
    poolFree(tiny);
    EXPECT_EQ(image.pixels, nullptr);
    // The clients' own argument order.
    ASSERT_EQ(imageLoad(image, "two.img", &pool, 1), 1);
    // Image 1 is numbered from 9 and image 0 from 0, so a 9 shows that the index arrived through
    // this overload.
    EXPECT_EQ(image.pixels[0], 9);
}

TEST_F(ImageTest, ReloadIntoTheRecordsOwnArrayChecksItsCapacity)
{
    put("small.img", assets::encodeImage(2, 2, 1, {numbered(2, 2, 100)}));
    put("large.img", assets::encodeImage(3, 3, 1, {numbered(3, 3, 200)}));
    BoardImage image;
    ASSERT_EQ(imageLoad(image, "small.img", 0, &pool), 1);
    uint16_t* array = image.pixels;

    EXPECT_EQ(imageLoad(image, "large.img", 0, nullptr), 0);  // 9 pixels into 4
    EXPECT_EQ(image.pixels, array);
    EXPECT_EQ(image.width, 2);  // the record still describes what it holds
    EXPECT_EQ(image.pixels[0], 100);

    put("small2.img", assets::encodeImage(2, 2, 1, {numbered(2, 2, 300)}));
    // With a null pool the pixels go into the existing array, and four fit exactly. A record
    // without an array has nowhere to put them and fails, as noArray does below.
    ASSERT_EQ(imageLoad(image, "small2.img", 0, nullptr), 1);
    EXPECT_EQ(image.pixels, array);
    EXPECT_EQ(image.pixels[3], 303);

    BoardImage noArray;
    EXPECT_EQ(imageLoad(noArray, "small.img", 0, nullptr), 0);
}

TEST_F(ImageTest, DamagedHeadersFail)
{
    // Two images of 4 x 2 pixels, 16 bytes each. The header words changed below are the image
    // count at offset 60, the width at 64 and the height at 68.
    const Bytes good = assets::encodeImage(4, 2, 0, {numbered(4, 2, 1), numbered(4, 2, 1)});
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        int32_t index;
    };
    // Several cases pass a simple check and must be caught by a later one. 0x10000 x 0x10001 is
    // 0x100010000, which cut to 32 bits looks like only 0x10000 pixels. With height 3 an image
    // takes 24 bytes, so image 1 would end at 48 of the 32 stored. Count 3 makes index 2 look
    // valid although only two images follow.
    const Case cases[] = {
        {"shorter than the header", [](Bytes& b) { b.resize(135); }, 0},
        {"truncated pixels of the last image", [](Bytes& b) { b.resize(b.size() - 1); }, 1},
        {"width x height overflows 32 bits", [](Bytes& b) { put32(b, 64, 0x10000); put32(b, 68, 0x10001); }, 0},
        {"width x height overflows 64-bit bytes", [](Bytes& b) { put32(b, 64, 0xFFFFFFFF); put32(b, 68, 0xFFFFFFFF); }, 0},
        {"size beyond the file", [](Bytes& b) { put32(b, 68, 3); }, 1},
        {"zero width", [](Bytes& b) { put32(b, 64, 0); }, 0},
        {"count says more images than stored", [](Bytes& b) { put32(b, 60, 3); }, 2},
        {"huge index into a huge count", [](Bytes& b) { put32(b, 60, 0x7FFFFFFF); }, 0x7FFFFFF0},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        BoardImage image;
        EXPECT_EQ(imageLoadBytes(image, bad.data(), bad.size(), c.index, &pool), 0) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }
    // The undamaged bytes still load, so the failures above come from the damage and not from the
    // base data.
    BoardImage image;
    EXPECT_EQ(imageLoadBytes(image, good.data(), good.size(), 1, &pool), 1);
}

TEST_F(ImageTest, BlitCopiesRowsToTheTopLeftCutToTheTarget)
{
    constexpr uint16_t bg = 0x0C63;
    struct Case { int w, h; };
    for (Case c : {Case{5, 3}, Case{W, H}, Case{W + 7, H + 2}}) {
        put("b.img", assets::encodeImage(c.w, c.h, 1, {numbered(c.w, c.h, 1)}));
        BoardImage image;
        ASSERT_EQ(imageLoad(image, "b.img", 0, &pool), 1);
        fillAll(bg);
        imageBlit(image);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The source row step is the image's width, not the target's pitch: in the 23-wide
                // image, pixel (0, 1) is 1 + 23 = 24. Pixels beyond the 16 x 12 target are
                // dropped.
                const uint16_t want = (x < c.w && y < c.h) ? uint16_t(1 + y * c.w + x) : bg;
                ASSERT_EQ(px(x, y), want) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
    // A record that claims more pixels than its array holds draws nothing.
    BoardImage lying;
    // 8 x 8 claims 64 pixels while the array has 4. Not even the first pixel may be drawn.
    uint16_t four[4] = {1, 2, 3, 4};
    lying.pixels = four;
    lying.pixelCount = 4;
    lying.width = 8;
    lying.height = 8;
    fillAll(bg);
    imageBlit(lying);
    EXPECT_EQ(px(0, 0), bg);
}

TEST_F(ImageTest, RectangleBlitRestoresThatRectangleEdgesIncluded)
{
    // A 20 x 10 image (wider than the 16 x 12 target) numbered from 1.
    constexpr int IW = 20, IH = 10;
    put("r.img", assets::encodeImage(IW, IH, 1, {numbered(IW, IH, 1)}));
    BoardImage image;
    ASSERT_EQ(imageLoad(image, "r.img", 0, &pool), 1);
    constexpr uint16_t bg = 0x0C63;
    struct Case {
        const char* what;
        int32_t dstX, dstY, left, top, right, bottom;
        int32_t fromX, fromY, toX, toY;  // the source rectangle that lands, inclusive; toX < fromX: none
    };
    // Source columns 12 to 19 placed at 12 are cut at 15, the last target column. Rows 8 to 11 end
    // at 9 because the image has ten rows, although the target has twelve.
    const Case cases[] = {
        {"restores in place", 3, 2, 3, 2, 9, 6, 3, 2, 9, 6},
        {"one pixel", 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
        {"a row of the image", 0, 4, 0, 4, 15, 4, 0, 4, 15, 4},
        {"to another place", 1, 1, 10, 5, 13, 8, 10, 5, 13, 8},
        {"cut at the target's right edge", 12, 0, 12, 0, 19, 3, 12, 0, 15, 3},
        {"cut at the image's bottom", 0, 8, 0, 8, 4, 11, 0, 8, 4, 9},
        {"cut at the left and top", -2, -1, -2, -1, 2, 2, 0, 0, 2, 2},
        {"right before left", 5, 5, 5, 5, 4, 9, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        fillAll(bg);
        imageBlitRect(image, c.dstX, c.dstY, c.left, c.top, c.right, c.bottom);
        // The distance from source to target. For the move to another place it is 1 - 10 = -9 and
        // 1 - 5 = -4, so target (1, 1) must hold source (10, 5), numbered 1 + 5 * 20 + 10 = 111.
        const int32_t dx = c.dstX - c.left, dy = c.dstY - c.top;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int32_t sx = x - dx, sy = y - dy;
                const bool lands = sx >= c.fromX && sx <= c.toX && sy >= c.fromY && sy <= c.toY;
                const uint16_t want = lands ? uint16_t(1 + sy * IW + sx) : bg;
                ASSERT_EQ(px(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

} // namespace
} // namespace fw2d
