/*
 * Checks drawing of sprite frames, from a loaded set and from singly loaded frames, in the opaque,
 * clipped, half-mixed and table-blended variants. The fixture encodes four frames into s.spr,
 * loads them as a set and paints the target with one background colour. Tests draw at a position
 * and compare the target with pixels worked out independently. The clip rectangles are shared
 * state outside the draw calls, so a test sets them before it draws with a clipped variant.
 */
#include "framework2d/gfx/sprite.h"

#include "framework2d/gfx/pixels.h"
#include "gfx_fixture.h"

#include <functional>

namespace fw2d {
namespace {

using assets::SpriteFrameImage;
using testing::GfxTest;
using testing::solidFrame;
using testing::solidPixel;

// Blue is 4 here, but 1 in solidFrame's pixels and 2 in the wide frame, so none of those can be
// mistaken for background.
constexpr uint16_t background = 0x1084;

struct SpriteDrawTest : GfxTest {
    SpriteSet set;
    // Frame 0: 8x8 solid, hot spot (2, 3). Frame 1: 3x2 with the middle
    // column uncovered. Frame 2: 24x2 solid (wider than the target).
    // Frame 3: 5x1 of one colour (for the blend modes).
    void SetUp() override
    {
        // Has to come first: it enters the private folder that put writes to, and makes the pool
        // and target that loading and fillAll use.
        GfxTest::SetUp();
        SpriteFrameImage holed = solidFrame(3, 2);
        holed.clear(1, 0);
        holed.clear(1, 1);
        SpriteFrameImage plain(5, 1);
        for (int x = 0; x < 5; ++x)
            plain.set(x, 0, assets::rgb565(255, 255, 255));
        // Red is the row plus 1 and green the column, so each pixel tells where it came from. x <<
        // 6 skips the lowest green bit, which the conversion to 5-5-5 drops.
        SpriteFrameImage wide(24, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 24; ++x)
                wide.set(x, y, static_cast<uint16_t>(((y + 1) << 11) | (x << 6) | 2));
        // The order in this list gives the frame numbers used by the tests.
        put("s.spr", assets::encodeSprite({solidFrame(8, 8, 2, 3), holed, wide, plain}));
        ASSERT_EQ(spriteSetLoad(set, "s.spr", pool), 1);
        fillAll(background);
    }

    // What the target holds after drawing an opaque frame at (left, top)
    // within `clip`, with frame pixel (fx, fy) given by `pixel`.
    template <typename Pixel>
    std::vector<uint16_t> expected(int32_t left, int32_t top, int32_t w, int32_t h, ClipRect clip, Pixel pixel)
    {
        std::vector<uint16_t> out(W * H, background);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inFrame = x >= left && x < left + w && y >= top && y < top + h;
                // Right and bottom of a clip rectangle are exclusive, so {0, 0, W, H} is the whole
                // target and equal left and right mean empty.
                const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (inFrame && inClip)
                    out[y * W + x] = pixel(x - left, y - top);
            }
        return out;
    }
};

TEST_F(SpriteDrawTest, OpaqueFrameIsPlacedByItsHotSpotAndCutToTheTarget)
{
    struct Case { const char* what; int32_t x, y; };
    // The hot spot (2, 3) is subtracted from x and y. W + 2 therefore puts the left edge at 16,
    // the first column outside, and H + 3 puts the top at row 12. At (W - 1, H - 1) the frame
    // starts at (13, 8) and shows three columns and four rows.
    const Case cases[] = {
        {"inside", 5, 4},
        {"top-left corner at (-5, -5)", -3, -2},
        {"cut at the right and bottom edges", W - 1, H - 1},
        {"entirely right of the target", W + 2, 4},
        {"entirely below the target", 4, H + 3},
        {"entirely above and left", -8, -9},
    };
    const ClipRect whole{0, 0, W, H};
    for (const Case& c : cases) {
        fillAll(background);
        spriteDraw(set, c.x, c.y, 0);
        EXPECT_EQ(snapshot(), expected(c.x - 2, c.y - 3, 8, 8, whole, solidPixel)) << c.what;
    }
    // A frame cut away completely is still a valid frame, so no debug file may appear.
    EXPECT_FALSE(exists("sprite01.txt"));
    // From the sixth row and column: frame pixel (5, 5) lands at (0, 0).
    fillAll(background);
    spriteDraw(set, -3, -2, 0);
    EXPECT_EQ(px(0, 0), solidPixel(5, 5));
}

TEST_F(SpriteDrawTest, WideFrameAtNegativeXIsCutAtBothEdges)
{
    // The hot spot is (0, 0), so target columns 0 to 15 show frame columns 4 to 19.
    spriteDraw(set, -4, 5, 2);
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(px(x, 5), packRgb16(1, 2 * (x + 4), 2)) << x;
        EXPECT_EQ(px(x, 6), packRgb16(2, 2 * (x + 4), 2)) << x;
        EXPECT_EQ(px(x, 7), background) << x;
    }
    // The four columns left of the target would fall on columns 12 to 15 of row 4 if they were
    // written without a cut, since rows follow each other in memory.
    EXPECT_EQ(px(W - 1, 4), background);
}

TEST_F(SpriteDrawTest, UncoveredPixelsStayTransparent)
{
    spriteDraw(set, 4, 4, 1);
    EXPECT_EQ(px(4, 4), solidPixel(0, 0));
    EXPECT_EQ(px(5, 4), background);
    EXPECT_EQ(px(6, 5), solidPixel(2, 1));
    EXPECT_EQ(px(5, 5), background);
}

TEST_F(SpriteDrawTest, ClippedVariantsDrawOnlyInsideTheirClipRect)
{
    struct Case { const char* what; ClipRect clip; int32_t x, y; };
    const Case cases[] = {
        {"frame across all four edges", {3, 2, 7, 6}, 3, 3},
        {"frame wider than the clip", {4, 0, 6, H}, 2, 3},
        {"frame left of the clip", {9, 0, W, H}, 2, 3},
        {"clip larger than the target", {-50, -50, 500, 500}, W - 2, H - 2},
        {"empty clip", {5, 5, 5, 9}, 6, 7},
    };
    for (const Case& c : cases) {
        // The target's edges apply as well as the clip, so the expected area is where the two
        // overlap. For the clip from -50 to 500 that is the whole target.
        const ClipRect visible{std::max(c.clip.left, 0), std::max(c.clip.top, 0), std::min(c.clip.right, W),
                               std::min(c.clip.bottom, H)};
        fillAll(background);
        spriteClipRect() = c.clip;
        spriteDrawClipped(set, c.x, c.y, 0);
        EXPECT_EQ(snapshot(), expected(c.x - 2, c.y - 3, 8, 8, visible, solidPixel)) << c.what;

        LoadedFrame frame;
        ASSERT_EQ(spriteLoadFrame(frame, "s.spr", 0, pool), FrameLoadDone);
        fillAll(background);
        frameClipRect() = c.clip;
        // Single frames use frameClipRect and sets use spriteClipRect. With the latter emptied, a
        // draw that read the wrong one would show nothing.
        spriteClipRect() = {};
        loadedFrameDrawClipped(frame, c.x, c.y);
        EXPECT_EQ(snapshot(), expected(c.x - 2, c.y - 3, 8, 8, visible, solidPixel)) << "loaded: " << c.what;
    }
}

TEST_F(SpriteDrawTest, LoadedFrameDrawsLikeTheSetAndAnEmptyOneDrawsNothing)
{
    LoadedFrame frame;
    ASSERT_EQ(spriteLoadFrame(frame, "s.spr", 1, pool), FrameLoadDone);
    loadedFrameDraw(frame, 4, 4);
    const auto fromFrame = snapshot();
    fillAll(background);
    spriteDraw(set, 4, 4, 1);
    EXPECT_EQ(snapshot(), fromFrame);

    fillAll(background);
    loadedFrameDraw(LoadedFrame{}, 4, 4);
    loadedFrameDrawClipped(LoadedFrame{}, 4, 4);
    EXPECT_EQ(snapshot(), std::vector<uint16_t>(W * H, background));
}

TEST_F(SpriteDrawTest, HalfMixesEachCoveredPixelWithTheTarget)
{
    // Gives each target pixel a different value, the last being 191 * 273 = 52143, which still
    // fits in 16 bits.
    for (int i = 0; i < W * H; ++i)
        drawTarget().pixels[i] = static_cast<uint16_t>(i * 0x0111);
    const auto before = snapshot();
    // Frame 0 rows are 8 pixels; placed at an odd column the pairs straddle words.
    spriteDrawHalf(set, 3, 3, 0);
    const auto after = snapshot();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Placed at (3, 3) with hot spot (2, 3), the frame covers columns 1 to 8 and rows 0 to
            // 7.
            const bool in = x >= 1 && x < 9 && y >= 0 && y < 8;
            const uint16_t want = in ? mixHalf(solidPixel(x - 1, y), before[y * W + x]) : before[y * W + x];
            ASSERT_EQ(after[y * W + x], want) << x << "," << y;
        }
    // Odd runs: frame 1 has two runs of one pixel per row.
    fillAll(0x7FFF);
    spriteDrawHalf(set, 0, 0, 1);
    EXPECT_EQ(px(0, 0), mixHalf(solidPixel(0, 0), 0x7FFF));
    EXPECT_EQ(px(1, 0), 0x7FFF);
}

TEST_F(SpriteDrawTest, BlendUsesTheModeTablesPerPixel)
{
    // White sprite over white: difference gives black, add stays white.
    struct Case { int32_t mode; uint16_t under, want; };
    // The sprite is white, so the source is 31 in every channel. Difference and inverse darken on
    // white give 0, and lighten gives 31 whatever lies below. Dodge raises red from 1 to 31 but
    // leaves the zero green and blue at 0.
    const Case cases[] = {
        {BlendDifference, 0x7FFF, 0x0000},
        {BlendAdd, 0x7FFF, 0x7FFF},
        {BlendAdd, 0x0000, 0x7FFF},
        {BlendLighten, 0x1234, 0x7FFF},
        {BlendInverseDarken, 0x7FFF, 0x0000},
        {BlendColourDodge, packRgb16(1, 0, 0), packRgb16(31, 0, 0)},
    };
    for (const Case& c : cases) {
        fillAll(c.under);
        spriteDrawBlend(set, 2, 2, 3, c.mode);
        for (int x = 2; x < 7; ++x)
            ASSERT_EQ(px(x, 2), c.want) << "mode " << c.mode << " x " << x;
        // The 5 x 1 frame covers columns 2 to 6 of row 2; these are the first pixels past its
        // right end and below it.
        EXPECT_EQ(px(7, 2), c.under);
        EXPECT_EQ(px(2, 3), c.under);
    }
    // A mode outside 0-6 draws nothing.
    for (int32_t mode : {-1, 7, 1000}) {
        fillAll(background);
        spriteDrawBlend(set, 2, 2, 3, mode);
        EXPECT_EQ(snapshot(), std::vector<uint16_t>(W * H, background)) << mode;
    }
}

TEST_F(SpriteDrawTest, FrameBeyondTheSetDrawsNothingAndLeavesADebugLine)
{
    struct Case {
        const char* what;
        std::function<void()> draw;
        const char* file;
        const char* afterTwo;  // the file after two bad calls
    };
    // Valid frame numbers run from 0 to n - 1, so n is the first one past the end.
    const int32_t n = set.frameCount;
    const Case cases[] = {
        {"spriteDraw appends", [&] { spriteDraw(set, 1, 1, n); }, "sprite01.txt", "1111\r\n1111\r\n"},
        {"spriteDrawClipped rewrites", [&] { spriteDrawClipped(set, 1, 1, n); }, "sprite01.txt", "1111"},
        {"spriteDrawHalf", [&] { spriteDrawHalf(set, 1, 1, n + 5); }, "sprite02.txt", "1111"},
        {"spriteDrawBlend", [&] { spriteDrawBlend(set, 1, 1, -1, BlendAdd); }, "sprite03.txt", "1111"},
    };
    // Opens the clip to the whole target, because a new context starts with an empty one.
    // Otherwise the clipped variant would draw nothing for that reason and not because of the
    // frame number.
    spriteClipRect() = {0, 0, W, H};
    for (const Case& c : cases) {
        // The first two cases share sprite01.txt, so each starts without it. Two calls then tell
        // appending, which leaves two lines, from rewriting, which leaves one entry.
        std::filesystem::remove(c.file);
        c.draw();
        c.draw();
        EXPECT_EQ(snapshot(), std::vector<uint16_t>(W * H, background)) << c.what;
        EXPECT_EQ(readText(c.file), c.afterTwo) << c.what;
    }
}

TEST_F(SpriteDrawTest, NothingIsDrawnWithoutATarget)
{
    // Release also clears the draw target, so the calls below meet a null pixel pointer. There is
    // no buffer left to compare; the test passes by getting to its end.
    displayRelease();
    spriteDraw(set, 1, 1, 0);
    spriteDrawHalf(set, 1, 1, 0);
    spriteDrawBlend(set, 1, 1, 0, BlendAdd);
    spriteDrawClipped(set, 1, 1, 0);
    SUCCEED();
}

} // namespace
} // namespace fw2d
