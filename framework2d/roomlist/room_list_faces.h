#pragma once
// Where the seated faces of a cell lie; shared by the hit tests and the
// drawing so that a face is pressed exactly where it is drawn.
#include "framework2d/roomlist/room_list.h"

namespace fw2d {

// The slot that visible cell k shows.
inline int32_t roomListCellSlot(const RoomList& list, int32_t cell) { return list.topRow * list.columns + cell; }

// The number of cells on screen, never more than the slots behind them.
inline int32_t roomListCellCount(const RoomList& list)
{
    const int32_t shown = list.slotCount - list.topRow * list.columns;
    return list.visibleSlots < shown ? list.visibleSlots : shown;
}

// True when (x, y) lies in the box of the m-th face of a cell (edges included).
inline bool roomListInFace(const RoomList& list, const RoomSlot& cell, int32_t m, int32_t x, int32_t y)
{
    const RoomListLayout& l = *list.layout;
    const int32_t dx = l.faceStep * m;
    return x >= cell.left + l.faceBox.left + dx && x <= cell.left + l.faceBox.right + dx &&
           y >= cell.top + l.faceBox.top && y <= cell.top + l.faceBox.bottom;
}

// The seat shown as the face under (x, y) in the cell that shows `slot`,
// with its packed position in *position; -1 when none.
inline int32_t roomListSeatAt(const RoomList& list, const RoomSlot& cell, const RoomSlot& slot, int32_t x, int32_t y,
                              int32_t* position = nullptr)
{
    const int32_t seats = roomListSeatCount(list, slot);
    int32_t m = 0;
    for (int32_t i = 0; i < seats; ++i) {
        if (slot.userNumber[i] == roomSeatEmpty)
            continue;
        if (roomListInFace(list, cell, m, x, y)) {
            if (position)
                *position = m;
            return i;
        }
        ++m;
    }
    return -1;
}

} // namespace fw2d
