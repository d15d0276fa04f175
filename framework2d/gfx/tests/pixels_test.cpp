/*
 * Checks the 16-bit pixel conversions and the blend tables built on 5-bit channels. Single channel
 * results of blendValue are compared with fixed numbers first; the tables are then compared with
 * blendValue for every mode, source and destination, and finally whole pixels go through
 * blendPixel. No display or draw target is involved.
 */
#include "framework2d/gfx/blend_tables.h"
#include "framework2d/gfx/pixels.h"

#include <gtest/gtest.h>

#include <memory>

namespace fw2d {
namespace {

TEST(Pixels, PackingAndConversions)
{
    struct Case { uint16_t got, want; const char* what; };
    // packRgb16 takes green in 6 bits and halves it, so 63 becomes 31. mixHalf halves each channel
    // before adding: white with white is 15 + 15 = 30 per channel, hence 0x7BDE and not 0x7FFF.
    const Case cases[] = {
        {packRgb16(31, 63, 31), 0x7FFF, "white"},
        {packRgb16(0, 1, 0), 0x0000, "odd green halves to 0"},
        {packRgb16(0, 2, 0), 0x0020, "green 2 is one step"},
        {packRgb16(31, 0, 0), 0x7C00, "red"},
        {rgb565To555(0xFFFF), 0x7FFF, "white 565"},
        {rgb565To555(0x07E0), 0x03E0, "full green 565"},
        {rgb565To555(0xF800), 0x7C00, "full red 565"},
        {rgb565To555(0x0020), 0x0000, "lowest green bit dropped"},
        {rgb555To565(0x7FFF), 0xFFDF, "white back, green low bit 0"},
        {rgb555To565(0x03E0), 0x07C0, "green back"},
        {rgb555To565(0x001F), 0x001F, "blue kept"},
        {mixHalf(0x7FFF, 0x0000), 0x3DEF, "half of white"},
        {mixHalf(0x7FFF, 0x7FFF), 0x7BDE, "white with white loses the low bits"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    // Two pixels in one word: white with white in the upper half, black with white in the lower.
    // Different results in the halves show that no bit crosses between them.
    EXPECT_EQ(mixHalf2(0x7FFF0000u, 0x7FFF7FFFu), 0x7BDE3DEFu);
}

TEST(Pixels, EveryPixelSurvivesTheRoundTrip)
{
    // Only this direction is exact. Going to 5-6-5 adds a zero low green bit, which the way back
    // drops; a 5-6-5 pixel with that bit set would lose it.
    for (uint32_t p = 0; p < 0x8000; ++p)
        ASSERT_EQ(rgb565To555(rgb555To565(static_cast<uint16_t>(p))), p);
}

TEST(BlendTables, ChannelValuesOfEachMode)
{
    struct Case { int mode; uint32_t s, d, want; };
    // The numbers match whole-number arithmetic: dodge of 16 on 8 is 8 * 31 / 15 = 16, screen of
    // 16 and 16 is 32 - 256 / 31 = 24. Source 31 would make the dodge divisor 31 - 31 zero, so it
    // has fixed results: 0 stays 0, anything else becomes 31.
    const Case cases[] = {
        {BlendDifference, 17, 17, 0},  {BlendDifference, 3, 20, 17}, {BlendDifference, 31, 0, 31},
        {BlendAdd, 31, 0, 31},         {BlendAdd, 31, 31, 31},       {BlendAdd, 20, 20, 31},
        {BlendAdd, 5, 6, 11},          {BlendLighten, 4, 9, 9},      {BlendLighten, 9, 4, 9},
        {BlendColourDodge, 31, 0, 0},  {BlendColourDodge, 31, 1, 31}, {BlendColourDodge, 0, 13, 13},
        {BlendColourDodge, 16, 8, 16}, {BlendInverseDarken, 0, 31, 31}, {BlendInverseDarken, 16, 20, 10},
        {BlendInverseDarken, 31, 31, 0}, {BlendScreen, 0, 12, 12},  {BlendScreen, 16, 16, 24},
        {BlendScreen, 31, 31, 31},     {BlendDodgeOfScreen, 0, 0, 0}, {BlendDodgeOfScreen, 0, 12, 12},
        {BlendDodgeOfScreen, 16, 16, 31}, {BlendDodgeOfScreen, 8, 4, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendValue(c.mode, c.s, c.d), c.want) << "mode " << c.mode << " s " << c.s << " d " << c.d;
}

TEST(BlendTables, EveryEntryIsInRangeAndShiftedIntoItsChannel)
{
    auto tables = std::make_unique<BlendTables>();
    buildBlendTables(*tables);
    for (int mode = 0; mode < blendModeCount; ++mode)
        for (uint32_t s = 0; s < 32; ++s)
            for (uint32_t d = 0; d < 32; ++d) {
                const uint32_t v = blendValue(mode, s, d);
                // A value of 32 would spill over: 32 << 5 is 1 << 10, the lowest red bit.
                ASSERT_LE(v, 31u);
                ASSERT_EQ(blendLookup(*tables, mode, BlendChannel::Red, s, d), v << 10);
                ASSERT_EQ(blendLookup(*tables, mode, BlendChannel::Green, s, d), v << 5);
                ASSERT_EQ(blendLookup(*tables, mode, BlendChannel::Blue, s, d), v);
            }
}

// In the mixed add sample, red 20 + 20 and blue 1 + 31 both stop at 31, while green 20 + 3 gives
// 23. The green arguments are doubled because packRgb16 halves them.
TEST(BlendTables, WholePixelsCombineTheChannelsSeparately)
{
    auto tables = std::make_unique<BlendTables>();
    buildBlendTables(*tables);
    const uint16_t samples[] = {0x0000, 0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x1234, 0x5555, 0x2AAA};
    for (uint16_t a : samples) {
        EXPECT_EQ(blendPixel(*tables, BlendDifference, a, a), 0) << a;
        EXPECT_EQ(blendPixel(*tables, BlendAdd, 0x7FFF, a), 0x7FFF) << a;
        EXPECT_EQ(blendPixel(*tables, BlendLighten, a, 0), a) << a;
    }
    // Saturation per channel, never a carry into the next channel.
    EXPECT_EQ(blendPixel(*tables, BlendAdd, packRgb16(20, 2 * 20, 1), packRgb16(20, 2 * 3, 31)),
              packRgb16(31, 2 * 23, 31));
    // Colour dodge with source 31: any non-zero destination channel becomes 31.
    EXPECT_EQ(blendPixel(*tables, BlendColourDodge, 0x7FFF, packRgb16(1, 0, 7)), packRgb16(31, 0, 31));
}

} // namespace
} // namespace fw2d
