// render_screens <program-folder> <out-dir>: renders the placeholder login,
// channel and waiting-room screens to PNG files and prints their paths.
#include "tools/render_screens/screen_render.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_screens <program-folder> <out-dir>\n");
        return 2;
    }
    // The screens are drawn into memory only; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const render_screens::RenderResult result = render_screens::renderScreens(argv[1], argv[2]);
    for (const auto& path : result.written)
        std::printf("%s\n", path.string().c_str());
    if (!result.ok()) {
        std::fprintf(stderr, "render_screens: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
