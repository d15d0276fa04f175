#pragma once
// The 16-bit pixel of every 2D surface: 5-5-5, bit 15 zero, red in bits
// 10-14, green 5-9, blue 0-4. Sprite and image files carry 5-6-5 pixels and
// are converted once when they are loaded.
#include <cstdint>

namespace fw2d {

// Pixel constants of the 5-5-5 layout, shared by the blends here and by the
// clients' own blitters.
constexpr uint16_t halfMask = 0x3DEF;          // each channel without its top bit
constexpr uint32_t halfMask2 = 0x3DEF3DEFu;    // the same for two pixels in one word
constexpr uint16_t redBlueMask = 0x7C1F;
constexpr uint16_t greenMask = 0x03E0;
constexpr uint16_t channelMask = 0x1F;
constexpr int redShift = 10;
constexpr int greenShift = 5;
constexpr int greenMax = 31;

// red 0-31, green 0-63 (halved, rounding down), blue 0-31.
constexpr uint16_t packRgb16(uint32_t red, uint32_t green, uint32_t blue)
{
    return static_cast<uint16_t>(blue + 32 * (green / 2) + 1024 * red);
}

// Drops the lowest green bit.
constexpr uint16_t rgb565To555(uint16_t p)
{
    return static_cast<uint16_t>((((p >> 6) << 5) & 0x7FFF) | (p & 0x1F));
}

// Widens green by a zero bit: red and green move up one bit, blue stays.
constexpr uint16_t rgb555To565(uint16_t p)
{
    return static_cast<uint16_t>(((p & 0x7FE0) << 1) | (p & 0x1F));
}

// The 50% mix of two pixels (each channel halved, rounding down, and added).
constexpr uint16_t mixHalf(uint16_t a, uint16_t b)
{
    return static_cast<uint16_t>(((a >> 1) & halfMask) + ((b >> 1) & halfMask));
}
constexpr uint32_t mixHalf2(uint32_t a, uint32_t b)
{
    return ((a >> 1) & halfMask2) + ((b >> 1) & halfMask2);
}

} // namespace fw2d
