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

// The colour of ball `index`: the cue ball white, ball 1 yellow, ball 2 red
// (the carom games' three balls), then a colour per number.
unsigned ballColour(int index);

} // namespace mkbilliards
