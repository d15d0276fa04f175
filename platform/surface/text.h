#pragma once
// Text on a 16-bit surface: logical fonts by height, width, weight and face
// name, drawn without antialiasing in a text colour over a transparent or an
// opaque background, aligned and clipped to a rectangle. Texts are CP949
// bytes, as the programs keep them.
#include "platform/surface/surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// Colour values as the programs write them: 0x00BBGGRR.
using COLORREF = uint32_t;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c); }
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t(c >> 16); }

// A rectangle with exclusive right and bottom edges.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct TextSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Layout flags of drawText, with the values the programs pass. '&' is never
// a prefix character, whether DT_NOPREFIX is given or not.
enum : uint32_t {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};

// Font weights.
enum : int32_t { FW_DONTCARE = 0, FW_NORMAL = 400, FW_MEDIUM = 500, FW_BOLD = 700 };

// A logical font. Handles stay valid until deleteFont.
struct FontObject;
using HFONT = FontObject*;

// The font family that a face name (UTF-8) is drawn with: "굴림체" and "굴림"
// map to NanumGothicCoding; other names are asked for as they are.
std::string fontFamilyFor(std::string_view faceUtf8);

// height: pixel height asked for (its absolute value); width: average
// character width, 0 for the face's own; weight: 100-900, 0 for normal;
// face: CP949 bytes. Never fails: an unknown face falls back to a system font.
HFONT createFont(int32_t height, int32_t width, int32_t weight, std::string_view faceCp949);
void deleteFont(HFONT font);
// The height the font was asked with (the logical-font record's height field).
int32_t fontRequestedHeight(HFONT font);
// The character width the font was asked with, 0 for the face's own.
int32_t fontRequestedWidth(HFONT font);
// Height of one line of the font in pixels (ascent + descent).
int32_t fontLineHeight(HFONT font);
// The font painters start with (12 pixels, "굴림"); owned by the layer.
HFONT stockFont();

// Extent of one line of CP949 text (line breaks are not interpreted): the
// advance width and the font's line height.
TextSize textExtent(HFONT font, std::string_view textCp949);

// One line onto 32-bit pixels (0x00RRGGBB, rows of `pitch` pixels) in the
// font and colour over a transparent background, the text cell's top-left
// corner at (x, y), clipped to the pixels; the pixels' top byte stays 0.
void textOutOnPixels32(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, HFONT font, COLORREF colour,
                       int32_t x, int32_t y, std::string_view textCp949);

// Owner of a font for code that makes and drops fonts in one scope.
class ScopedFont {
public:
    ScopedFont(int32_t height, int32_t width, int32_t weight, std::string_view faceCp949)
        : font_(createFont(height, width, weight, faceCp949)) {}
    ~ScopedFont() { deleteFont(font_); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    HFONT get() const { return font_; }
    operator HFONT() const { return font_; }

private:
    HFONT font_;
};

// Draws text onto a surface. The surface memory must outlive the painter;
// drawing goes straight into it, so blitters may write the same pixels
// between text calls. State: font, text colour (black), background colour
// (white), background mode (OPAQUE) and an optional clip rectangle.
class TextPainter {
public:
    explicit TextPainter(const SurfaceView& target);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    const SurfaceView& target() const { return target_; }
    // Starts afresh on a target, as a new painter would: the stock font,
    // the default colours and mode, no clip. A drawing pass reuses one
    // painter this way instead of making one per pass.
    void restart(const SurfaceView& target);

    // Each returns the value it replaces. A null font is ignored (returns null).
    HFONT selectFont(HFONT font);
    HFONT font() const { return font_; }
    COLORREF setTextColor(COLORREF colour);
    COLORREF textColor() const { return textColour_; }
    COLORREF setBkColor(COLORREF colour);
    COLORREF bkColor() const { return bkColour_; }
    int setBkMode(int mode);
    int bkMode() const { return bkMode_; }

    // Limits every later drawing to the rectangle (within the surface).
    void setClipRect(const Rect& clip);
    void clearClipRect();

    // One line with its top-left corner at (x, y); line breaks are not
    // interpreted. Clipped to the surface and the clip rectangle.
    void textOut(int32_t x, int32_t y, std::string_view textCp949);

    // Text laid out in the rectangle by the DT_ flags: left, right or centre;
    // top (or vcenter/bottom with DT_SINGLELINE); lines break at CR LF or LF,
    // and with DT_WORDBREAK also where a line would pass the right edge;
    // DT_SINGLELINE joins everything into one line. Clipped to the rectangle
    // unless DT_NOCLIP. With DT_CALCRECT nothing is drawn and the rectangle's
    // right and bottom are set to the extent of the laid-out text. Returns the
    // height of the text.
    int32_t drawText(std::string_view textCp949, Rect& rect, uint32_t format);

    // Extent of one line in the selected font.
    TextSize textExtent(std::string_view textCp949) const;

private:
    struct Impl;
    SurfaceView target_;
    HFONT font_;
    COLORREF textColour_ = RGB(0, 0, 0);
    COLORREF bkColour_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
    bool clipped_ = false;
    Rect clip_;
    std::unique_ptr<Impl> impl_;
};

} // namespace plat
