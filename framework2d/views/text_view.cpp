/*
 * Stores wrapped text in a ring of equal slots, whose arrays come from a work pool, and keeps a
 * window of rows over that ring. The add functions share one routine that cuts the text, writes
 * one piece to a slot and moves the indexes. oldest, end and firstVisible are slot numbers modulo
 * the capacity, while scrollPosition counts lines from the oldest. One slot stays free, so equal
 * oldest and end mean an empty ring. Init has to return 1 before lines are added, and
 * textViewUpdate carries scroll bar movement back to the window.
 */
#include "framework2d/views/text_view.h"

#include "framework2d/views/cut_line.h"
#include "framework2d/views/view_font.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cstring>

namespace fw2d {
namespace {

char* slotText(TextView& view, int32_t slot) { return view.text + std::size_t(slot) * std::size_t(view.columns); }

void setColour(uint16_t* colours, int32_t slot, uint16_t red, uint16_t green, uint16_t blue)
{
    colours[slot * 3] = red;
    colours[slot * 3 + 1] = green;
    colours[slot * 3 + 2] = blue;
}

// Both edges belong to the area: top 0, bottom 59 and 12-pixel lines give 60 / 12 = 5. lineHeight
// must not be 0, and a bottom far enough above the top gives a negative count, which the callers
// raise to 0.
int32_t rowsFor(const TextView& view) { return (view.bottom - view.top + 1) / view.lineHeight; }

// The name and middle part of a named line, kept only when the first slot
// holds them: a part cut off by the slot's width counts only as far as it got.
struct NamedPrefix {
    // False for lines added without a name; in a named view their slots then get both lengths 0.
    bool present = false;
    std::size_t nameLength = 0;
    std::size_t middleLength = 0;
    uint16_t name[3] = {};
    uint16_t middle[3] = {};
};

// The one append routine behind the three variants.
void appendLine(TextView& view, const char* text, uint16_t red, uint16_t green, uint16_t blue, uint16_t icon,
                const NamedPrefix& prefix)
{
    // After a reset the capacity is 0 and there is no text array, so this return also keeps the
    // modulo below from dividing by zero.
    if (view.capacity <= 1 || !view.text)
        return;
    // Only the first slot of a line gets the icon. The loop sets the next end slot to
    // textViewNoIcon, so continuation slots and the free slot show none.
    if (view.flags & TextViewIcons)
        view.icons[view.end] = icon;
    const bool named = (view.flags & TextViewNamed) != 0;
    const char* rest = text ? text : "";
    bool firstSlot = true;
    do {
        const int32_t slot = view.end;
        setColour(view.colours, slot, red, green, blue);
        // The limit of columns - 1 leaves the slot's last byte for the terminator. The result is
        // the text still to be placed, and a null ends the loop.
        rest = cutLineKeepingNumbers(slotText(view, slot), rest, view.columns - 1);
        if (named) {
            view.prefixLengths[slot] = 0;
            view.middleLengths[slot] = 0;
            if (firstSlot && prefix.present) {
                const std::size_t pieceLength = std::strlen(slotText(view, slot));
                // The lengths are limited to what this slot holds: with a 5-byte piece, a name of
                // 8 and a middle of 2 count as 5 and 0.
                const std::size_t nameLength = std::min(prefix.nameLength, pieceLength);
                const std::size_t middleLength = std::min(prefix.middleLength, pieceLength - nameLength);
                view.prefixLengths[slot] = uint16_t(nameLength);
                view.middleLengths[slot] = uint16_t(middleLength);
                setColour(view.prefixColours, slot, prefix.name[0], prefix.name[1], prefix.name[2]);
                setColour(view.middleColours, slot, prefix.middle[0], prefix.middle[1], prefix.middle[2]);
            }
        }
        firstSlot = false;

        view.end = (view.end + 1) % view.capacity;
        if (view.flags & TextViewIcons)
            view.icons[view.end] = textViewNoIcon;
        // When end catches up with oldest, the oldest line is given up to keep one slot free. With
        // capacity 8 the eighth line fills slot 7, end becomes 0 and oldest moves to 1.
        if (view.end == view.oldest)
            view.oldest = (view.oldest + 1) % view.capacity;
        if (view.end == view.firstVisible)
            view.firstVisible = (view.firstVisible + 1) % view.capacity;
        view.lineCount = std::min(view.lineCount + 1, view.capacity - 1);
        // The newest line always ends up in the bottom row.
        if (view.lineCount > view.rows)
            view.firstVisible = (view.capacity + view.end - view.rows) % view.capacity;
    } while (rest);

    // The window has moved, so the scroll position is derived from it first; the thumb is placed
    // from that position.
    textViewSyncScroll(view, 0);
    if (view.flags & TextViewScroll)
        scrollBarPlaceThumb(view.scrollBar);
}

} // namespace

void textViewReset(TextView& view)
{
    scrollBarReset(view.scrollBar);
    view.flags = 0;
    view.capacity = 0;
    view.lineCount = 0;
    view.firstVisible = 0;
    view.oldest = 0;
    view.end = 0;
    view.columns = 0;
    view.rows = 0;
    view.left = view.top = view.right = view.bottom = 0;
    view.lineHeight = 0;
    view.font = nullptr;
    view.scrollPosition = 0;
    view.text = nullptr;
    view.colours = nullptr;
    view.prefixColours = nullptr;
    view.middleColours = nullptr;
    view.prefixLengths = nullptr;
    view.middleLengths = nullptr;
    view.mouse = nullptr;
    view.iconSprite = nullptr;
    view.reserved = 0;
    view.iconX = 0;
    view.iconYOffset = 0;
    view.icons = nullptr;
}

int textViewInit(TextView& view, int32_t capacity, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 plat::HFONT font, int32_t spacing, WorkPool& pool, uint32_t flags)
{
    if (flags == 0)
        return 0;
    // A view draws in one of the two ways, and the named one wins when both are asked for.
    if ((flags & TextViewPlain) && (flags & TextViewNamed))
        flags &= ~uint32_t(TextViewPlain);
    view.flags = flags;
    // One slot is always free, so a capacity of 1 could not keep a single line.
    if (capacity <= 1)
        return 0;
    view.capacity = capacity;
    view.left = left;
    view.top = top;
    view.right = right;
    view.bottom = bottom;
    // Slot numbers from an earlier init mean nothing under a new capacity, so the indexes start
    // again at 0.
    textViewClear(view);
    if (!font)
        return 0;
    view.font = font;

    // A line is at least one pixel high, so that a font of height 0 without
    // spacing cannot divide the rows by zero.
    view.lineHeight = std::max(spacing + viewFontHeight(font), 1);
    view.columns = (right - left + 1) / viewFontCharWidth(font);
    view.rows = std::max(rowsFor(view), 0);
    // With fewer columns no piece of text fits into a slot and appending
    // could never use a text up.
    if (view.columns < textViewMinColumns)
        return 0;

    const uint32_t slots = uint32_t(capacity);
    // columns is both the text width and the byte distance between slots; 10 slots of 41 columns
    // take 410 bytes.
    view.text = poolAllocArray<char>(pool, slots * uint32_t(view.columns));
    view.colours = poolAllocArray<uint16_t>(pool, slots * 3);
    if (!view.text || !view.colours)
        return 0;
    // appendLine goes by the flags and not by these pointers, so each array a flag calls for must
    // exist before lines are added.
    if (flags & TextViewNamed) {
        view.prefixColours = poolAllocArray<uint16_t>(pool, slots * 3);
        view.middleColours = poolAllocArray<uint16_t>(pool, slots * 3);
        view.prefixLengths = poolAllocArray<uint16_t>(pool, slots);
        view.middleLengths = poolAllocArray<uint16_t>(pool, slots);
        if (!view.prefixColours || !view.middleColours || !view.prefixLengths || !view.middleLengths)
            return 0;
    }
    if (flags & TextViewIcons) {
        view.icons = poolAllocArray<uint16_t>(pool, slots);
        if (!view.icons)
            return 0;
        std::fill(view.icons, view.icons + slots, textViewNoIcon);
    }
    return 1;
}

int textViewAttachScrollBar(TextView& view, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const SpriteSet* sprite, int32_t firstFrame, uint16_t trackColour)
{
    if (!(view.flags & TextViewScroll))
        return 0;
    // The bar receives the addresses of the view's own fields, so the view must stay where it is
    // while the bar is in use. view.mouse is passed as it is now and has to be set before this
    // call.
    return scrollBarInit(view.scrollBar, ScrollVertical, left, top, right, bottom, sprite, firstFrame,
                         &view.lineCount, &view.scrollPosition, &view.rows, trackColour, view.mouse);
}

int textViewAttachIcons(TextView& view, const SpriteSet* sprite, int32_t reserved, int32_t iconX,
                        int32_t iconYOffset)
{
    if (!(view.flags & TextViewIcons) || !sprite)
        return 0;
    // Only the pointer is stored, so the sprite set has to outlive its use by the view.
    view.iconSprite = sprite;
    view.reserved = reserved;
    view.iconX = iconX;
    view.iconYOffset = iconYOffset;
    return 1;
}

void textViewClear(TextView& view)
{
    view.lineCount = 0;
    view.firstVisible = 0;
    view.oldest = 0;
    view.end = 0;
    view.scrollPosition = 0;
    // Slot 0 is the free end slot again, and the free slot must not carry an icon.
    if (view.icons && view.capacity > 0)
        view.icons[0] = textViewNoIcon;
}

void textViewSetRect(TextView& view, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    view.left = left;
    view.top = top;
    view.right = right;
    view.bottom = bottom;
    if (view.lineHeight <= 0 || view.capacity <= 1)
        return;
    // Only the rows follow the new rectangle. columns stays as it was, because the stored texts
    // are spaced by it and the array was sized for it.
    view.rows = std::max(rowsFor(view), 0);
    // When everything fits the view starts at the oldest line; that is slot 0
    // until the ring has wrapped, and after it slot 0 may lie anywhere.
    if (view.lineCount > view.rows)
        view.firstVisible = (view.capacity + view.end - view.rows) % view.capacity;
    else
        view.firstVisible = view.oldest;
    textViewSyncScroll(view, 0);
    if (view.flags & TextViewScroll)
        scrollBarPlaceThumb(view.scrollBar);
}

void textViewSyncScroll(TextView& view, int32_t direction)
{
    if (!(view.flags & TextViewScroll) || view.capacity <= 1)
        return;
    // The capacity is added so that the difference cannot go negative once the ring has wrapped:
    // with capacity 8, firstVisible 0 and oldest 5 the position is 3. Direction 1 is the inverse,
    // and other values change nothing.
    if (direction == 0)
        view.scrollPosition = (view.capacity + view.firstVisible - view.oldest) % view.capacity;
    else if (direction == 1)
        view.firstVisible = (view.scrollPosition + view.oldest) % view.capacity;
}

void textViewAddLine(TextView& view, const char* text, uint16_t red, uint16_t green, uint16_t blue)
{
    appendLine(view, text, red, green, blue, textViewNoIcon, NamedPrefix{});
}

void textViewAddIconLine(TextView& view, const char* text, uint16_t red, uint16_t green, uint16_t blue,
                         uint16_t iconFrame)
{
    appendLine(view, text, red, green, blue, iconFrame, NamedPrefix{});
}

void textViewAddNamedLine(TextView& view, const char* name, uint16_t nameRed, uint16_t nameGreen,
                          uint16_t nameBlue, const char* middle, uint16_t middleRed, uint16_t middleGreen,
                          uint16_t middleBlue, const char* rest, uint16_t red, uint16_t green, uint16_t blue,
                          uint16_t iconFrame)
{
    // The three parts are joined in a buffer of the line's limit; each is
    // cut on a character boundary where the limit falls inside it.
    char line[textViewNamedLineMax + 1];
    std::size_t used = 0;
    auto put = [&](const char* part) {
        if (!part)
            return std::size_t(0);
        // The room shrinks with each part: after a name of 6 bytes and a middle of 3, the rest may
        // take 1014 of the 1023.
        std::size_t n = plat::cp949FitLength(part, textViewNamedLineMax + 1, textViewNamedLineMax - used);
        std::memcpy(line + used, part, n);
        used += n;
        return n;
    };
    NamedPrefix prefix;
    prefix.present = true;
    // The parts must be put in reading order, since each is copied to where the one before ended.
    // The lengths returned are those after cutting.
    prefix.nameLength = put(name);
    prefix.middleLength = put(middle);
    put(rest);
    line[used] = '\0';
    prefix.name[0] = nameRed;
    prefix.name[1] = nameGreen;
    prefix.name[2] = nameBlue;
    prefix.middle[0] = middleRed;
    prefix.middle[1] = middleGreen;
    prefix.middle[2] = middleBlue;
    appendLine(view, line, red, green, blue, iconFrame, prefix);
}

int textViewUpdate(TextView& view)
{
    if (!(view.flags & TextViewScroll))
        return 0;
    // The bar has to run first, because it changes scrollPosition and the sync then moves
    // firstVisible to match.
    int moved = scrollBarUpdate(view.scrollBar);
    textViewSyncScroll(view, 1);
    return moved;
}

const char* textViewSlotText(const TextView& view, int32_t slot)
{
    // Null stands for a view without text or a slot outside the ring. Otherwise the pointer leads
    // into the ring itself, and its text changes when the slot is reused.
    if (!view.text || slot < 0 || slot >= view.capacity)
        return nullptr;
    return view.text + std::size_t(slot) * std::size_t(view.columns);
}

} // namespace fw2d
