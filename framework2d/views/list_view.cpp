/*
 * Keeps the rows of a list in a fixed number of slots, with a used flag per slot and one array of
 * texts or numbers per column, both indexed by slot. listViewInit takes the slot and column arrays
 * from the pool and has to succeed before columns can be defined, and a column must be defined
 * before its cells can be set. Rows are shown in slot order with unused slots left out. Adding and
 * removing rows keeps the row count, scroll position and selection in step.
 */
#include "framework2d/views/list_view.h"

#include "framework2d/views/view_font.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace fw2d {
namespace {

// A null used array, as a failed allocation in listViewInit leaves it, makes every slot out of
// range.
bool slotInRange(const ListView& list, int32_t slot) { return list.used && slot >= 0 && slot < list.capacity; }

// The defined column, or null for a number out of range or a column not defined.
const ListColumn* definedColumn(const ListView& list, int32_t column)
{
    if (!list.columns || column < 0 || column >= list.columnCount || !list.columns[column].used)
        return nullptr;
    return &list.columns[column];
}
ListColumn* definedColumn(ListView& list, int32_t column)
{
    return const_cast<ListColumn*>(definedColumn(static_cast<const ListView&>(list), column));
}

bool isTextType(int32_t type) { return type == ListColumnText || type == ListColumnNumberText; }
// This relies on the numeric order of the type constants: any constant placed between these two
// counts as a number type and gets number storage.
bool isNumberType(int32_t type) { return type >= ListColumnNumber && type <= ListColumnHidden; }

// Cells lie back to back, so with a width of 20 the text of slot 3 starts at byte 60.
char* cell(const ListColumn& c, int32_t slot) { return c.texts + std::size_t(slot) * std::size_t(c.cellWidth); }

int32_t lowestUsed(const ListView& list)
{
    for (int32_t s = 0; s < list.capacity; ++s)
        if (list.used[s])
            return s;
    return -1;
}

} // namespace

int listViewInit(ListView& list, uint32_t flags, int32_t columnCount, int32_t capacity, int32_t left, int32_t top,
                 int32_t right, int32_t bottom, int32_t spacing, plat::HFONT font, WorkPool& pool)
{
    // Refused before anything is written, so the list keeps its earlier state.
    if (!font || columnCount < 1 || capacity < 1)
        return 0;
    // ListViewBit2 without ListViewBit1 drops all the flags, not just that one.
    if ((flags & ListViewBit2) && !(flags & ListViewBit1))
        flags = 0;
    list.flags = flags;
    list.left = left;
    list.top = top;
    list.right = right;
    list.bottom = bottom;
    list.font = font;
    // At least a pixel per row, so that a font of height 0 without spacing
    // cannot divide the visible rows by zero.
    list.rowHeight = std::max(spacing + viewFontHeight(font), 1);
    list.textOffset = spacing / 2 + 1;
    // Both edges belong to the list: top 100 and bottom 199 give 100 pixels, or 5 rows of 20. A
    // row that fits only partly is not counted, and a bottom above the top gives 0.
    list.visibleRows = std::max((bottom - top + 1) / list.rowHeight, 0);
    list.columns = poolAllocArray<ListColumn>(pool, uint32_t(columnCount));
    list.used = poolAllocArray<int32_t>(pool, uint32_t(capacity));
    // Both pointers are cleared even if one allocation worked, so the functions below can rely on
    // having both arrays or neither.
    if (!list.columns || !list.used) {
        list.columns = nullptr;
        list.used = nullptr;
        return 0;
    }
    // Each column gets its default member values before definedColumn reads its used field.
    for (int32_t c = 0; c < columnCount; ++c)
        std::construct_at(&list.columns[c]);
    list.columnCount = columnCount;
    list.capacity = capacity;
    list.usedRows = 0;
    list.topRow = 0;
    list.selected = 0;
    return 1;
}

int listViewSetColumn(ListView& list, int32_t column, int32_t type, const char* title, int32_t leftX,
                      int32_t rightX, int32_t cellWidth, int32_t align, uint16_t red, uint16_t green,
                      uint16_t blue, WorkPool& pool)
{
    if (!list.columns || column < 0 || column >= list.columnCount)
        return 0;
    if (!isTextType(type) && !isNumberType(type))
        return 0;
    if (isTextType(type) && cellWidth < 1)
        return 0;
    ListColumn& c = list.columns[column];
    char* texts = nullptr;
    int32_t* numbers = nullptr;
    // The number-and-text type has both kinds of storage.
    if (isTextType(type)) {
        // Multiplied in 64 bits because 70000 slots of 70000 bytes would wrap to 605032704 in 32
        // bits and pass as a much smaller block.
        uint64_t bytes = uint64_t(list.capacity) * uint64_t(cellWidth);
        texts = bytes <= 0xFFFFFFF0u ? poolAllocArray<char>(pool, uint32_t(bytes)) : nullptr;
        if (!texts)
            return 0;
    }
    if (isNumberType(type)) {
        numbers = poolAllocArray<int32_t>(pool, uint32_t(list.capacity));
        if (!numbers)
            return 0;
        // -1 keeps an icon cell that was never set apart from one set to 0.
        if (type == ListColumnIcon)
            std::fill(numbers, numbers + list.capacity, -1);
    }
    // The column is overwritten only after its storage was obtained, so a failure leaves the
    // earlier definition in force. The reset also covers the icon fields, so
    // listViewSetColumnIcons has to be called after this.
    c = ListColumn{};
    c.used = 1;
    c.type = type;
    plat::cp949CopyField(c.title, sizeof c.title, std::string_view(title ? title : ""));
    c.left = leftX;
    c.right = rightX;
    c.top = list.top;
    c.bottom = list.bottom;
    c.cellWidth = isTextType(type) ? cellWidth : 0;
    c.align = align;
    c.texts = texts;
    c.numbers = numbers;
    c.red = red;
    c.green = green;
    c.blue = blue;
    return 1;
}

// The bar is given the addresses of the list's own counters rather than their values, so the list
// must stay in place for as long as the bar uses them.
int listViewAttachScrollBar(ListView& list, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const SpriteSet* sprite, int32_t firstFrame, uint16_t trackColour)
{
    return scrollBarInit(list.scrollBar, ScrollVertical, left, top, right, bottom, sprite, firstFrame,
                         &list.usedRows, &list.topRow, &list.visibleRows, trackColour, list.mouse);
}

int listViewSetColumnIcons(ListView& list, int32_t column, const SpriteSet* sprite, int32_t iconFrameBase,
                           int32_t iconYOffset)
{
    ListColumn* c = definedColumn(list, column);
    if (!c)
        return 0;
    // A wrong column type or a null sprite also detaches the sprite set before, although the call
    // reports 0.
    if (c->type != ListColumnIcon || !sprite) {
        c->iconSprite = nullptr;
        return 0;
    }
    c->iconSprite = sprite;
    c->iconFrameBase = iconFrameBase;
    c->iconYOffset = iconYOffset;
    return 1;
}

void listViewSetColours(ListView& list, uint16_t hoverRed, uint16_t hoverGreen, uint16_t hoverBlue,
                        uint16_t selectedRed, uint16_t selectedGreen, uint16_t selectedBlue,
                        uint16_t selectionFill)
{
    if (!(list.flags & ListViewSelect))
        return;
    list.hoverRed = hoverRed;
    list.hoverGreen = hoverGreen;
    list.hoverBlue = hoverBlue;
    list.selectedRed = selectedRed;
    list.selectedGreen = selectedGreen;
    list.selectedBlue = selectedBlue;
    list.selectionFill = selectionFill;
}

// A slot already in use is ignored, so usedRows counts it once. The selection moves to the new row
// only when it does not point to a used one, as after the last row was removed.
void listViewAddRow(ListView& list, int32_t slot)
{
    if (!slotInRange(list, slot) || list.used[slot])
        return;
    list.used[slot] = 1;
    ++list.usedRows;
    if (!slotInRange(list, list.selected) || !list.used[list.selected])
        list.selected = slot;
}

// The cells keep their contents; only the used flag hides them.
void listViewRemoveRow(ListView& list, int32_t slot)
{
    if (!slotInRange(list, slot) || !list.used[slot])
        return;
    list.used[slot] = 0;
    --list.usedRows;
    // Keeps the last page full: with 10 rows, 4 visible and topRow 6, removing one row leaves 9
    // and pulls topRow back to 5.
    if (list.usedRows > list.visibleRows)
        list.topRow = std::min(list.topRow, list.usedRows - list.visibleRows);
    else
        list.topRow = 0;
    // When the last row goes, the selection stays on the unused slot until the next listViewAddRow
    // corrects it.
    if (slot == list.selected && list.usedRows > 0)
        list.selected = lowestUsed(list);
}

void listViewSetText(ListView& list, int32_t column, int32_t slot, const char* text)
{
    ListColumn* c = definedColumn(list, column);
    // The slot need not be in use, so a row's cells can be filled before listViewAddRow shows it.
    if (!c || !isTextType(c->type) || !slotInRange(list, slot))
        return;
    // A text longer than the cell is cut to it rather than written into the
    // next slot's cell.
    plat::cp949CopyField(cell(*c, slot), std::size_t(c->cellWidth), std::string_view(text ? text : ""));
}

void listViewSetInt(ListView& list, int32_t column, int32_t slot, int32_t value)
{
    ListColumn* c = definedColumn(list, column);
    if (!c || !isNumberType(c->type) || !slotInRange(list, slot))
        return;
    c->numbers[slot] = value;
}

void listViewSetTop(ListView& list, int32_t top)
{
    // Handled apart because the upper bound below would be negative with fewer rows than fit, and
    // std::clamp needs its bounds in order. With 10 rows and 4 visible, a top of 9 becomes 6.
    if (list.usedRows <= list.visibleRows)
        list.topRow = 0;
    else
        list.topRow = std::clamp(top, 0, list.usedRows - list.visibleRows);
}

// A result of 0 may be a stored value or a refused column or slot; the caller cannot tell them
// apart.
int32_t listViewGetInt(const ListView& list, int32_t column, int32_t slot)
{
    const ListColumn* c = definedColumn(list, column);
    if (!c || !isNumberType(c->type) || !slotInRange(list, slot))
        return 0;
    return c->numbers[slot];
}

// The pointer leads into the cell itself, so a later listViewSetText on the same cell changes the
// text behind it.
const char* listViewGetText(const ListView& list, int32_t column, int32_t slot)
{
    const ListColumn* c = definedColumn(list, column);
    if (!c || !isTextType(c->type) || !slotInRange(list, slot))
        return nullptr;
    return cell(*c, slot);
}

// The slot is not reserved: until listViewAddRow marks it, the next call returns the same one.
int32_t listViewFreeRow(const ListView& list)
{
    for (int32_t s = 0; list.used && s < list.capacity; ++s)
        if (!list.used[s])
            return s;
    return -1;
}

int32_t listViewFindInt(const ListView& list, int32_t column, int32_t value)
{
    const ListColumn* c = definedColumn(list, column);
    if (!c || !isNumberType(c->type))
        return -1;
    // Unused slots are skipped because removed rows still hold their old values. Among duplicates
    // the lowest slot wins.
    for (int32_t s = 0; s < list.capacity; ++s)
        if (list.used[s] && c->numbers[s] == value)
            return s;
    return -1;
}

int32_t listViewFindText(const ListView& list, int32_t column, const char* text)
{
    const ListColumn* c = definedColumn(list, column);
    if (!c || !isTextType(c->type) || !text)
        return -1;
    // The whole cell must match byte for byte, so a text that listViewSetText had to cut is not
    // found by its full form.
    for (int32_t s = 0; s < list.capacity; ++s)
        if (list.used[s] && std::strcmp(cell(*c, s), text) == 0)
            return s;
    return -1;
}

// Turns a row position counted from the top of the view into a slot. With slots 0, 2, 3 and 5
// used, topRow 1 and position 1, two used slots (0 and 2) are passed over and 3 is returned. A
// position below the last row gives -1.
int32_t listViewSlotAtPosition(const ListView& list, int32_t position)
{
    if (!list.used || position < 0 || position >= list.visibleRows)
        return -1;
    // Shown rows are the used slots from the one with topRow used slots before it.
    int32_t skip = list.topRow + position;
    for (int32_t s = 0; s < list.capacity; ++s) {
        if (!list.used[s])
            continue;
        if (skip == 0)
            return s;
        --skip;
    }
    return -1;
}

} // namespace fw2d
