/*
 * Draws on a 32-bit picture by passing each call to the picture and text routines, after checking
 * that the target is valid. The canvas keeps the selected font and text colour between calls,
 * while the pixels stay in the picture it views. Text also goes to the innermost living recorder,
 * which is found through one pointer shared by the whole program.
 */
#include "platform/canvas/picture_canvas.h"

namespace plat {

namespace {

PictureTextRecorder*& activeRecorder()
{
    static PictureTextRecorder* recorder = nullptr;
    return recorder;
}

} // namespace

void PictureCanvas::blit(int32_t x, int32_t y, int32_t w, int32_t h, const PictureView& source, int32_t sx, int32_t sy,
                         RasterOp op) const
{
    if (target_.valid() && source.valid())
        blitPicture(target_, x, y, w, h, source, sx, sy, op);
}

void PictureCanvas::fill(int32_t x, int32_t y, int32_t w, int32_t h, COLORREF colour) const
{
    if (target_.valid())
        fillPicture(target_, x, y, w, h, pictureColour(colour));
}

// The brush fills the whole block first and the four pen lines then cover its edge, so the order
// matters. For (2, 3, 12, 9) the block is 10 x 6, with the last pen column at x = 11 and the last
// row at y = 8. An empty or inverted rectangle draws nothing.
void PictureCanvas::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF brush,
                              COLORREF pen) const
{
    const int32_t w = right - left;
    const int32_t h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    fill(left, top, w, h, brush);
    fill(left, top, w, 1, pen);
    fill(left, bottom - 1, w, 1, pen);
    fill(left, top, 1, h, pen);
    fill(right - 1, top, 1, h, pen);
}

HFONT PictureCanvas::selectFont(HFONT font)
{
    if (!font)
        return nullptr;
    HFONT earlier = font_;
    font_ = font;
    return earlier;
}

COLORREF PictureCanvas::setTextColor(COLORREF colour)
{
    COLORREF earlier = colour_;
    colour_ = colour;
    return earlier;
}

// The call is recorded before the target is checked, so text on an invalid picture is recorded
// too, though not drawn.
void PictureCanvas::textOut(int32_t x, int32_t y, std::string_view textCp949) const
{
    if (PictureTextRecorder* r = activeRecorder())
        r->add({target_.pixels, x, y, colour_, std::string(textCp949), fontRequestedHeight(font_),
                fontRequestedWidth(font_)});
    if (target_.valid())
        textOutOnPixels32(target_.pixels, target_.width, target_.height, target_.pitch, font_ ? font_ : stockFont(),
                          colour_, x, y, textCp949);
}

// The earlier recorder is saved before this one takes its place, and the destructor puts it back.
// Recorders must therefore end in the reverse order of their creation.
PictureTextRecorder::PictureTextRecorder() : previous_(activeRecorder()) { activeRecorder() = this; }

PictureTextRecorder::~PictureTextRecorder() { activeRecorder() = previous_; }

std::vector<PictureTextCall> PictureTextRecorder::find(std::string_view text) const
{
    std::vector<PictureTextCall> out;
    for (const PictureTextCall& c : calls_)
        if (c.text == text)
            out.push_back(c);
    return out;
}

} // namespace plat
