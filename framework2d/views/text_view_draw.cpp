// Drawing and pointer tests of the text view. Name parts are placed and hit
// by the font's fixed character width; no text is measured here.
#include "framework2d/views/text_view.h"

#include "framework2d/gfx/text_draw.h"
#include "framework2d/views/view_font.h"
#include "platform/encoding/cp949.h"

#include <cstring>
#include <string_view>

namespace fw2d {
namespace {

const char* slotText(const TextView& view, int32_t slot)
{
    return view.text + std::size_t(slot) * std::size_t(view.columns);
}

plat::COLORREF colourAt(const uint16_t* colours, int32_t slot)
{
    return plat::RGB(uint8_t(colours[slot * 3]), uint8_t(colours[slot * 3 + 1]), uint8_t(colours[slot * 3 + 2]));
}

bool hasNamePart(const TextView& view, int32_t slot)
{
    return view.prefixLengths && (view.prefixLengths[slot] != 0 || view.middleLengths[slot] != 0);
}

// Calls fn(row, slot) for each visible row, top first, while it returns false.
template <typename Fn>
int32_t forVisibleRows(const TextView& view, Fn fn)
{
    if (view.capacity <= 1 || !view.text)
        return -1;
    for (int32_t i = 0; i < view.rows; ++i) {
        int32_t slot = (view.firstVisible + i) % view.capacity;
        if (slot == view.end)
            break;
        if (fn(i, slot))
            return slot;
    }
    return -1;
}

void textOut(int32_t x, int32_t y, plat::COLORREF colour, std::string_view text)
{
    plat::TextPainter* dc = drawDC();
    if (!dc || text.empty())
        return;
    dc->setTextColor(colour);
    dc->textOut(x, y, text);
}

// hoverSlot: the slot whose line or name part is drawn in hoverColour, or -1.
void drawRows(TextView& view, int32_t hoverSlot, plat::COLORREF hoverColour)
{
    const bool plain = (view.flags & TextViewPlain) != 0;
    const bool named = (view.flags & TextViewNamed) != 0;
    const int32_t w = viewFontCharWidth(view.font);
    selectFont(view.font);
    forVisibleRows(view, [&](int32_t i, int32_t slot) {
        const int32_t y = view.top + i * view.lineHeight;
        const std::string_view text = slotText(view, slot);
        if (plain) {
            textOut(view.left, y, slot == hoverSlot ? hoverColour : colourAt(view.colours, slot), text);
        } else if (named && hasNamePart(view, slot)) {
            const std::size_t name = view.prefixLengths[slot];
            const std::size_t middle = view.middleLengths[slot];
            textOut(view.left, y, slot == hoverSlot ? hoverColour : colourAt(view.prefixColours, slot),
                    text.substr(0, name));
            if (middle > 0)
                textOut(view.left + int32_t(name) * w, y, colourAt(view.middleColours, slot),
                        text.substr(name, middle));
            textOut(view.left + int32_t(name + middle) * w, y, colourAt(view.colours, slot),
                    text.substr(name + middle));
        } else if (named) {
            textOut(view.left, y, colourAt(view.colours, slot), text);
        }
        // Icons are levels from the server: one without a frame draws none
        // (the sprite debug file is for the program's own frames).
        if ((view.flags & TextViewIcons) && view.iconSprite && view.icons[slot] != textViewNoIcon &&
            view.icons[slot] < view.iconSprite->frameCount)
            spriteDraw(*view.iconSprite, view.iconX, y + view.iconYOffset, view.icons[slot]);
        return false;
    });
    if (view.flags & TextViewScroll)
        scrollBarDraw(view.scrollBar);
}

} // namespace

void textViewDraw(TextView& view) { drawRows(view, -1, 0); }

void textViewDrawHover(TextView& view, uint16_t red, uint16_t green, uint16_t blue)
{
    if (!view.mouse)
        return;
    drawRows(view, textViewSlotAtMouse(view), plat::RGB(uint8_t(red), uint8_t(green), uint8_t(blue)));
}

int32_t textViewSlotAtMouse(const TextView& view)
{
    if (!view.mouse || !view.font)
        return -1;
    const bool plain = (view.flags & TextViewPlain) != 0;
    const bool named = (view.flags & TextViewNamed) != 0;
    if (!plain && !named)
        return -1;
    const int32_t x = view.mouse->x;
    const int32_t y = view.mouse->y;
    const int32_t w = viewFontCharWidth(view.font);
    // Rows with icons reach half the icon offset up and the rest of it down,
    // so that an icon hanging below its text still belongs to its row.
    const int32_t v = (view.flags & TextViewIcons) ? view.iconYOffset : 0;
    return forVisibleRows(view, [&](int32_t i, int32_t slot) {
        const int32_t bandTop = view.top + i * view.lineHeight - v / 2;
        const int32_t bandBottom = view.top + (i + 1) * view.lineHeight + v - v / 2;
        if (y < bandTop || y > bandBottom)
            return false;
        if (plain)
            return x >= view.left && x <= view.right;
        if (view.prefixLengths[slot] == 0)
            return false;
        return x >= view.left && x <= view.left + int32_t(view.prefixLengths[slot]) * w - 1;
    });
}

int textViewHitTest(const TextView& view) { return textViewSlotAtMouse(view) >= 0 ? 1 : 0; }

int textViewTextAtMouse(const TextView& view, char* destination, std::size_t destinationSize)
{
    if (!view.mouse || view.mouse->leftEvent != MouseDown || !destination || destinationSize == 0)
        return 0;
    const int32_t slot = textViewSlotAtMouse(view);
    if (slot < 0)
        return 0;
    std::string_view text = slotText(view, slot);
    if (view.flags & TextViewNamed)
        text = text.substr(0, view.prefixLengths[slot]);
    plat::cp949CopyField(destination, destinationSize, text);
    return 1;
}

} // namespace fw2d
