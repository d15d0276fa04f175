/*
 * Computes the blend formulas on 5-bit channel values and tabulates them for every mode, source
 * and destination. blendValue gives an unshifted result from 0 to 31, and buildBlendTables stores
 * it once per channel, moved to that channel's bits. Since no result exceeds 5 bits, adding the
 * three entries of a pixel cannot carry from one channel into the next.
 */
#include "framework2d/gfx/blend_tables.h"

#include <algorithm>

namespace fw2d {

namespace {
constexpr uint32_t N = blendLevels;  // levels per channel
constexpr uint32_t M = blendLevels - 1;  // top value

uint32_t screen(uint32_t s, uint32_t d)
{
    // Raises the larger value by the smaller one's share of the room above it: 16 and 16 give 16 +
    // 16 * 16 / 32 = 24.
    uint32_t g = std::max(s, d);
    uint32_t h = std::min(s, d);
    return std::min(g + (N - g) * h / N, M);
}
} // namespace

uint32_t blendValue(int mode, uint32_t s, uint32_t d)
{
    // Masking to 0-31 keeps N - s at 1 or more, so the dodge modes cannot divide by zero.
    s &= M;
    d &= M;
    switch (mode) {
    case BlendDodgeOfScreen:
        return std::min(screen(s, d) * N / (N - s), M);
    case BlendDifference:
        return std::max(s, d) - std::min(s, d);
    case BlendInverseDarken:
        return std::min(d * (N - s) / N, M);
    case BlendScreen:
        return screen(s, d);
    case BlendColourDodge:
        return std::min(N * d / (N - s), M);
    case BlendLighten:
        return std::max(s, d);
    case BlendAdd:
        return std::min(s + d, M);
    default:
        return 0;
    }
}

void buildBlendTables(BlendTables& tables)
{
    static constexpr int shifts[3] = {10, 5, 0};  // red, green, blue
    for (int mode = 0; mode < blendModeCount; ++mode)
        for (uint32_t s = 0; s < N; ++s)
            for (uint32_t d = 0; d < N; ++d) {
                const uint32_t v = blendValue(mode, s, d);
                for (int channel = 0; channel < 3; ++channel)
                    tables.entries[channel][mode][s][d] = v << shifts[channel];
            }
}

} // namespace fw2d
