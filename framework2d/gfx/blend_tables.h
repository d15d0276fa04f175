#pragma once
// Lookup tables of the seven blend modes of the blending sprite blitters.
// Shape: per mode, one 32 x 32 table per channel, indexed [source][destination]
// by the 5-bit channel values; each entry already holds the result shifted to
// its channel's place, so a blended pixel is the sum of three lookups.
// blendLookup is the one place that reads the tables.
#include <cstdint>

namespace fw2d {

constexpr int blendModeCount = 7;
constexpr int blendLevels = 32;

enum BlendMode : int {
    BlendDodgeOfScreen = 0,
    BlendDifference = 1,
    BlendInverseDarken = 2,
    BlendScreen = 3,
    BlendColourDodge = 4,
    BlendLighten = 5,
    BlendAdd = 6,
};

enum class BlendChannel : int { Red = 0, Green = 1, Blue = 2 };

struct BlendTables {
    // [channel][mode][source][destination]
    uint32_t entries[3][blendModeCount][blendLevels][blendLevels];
};

// The channel result (0-31) of a mode for source s and destination d, 0-31 each.
uint32_t blendValue(int mode, uint32_t s, uint32_t d);

// Fills every table; run once when the display is set up.
void buildBlendTables(BlendTables& tables);

// The shifted entry of one channel. mode 0-6, s and d 0-31.
inline uint32_t blendLookup(const BlendTables& t, int mode, BlendChannel channel, uint32_t s, uint32_t d)
{
    return t.entries[static_cast<int>(channel)][mode][s][d];
}

// A source pixel blended onto a destination pixel in a mode (0-6).
inline uint16_t blendPixel(const BlendTables& t, int mode, uint16_t src, uint16_t dst)
{
    return static_cast<uint16_t>(blendLookup(t, mode, BlendChannel::Red, (src >> 10) & 31, (dst >> 10) & 31)
                                 + blendLookup(t, mode, BlendChannel::Green, (src >> 5) & 31, (dst >> 5) & 31)
                                 + blendLookup(t, mode, BlendChannel::Blue, src & 31, dst & 31));
}

constexpr bool blendModeValid(int mode) { return mode >= 0 && mode < blendModeCount; }

} // namespace fw2d
