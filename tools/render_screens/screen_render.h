#pragma once
// Renders the placeholder login, channel and waiting-room screens of a 2D
// program folder with the framework's loaders, blitters and text calls, and
// writes them as PNG files: a quick look at the assets as the screens use them.
#include <filesystem>
#include <string>
#include <vector>

namespace render_screens {

// A sprite frame drawn at a point of the screen.
struct SpritePlacement {
    const char* sprite;  // as the program names it ("Sprite\\channel.spr")
    int frame;
    int x;
    int y;
};

// A line of text centred in a rectangle (exclusive right and bottom).
struct TextLine {
    int left, top, right, bottom;
    const char* utf8;
    unsigned char red, green, blue;
    bool bold;
};

// A popup page of columns x rows cells centred on the screen, as the popup
// draws its frame: nine slices, the icon, the text.
struct PopupPlacement {
    int columns = 0;  // 0: no popup
    int rows = 0;
    int icon = 0;
    const char* utf8 = nullptr;
};

struct ScreenPlan {
    const char* png;    // file name in the output folder
    const char* board;  // as the program names it ("Image\\lobyBoard.img")
    std::vector<SpritePlacement> sprites;
    std::vector<TextLine> texts;
    PopupPlacement popup;
};

// login.png, channel.png, lobby.png.
std::vector<ScreenPlan> screenPlans();

struct RenderResult {
    std::vector<std::filesystem::path> written;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Loads and draws every plan with the program folder as the current folder
// (as the program runs), restores the current folder, and writes the PNGs into
// outDir. Stops at the first file that cannot be loaded or written; a sprite
// debug file left behind (a frame index beyond a set) is an error too.
RenderResult renderScreens(const std::filesystem::path& programFolder, const std::filesystem::path& outDir,
                           const std::vector<ScreenPlan>& plans = screenPlans());

} // namespace render_screens
