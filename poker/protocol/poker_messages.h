#pragma once
// The poker rooms' messages between the client and the game server, as byte
// offsets from the start of the message (header included), entry sizes and
// the shortest length of each message. The client reads and writes them
// through the bounded reader and writer; the fake server builds and reads
// them from the same layouts.
#include "framework2d/net/message_codes.h"
#include "framework2d/net/wire.h"

#include <cstddef>
#include <cstdint>

namespace poker {

enum PokerMsgCode : uint16_t {
    // client to server
    MsgPokerLeave = 0x11,
    MsgPokerChooseOpenCard = 0x12,
    MsgPokerBet = 0x13,
    MsgPokerReserveExit = 0x14,
    MsgPokerExpelVote = 0x2D,
    MsgPokerDealAck = 0x31,
    // server to client
    MsgPokerRoomEntered = 0x90,
    MsgPokerEnterFailed = 0x91,
    MsgPokerPlayerEntered = 0x92,
    MsgPokerPlayerLeft = 0x93,
    MsgPokerNewDeal = 0x94,
    MsgPokerOpenCards = 0x95,
    MsgPokerDealCard = 0x96,
    MsgPokerBetAction = 0x97,
    MsgPokerResult = 0x98,
    MsgPokerExitReserved = 0x99,
    MsgPokerExpelVoteStart = 0xB3,
    MsgPokerExpelVoteResult = 0xB4,
};

// A seat field that names no seat.
constexpr uint16_t noSeat = 0xFFFF;
// ID and name fields: 13 characters and a NUL.
constexpr size_t nameFieldSize = 14;

// Client to server: the header alone, or the header and one u16.
struct PokerHeaderOnlyLayout {
    static constexpr uint16_t length = 6;
};
using PokerLeaveLayout = PokerHeaderOnlyLayout;
using PokerReserveExitLayout = PokerHeaderOnlyLayout;
using PokerDealAckLayout = PokerHeaderOnlyLayout;
struct PokerOneValueLayout {
    static constexpr size_t value = 6;  // u16
    static constexpr uint16_t length = 8;
};
using PokerChooseOpenCardLayout = PokerOneValueLayout;  // index 0-2 of the dealt card to show
using PokerBetLayout = PokerOneValueLayout;             // BetAction
using PokerExpelVoteLayout = PokerOneValueLayout;       // 1 yes, 0 no

struct PokerRoomEnteredLayout {
    static constexpr size_t gameRunning = 6;   // u16
    static constexpr size_t pot = 8;           // u64
    static constexpr size_t ante = 16;         // u64
    static constexpr size_t ownSeat = 24;      // u16
    static constexpr size_t leadSeat = 26;     // u16
    static constexpr size_t playerCount = 28;  // u16, the own player included
    static constexpr size_t voteRunning = 30;  // u16
    static constexpr size_t entries = 32;      // one per other seated player
    static constexpr size_t entrySize = 68;
    // within an entry
    static constexpr size_t seat = 0;       // u16
    static constexpr size_t playing = 2;    // u16
    static constexpr size_t id = 4;         // 14 bytes
    static constexpr size_t name = 18;      // 14 bytes
    static constexpr size_t level = 32;     // u16
    static constexpr size_t sex = 34;       // u8
    static constexpr size_t body = 35;      // u8
    static constexpr size_t face = 36;      // u16
    static constexpr size_t hair = 38;      // u16
    static constexpr size_t clothes = 40;   // u16
    static constexpr size_t pants = 42;     // u16
    static constexpr size_t accessory = 44; // u16
    static constexpr size_t money = 46;     // u64
    static constexpr size_t openCards = 54; // 4 bytes: the seat's cards 3 to 6
    static constexpr size_t cardCount = 58; // u16
    static constexpr uint16_t minLength = 32;
};

struct PokerEnterFailedLayout {
    static constexpr size_t reason = 6;  // u16: 0 room not found, 1 room full
    static constexpr uint16_t minLength = 8;
};
enum : uint16_t { EnterFailedNoRoom = 0, EnterFailedFull = 1 };

struct PokerPlayerEnteredLayout {
    static constexpr size_t playerCount = 6;  // u16
    static constexpr size_t seat = 8;         // u16
    static constexpr size_t id = 10;
    static constexpr size_t name = 24;
    static constexpr size_t level = 38;       // u16
    static constexpr size_t sex = 40;         // u8
    static constexpr size_t body = 41;        // u8
    static constexpr size_t face = 42;        // u16
    static constexpr size_t hair = 44;
    static constexpr size_t clothes = 46;
    static constexpr size_t pants = 48;
    static constexpr size_t accessory = 50;
    static constexpr size_t money = 52;       // u64
    static constexpr uint16_t minLength = 60;
};

struct PokerPlayerLeftLayout {
    static constexpr size_t reason = 6;       // u16: 0 left, 1 out of money, 2 expelled
    static constexpr size_t playerCount = 8;  // u16
    static constexpr size_t seat = 10;        // u16
    static constexpr size_t leadSeat = 12;    // u16
    static constexpr size_t money = 14;       // u64, the own seat's money
    static constexpr uint16_t minLength = 22;
};
enum : uint16_t { LeftByChoice = 0, LeftOutOfMoney = 1, LeftExpelled = 2 };

struct PokerNewDealLayout {
    static constexpr size_t firstSeat = 6;  // u16
    static constexpr size_t ownCards = 8;   // 3 bytes
    static constexpr uint16_t minLength = 11;
};

struct PokerOpenCardsLayout {
    static constexpr size_t count = 6;  // u16
    static constexpr size_t entries = 8;
    static constexpr size_t entrySize = 4;
    static constexpr size_t seat = 0;   // u16
    static constexpr size_t index = 2;  // u8, 0-2
    static constexpr size_t card = 3;   // u8
    static constexpr uint16_t minLength = 8;
};

struct PokerDealCardLayout {
    static constexpr size_t firstSeat = 6;  // u16
    static constexpr size_t count = 8;      // u16
    static constexpr size_t entries = 10;
    static constexpr size_t entrySize = 3;
    static constexpr size_t seat = 0;  // u16
    static constexpr size_t card = 2;  // u8
    static constexpr uint16_t minLength = 10;
};

struct PokerBetActionLayout {
    static constexpr size_t actingSeat = 6;  // u16, noSeat for none
    static constexpr size_t action = 8;      // u16 BetAction
    static constexpr size_t callPart = 10;   // u64
    static constexpr size_t raisePart = 18;  // u64
    static constexpr size_t nextSeat = 26;   // u16, noSeat for none
    static constexpr size_t allowed = 28;    // 6 bytes, one per BetAction
    static constexpr uint16_t minLength = 34;
};

struct PokerResultLayout {
    static constexpr size_t winner = 6;  // u16
    static constexpr size_t kind = 8;    // u16
    static constexpr size_t count = 10;  // u16
    static constexpr size_t entries = 12;
    static constexpr size_t entrySize = 30;
    static constexpr size_t seat = 0;          // u16
    static constexpr size_t hiddenFirst = 2;   // u8, 255 = the seat folded
    static constexpr size_t hiddenSecond = 3;  // u8
    static constexpr size_t seventh = 4;       // u8
    static constexpr size_t amount = 6;        // u64 won (winner) or lost
    static constexpr size_t moneyAfter = 14;   // u64
    static constexpr size_t bonus = 22;        // u64, the 땡값 (kinds 2 and 3)
    static constexpr uint16_t minLength = 12;
};
enum : uint16_t { ResultForfeit = 0, ResultShowdown = 1, ResultBonusA = 2, ResultBonusB = 3 };

struct PokerExitReservedLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

struct PokerExpelVoteStartLayout {
    static constexpr size_t askingSeat = 6;  // u16
    static constexpr size_t targetSeat = 8;  // u8
    static constexpr size_t mayVote = 9;     // u8, 1 = this client votes
    static constexpr uint16_t minLength = 10;
};

struct PokerExpelVoteResultLayout {
    static constexpr size_t yes = 6;         // u8
    static constexpr size_t no = 7;          // u8
    static constexpr size_t targetSeat = 8;  // u16, noSeat: the target already left
    static constexpr uint16_t minLength = 10;
};

// The shortest message of each code the room reads; 0 for codes that are not
// the room's own. A message shorter than this is taken as an unknown code.
constexpr uint16_t pokerMessageMinLength(uint16_t code)
{
    switch (code) {
    case MsgPokerRoomEntered: return PokerRoomEnteredLayout::minLength;
    case MsgPokerEnterFailed: return PokerEnterFailedLayout::minLength;
    case MsgPokerPlayerEntered: return PokerPlayerEnteredLayout::minLength;
    case MsgPokerPlayerLeft: return PokerPlayerLeftLayout::minLength;
    case MsgPokerNewDeal: return PokerNewDealLayout::minLength;
    case MsgPokerOpenCards: return PokerOpenCardsLayout::minLength;
    case MsgPokerDealCard: return PokerDealCardLayout::minLength;
    case MsgPokerBetAction: return PokerBetActionLayout::minLength;
    case MsgPokerResult: return PokerResultLayout::minLength;
    case MsgPokerExitReserved: return PokerExitReservedLayout::minLength;
    case MsgPokerExpelVoteStart: return PokerExpelVoteStartLayout::minLength;
    case MsgPokerExpelVoteResult: return PokerExpelVoteResultLayout::minLength;
    default: return 0;
    }
}

} // namespace poker
