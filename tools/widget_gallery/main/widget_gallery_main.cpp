// widget_gallery <program-folder> <out.png>: draws every 2D widget of the
// framework onto one screen with the program's assets and writes it as PNG.
#include "tools/widget_gallery/gallery_render.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: widget_gallery <program-folder> <out.png>\n");
        return 2;
    }
    // The gallery is drawn into memory only; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const widget_gallery::GalleryResult result = widget_gallery::renderGallery(argv[1], argv[2]);
    if (!result.ok()) {
        std::fprintf(stderr, "widget_gallery: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("%s\n", argv[2]);
    return 0;
}
