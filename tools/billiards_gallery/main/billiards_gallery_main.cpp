// billiards_gallery <program-folder> <out-folder>: draws the billiards
// client's widgets, score panels and dialogs with the pictures of the
// program folder and writes them as PNG files.
#include "tools/billiards_gallery/billiards_gallery.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: billiards_gallery <program-folder> <out-folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const billiards_gallery::GalleryResult result = billiards_gallery::renderBilliardsGallery(argv[1], argv[2]);
    for (const std::string& file : result.written)
        std::printf("%s\n", file.c_str());
    if (!result.ok()) {
        std::fprintf(stderr, "billiards_gallery: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
