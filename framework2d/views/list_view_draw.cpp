// Drawing, pointer tests and the tick of the list view.
#include "framework2d/views/list_view.h"

#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/text_draw.h"

#include <string>

namespace fw2d {
namespace {

// Text cells lie back to back in one block, so a cell starts at slot * cellWidth: with 8-byte
// cells slot 3 starts at byte 24. The cell's closing NUL ends the copy. The slot is not checked
// here; callers pass one already known to be in range.
std::string cellText(const ListColumn& c, int32_t slot)
{
    switch (c.type) {
    case ListColumnText:
        return c.texts + std::size_t(slot) * std::size_t(c.cellWidth);
    case ListColumnNumber:
        return std::to_string(c.numbers[slot]);
    case ListColumnNumberText:
        // The parentheses finish the pointer arithmetic before the text is appended: number 12
        // with the cell text "원" gives "12원".
        return std::to_string(c.numbers[slot]) + (c.texts + std::size_t(slot) * std::size_t(c.cellWidth));
    default:
        return {};
    }
}

// Icon and hidden-number columns have no text.
bool drawsText(const ListColumn& c)
{
    return c.type == ListColumnText || c.type == ListColumnNumber || c.type == ListColumnNumberText;
}

// The position sets only the height on screen and the slot only the data, so a scrolled list
// passes two different numbers. A null override keeps each column's own colour. The font must
// already be selected.
void drawCellTexts(const ListView& list, int32_t position, int32_t slot, const plat::COLORREF* override)
{
    plat::TextPainter* dc = drawDC();
    if (!dc)
        return;
    for (int32_t k = 0; k < list.columnCount; ++k) {
        const ListColumn& c = list.columns[k];
        if (!c.used || !drawsText(c))
            continue;
        // With top 0, 14-pixel rows and a text offset of 2, position 1 writes at y 16.
        const int32_t y = c.top + position * list.rowHeight + list.textOffset;
        dc->setTextColor(override ? *override : plat::RGB(uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)));
        const std::string text = cellText(c, slot);
        if (c.align == listColumnAlignRight)
            drawTextRight(c.right, y, text.c_str());
        else
            dc->textOut(c.left, y, text);
    }
}

// The row position under the pointer, or -1.
int32_t positionAtMouse(const ListView& list)
{
    if (!(list.flags & ListViewSelect) || !list.mouse || list.usedRows <= 0)
        return -1;
    const int32_t x = list.mouse->x;
    const int32_t y = list.mouse->y;
    if (x < list.left || x > list.right)
        return -1;
    for (int32_t j = 0; j < list.visibleRows; ++j) {
        // Used slots are shown without gaps, so the first empty position ends the search.
        if (listViewSlotAtPosition(list, j) < 0)
            break;
        // Both edges count, so neighbouring rows share a line. With 14-pixel rows from 0, y 14
        // fits positions 0 and 1, and the upward count gives it to 0.
        if (y >= list.top + j * list.rowHeight && y <= list.top + (j + 1) * list.rowHeight)
            return j;
    }
    return -1;
}

} // namespace

// Built by hand: cell texts come from the server and are never used as a format.
std::string listViewCellText(const ListView& list, int32_t column, int32_t slot)
{
    // A list that was never set up has null arrays, and cellText indexes without checks, so both
    // are ruled out here.
    if (!list.columns || !list.used || column < 0 || column >= list.columnCount || slot < 0 || slot >= list.capacity)
        return {};
    const ListColumn& c = list.columns[column];
    return c.used ? cellText(c, slot) : std::string();
}

void listViewDraw(ListView& list)
{
    scrollBarDraw(list.scrollBar);
    if (listViewSlotAtPosition(list, 0) < 0)
        return;
    selectFont(list.font);
    const plat::COLORREF selectedColour =
        plat::RGB(uint8_t(list.selectedRed), uint8_t(list.selectedGreen), uint8_t(list.selectedBlue));
    for (int32_t j = 0; j < list.visibleRows; ++j) {
        const int32_t slot = listViewSlotAtPosition(list, j);
        if (slot < 0)
            break;
        const bool selected = (list.flags & ListViewSelect) && slot == list.selected;
        // The band goes down before the row's texts and icons, which would otherwise be covered by
        // it.
        if (selected)
            fillRect16(list.left, list.top + j * list.rowHeight, list.right, list.top + (j + 1) * list.rowHeight,
                       list.selectionFill);
        drawCellTexts(list, j, slot, selected ? &selectedColour : nullptr);
        for (int32_t k = 0; k < list.columnCount; ++k) {
            const ListColumn& c = list.columns[k];
            // The -1 is tested before the base is added: with base 1 it would become frame 0,
            // which exists.
            if (!c.used || c.type != ListColumnIcon || !c.iconSprite || c.numbers[slot] == -1)
                continue;
            // Icon numbers are levels from the server: one without a frame
            // draws none (the sprite debug file is for the program's own frames).
            const int32_t frame = c.iconFrameBase + c.numbers[slot];
            if (frame >= 0 && frame < c.iconSprite->frameCount)
                spriteDraw(*c.iconSprite, c.left, c.top + j * list.rowHeight + c.iconYOffset, frame);
        }
    }
}

void listViewDrawHover(ListView& list)
{
    const int32_t j = positionAtMouse(list);
    if (j < 0)
        return;
    const int32_t slot = listViewSlotAtPosition(list, j);
    if (slot == list.selected)
        return;
    selectFont(list.font);
    const plat::COLORREF hover = plat::RGB(uint8_t(list.hoverRed), uint8_t(list.hoverGreen), uint8_t(list.hoverBlue));
    // Only the texts are painted again, at the same places, so this has to run after listViewDraw.
    drawCellTexts(list, j, slot, &hover);
}

int32_t listViewRowAtMouse(const ListView& list)
{
    const int32_t j = positionAtMouse(list);
    return j < 0 ? -1 : listViewSlotAtPosition(list, j);
}

int32_t listViewUpdate(ListView& list)
{
    if (!list.mouse)
        return -1;
    // The bar goes first: once it has moved topRow, the rows under the pointer are no longer those
    // the user saw.
    if (scrollBarUpdate(list.scrollBar))
        return -2;
    MouseState& mouse = *list.mouse;
    if (mouse.leftEvent != MouseDown)
        return -1;
    const int32_t slot = listViewRowAtMouse(list);
    if (slot < 0)
        return -1;
    // Read before leftDouble is cleared below.
    const bool doubleClick = mouse.leftDouble == MouseDoubleClick;
    list.selected = slot;
    mouse.leftEvent = MouseNoEvent;
    mouse.leftDouble = MouseNoEvent;
    return doubleClick ? slot : -1;
}

} // namespace fw2d
