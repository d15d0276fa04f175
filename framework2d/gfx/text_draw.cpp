/*
 * Draws text and formatted numbers through one painter that lives in the display's TextState and
 * is reachable only during a pass. drawBegin binds it to the current target, the draw calls fetch
 * it through drawDC, and drawEnd closes the pass; without an open pass they draw nothing. Number
 * calls first build a bounded line of text and then share the plain text paths.
 */
#include "framework2d/gfx/text_draw.h"

#include "framework2d/core/utilities.h"
#include "framework2d/gfx/display.h"
#include "platform/encoding/cp949.h"

#include <cstring>
#include <string_view>

namespace fw2d {

// Select the target first, because the painter gets its view here. A target without pixels leaves
// the pass closed. The painter is created once and restarted for later passes.
void drawBegin()
{
    Display& d = display();
    TextState& text = d.text;
    text.open = d.target.pixels != nullptr;
    if (text.open) {
        if (text.painter)
            text.painter->restart(d.target.view());
        else
            text.painter = std::make_unique<plat::TextPainter>(d.target.view());
    }
    text.earlierFont = nullptr;
    text.earlierFontKept = false;
}

void drawEnd()
{
    TextState& text = display().text;
    // The font goes back before the pass closes. currentFont and fontHeight keep the last
    // selection.
    if (text.open && text.earlierFontKept)
        text.painter->selectFont(text.earlierFont);
    text.open = false;
    text.earlierFont = nullptr;
    text.earlierFontKept = false;
}

plat::TextPainter* drawDC()
{
    TextState& text = display().text;
    return text.open ? text.painter.get() : nullptr;
}

int32_t fontHeight() { return display().text.fontHeight; }

void selectFont(plat::HFONT font)
{
    TextState& text = display().text;
    if (!font)
        return;
    if (text.open) {
        plat::HFONT replaced = text.painter->selectFont(font);
        // Only the first selection of a pass is remembered. Outside a pass just the font and its
        // height are recorded, and drawBegin does not select that font into the painter.
        if (!text.earlierFontKept) {
            text.earlierFont = replaced;
            text.earlierFontKept = true;
        }
    }
    text.currentFont = font;
    text.fontHeight = plat::fontRequestedHeight(font);
}

void drawTextRight(int32_t right, int32_t top, const char* text)
{
    plat::TextPainter* dc = drawDC();
    if (!dc || !text)
        return;
    // The height of the selected font limits the box to one line: height 16 at top 20 covers rows
    // 20 to 35.
    plat::Rect rect{0, top, right, top + fontHeight()};
    dc->drawText(text, rect, plat::DT_RIGHT | plat::DT_TOP | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

namespace {

// A number with thousands commas and a suffix, at most 127 bytes.
struct NumberLine {
    static constexpr std::size_t limit = 128;
    char text[limit];

    NumberLine(uint64_t value, const char* suffix)
    {
        std::size_t length = formatThousands(text, value);
        if (suffix) {
            // One byte is kept for the terminator: "1,234,567" has 9 characters, which leaves 118
            // for the suffix. The fit length avoids cutting a two-byte character in half.
            const std::size_t room = limit - 1 - length;
            const std::size_t take = plat::cp949FitLength(suffix, std::strlen(suffix), room);
            std::memcpy(text + length, suffix, take);
            length += take;
        }
        text[length] = '\0';
    }
};

} // namespace

void drawTextColour(uint8_t red, uint8_t green, uint8_t blue)
{
    if (plat::TextPainter* dc = drawDC())
        dc->setTextColor(plat::RGB(red, green, blue));
}

void drawTextAt(int32_t x, int32_t y, const char* text)
{
    if (plat::TextPainter* dc = drawDC())
        dc->textOut(x, y, text ? text : "");
}

void drawMoneyRight(int32_t right, int32_t top, uint64_t value, const char* suffix)
{
    // The temporary line lives until the call returns, so the pointer stays valid while drawing.
    drawTextRight(right, top, NumberLine(value, suffix).text);
}

void drawMoneyRight(int32_t right, int32_t top, uint32_t low, uint32_t high, const char* suffix)
{
    // Widening before the shift keeps the upper half: high 1 and low 0 give 4294967296.
    drawMoneyRight(right, top, (uint64_t(high) << 32) | low, suffix);
}

void drawNumberText(int32_t x, int32_t y, uint64_t value, const char* suffix)
{
    if (plat::TextPainter* dc = drawDC())
        dc->textOut(x, y, NumberLine(value, suffix).text);
}

void drawTextOutlined(int32_t x, int32_t y, const char* text, uint8_t red, uint8_t green, uint8_t blue,
                      uint8_t outlineRed, uint8_t outlineGreen, uint8_t outlineBlue)
{
    plat::TextPainter* dc = drawDC();
    if (!dc || !text)
        return;
    static constexpr int32_t around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    dc->setTextColor(plat::RGB(outlineRed, outlineGreen, outlineBlue));
    // The eight shifted copies come first, so the final draw covers them wherever they overlap the
    // text.
    for (const auto& d : around)
        dc->textOut(x + d[0], y + d[1], text);
    dc->setTextColor(plat::RGB(red, green, blue));
    dc->textOut(x, y, text);
}

void drawNumberOutlined(int32_t x, int32_t y, uint64_t value, const char* suffix, uint8_t red, uint8_t green,
                        uint8_t blue, uint8_t outlineRed, uint8_t outlineGreen, uint8_t outlineBlue)
{
    drawTextOutlined(x, y, NumberLine(value, suffix).text, red, green, blue, outlineRed, outlineGreen, outlineBlue);
}

void drawTextCentered(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text)
{
    plat::TextPainter* dc = drawDC();
    if (!dc || !text)
        return;
    plat::Rect rect{left, top, right, bottom};
    // Without DT_SINGLELINE line breaks start new lines, and without DT_WORDBREAK long lines are
    // not wrapped.
    dc->drawText(text, rect, plat::DT_CENTER | plat::DT_TOP | plat::DT_NOPREFIX);
}

} // namespace fw2d
