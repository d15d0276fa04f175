#pragma once
// The main window's background from a [Color] line: a solid fill, or bands
// of 10 pixels from the top whose colour value falls by 4 per band from 255
// (0 once it reaches 0), in the components of the kind: 0 grey (all three),
// 1 red, 2 green, 3 blue. Another kind has no colours: its bands are black.
#include "setup/config/comma_line.h"

#include <vector>

namespace setup {

inline constexpr int bandHeight = 10;

// The colour of band i (0, 1, 2, ...) of a kind.
Rgb bandColour(int kind, int band);

struct Band {
    int top;
    int height;  // the last band is cut by the bottom edge
    Rgb colour;
};
// The fills that paint a client area of that height: one for a solid line,
// else the bands down to (and past) the bottom edge.
std::vector<Band> backgroundFills(const ColourLine& line, int clientHeight);

} // namespace setup
