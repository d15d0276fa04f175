/*
 * Turns a parsed [Color] line and a client height into fills listed from top to bottom.
 */
#include "setup/config/background.h"

namespace setup {

Rgb bandColour(int kind, int band)
{
    // Band 63 still has 3; band 64 would give -4 * 64 + 255 = -1 and is held at 0.
    int v = 255 - 4 * band;
    auto c = static_cast<uint8_t>(v > 0 ? v : 0);
    switch (kind) {
    case 0: return Rgb{c, c, c};
    case 1: return Rgb{c, 0, 0};
    case 2: return Rgb{0, c, 0};
    case 3: return Rgb{0, 0, c};
    default: return Rgb{};
    }
}

std::vector<Band> backgroundFills(const ColourLine& line, int clientHeight)
{
    if (clientHeight <= 0)
        return {};
    if (line.solid != 0)
        return {Band{0, clientHeight, line.colour}};
    std::vector<Band> bands;
    // A height of 25 gives bands at 0 and 10 of full height and one at 20 of height 5.
    for (int i = 0, top = 0; top < clientHeight; ++i, top += bandHeight)
        bands.push_back(Band{top, top + bandHeight > clientHeight ? clientHeight - top : bandHeight, bandColour(line.kind, i)});
    return bands;
}

} // namespace setup
