#pragma once
// A drawing context over a 32-bit picture, as the billiards client's painted
// widgets use one: block copies with the three raster operations, solid
// rectangles with a one-pixel pen, and text in a logical font and a colour,
// always over a transparent background, with the top-left corner of the
// text cell at the given point. Texts are CP949 bytes, converted only here.
// Colours are the programs' 0x00BBGGRR values.
#include "platform/picture/picture.h"
#include "platform/surface/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class PictureCanvas {
public:
    explicit PictureCanvas(const PictureView& target) : target_(target) {}

    const PictureView& target() const { return target_; }

    // The w x h block of `source` at (sx, sy) to (x, y), cut to both.
    void blit(int32_t x, int32_t y, int32_t w, int32_t h, const PictureView& source, int32_t sx, int32_t sy,
              RasterOp op = RasterOp::Copy) const;
    void fill(int32_t x, int32_t y, int32_t w, int32_t h, COLORREF colour) const;
    // The brush inside, the pen on the rectangle's edge (right and bottom
    // excluded), as a solid brush and a one-pixel solid pen draw it.
    void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF brush, COLORREF pen) const;

    // Each returns what it replaces; a null font is ignored.
    HFONT selectFont(HFONT font);
    HFONT font() const { return font_; }
    COLORREF setTextColor(COLORREF colour);
    COLORREF textColor() const { return colour_; }
    // One line, the text cell's top-left corner at (x, y).
    void textOut(int32_t x, int32_t y, std::string_view textCp949) const;

private:
    PictureView target_;
    HFONT font_ = nullptr;
    COLORREF colour_ = RGB(0, 0, 0);
};

// The picture colour (0x00RRGGBB) of a COLORREF (0x00BBGGRR), and back.
constexpr uint32_t pictureColour(COLORREF c) { return pictureRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Text written on pictures while a recorder lives is also recorded: tests
// look at what was written where, never at glyph pixels.
struct PictureTextCall {
    const uint32_t* target = nullptr;  // the picture's pixels
    int32_t x = 0;
    int32_t y = 0;
    COLORREF colour = 0;
    std::string text;  // CP949
    int32_t fontHeight = 0;
    int32_t fontWidth = 0;
};

class PictureTextRecorder {
public:
    PictureTextRecorder();
    ~PictureTextRecorder();
    PictureTextRecorder(const PictureTextRecorder&) = delete;
    PictureTextRecorder& operator=(const PictureTextRecorder&) = delete;

    const std::vector<PictureTextCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The calls whose text equals `text`.
    std::vector<PictureTextCall> find(std::string_view text) const;
    void add(const PictureTextCall& call) { calls_.push_back(call); }

private:
    std::vector<PictureTextCall> calls_;
    PictureTextRecorder* previous_;
};

} // namespace plat
