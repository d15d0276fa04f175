#pragma once
// Draws the billiards placeholder pictures and textures as 0x00RRGGBB pixel
// rows (top row first), ready for the BMP writer.
#include "tools/mkbilliards/billiards_catalogue.h"

#include <cstdint>
#include <vector>

namespace mkbilliards {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // width x height, 0x00RRGGBB
};

Pixels paintPicture(const PictureSpec& picture);
Pixels paintTexture(const TextureSpec& texture);

// The colour of ball `index` in a game of 16 balls (cue ball white, then the
// pocket game's colours; balls 1 and 2 of the carom games are yellow and red).
unsigned ballColour(int index);

} // namespace mkbilliards
