#pragma once
// TextView: the chat panes. A ring of fixed-width text slots with a colour
// per slot, an optional coloured name part at the front of a line, an
// optional icon per line and an optional vertical scroll bar. New text is cut
// into slots on CP949 character boundaries, the oldest slots are overwritten
// when the ring is full, and the view follows the newest line. All storage
// comes from a WorkPool at set-up; appending never allocates.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/widgets/scroll_bar.h"
#include "platform/surface/text.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

// Flags.
enum : uint32_t {
    TextViewPlain = 1,   // each line drawn in its colour
    TextViewNamed = 2,   // a name and a middle part in their own colours; drops TextViewPlain
    TextViewScroll = 4,  // vertical scroll bar
    TextViewIcons = 8,   // an icon per line
};

constexpr uint16_t textViewNoIcon = 0xFFFF;
// Fewer columns than this cannot hold a piece of text (see cutLineDbcs).
constexpr int32_t textViewMinColumns = 4;
// name + middle + rest of a named line, without the closing NUL.
constexpr std::size_t textViewNamedLineMax = 1023;

struct TextView {
    uint32_t flags = 0;
    int32_t capacity = 0;      // slots in the ring; at most capacity - 1 lines are kept
    int32_t lineCount = 0;
    int32_t firstVisible = 0;  // slot in the top row
    int32_t oldest = 0;        // slot of the oldest kept line
    int32_t end = 0;           // slot the next line goes into, always empty
    int32_t columns = 0;       // bytes per slot, the closing NUL included
    int32_t rows = 0;          // visible rows
    int32_t left = 0;          // text area, inclusive
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t lineHeight = 0;
    plat::HFONT font = nullptr;
    ScrollBar scrollBar;       // with TextViewScroll; bound to lineCount, scrollPosition, rows
    int32_t scrollPosition = 0;  // firstVisible - oldest round the ring
    char* text = nullptr;        // capacity x columns
    uint16_t* colours = nullptr; // capacity x (red, green, blue)
    uint16_t* prefixColours = nullptr;  // TextViewNamed: name colour of each slot
    uint16_t* middleColours = nullptr;
    uint16_t* prefixLengths = nullptr;  // TextViewNamed: bytes of the name at the slot's start
    uint16_t* middleLengths = nullptr;  // and of the middle part after it
    MouseState* mouse = nullptr;        // set by the owner before the scroll bar is attached
    const SpriteSet* iconSprite = nullptr;
    int32_t reserved = 0;
    int32_t iconX = 0;
    int32_t iconYOffset = 0;
    uint16_t* icons = nullptr;  // TextViewIcons: frame per slot, textViewNoIcon for none
};
// The record stays a plain aggregate so that screens can keep it in records
// taken from a pool; its scroll bar points at the record's own counters,
// so a copy must not be used with a bar attached.

// Everything cleared: no lines, area, font, arrays, mouse or icons.
void textViewReset(TextView& view);

// 1 when set up; 0 when the flags are 0, the capacity is 1 or less, the font
// is missing, the area is narrower than textViewMinColumns characters or the
// pool has no room.
int textViewInit(TextView& view, int32_t capacity, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 plat::HFONT font, int32_t spacing, WorkPool& pool, uint32_t flags);

// TextViewScroll only (else 0): a vertical bar in the rectangle over the
// view's line count, scroll position and rows, with the view's mouse.
int textViewAttachScrollBar(TextView& view, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const SpriteSet* sprite, int32_t firstFrame, uint16_t trackColour);

// TextViewIcons and a sprite only (else 0): where and with what icons are drawn.
int textViewAttachIcons(TextView& view, const SpriteSet* sprite, int32_t reserved, int32_t iconX,
                        int32_t iconYOffset);

// No lines.
void textViewClear(TextView& view);

// A new area: rows recomputed, columns kept; the newest lines stay in view.
void textViewSetRect(TextView& view, int32_t left, int32_t top, int32_t right, int32_t bottom);

// TextViewScroll only: direction 0 takes the scroll position from the first
// visible slot, direction 1 the first visible slot from the scroll position.
void textViewSyncScroll(TextView& view, int32_t direction);

// Appends CP949 text as one line, cut into as many slots as it needs.
void textViewAddLine(TextView& view, const char* text, uint16_t red, uint16_t green, uint16_t blue);
void textViewAddIconLine(TextView& view, const char* text, uint16_t red, uint16_t green, uint16_t blue,
                         uint16_t iconFrame);
// name + middle + rest as one line (together cut to textViewNamedLineMax
// bytes); with TextViewNamed the first slot remembers the name and middle
// parts and their colours.
void textViewAddNamedLine(TextView& view, const char* name, uint16_t nameRed, uint16_t nameGreen,
                          uint16_t nameBlue, const char* middle, uint16_t middleRed, uint16_t middleGreen,
                          uint16_t middleBlue, const char* rest, uint16_t red, uint16_t green, uint16_t blue,
                          uint16_t iconFrame);

// TextViewScroll only (else 0): one tick of the scroll bar, then the first
// visible slot follows it. The bar's result.
int textViewUpdate(TextView& view);

// The visible rows, their icons and the scroll bar, into the draw target;
// between drawBegin and drawEnd.
void textViewDraw(TextView& view);
// The same, with the line (plain) or name part (named) under the pointer in
// the given colour; nothing without a mouse.
void textViewDrawHover(TextView& view, uint16_t red, uint16_t green, uint16_t blue);

// The slot under the pointer whose line (plain) or name part (named) is hit,
// or -1.
int32_t textViewSlotAtMouse(const TextView& view);
// 1 when the pointer is over a line (plain) or a name part (named) of a visible row.
int textViewHitTest(const TextView& view);
// While the mouse holds a left-button-down event: the line (plain) or name
// part (named) under the pointer into the destination of destinationSize
// bytes, cut on a character boundary and closed with a NUL; 1. Else 0. The
// event stays in the mouse.
int textViewTextAtMouse(const TextView& view, char* destination, std::size_t destinationSize);
template <std::size_t N>
int textViewTextAtMouse(const TextView& view, char (&destination)[N])
{
    return textViewTextAtMouse(view, destination, N);
}

// The text of a slot (for owners and tests); null for a slot out of range.
const char* textViewSlotText(const TextView& view, int32_t slot);

} // namespace fw2d
