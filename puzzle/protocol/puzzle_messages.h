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
    // server to client
    MsgPuzzleRoomEntered = 0x90,
    MsgPuzzleEnterFailed = 0x91,
    MsgPuzzlePlayerEntered = 0x92,
    MsgPuzzlePlayerLeft = 0x93,
    MsgPuzzleGameStart = 0x94,
    MsgPuzzleTeamChanged = 0x95,
    MsgPuzzleSeatLanded = 0x96,
    MsgPuzzleGarbageRows = 0x97,
    MsgPuzzleResult = 0x98,
    MsgPuzzleExitReserved = 0x99,
    MsgPuzzleSeatGarbageRows = 0x9B,
    MsgPuzzleSeatToppedOut = 0x9C,
    MsgPuzzleItemMode = 0x9D,
    MsgPuzzleSeatItemsPlaced = 0x9F,
    MsgPuzzleExpelVoteStart = 0xB3,
    MsgPuzzleExpelVoteResult = 0xB4,
    MsgPuzzleSeatItemApplied = 0xC1,
    MsgPuzzleSeatEffectEnded = 0xC2,
    MsgPuzzleItemFlight = 0xC5,
    MsgPuzzleSeatShieldUsed = 0xC6,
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

// ---- server to client ----

// Client versions in MsgLoginRequest, by which the server knows the landing layouts.
constexpr uint16_t marbleClientVersion = 200;
constexpr uint16_t columnClientVersion = 230;

// MsgPuzzleRoomEntered: the room as the entering player finds it, one entry
// per other player, and while a game runs the board of every entry whose
// state is not watching, in entry order.
struct PuzzleRoomEnteredLayout {
    static constexpr size_t gameRunning = 6;   // u16
    static constexpr size_t itemPlay = 8;      // u16
    static constexpr size_t ownSeat = 10;      // u16
    static constexpr size_t masterSeat = 12;   // u16
    static constexpr size_t playerCount = 14;  // u16, the own player included
    static constexpr size_t voteRunning = 16;  // u16
    static constexpr size_t entries = 18;      // playerCount - 1 entries
    static constexpr size_t entrySize = 64;
    // within an entry
    static constexpr size_t seat = 0;        // u16
    static constexpr size_t state = 2;       // u16 PuzzleSeatState
    static constexpr size_t id = 4;          // 14 bytes
    static constexpr size_t name = 18;       // 14 bytes
    static constexpr size_t level = 32;      // u16
    static constexpr size_t sex = 34;        // u8
    static constexpr size_t body = 35;       // u8
    static constexpr size_t face = 36;       // u16
    static constexpr size_t hair = 38;       // u16
    static constexpr size_t clothes = 40;    // u16
    static constexpr size_t pants = 42;      // u16
    static constexpr size_t accessory = 44;  // u16
    static constexpr size_t money = 46;      // u64
    static constexpr size_t games = 54;      // u32
    static constexpr size_t wins = 58;       // u32
    static constexpr size_t team = 62;       // u8
    static constexpr size_t place = 63;      // u8
    // a board: the colour plane, then the item plane
    static constexpr size_t boardSize = 224;
    static constexpr size_t textSize = 14;
    static constexpr uint16_t minLength = 18;
};

// MsgPuzzleEnterFailed.
struct PuzzleEnterFailedLayout {
    static constexpr size_t reason = 6;  // u16: 0 room not found, 1 room full
    static constexpr uint16_t minLength = 8;
};

// MsgPuzzlePlayerEntered.
struct PuzzlePlayerEnteredLayout {
    static constexpr size_t playerCount = 6;  // u16
    static constexpr size_t seat = 8;         // u16
    static constexpr size_t id = 10;          // 14 bytes
    static constexpr size_t name = 24;        // 14 bytes
    static constexpr size_t level = 38;       // u16
    static constexpr size_t sex = 40;         // u8
    static constexpr size_t body = 41;        // u8
    static constexpr size_t face = 42;        // u16
    static constexpr size_t hair = 44;        // u16
    static constexpr size_t clothes = 46;     // u16
    static constexpr size_t pants = 48;       // u16
    static constexpr size_t accessory = 50;   // u16
    static constexpr size_t money = 52;       // u64
    static constexpr size_t games = 60;       // u32
    static constexpr size_t wins = 64;        // u32
    static constexpr size_t textSize = 14;
    static constexpr uint16_t minLength = 68;
};

// MsgPuzzlePlayerLeft; the own money only when the own seat left.
struct PuzzlePlayerLeftLayout {
    static constexpr size_t reason = 6;       // u16: 0 left, 1 out of money, 2 expelled
    static constexpr size_t playerCount = 8;  // u16
    static constexpr size_t seat = 10;        // u16
    static constexpr size_t masterSeat = 12;  // u16
    static constexpr size_t ownMoney = 14;    // u64
    static constexpr uint16_t minLength = 14;
    static constexpr uint16_t ownLength = 22;
};

// MsgPuzzleTeamChanged.
struct PuzzleTeamChangedLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr size_t team = 8;  // u16
    static constexpr uint16_t minLength = 10;
};

// MsgPuzzleSeatLanded of the marble client: another seat's pair.
struct MarbleSeatLandedLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr size_t column0 = 8;
    static constexpr size_t column1 = 9;
    static constexpr size_t row0 = 10;
    static constexpr size_t row1 = 11;
    static constexpr size_t colour0 = 12;
    static constexpr size_t colour1 = 13;
    static constexpr uint16_t minLength = 14;
};
// MsgPuzzleSeatLanded of the column client: another seat's column.
struct ColumnSeatLandedLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr size_t column = 8;
    static constexpr size_t row = 9;
    static constexpr size_t colours = 10;  // bottom, middle, top
    static constexpr uint16_t minLength = 13;
};

// The seat alone: exit reserved, seat topped out, seat shield used.
struct PuzzleSeatLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr uint16_t minLength = 8;
};
// MsgPuzzleGarbageRows (rows at 6) and MsgPuzzleItemMode (0 off, 1 on).
struct PuzzleValueLayout {
    static constexpr size_t value = 6;  // u16
    static constexpr uint16_t minLength = 8;
};
// MsgPuzzleSeatGarbageRows.
struct PuzzleSeatGarbageLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr size_t rows = 8;  // u16
    static constexpr uint16_t minLength = 10;
};

// MsgPuzzleResult: one entry per seat that took part.
struct PuzzleResultLayout {
    static constexpr size_t count = 6;  // u16
    static constexpr size_t entries = 8;
    static constexpr size_t entrySize = 12;
    // within an entry
    static constexpr size_t seat = 0;   // u16
    static constexpr size_t won = 2;    // u16, 1 won
    static constexpr size_t money = 4;  // u64, after the game
    static constexpr uint16_t minLength = 8;
};

// MsgPuzzleSeatItemsPlaced: up to four {kind, column, row}; kind 0xFF ends.
struct SeatItemsPlacedLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr size_t entries = 8;
    static constexpr size_t entrySize = 3;
    static constexpr size_t entryCount = 4;
    static constexpr uint8_t endOfList = 0xFF;
    static constexpr uint16_t minLength = 8;
};

// MsgPuzzleExpelVoteStart.
struct PuzzleExpelVoteStartLayout {
    static constexpr size_t askingSeat = 6;  // u16
    static constexpr size_t targetSeat = 8;  // u8
    static constexpr size_t asked = 9;       // u8, 1 when this client is to vote
    static constexpr uint16_t minLength = 10;
};

// MsgPuzzleExpelVoteResult.
struct PuzzleExpelVoteResultLayout {
    static constexpr size_t yes = 6;         // u8
    static constexpr size_t no = 7;          // u8
    static constexpr size_t targetSeat = 8;  // u16, 0xFFFF: the target already left
    static constexpr uint16_t minLength = 10;
};

// MsgPuzzleSeatItemApplied: that seat's MsgPuzzleItemApplied relayed.
struct SeatItemAppliedLayout {
    static constexpr size_t seat = 6;  // u8
    static constexpr size_t kind = 7;  // u8
    static constexpr size_t data = 8;
    static constexpr uint16_t minLength = 8;
};

// MsgPuzzleSeatEffectEnded.
struct SeatEffectEndedLayout {
    static constexpr size_t seat = 6;  // u8
    static constexpr size_t kind = 7;  // u8
    static constexpr uint16_t minLength = 8;
};

// MsgPuzzleItemFlight.
struct ItemFlightLayout {
    static constexpr size_t source = 6;    // u8
    static constexpr size_t target = 7;    // u8
    static constexpr size_t kind = 8;      // u8
    static constexpr size_t returned = 9;  // u8
    static constexpr uint16_t minLength = 10;
};

// The shortest length of each server message of the room; 0 for other codes.
// `column` picks the column client's landing layout.
constexpr uint16_t puzzleMessageMinLength(uint16_t code, bool column)
{
    switch (code) {
    case MsgPuzzleRoomEntered: return PuzzleRoomEnteredLayout::minLength;
    case MsgPuzzleEnterFailed: return PuzzleEnterFailedLayout::minLength;
    case MsgPuzzlePlayerEntered: return PuzzlePlayerEnteredLayout::minLength;
    case MsgPuzzlePlayerLeft: return PuzzlePlayerLeftLayout::minLength;
    case MsgPuzzleGameStart: return kPacketHeaderSize;
    case MsgPuzzleTeamChanged: return PuzzleTeamChangedLayout::minLength;
    case MsgPuzzleSeatLanded: return column ? ColumnSeatLandedLayout::minLength : MarbleSeatLandedLayout::minLength;
    case MsgPuzzleGarbageRows:
    case MsgPuzzleItemMode: return PuzzleValueLayout::minLength;
    case MsgPuzzleResult: return PuzzleResultLayout::minLength;
    case MsgPuzzleExitReserved:
    case MsgPuzzleSeatToppedOut:
    case MsgPuzzleSeatShieldUsed: return PuzzleSeatLayout::minLength;
    case MsgPuzzleSeatGarbageRows: return PuzzleSeatGarbageLayout::minLength;
    case MsgPuzzleSeatItemsPlaced: return SeatItemsPlacedLayout::minLength;
    case MsgPuzzleExpelVoteStart: return PuzzleExpelVoteStartLayout::minLength;
    case MsgPuzzleExpelVoteResult: return PuzzleExpelVoteResultLayout::minLength;
    case MsgPuzzleSeatItemApplied: return SeatItemAppliedLayout::minLength;
    case MsgPuzzleSeatEffectEnded: return SeatEffectEndedLayout::minLength;
    case MsgPuzzleItemFlight: return ItemFlightLayout::minLength;
    default: return 0;
    }
}

} // namespace puzzle
