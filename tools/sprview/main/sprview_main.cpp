// sprview <file.spr|file.img> <frame-or-image-index> <out.png>
#include "tools/sprview/asset_view.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Draws one frame or picture of an asset into a PNG from the command line and prints its size. The
// work is done by renderAssetToPng; this code checks the arguments and turns the outcome into a
// message and an exit code: 0 when written, 1 when rendering failed, 2 for bad arguments.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: sprview <file.spr|file.img> <frame-or-image-index> <out.png>\n");
        return 2;
    }
    char* end = nullptr;
    const long index = std::strtol(argv[2], &end, 10);
    // An unmoved end means no digits, and a character left at end refuses input like 12x. A number
    // too large for long comes back as LONG_MAX and fails the upper bound.
    if (end == argv[2] || *end != '\0' || index < 0 || index > 65535) {
        std::fprintf(stderr, "sprview: not a frame or image index: %s\n", argv[2]);
        return 2;
    }
    const sprview::ViewOutcome out = sprview::renderAssetToPng(argv[1], static_cast<int>(index), argv[3]);
    switch (out.result) {
    case sprview::ViewResult::Written:
        std::printf("%s: %dx%d\n", argv[3], out.width, out.height);
        return 0;
    case sprview::ViewResult::CannotLoad:
        std::fprintf(stderr, "sprview: cannot load %s (missing, damaged, or not .spr/.img)\n", argv[1]);
        break;
    case sprview::ViewResult::BadIndex:
        std::fprintf(stderr, "sprview: %s has no frame or image %ld\n", argv[1], index);
        break;
    case sprview::ViewResult::CannotWrite:
        std::fprintf(stderr, "sprview: cannot write %s\n", argv[3]);
        break;
    }
    return 1;
}
