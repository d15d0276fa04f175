#pragma once
// The puzzle rooms' messages between the client and the game server, as byte
// offsets from the start of the message (header included), entry sizes and
// lengths. Both puzzle clients speak them; the two landing messages have a
// layout per client (a marble pair, or a column of three blocks). The rules
// build the client's messages from these; the room reads the server's and
// the fake server builds and reads them from the same layouts.
//
// Header-only, with the framing's byte-order helpers: the pure rules build
// their messages from it without linking the network code.
#include "framework2d/net/wire.h"

#include <cstddef>
#include <cstdint>

namespace puzzle {

using fw2d::kPacketHeaderSize;
using fw2d::loadU16;
using fw2d::storeHeader;
using fw2d::storeU16;

enum PuzzleMsgCode : uint16_t {
    // client to server
    MsgPuzzleLeave = 0x11,
    MsgPuzzleTeamSelect = 0x12,
    MsgPuzzleStartRequest = 0x13,
    MsgPuzzleReserveExit = 0x14,
    MsgPuzzlePieceLanded = 0x16,
    MsgPuzzleGarbageAck = 0x17,
    MsgPuzzleToppedOut = 0x19,
    MsgPuzzleItemModeSet = 0x1A,
    MsgPuzzleItemsPlaced = 0x1B,
    MsgPuzzleItemApplied = 0x1C,
    MsgPuzzleItemUse = 0x1D,
    MsgPuzzleEffectEnd = 0x1E,
    MsgPuzzleExpelVote = 0x2D,
    MsgPuzzleGameStartAck = 0x31,
    MsgPuzzleShieldUsed = 0x32,
};

// ---- client to server ----

// The header alone: leave, start request, reserve exit, top-out, start
// acknowledgement, shield used.
struct PuzzleHeaderOnlyLayout {
    static constexpr uint16_t length = 6;
};
// The header and one u16: team select (TeamNumber), garbage acknowledgement
// (rows), item mode (1 on, 0 off), effect end (ItemKind), expel vote (1 yes).
struct PuzzleOneValueLayout {
    static constexpr size_t value = 6;  // u16
    static constexpr uint16_t length = 8;
};

// MsgPuzzlePieceLanded of the marble client: where the two marbles came to
// rest and their colours.
struct MarbleLandedLayout {
    static constexpr size_t column0 = 6;  // u8 each
    static constexpr size_t column1 = 7;
    static constexpr size_t row0 = 8;
    static constexpr size_t row1 = 9;
    static constexpr size_t colour0 = 10;
    static constexpr size_t colour1 = 11;
    static constexpr uint16_t length = 12;
};
// MsgPuzzlePieceLanded of the column client: the column, the row of its
// bottom block and the colours bottom to top; byte 11 is reserved (0).
struct ColumnLandedLayout {
    static constexpr size_t column = 6;  // u8 each
    static constexpr size_t row = 7;
    static constexpr size_t colours = 8;  // bottom, middle, top
    static constexpr size_t reserved = 11;
    static constexpr uint16_t length = 12;
};

// MsgPuzzleItemsPlaced: four entries {ItemKind, column, row}; unused
// entries are FF FF FF.
struct ItemsPlacedLayout {
    static constexpr size_t entries = 6;
    static constexpr size_t entrySize = 3;
    static constexpr size_t entryCount = 4;
    // within an entry, u8 each
    static constexpr size_t kind = 0;
    static constexpr size_t column = 1;
    static constexpr size_t row = 2;
    static constexpr uint8_t unused = 0xFF;
    static constexpr uint16_t length = 18;
};

// MsgPuzzleItemApplied: the kind that took effect on the own board and its
// result data (the swapped rows of an ItemSwapFields, else none).
struct ItemAppliedLayout {
    static constexpr size_t kind = 6;  // u16
    static constexpr size_t data = 8;
    static constexpr uint16_t length = 8;  // without data
};

// MsgPuzzleItemUse: an item thrown at a seat (or sent back by a shield).
struct ItemUseLayout {
    static constexpr size_t target = 6;    // u8 seat
    static constexpr size_t kind = 7;      // u8 ItemKind
    static constexpr size_t returned = 8;  // u16, 1 when a return shield sends it back
    static constexpr size_t data = 10;     // none is ever sent
    static constexpr uint16_t length = 10;
};

} // namespace puzzle
