#pragma once
// ListView: the user lists. A fixed number of row slots and typed columns,
// a vertical scroll bar, a selected row drawn on a filled band and a hover
// colour for the row under the pointer. Rows are addressed by slot number;
// only used slots are shown, in slot order. All storage comes from a
// WorkPool.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/widgets/scroll_bar.h"
#include "platform/surface/text.h"

#include <cstdint>
#include <string>

namespace fw2d {

// Flags. Bits 1 and 2 are kept as given (2 only together with 1).
enum : uint32_t {
    ListViewBit1 = 1,
    ListViewBit2 = 2,
    ListViewSelect = 4,  // selection, hover drawing and row hit tests
};

// Column types.
enum : int32_t {
    ListColumnText = 0,        // the cell text
    ListColumnNumber = 1,      // the number in decimal
    ListColumnNumberText = 2,  // the number directly followed by the cell text
    ListColumnIcon = 3,        // frame icon base + number; -1 none
    ListColumnHidden = 4,      // a number kept for lookups, not drawn
};

constexpr int32_t listColumnAlignRight = 1;
constexpr int32_t listColumnTitleSize = 32;

struct ListColumn {
    int32_t used = 0;  // 1 once defined
    int32_t type = 0;
    char title[listColumnTitleSize] = {};  // kept, not drawn
    int32_t left = 0;    // the column's x range
    int32_t top = 0;     // y range of the list
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t cellWidth = 0;  // bytes of a text cell, the closing NUL included
    int32_t align = 0;      // listColumnAlignRight or left
    char* texts = nullptr;     // capacity x cellWidth (text types)
    int32_t* numbers = nullptr;  // capacity (number types)
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    const SpriteSet* iconSprite = nullptr;
    int32_t iconFrameBase = 0;
    int32_t iconYOffset = 0;
};

struct ListView {
    uint32_t flags = 0;
    MouseState* mouse = nullptr;  // set by the owner
    uint16_t selectionFill = 0;   // 5-5-5 pixel of the selected row's band
    uint16_t hoverRed = 0;
    uint16_t hoverGreen = 0;
    uint16_t hoverBlue = 0;
    uint16_t selectedRed = 0;
    uint16_t selectedGreen = 0;
    uint16_t selectedBlue = 0;
    int32_t visibleRows = 0;
    int32_t topRow = 0;     // used rows scrolled past; the scroll bar's first counter
    int32_t capacity = 0;   // row slots
    int32_t columnCount = 0;
    int32_t usedRows = 0;   // the scroll bar's total
    int32_t selected = 0;   // selected slot
    ListColumn* columns = nullptr;
    int32_t left = 0;  // list area, inclusive
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t rowHeight = 0;
    int32_t textOffset = 0;  // text y within a row
    plat::HFONT font = nullptr;
    int32_t* used = nullptr;  // capacity; 1 = slot in use
    ScrollBar scrollBar;
};
// A plain aggregate so that screens keep it in pool records; its scroll bar
// points at the record's own counters, so a copy must not be used with a bar.

// 0 without a font, with a capacity or column count below 1, or when the pool
// has no room; else the empty list, 1.
int listViewInit(ListView& list, uint32_t flags, int32_t columnCount, int32_t capacity, int32_t left, int32_t top,
                 int32_t right, int32_t bottom, int32_t spacing, plat::HFONT font, WorkPool& pool);

// Defines a column; 0 for a column number out of range, an unknown type, a
// text type with a cell width below 1, or when the pool has no room.
int listViewSetColumn(ListView& list, int32_t column, int32_t type, const char* title, int32_t leftX,
                      int32_t rightX, int32_t cellWidth, int32_t align, uint16_t red, uint16_t green,
                      uint16_t blue, WorkPool& pool);

// A vertical bar over used rows (total), topRow (first) and visible rows.
int listViewAttachScrollBar(ListView& list, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const SpriteSet* sprite, int32_t firstFrame, uint16_t trackColour);

// Icon columns with a sprite only (1); otherwise the column loses its icon sprite (0).
int listViewSetColumnIcons(ListView& list, int32_t column, const SpriteSet* sprite, int32_t iconFrameBase,
                           int32_t iconYOffset);

// ListViewSelect only.
void listViewSetColours(ListView& list, uint16_t hoverRed, uint16_t hoverGreen, uint16_t hoverBlue,
                        uint16_t selectedRed, uint16_t selectedGreen, uint16_t selectedBlue,
                        uint16_t selectionFill);

void listViewAddRow(ListView& list, int32_t slot);
void listViewRemoveRow(ListView& list, int32_t slot);

// Text types: the CP949 text into the cell (null gives an empty cell), cut on
// a character boundary to cellWidth - 1 bytes.
void listViewSetText(ListView& list, int32_t column, int32_t slot, const char* text);
// Number types.
void listViewSetInt(ListView& list, int32_t column, int32_t slot, int32_t value);
void listViewSetTop(ListView& list, int32_t top);

int32_t listViewGetInt(const ListView& list, int32_t column, int32_t slot);
const char* listViewGetText(const ListView& list, int32_t column, int32_t slot);

// The lowest free slot, or -1.
int32_t listViewFreeRow(const ListView& list);
// The lowest used slot whose number (number types) or text (text types, byte
// for byte) in the column equals the value, or -1.
int32_t listViewFindInt(const ListView& list, int32_t column, int32_t value);
int32_t listViewFindText(const ListView& list, int32_t column, const char* text);

// The slot shown at row position `position` (0 = top row), or -1.
int32_t listViewSlotAtPosition(const ListView& list, int32_t position);

// What a cell shows: its text, its number in decimal, or the number directly
// followed by its text; empty for icon and hidden-number columns and for a
// column or slot out of range.
std::string listViewCellText(const ListView& list, int32_t column, int32_t slot);

// Scroll bar and visible rows; nothing when no slot is used. Between
// drawBegin and drawEnd.
void listViewDraw(ListView& list);
// The texts of the row under the pointer again in the hover colour, unless it
// is the selected row.
void listViewDrawHover(ListView& list);
// The slot of the visible row under the pointer, or -1.
int32_t listViewRowAtMouse(const ListView& list);
// One tick: -1 without a mouse; -2 when the scroll bar moved; the slot of a
// row double-clicked (selected, event taken); -1 otherwise (a press on a
// row selects it and takes the event).
int32_t listViewUpdate(ListView& list);

} // namespace fw2d
