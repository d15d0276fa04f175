/*
 * Turns the mouse state into an answer for the caller: a negative RoomHit code or a user number.
 * The two hit tests ask the scroll bar first and end with the faces, the full one trying the
 * cells' buttons in between, so an earlier part wins over a later one. Presses are judged by the
 * stored press position, roomListOverFace by the current pointer position.
 */
#include "framework2d/roomlist/room_list.h"
#include "framework2d/roomlist/room_list_faces.h"

namespace fw2d {
namespace {

bool cellContains(const RoomSlot& cell, int32_t x, int32_t y)
{
    return x >= cell.left && x <= cell.right && y >= cell.top && y <= cell.bottom;
}

// Steps 4 to 6 of both hit tests: the user number of the seated face pressed.
int facePressed(RoomList& list)
{
    const MouseState& m = *list.mouse;
    if (m.leftEvent != MouseDown)
        return RoomHitNothing;
    const int32_t cells = roomListCellCount(list);
    for (int32_t k = 0; k < cells; ++k) {
        const RoomSlot& slot = list.slots[roomListCellSlot(list, k)];
        if (slot.players == 0)
            continue;
        const int32_t seat = roomListSeatAt(list, list.slots[k], slot, m.lastLeftX, m.lastLeftY);
        // Back to unsigned, so a number stored as -25536 comes out as 40000 and cannot be taken
        // for one of the negative RoomHit codes.
        if (seat >= 0)
            return static_cast<uint16_t>(slot.userNumber[seat]);
    }
    return RoomHitNothing;
}

bool ready(const RoomList& list) { return list.mouse && list.slots && list.layout; }

} // namespace

int roomListHitTest(RoomList& list)
{
    if (!ready(list))
        return RoomHitNothing;
    if (scrollBarUpdate(list.scrollBar))
        return RoomHitScroll;

    MouseState& m = *list.mouse;
    const int32_t cells = roomListCellCount(list);
    // A press inside a cell, whether on a button or not, selects its slot; a press elsewhere
    // leaves hitSlot alone here.
    if (m.leftEvent == MouseDown)
        for (int32_t k = 0; k < cells; ++k)
            if (cellContains(list.slots[k], m.lastLeftX, m.lastLeftY)) {
                list.hitSlot = roomListCellSlot(list, k);
                break;
            }

    for (int32_t k = 0; k < cells; ++k) {
        const int32_t s = roomListCellSlot(list, k);
        const RoomSlot& slot = list.slots[s];
        RoomSlot& cell = list.slots[k];
        if (slot.players > 0) {
            // A full room's join button is not polled.
            if (slot.players < roomListSeatCount(list, slot) && buttonUpdate(cell.joinButton)) {
                list.hitSlot = s;
                return RoomHitJoin;
            }
        } else if (buttonUpdate(cell.makeButton)) {
            list.hitSlot = s;
            return RoomHitMake;
        }
    }
    return facePressed(list);
}

int roomListFaceHitTest(RoomList& list)
{
    if (!ready(list))
        return RoomHitNothing;
    if (scrollBarUpdate(list.scrollBar))
        return RoomHitScroll;
    return facePressed(list);
}

int roomListOverFace(RoomList& list)
{
    if (!ready(list))
        return 0;
    MouseState& m = *list.mouse;
    mousePoll(m);
    const int32_t cells = roomListCellCount(list);
    for (int32_t k = 0; k < cells; ++k) {
        const RoomSlot& slot = list.slots[roomListCellSlot(list, k)];
        // Faces are packed from the left, so the player count alone gives the places to test: 2
        // players mean places 0 and 1, wherever they sit. This relies on the count agreeing with
        // the seats taken.
        const int32_t players = slot.players < roomSeatMax ? slot.players : roomSeatMax;
        for (int32_t i = 0; i < players; ++i)
            if (roomListInFace(list, list.slots[k], i, m.x, m.y))
                return 1;
    }
    return 0;
}

} // namespace fw2d
