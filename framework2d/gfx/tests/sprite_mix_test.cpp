// The clipped mixing blitters against a plain per-pixel reference: every
// target pixel is computed channel by channel from the formula and compared
// with what the blitter left, over levels, modes, clip rectangles and frames
// with odd and even runs.
#include "framework2d/gfx/sprite.h"

#include "framework2d/gfx/pixels.h"
#include "gfx_fixture.h"

#include <functional>
#include <string>

namespace fw2d {
namespace {

using assets::SpriteFrameImage;
using testing::GfxTest;
using testing::solidFrame;

// Channel c (0 blue, 1 green, 2 red) of a 5-5-5 pixel, and back.
uint32_t channel(uint16_t p, int c) { return (p >> (5 * c)) & 31u; }
template <typename Mix>
uint16_t perChannel(uint16_t s, uint16_t d, Mix mix)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
        out |= mix(channel(s, c), channel(d, c)) << (5 * c);
    return static_cast<uint16_t>(out);
}

uint16_t levelReference(uint16_t s, uint16_t d, uint32_t level)
{
    return perChannel(s, d, [level](uint32_t sc, uint32_t dc) { return dc * level / 32 + sc * (32 - level) / 32; });
}
uint16_t halfReference(uint16_t s, uint16_t d)
{
    return perChannel(s, d, [](uint32_t sc, uint32_t dc) { return sc / 2 + dc / 2; });
}
uint16_t blendReference(uint16_t s, uint16_t d, int mode)
{
    return perChannel(s, d, [mode](uint32_t sc, uint32_t dc) { return blendValue(mode, sc, dc); });
}

struct Frame {
    const char* what;
    int32_t index;
    int32_t width, height, hotX, hotY;
};

struct SpriteMixTest : GfxTest {
    SpriteSet set;
    // Frame 0: 8 x 8 solid, hot spot (2, 3): even runs.
    // Frame 1: 9 x 3, row 0 runs of 1, 2 and 3 pixels, row 1 one run of 9,
    //          row 2 one run of 8 from x = 1.
    // Frame 2: 24 x 2 solid, wider than the target and every clip.
    // Frame 3: 5 x 2 of white (saturation).
    std::vector<SpriteFrameImage> frames;
    const std::vector<Frame> shapes = {
        {"8x8 solid", 0, 8, 8, 2, 3}, {"odd and even runs", 1, 9, 3, 0, 0}, {"wide", 2, 24, 2, 0, 0}};

    void SetUp() override
    {
        GfxTest::SetUp();
        SpriteFrameImage runs = solidFrame(9, 3);
        for (int x : {1, 4, 8})
            runs.clear(x, 0);
        runs.clear(0, 2);
        SpriteFrameImage white(5, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                white.set(x, y, assets::rgb565(255, 255, 255));
        frames = {solidFrame(8, 8, 2, 3), runs, solidFrame(24, 2), white};
        put("mix.spr", assets::encodeSprite(frames));
        ASSERT_EQ(spriteSetLoad(set, "mix.spr", pool), 1);
        paintBackground();
    }

    // Every channel value occurs somewhere: pixel i holds i * 0x0111.
    void paintBackground()
    {
        for (int i = 0; i < W * H; ++i)
            drawTarget().pixels[i] = static_cast<uint16_t>((i * 0x0111) & 0x7FFF);
    }

    // The frame's 5-5-5 pixel at (fx, fy), or -1 where it is transparent.
    int32_t framePixel(int32_t index, int32_t fx, int32_t fy) const
    {
        const SpriteFrameImage& f = frames[std::size_t(index)];
        const std::size_t i = std::size_t(fy) * std::size_t(f.width) + std::size_t(fx);
        return f.covered[i] ? rgb565To555(f.pixels[i]) : -1;
    }

    static ClipRect inTarget(ClipRect c)
    {
        return {std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, W), std::min(c.bottom, H)};
    }

    // What the target holds after mixing frame `f` at (x, y) inside `clip`
    // over `before`.
    std::vector<uint16_t> reference(const std::vector<uint16_t>& before, const Frame& f, int32_t x, int32_t y,
                                    ClipRect clip, const std::function<uint16_t(uint16_t, uint16_t)>& mix) const
    {
        std::vector<uint16_t> out = before;
        const int32_t left = x - f.hotX;
        const int32_t top = y - f.hotY;
        for (int py = 0; py < H; ++py)
            for (int pxl = 0; pxl < W; ++pxl) {
                if (pxl < clip.left || pxl >= clip.right || py < clip.top || py >= clip.bottom)
                    continue;
                const int32_t fx = pxl - left, fy = py - top;
                if (fx < 0 || fy < 0 || fx >= f.width || fy >= f.height)
                    continue;
                const int32_t s = framePixel(f.index, fx, fy);
                if (s >= 0)
                    out[py * W + pxl] = mix(uint16_t(s), before[py * W + pxl]);
            }
        return out;
    }
};

struct Placement {
    const char* what;
    ClipRect clip;
    int32_t x, y;
};

// Each side cut, a frame wider than the clip, a clip beyond the target, an
// empty clip and a frame wholly outside.
const Placement placements[] = {
    {"inside", {0, 0, 16, 12}, 5, 4},
    {"left side cut", {6, 0, 16, 12}, 5, 4},
    {"right side cut", {0, 0, 8, 12}, 5, 4},
    {"top cut", {0, 4, 16, 12}, 5, 4},
    {"bottom cut", {0, 0, 16, 6}, 5, 4},
    {"all four sides", {4, 3, 9, 7}, 5, 4},
    {"odd start column", {3, 2, 14, 10}, 4, 5},
    {"clip beyond the target", {-40, -40, 400, 400}, 12, 9},
    {"wholly left of the clip", {12, 0, 16, 12}, 0, 4},
    {"empty clip", {5, 5, 5, 9}, 6, 7},
};

TEST_F(SpriteMixTest, EveryBlitterMatchesItsPerChannelFormulaInsideTheClip)
{
    struct Blitter {
        std::string what;
        std::function<void(int32_t frame, int32_t x, int32_t y)> draw;
        std::function<uint16_t(uint16_t, uint16_t)> mix;
    };
    std::vector<Blitter> blitters;
    for (int32_t level : {0, 1, 8, 16, 24, 31, 32})
        blitters.push_back({"level " + std::to_string(level),
                            [this, level](int32_t f, int32_t x, int32_t y) { spriteDrawLevelClipped(set, x, y, f, level); },
                            [level](uint16_t s, uint16_t d) { return levelReference(s, d, uint32_t(level)); }});
    blitters.push_back({"half", [this](int32_t f, int32_t x, int32_t y) { spriteDrawHalfClipped(set, x, y, f); },
                        halfReference});
    for (int mode = 0; mode < blendModeCount; ++mode)
        blitters.push_back({"blend mode " + std::to_string(mode),
                            [this, mode](int32_t f, int32_t x, int32_t y) { spriteDrawBlendClipped(set, x, y, f, mode); },
                            [mode](uint16_t s, uint16_t d) { return blendReference(s, d, mode); }});

    for (const Blitter& b : blitters)
        for (const Frame& f : shapes)
            for (const Placement& p : placements) {
                const int32_t x = f.index == 2 ? p.x - 10 : p.x;  // the wide frame starts left of the target
                paintBackground();
                const auto before = snapshot();
                spriteClipRect() = p.clip;
                b.draw(f.index, x, p.y);
                ASSERT_EQ(snapshot(), reference(before, f, x, p.y, inTarget(p.clip), b.mix))
                    << b.what << ", " << f.what << ", " << p.what;
            }
    EXPECT_FALSE(exists("sprite01.txt"));
}

TEST_F(SpriteMixTest, LevelEndsGiveFrameAndTargetAndTheMiddleIsTheHalfBlend)
{
    for (const Placement& p : placements) {
        spriteClipRect() = p.clip;
        paintBackground();
        spriteDrawClipped(set, p.x, p.y, 1);
        const auto opaque = snapshot();
        paintBackground();
        spriteDrawLevelClipped(set, p.x, p.y, 1, 0);
        EXPECT_EQ(snapshot(), opaque) << "level 0 is the frame: " << p.what;

        paintBackground();
        const auto untouched = snapshot();
        spriteDrawLevelClipped(set, p.x, p.y, 1, 32);
        EXPECT_EQ(snapshot(), untouched) << "level 32 is the target: " << p.what;

        spriteDrawHalfClipped(set, p.x, p.y, 1);
        const auto half = snapshot();
        paintBackground();
        spriteDrawLevelClipped(set, p.x, p.y, 1, 16);
        EXPECT_EQ(snapshot(), half) << "level 16 is the half blend: " << p.what;
    }
    // Levels beyond the ends act as the nearer end; no channel spills over.
    spriteClipRect() = {0, 0, W, H};
    paintBackground();
    spriteDrawLevelClipped(set, 5, 4, 0, 0);
    const auto atZero = snapshot();
    paintBackground();
    spriteDrawLevelClipped(set, 5, 4, 0, -7);
    EXPECT_EQ(snapshot(), atZero);
    paintBackground();
    const auto untouched = snapshot();
    spriteDrawLevelClipped(set, 5, 4, 0, 1000);
    EXPECT_EQ(snapshot(), untouched);
}

TEST_F(SpriteMixTest, AdditiveModeSaturatesEachChannelAtItsTop)
{
    struct Case { const char* what; uint16_t under, want; };
    const Case cases[] = {
        {"white over white stays white", 0x7FFF, 0x7FFF},
        {"white over black is white", 0x0000, 0x7FFF},
        {"bright channels stop at 31", packRgb16(30, 60, 17), 0x7FFF},
    };
    spriteClipRect() = {0, 0, W, H};
    for (const Case& c : cases) {
        fillAll(c.under);
        spriteDrawBlendClipped(set, 2, 2, 3, BlendAdd);
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 7; ++x)
                ASSERT_EQ(px(x, y), c.want) << c.what << " at " << x << "," << y;
        EXPECT_EQ(px(7, 2), c.under) << c.what;
    }
    // A dim frame over a bright background: each channel is min(31, s + d).
    fillAll(packRgb16(20, 50, 31));
    spriteDrawBlendClipped(set, 5, 4, 0, BlendAdd);
    for (int fy = 0; fy < 8 && fy + 1 < H; ++fy)
        for (int fx = 0; fx < 8 && fx + 3 < W; ++fx) {
            const uint16_t s = testing::solidPixel(fx, fy);
            const uint16_t want = perChannel(s, packRgb16(20, 50, 31),
                                             [](uint32_t sc, uint32_t dc) { return std::min(31u, sc + dc); });
            ASSERT_EQ(px(fx + 3, fy + 1), want) << fx << "," << fy;
        }
    // A mode outside 0-6 draws nothing.
    fillAll(0x1084);
    spriteDrawBlendClipped(set, 2, 2, 3, 7);
    spriteDrawBlendClipped(set, 2, 2, 3, -1);
    EXPECT_EQ(snapshot(), std::vector<uint16_t>(W * H, 0x1084));
}

TEST_F(SpriteMixTest, FrameBeyondTheSetDrawsNothingAndRewritesTheDebugFile)
{
    const int32_t n = set.frameCount;
    const std::function<void()> draws[] = {
        [&] { spriteDrawHalfClipped(set, 1, 1, n); },
        [&] { spriteDrawLevelClipped(set, 1, 1, n + 3, 8); },
        [&] { spriteDrawBlendClipped(set, 1, 1, -1, BlendAdd); },
    };
    spriteClipRect() = {0, 0, W, H};
    fillAll(0x1084);
    for (const auto& draw : draws) {
        std::filesystem::remove("sprite01.txt");
        draw();
        draw();
        EXPECT_EQ(readText("sprite01.txt"), "1111");
    }
    EXPECT_EQ(snapshot(), std::vector<uint16_t>(W * H, 0x1084));
}

} // namespace
} // namespace fw2d
