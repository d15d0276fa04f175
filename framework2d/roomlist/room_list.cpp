/*
 * Keeps the state behind the room grid: it builds the slots, records who sits where and holds the
 * scroll position. roomListCreate comes first, since it sets the layout and the slot array the
 * rest works from; the mouse is handed on afterwards by roomListSetMouse. In a layout without
 * fixed seats a room's capacity has to be set before players are seated, because roomListSeat
 * looks for a place below that count. Seating and unseating leave the player count alone, so
 * roomListSetUsed is a separate call.
 */
#include "framework2d/roomlist/room_list.h"

#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace fw2d {
namespace {

// The rectangle depends on the index alone, not on topRow, because the slot doubles as a screen
// cell. With 3 columns and steps of 171 and 64, index 4 is column 1 of row 1: x0 + 171, y0 + 64.
void layOutSlot(RoomList& list, RoomSlot& slot, int32_t index, int32_t x0, int32_t y0, SoundClip* clickSound,
                SoundClip* hoverSound)
{
    const RoomListLayout& l = *list.layout;
    slot.left = x0 + l.cellStepX * (index % l.columns);
    slot.top = y0 + l.cellStepY * (index / l.columns);
    slot.right = slot.left + l.cellWidth;
    slot.bottom = slot.top + l.cellHeight;
    auto place = [&](SpriteButton& button, const RoomListBox& box, int32_t frame) {
        buttonInit(button, ButtonKindThreeFrame, slot.left + box.left, slot.top + box.top, slot.left + box.right,
                   slot.top + box.bottom, slot.left + box.left, slot.top + box.top, &list.sprite, frame, hoverSound,
                   clickSound, list.mouse);
    };
    place(slot.makeButton, l.makeButton, l.makeFrame);
    place(slot.joinButton, l.joinButton, l.joinFrame);
}

void emptySeats(RoomList& list, RoomSlot& slot)
{
    const int32_t seats = roomListSeatCount(list, slot);
    for (int32_t i = 0; i < seats; ++i)
        slot.userNumber[i] = roomSeatEmpty;
}

// Goes over the whole array whatever the capacity: roomListClear has already set the capacity to
// 0, and emptySeats would then touch no seat in a layout without fixed seats.
void emptyAllSeats(RoomSlot& slot)
{
    for (int16_t& user : slot.userNumber)
        user = roomSeatEmpty;
}

void setButtonMouse(SpriteButton& button, MouseState* mouse)
{
    // A button whose sprite never came stays inactive.
    if (button.sprite)
        button.mouse = mouse;
}

} // namespace

int roomListCreate(RoomList& list, const RoomListLayout& layout, int32_t slotCount, int32_t x0, int32_t y0,
                   const char* spriteFile, SoundClip* clickSound, SoundClip* hoverSound, plat::HFONT font,
                   WorkPool& pool)
{
    if (layout.columns <= 0 || layout.fixedSeats < 0 || layout.fixedSeats > roomSeatMax)
        return 0;
    // Whole rows are required so that totalRows is exact and the last row has no missing cell: 16
    // slots in 3 columns are refused, 15 give 5 rows.
    if (slotCount <= 0 || slotCount % layout.columns != 0)
        return 0;
    if (!spriteSetLoad(list.sprite, spriteFile, pool))
        return 0;
    RoomSlot* slots = poolAllocArray<RoomSlot>(pool, uint32_t(slotCount));
    if (!slots)
        return 0;

    list.layout = &layout;
    list.font = font;
    list.slotCount = slotCount;
    list.columns = layout.columns;
    list.totalRows = slotCount / layout.columns;
    list.visibleRows = layout.initialVisibleRows > 0 ? std::min(layout.initialVisibleRows, list.totalRows)
                                                     : list.totalRows;
    list.visibleSlots = list.visibleRows * list.columns;
    list.topRow = 0;
    list.hitSlot = -1;
    list.slots = slots;
    scrollBarReset(list.scrollBar);
    for (int32_t i = 0; i < slotCount; ++i) {
        new (&slots[i]) RoomSlot{};
        layOutSlot(list, slots[i], i, x0, y0, clickSound, hoverSound);
    }
    // The slots start zero-filled and 0 is a valid user number, so without this step the seats
    // would read as taken by user 0.
    roomListClear(list);
    return 1;
}

int roomListAttachScroll(RoomList& list, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         const SpriteSet* sprite, int32_t firstFrame, uint16_t colour)
{
    // The bar gets the addresses of the row fields, so a later change of topRow or visibleRows
    // reaches it without attaching again.
    return scrollBarInit(list.scrollBar, ScrollVertical, left, top, right, bottom, sprite, firstFrame,
                         &list.totalRows, &list.topRow, &list.visibleRows, colour, list.mouse);
}

int32_t roomListClear(RoomList& list)
{
    for (int32_t i = 0; i < list.slotCount; ++i) {
        RoomSlot& slot = list.slots[i];
        slot.capacity = 0;
        slot.players = 0;
        slot.secret = 0;
        emptyAllSeats(slot);
    }
    return list.slotCount;
}

void roomListSetMouse(RoomList& list, MouseState* mouse)
{
    list.mouse = mouse;
    for (int32_t i = 0; i < list.slotCount; ++i) {
        setButtonMouse(list.slots[i].makeButton, mouse);
        setButtonMouse(list.slots[i].joinButton, mouse);
    }
    ScrollBar& bar = list.scrollBar;
    bar.mouse = mouse;
    setButtonMouse(bar.arrowBack, mouse);
    setButtonMouse(bar.arrowForward, mouse);
    setButtonMouse(bar.thumb, mouse);
}

void roomListSetRows(RoomList& list, int32_t rows)
{
    if (rows < 1 || rows > list.totalRows)
        return;
    list.visibleRows = rows;
    list.visibleSlots = rows * list.columns;
    // Keeps the window within the slots. With 15 slots in 3 columns, 3 rows and topRow 4, 9 + 12
    // exceeds 15, so topRow becomes (15 - 9) / 3 = 2. The thumb is placed afterwards because it
    // depends on these values.
    if (list.visibleSlots + list.columns * list.topRow > list.slotCount)
        list.topRow = (list.slotCount - list.visibleSlots) / list.columns;
    scrollBarPlaceThumb(list.scrollBar);
}

RoomSlot* roomListSlot(RoomList& list, int32_t slot)
{
    if (!list.slots || slot < 0 || slot >= list.slotCount)
        return nullptr;
    return &list.slots[slot];
}

int32_t roomListSeatCount(const RoomList& list, const RoomSlot& slot)
{
    if (list.layout && list.layout->fixedSeats > 0)
        return list.layout->fixedSeats;
    // The clamp keeps loops over the seats inside the six-element arrays; a cleared slot has
    // capacity 0 and so no seats.
    return std::clamp(slot.capacity, 0, roomSeatMax);
}

void roomListSeat(RoomList& list, int32_t slot, int32_t userNumber, int32_t sex, int32_t bodyType, int32_t face,
                  int32_t hair, int32_t level, const char* userId)
{
    RoomSlot* s = roomListSlot(list, slot);
    if (!s)
        return;
    const int32_t seats = roomListSeatCount(list, *s);
    for (int32_t i = 0; i < seats; ++i) {
        if (s->userNumber[i] != roomSeatEmpty)
            continue;
        // Numbers above 32767 turn negative here, 40000 becoming -25536; roomListUnseat narrows
        // its argument the same way before comparing, so they still match.
        s->userNumber[i] = static_cast<int16_t>(userNumber);
        s->sex[i] = static_cast<int16_t>(sex);
        s->bodyType[i] = static_cast<int16_t>(bodyType);
        s->face[i] = static_cast<int16_t>(face);
        s->hair[i] = static_cast<int16_t>(hair);
        s->level[i] = level;
        plat::cp949CopyField(s->userId[i], roomUserIdSize, userId ? std::string_view(userId) : std::string_view());
        return;
    }
}

void roomListUnseat(RoomList& list, int32_t slot, int32_t userNumber)
{
    RoomSlot* s = roomListSlot(list, slot);
    if (!s)
        return;
    const int16_t user = static_cast<int16_t>(userNumber);
    const int32_t seats = roomListSeatCount(list, *s);
    for (int32_t i = 0; i < seats; ++i)
        if (s->userNumber[i] == user) {
            s->userNumber[i] = roomSeatEmpty;
            return;
        }
}

void roomListSetUsed(RoomList& list, int32_t slot, int32_t players)
{
    RoomSlot* s = roomListSlot(list, slot);
    // The limit is the layout's fixed seats or else roomSeatMax, not the room's own capacity: with
    // three fixed seats a count of 4 is ignored.
    const int32_t most = list.layout && list.layout->fixedSeats > 0 ? list.layout->fixedSeats : roomSeatMax;
    if (!s || players < 0 || players > most)
        return;
    s->players = players;
    if (players == 0)
        emptySeats(list, *s);
}

void roomListSetTitle(RoomList& list, int32_t slot, const char* title)
{
    if (RoomSlot* s = roomListSlot(list, slot))
        plat::cp949CopyField(s->title, roomTitleSize, title ? std::string_view(title) : std::string_view());
}

void roomListSetCapacity(RoomList& list, int32_t slot, int32_t capacity)
{
    RoomSlot* s = roomListSlot(list, slot);
    if (!s || capacity < 1 || capacity > roomSeatMax)
        return;
    s->capacity = capacity;
}

} // namespace fw2d
