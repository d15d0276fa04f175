#pragma once
// RoomList: the rooms of the current channel as a grid of cells with a
// vertical scroll bar. Each cell shows a room's number, lock, title, the
// small avatars of its seated players with empty seat frames, and a button
// to make a room in a free slot or to join a used one. The geometry and the
// frames come from a RoomListLayout, so one widget serves every client.
//
// The first visibleSlots slots double as the screen cells: cell k (its
// rectangle and its two buttons) shows slot topRow x columns + k. Scrolling
// changes only the top row.
//
// Slot indexes, seats and player counts handed in from outside are checked:
// a value out of range is ignored.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/roomlist/room_list_layout.h"
#include "framework2d/sound/sound.h"
#include "framework2d/widgets/scroll_bar.h"
#include "framework2d/widgets/sprite_button.h"
#include "platform/surface/text.h"

#include <cstdint>

namespace fw2d {

constexpr int32_t roomSeatMax = 6;
constexpr int32_t roomTitleSize = 32;   // 31 bytes and the NUL
constexpr int32_t roomUserIdSize = 14;  // 13 bytes and the NUL
constexpr int16_t roomSeatEmpty = -1;   // 0xFFFF on the wire

// Results of the hit tests besides a user number (0..65535).
enum : int {
    RoomHitNothing = -1,
    RoomHitScroll = -2,
    RoomHitJoin = -15,
    RoomHitMake = -16,
};

struct RoomSlot {
    int32_t left;   // cell rectangle
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t capacity;  // seats of the room (unless the layout fixes them)
    int32_t players;   // 0: a free slot
    int16_t userNumber[roomSeatMax];  // roomSeatEmpty for an empty seat
    int16_t sex[roomSeatMax];
    int16_t bodyType[roomSeatMax];
    int16_t face[roomSeatMax];
    int16_t hair[roomSeatMax];
    int32_t level[roomSeatMax];
    char userId[roomSeatMax][roomUserIdSize];
    char title[roomTitleSize];
    uint32_t secret;      // 1: a secret room
    uint32_t extraFlag1;  // room icons of the layouts that show them
    uint32_t extraFlag2;
    SpriteButton makeButton;
    SpriteButton joinButton;
};

struct RoomList {
    const RoomListLayout* layout = nullptr;
    SpriteSet sprite;
    plat::HFONT font = nullptr;
    int32_t slotCount = 0;
    int32_t columns = 0;
    int32_t totalRows = 0;
    int32_t visibleRows = 0;
    int32_t visibleSlots = 0;
    int32_t topRow = 0;
    int32_t hitSlot = -1;  // slot of the last press or button click
    RoomSlot* slots = nullptr;
    MouseState* mouse = nullptr;
    // Bound to totalRows, topRow and visibleRows of this record: a RoomList
    // stays where it is once a scroll bar is attached.
    ScrollBar scrollBar;
};

// The layout is kept by reference and must outlive the list.
// Loads the sprite set into the pool, takes the slots from it, lays out
// every cell with its two buttons (the sounds and the widget's mouse), then
// roomListClear. 0 when the sprite cannot be loaded, the slot count is not
// a positive multiple of the layout's columns, or the pool is exhausted.
int roomListCreate(RoomList& list, const RoomListLayout& layout, int32_t slotCount, int32_t x0, int32_t y0,
                   const char* spriteFile, SoundClip* clickSound, SoundClip* hoverSound, plat::HFONT font,
                   WorkPool& pool);

// A vertical scroll bar in the rectangle, drawn from the frame group of the
// sprite set, bound to the rows; 1 on success.
int roomListAttachScroll(RoomList& list, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         const SpriteSet* sprite, int32_t firstFrame, uint16_t colour);

// Every slot free, with no capacity, not secret and all seats empty; the slot count.
int32_t roomListClear(RoomList& list);

// The widget, every button and the scroll bar read this mouse.
void roomListSetMouse(RoomList& list, MouseState* mouse);

// Rows shown at a time (1 to the total rows; others are ignored). The top
// row moves up when the last rows would be left empty.
void roomListSetRows(RoomList& list, int32_t rows);

// The slot, or null for an index out of range.
RoomSlot* roomListSlot(RoomList& list, int32_t slot);
// Effective seat count: the layout's fixed seats, else the slot's capacity.
int32_t roomListSeatCount(const RoomList& list, const RoomSlot& slot);

// The first empty seat below the capacity takes the player; a full room
// stays unchanged. The ID is cut to 13 bytes on a character boundary.
void roomListSeat(RoomList& list, int32_t slot, int32_t userNumber, int32_t sex, int32_t bodyType, int32_t face,
                  int32_t hair, int32_t level, const char* userId);
// The first seat below the capacity with that user number becomes empty.
void roomListUnseat(RoomList& list, int32_t slot, int32_t userNumber);
// The number of players (0 to the seat maximum); 0 also empties the seats.
void roomListSetUsed(RoomList& list, int32_t slot, int32_t players);
// The title, at most 31 bytes, cut on a character boundary.
void roomListSetTitle(RoomList& list, int32_t slot, const char* title);
// The room's capacity (1 to 6).
void roomListSetCapacity(RoomList& list, int32_t slot, int32_t capacity);

// Mouse handling of the waiting room: RoomHitNothing, RoomHitScroll,
// RoomHitJoin or RoomHitMake (hitSlot names the slot), or the user number
// of the seated face pressed.
int roomListHitTest(RoomList& list);
// The same without the buttons and without changing hitSlot.
int roomListFaceHitTest(RoomList& list);
// Polls the mouse; 1 while it is over a seated face (cursor shape).
int roomListOverFace(RoomList& list);

// The waiting room's list. With disabled = 1 the buttons are drawn as still
// frames and no name is shown under the mouse.
void roomListDraw(RoomList& list, int disabled);
// The game lobby's list: no buttons, names under the mouse always.
void roomListDrawGameLobby(RoomList& list);

} // namespace fw2d
