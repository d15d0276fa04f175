#include "framework2d/gfx/text_draw.h"

#include "framework2d/core/utilities.h"
#include "framework2d/gfx/display.h"
#include "platform/encoding/cp949.h"

#include <cstring>
#include <string_view>

namespace fw2d {

void drawBegin()
{
    Display& d = display();
    TextState& text = d.text;
    text.drawDC.reset();
    if (d.target.pixels)
        text.drawDC = std::make_unique<plat::TextPainter>(d.target.view());
    text.earlierFont = nullptr;
    text.earlierFontKept = false;
}

void drawEnd()
{
    TextState& text = display().text;
    if (text.drawDC && text.earlierFontKept)
        text.drawDC->selectFont(text.earlierFont);
    text.drawDC.reset();
    text.earlierFont = nullptr;
    text.earlierFontKept = false;
}

plat::TextPainter* drawDC() { return display().text.drawDC.get(); }

int32_t fontHeight() { return display().text.fontHeight; }

void selectFont(plat::HFONT font)
{
    TextState& text = display().text;
    if (!font)
        return;
    if (text.drawDC) {
        plat::HFONT replaced = text.drawDC->selectFont(font);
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
    plat::Rect rect{0, top, right, top + fontHeight()};
    dc->drawText(text, rect, plat::DT_RIGHT | plat::DT_TOP | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

void drawMoneyRight(int32_t right, int32_t top, uint64_t value, const char* suffix)
{
    constexpr std::size_t limit = 128;
    char line[limit];
    std::size_t length = formatThousands(line, value);
    if (suffix) {
        const std::size_t room = limit - 1 - length;
        const std::size_t take = plat::cp949FitLength(suffix, std::strlen(suffix), room);
        std::memcpy(line + length, suffix, take);
        length += take;
    }
    line[length] = '\0';
    drawTextRight(right, top, line);
}

void drawMoneyRight(int32_t right, int32_t top, uint32_t low, uint32_t high, const char* suffix)
{
    drawMoneyRight(right, top, (uint64_t(high) << 32) | low, suffix);
}

void drawTextCentered(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text)
{
    plat::TextPainter* dc = drawDC();
    if (!dc || !text)
        return;
    plat::Rect rect{left, top, right, bottom};
    dc->drawText(text, rect, plat::DT_CENTER | plat::DT_TOP | plat::DT_NOPREFIX);
}

} // namespace fw2d
