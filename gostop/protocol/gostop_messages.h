#pragma once
// The Go-Stop room's messages between the client and the game server, as
// byte offsets from the start of the message (header included), field sizes
// and the shortest length of each message. The client reads and writes them
// through the bounded reader and writer; the fake server builds and reads
// them from the same layouts (its tests also hold golden messages written
// out byte by byte).
#include "framework2d/net/message_codes.h"

#include <cstddef>
#include <cstdint>

namespace gostop {

enum GostopMsgCode : uint16_t {
    // client to server
    MsgGostopLeave = 0x11,
    MsgGostopAnimationDone = 0x12,
    MsgGostopPlayCard = 0x13,
    MsgGostopReserveExit = 0x14,
    MsgGostopFloorChoice = 0x15,
    MsgGostopDeclareThree = 0x16,
    MsgGostopDoublePiAnswer = 0x17,
    MsgGostopGoStopAnswer = 0x18,
    MsgGostopDealAck = 0x31,
    // server to client
    MsgGostopDoublePiTaken = 0x88,
    MsgGostopGoDeclared = 0x89,
    MsgGostopExitReserved = 0x8A,
    MsgGostopRoomEntered = 0x90,
    MsgGostopEnterFailed = 0x91,
    MsgGostopPlayerEntered = 0x92,
    MsgGostopPlayerLeft = 0x93,
    MsgGostopNewDeal = 0x94,
    MsgGostopDealEnd = 0x95,
    MsgGostopCardPlayed = 0x96,
    MsgGostopDeckCardTurned = 0x97,
    MsgGostopCapture = 0x98,
    MsgGostopTurn = 0x99,
    MsgGostopPickFloorCard = 0x9A,
    MsgGostopAnnounce = 0x9B,
    MsgGostopBbuk = 0x9C,
    MsgGostopAskDoublePi = 0x9D,
    MsgGostopAskGoStop = 0x9E,
    MsgGostopResult = 0x9F,
};

constexpr size_t gostopNameSize = 14;  // IDs and names: 13 bytes and a NUL

// ---- client to server ----

struct GostopHeaderOnlyLayout {
    static constexpr uint16_t length = 6;
};
using GostopLeaveLayout = GostopHeaderOnlyLayout;
using GostopReserveExitLayout = GostopHeaderOnlyLayout;
using GostopDealAckLayout = GostopHeaderOnlyLayout;

// MsgGostopAnimationDone: the deal and its hand sort have ended.
struct GostopAnimationDoneLayout {
    static constexpr size_t value = 6;  // u16, 0
    static constexpr uint16_t length = 8;
};

// MsgGostopPlayCard: a hand card, all three of its month at once, or no card.
struct GostopPlayCardLayout {
    static constexpr size_t allThree = 6;  // u8, 1: the three cards of the month
    static constexpr size_t card = 7;      // u8, 0xFF: a play without a card
    static constexpr uint16_t length = 8;
};

// MsgGostopFloorChoice, MsgGostopDeclareThree, MsgGostopDoublePiAnswer,
// MsgGostopGoStopAnswer: one byte at 6 (a card, 1 yes / go, 0 no / stop).
struct GostopOneByteLayout {
    static constexpr size_t value = 6;  // u8
    static constexpr uint16_t length = 8;
};
using GostopFloorChoiceLayout = GostopOneByteLayout;
using GostopDeclareThreeLayout = GostopOneByteLayout;
using GostopDoublePiAnswerLayout = GostopOneByteLayout;
using GostopGoStopAnswerLayout = GostopOneByteLayout;

// ---- server to client ----

// MsgGostopGoDeclared: the seat's go count becomes the number + 1.
struct GostopGoDeclaredLayout {
    static constexpr size_t goNumber = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

struct GostopExitReservedLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

// The avatar and money of a player as the entry messages carry them, from
// the start of the player's block.
struct GostopPlayerFields {
    static constexpr size_t userId = 0;  // 14 bytes
    static constexpr size_t name = 14;   // 14 bytes
    static constexpr size_t level = 28;  // u16
    static constexpr size_t sex = 30;    // u8
    static constexpr size_t body = 31;   // u8
    static constexpr size_t face = 32;   // u16 each: face, hair, clothes, pants, accessory
    static constexpr size_t hair = 34;
    static constexpr size_t clothes = 36;
    static constexpr size_t pants = 38;
    static constexpr size_t accessory = 40;
    static constexpr size_t money = 42;  // u64
    static constexpr size_t size = 50;
};

struct GostopRoomEnteredLayout {
    static constexpr size_t roomValue = 6;     // u64, kept
    static constexpr size_t ownSeat = 14;      // u16
    static constexpr size_t firstPlayer = 16;  // u16
    static constexpr size_t playerCount = 18;  // u16, the own player included
    static constexpr size_t entries = 20;      // one per other seated player
    static constexpr size_t entrySize = 52;
    // within an entry
    static constexpr size_t seat = 0;    // u16
    static constexpr size_t player = 2;  // GostopPlayerFields
    static constexpr uint16_t minLength = 20;
};

struct GostopEnterFailedLayout {
    static constexpr size_t reason = 6;  // u16: 0 room not found, 1 room full
    static constexpr uint16_t minLength = 8;
};
enum : uint16_t { GostopEnterNoRoom = 0, GostopEnterFull = 1 };

struct GostopPlayerEnteredLayout {
    static constexpr size_t playerCount = 6;  // u16
    static constexpr size_t seat = 8;         // u16
    static constexpr size_t player = 10;      // GostopPlayerFields
    static constexpr uint16_t minLength = 60;
};

struct GostopPlayerLeftLayout {
    static constexpr size_t reason = 6;       // u16: 0 left, 1 out of Go-Stop money
    static constexpr size_t playerCount = 8;  // u16
    static constexpr size_t seat = 10;        // u16
    static constexpr size_t firstPlayer = 12; // u16
    static constexpr size_t money = 14;       // u64, the own seat's new money
    static constexpr uint16_t minLength = 22;
};
enum : uint16_t { GostopLeftByChoice = 0, GostopLeftOutOfMoney = 1 };

struct GostopNewDealLayout {
    static constexpr size_t firstPlayer = 6;  // u16
    static constexpr size_t ownHand = 8;      // 7 bytes
    static constexpr size_t floorCards = 15;  // 6 bytes
    static constexpr size_t handCards = 7;
    static constexpr size_t floorCardCount = 6;
    static constexpr uint16_t minLength = 21;
};

// MsgGostopDealEnd: n bonus cards (1-3) the deal left on the floor, each
// with the deck card that replaces it; n = 0 when play begins.
struct GostopDealEndLayout {
    static constexpr size_t bonusCount = 6;    // u16
    static constexpr size_t bonusCards = 8;    // 3 bytes
    static constexpr size_t replacements = 11; // 3 bytes
    static constexpr size_t maxBonus = 3;
    static constexpr uint16_t minLength = 16;
};

// MsgGostopCardPlayed: one card, or the three of a month at once.
struct GostopCardPlayedLayout {
    static constexpr size_t count = 6;  // u16
    static constexpr size_t cards = 8;  // count bytes
    static constexpr size_t maxCards = 4;
    static constexpr uint16_t minLength = 8;
};

struct GostopDeckCardTurnedLayout {
    static constexpr size_t toFloor = 6;  // u8: 0 into the current player's hand
    static constexpr size_t card = 7;     // u8
    static constexpr uint16_t minLength = 8;
};

// MsgGostopCapture: the captured cards, and the pi cards taken from the two
// other seats, each group ended by 0xFF.
struct GostopCaptureLayout {
    static constexpr size_t count = 6;  // u16
    static constexpr size_t cards = 8;  // count bytes
    static constexpr size_t maxCards = 12;
    static constexpr size_t takenFromNext = 20;   // 3 bytes: seat (current + 1) mod 3
    static constexpr size_t takenFromAfter = 23;  // 3 bytes: seat (current + 2) mod 3
    static constexpr size_t takenGroup = 3;
    static constexpr uint16_t minLength = 26;
};

struct GostopTurnLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

struct GostopPickFloorCardLayout {
    static constexpr size_t first = 6;   // u8
    static constexpr size_t second = 7;  // u8
    static constexpr uint16_t minLength = 8;
};

struct GostopAnnounceLayout {
    static constexpr size_t cards = 6;  // 3 bytes
    static constexpr uint16_t minLength = 9;
};

struct GostopBbukLayout {
    static constexpr size_t seat = 6;       // u16
    static constexpr size_t number = 8;     // u16: 1, 2, 3
    static constexpr size_t moneys = 10;    // u64 each: the seat, then (seat + 1) and (seat + 2) mod 3
    static constexpr uint16_t minLength = 34;
};

using GostopDoublePiTakenLayout = GostopHeaderOnlyLayout;
using GostopAskDoublePiLayout = GostopHeaderOnlyLayout;

struct GostopAskGoStopLayout {
    static constexpr size_t goNumber = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

// MsgGostopResult: the winner's block, then the next two seats' blocks.
struct GostopResultLayout {
    static constexpr size_t winner = 6;  // u16
    static constexpr size_t kind = 8;    // u16 GostopResultKind
    // the winner's block
    static constexpr size_t score = 10;       // u16
    static constexpr size_t goCount = 12;     // u16
    static constexpr size_t flags = 14;       // u16 x 3
    static constexpr size_t money = 20;       // u64, new money
    static constexpr size_t amount = 28;      // u64, won
    static constexpr size_t resultCard = 36;  // u16
    static constexpr size_t hand = 38;        // 6 bytes
    // the blocks of seat (winner + 1) and (winner + 2) mod 3, offsets within
    static constexpr size_t others[2] = {44, 74};
    static constexpr size_t otherScore = 0;   // u16
    static constexpr size_t otherFlags = 2;   // u16 x 3
    static constexpr size_t otherMoney = 8;   // u64
    static constexpr size_t otherAmount = 16; // u64, lost
    static constexpr size_t otherHand = 24;   // 6 bytes
    static constexpr size_t handSize = 6;
    static constexpr uint16_t minLength = 104;
};
enum GostopResultKind : uint16_t {
    ResultWin = 0,
    ResultThreeBbuk = 1,
    ResultChongtong = 2,
    ResultNagari = 3,
    ResultDisconnection = 4,
};

// The shortest message of each room code; 0 for codes that are not the
// room's own. A message shorter than this is taken as an unknown code.
constexpr uint16_t gostopMessageMinLength(uint16_t code)
{
    switch (code) {
    case MsgGostopDoublePiTaken: return GostopDoublePiTakenLayout::length;
    case MsgGostopGoDeclared: return GostopGoDeclaredLayout::minLength;
    case MsgGostopExitReserved: return GostopExitReservedLayout::minLength;
    case MsgGostopRoomEntered: return GostopRoomEnteredLayout::minLength;
    case MsgGostopEnterFailed: return GostopEnterFailedLayout::minLength;
    case MsgGostopPlayerEntered: return GostopPlayerEnteredLayout::minLength;
    case MsgGostopPlayerLeft: return GostopPlayerLeftLayout::minLength;
    case MsgGostopNewDeal: return GostopNewDealLayout::minLength;
    case MsgGostopDealEnd: return GostopDealEndLayout::minLength;
    case MsgGostopCardPlayed: return GostopCardPlayedLayout::minLength;
    case MsgGostopDeckCardTurned: return GostopDeckCardTurnedLayout::minLength;
    case MsgGostopCapture: return GostopCaptureLayout::minLength;
    case MsgGostopTurn: return GostopTurnLayout::minLength;
    case MsgGostopPickFloorCard: return GostopPickFloorCardLayout::minLength;
    case MsgGostopAnnounce: return GostopAnnounceLayout::minLength;
    case MsgGostopBbuk: return GostopBbukLayout::minLength;
    case MsgGostopAskDoublePi: return GostopAskDoublePiLayout::length;
    case MsgGostopAskGoStop: return GostopAskGoStopLayout::minLength;
    case MsgGostopResult: return GostopResultLayout::minLength;
    default: return 0;
    }
}

} // namespace gostop
