#pragma once
// Where a room list puts its cells, buttons, faces and texts, and which
// sprite frames it draws. The clients' lists differ only in these values:
// the poker client's two columns of 253 x 60 cells with up to six seats, the
// Go-Stop client's three columns of three-seat rooms, the puzzle clients'
// variant with two room icons. All offsets are from a cell's top-left corner.
#include <cstdint>

namespace fw2d {

struct RoomListPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Edges as the field's comment says (inclusive or exclusive).
struct RoomListBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// An icon that shows one of two frames by a slot flag (0 or anything else).
struct RoomListFlagIcon {
    bool shown = false;
    RoomListPoint at;
    int32_t frameWhenZero = 0;
    int32_t frameOtherwise = 0;
};

// Positions that differ between the waiting room's list and the game lobby's.
struct RoomListTextPlaces {
    RoomListPoint lock;
    RoomListPoint title;
    // The name box of a hovered face m, each moved right by faceStep x m.
    RoomListPoint nameBox;
    RoomListPoint badge;
    RoomListPoint userId;
};

// The forms in which the client's server sends this list's rooms: the entries
// of MsgRoomList and the fields of MsgRoomMade differ between the clients.
struct RoomListMessageForms {
    // MsgRoomList entries: a capacity byte first (not in the lists of rooms
    // with fixed seats), then the player count; a used room goes on with its
    // secret flag, the two room-icon flags where the list shows them, and
    // the 32-byte title.
    bool entryCapacity = true;
    bool entryIconFlags = false;
    // MsgRoomMade: u16 fields at these offsets, the 32-byte title at its
    // own; a capacity offset of 0 means the message carries none.
    uint16_t madeCapacity = 8;
    uint16_t madeSecret = 10;
    uint16_t madeTitle = 12;
    // The room icons' own messages: MsgRoomMade shows a new room's flags as
    // 0 and 1, MsgRoomExtraFlag1 and MsgRoomExtraFlag2 change them.
    bool iconFlagUpdates = false;
};

struct RoomListLayout {
    int32_t columns = 2;
    // 0: each room has the capacity the server gives it; otherwise every
    // room has this many seats (and the capacity field is not used).
    int32_t fixedSeats = 0;
    // Rows shown at first; 0 shows every row.
    int32_t initialVisibleRows = 0;

    // Slot j's cell: x0 + cellStepX x (j mod columns), y0 + cellStepY x (j / columns).
    int32_t cellStepX = 257;
    int32_t cellStepY = 64;
    int32_t cellWidth = 253;   // right = left + cellWidth
    int32_t cellHeight = 60;   // bottom = top + cellHeight

    // Button hit rectangles (inclusive); each is drawn at its top-left corner.
    RoomListBox makeButton{96, 28, 158, 52};
    RoomListBox joinButton{188, 28, 250, 52};

    // Frames of the list's sprite set.
    int32_t backgroundFrame = 0;
    int32_t lockFrame = 1;
    int32_t joinFrame = 2;
    int32_t makeFrame = 5;
    int32_t seatFrame = 8;
    int32_t nameBoxFrame = 9;
    int32_t roomNumberFirstFrame = 10;  // + slot index
    RoomListPoint roomNumber{5, 5};

    // Seated faces are packed from the left, face m moved right by faceStep x m.
    int32_t faceStep = 30;
    RoomListPoint seatFrameAt{6, 24};
    RoomListBox faceClip{7, 25, 35, 57};  // right and bottom exclusive
    RoomListPoint smallAvatarAt{20, 55};
    RoomListBox faceBox{6, 24, 47, 55};   // clicks and the name under the pointer; inclusive

    RoomListFlagIcon extraFlag2Icon;
    RoomListFlagIcon extraFlag1Icon;

    RoomListTextPlaces lobby{{22, 3}, {40, 6}, {-8, 14}, {-6, 16}, {11, 18}};
    RoomListTextPlaces gameLobby{{22, 3}, {40, 6}, {-10, 14}, {-8, 16}, {9, 18}};

    RoomListMessageForms messages;
};

// 10 slots at (15, 90) in the poker client.
const RoomListLayout& pokerRoomListLayout();
// 15 slots at (16, 90), 5 rows shown at first; rooms without a capacity in
// MsgRoomList and MsgRoomMade (the secret flag at 8, the title at 10).
const RoomListLayout& goStopRoomListLayout();
// 20 slots at (11, 90), half of the 10 rows shown at first; MsgRoomList's
// used rooms carry the two icon flags.
const RoomListLayout& puzzleRoomListLayout();

} // namespace fw2d
