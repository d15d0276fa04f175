#pragma once
// Renders one frame of a .spr file or one picture of an .img file with the 2D
// framework's readers and blitters, and writes it as a PNG file.
#include <string>

namespace sprview {

enum class ViewResult {
    Written,
    CannotLoad,   // missing or damaged file, or not .spr / .img
    BadIndex,     // no such frame or picture
    CannotWrite,  // the PNG could not be written
};

struct ViewOutcome {
    ViewResult result = ViewResult::CannotLoad;
    int width = 0;   // size of the written picture
    int height = 0;
};

// Sprite frames are drawn with their top-left corner at the picture's corner
// over a grey background, so that transparent pixels show as grey.
ViewOutcome renderAssetToPng(const std::string& assetPath, int index, const std::string& pngPath);

// The grey behind sprite frames (5-5-5).
constexpr unsigned short viewBackground = 0x4210;

} // namespace sprview
