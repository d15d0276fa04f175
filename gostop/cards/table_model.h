#pragma once
// The table as the Go-Stop client mirrors it: the three seats with their
// hands and captured piles, and the twelve floor stacks. The server decides
// every move; this model only follows it, for the drawing, the card flights
// and the player's own choices and automatic answers. The room record
// (gostop/room) is built on it.
//
// Every operation keeps within its arrays: seats outside 0-2, full piles and
// full stacks leave the model as it was.
#include "gostop/cards/card_code.h"

#include <cstdint>

namespace gostop {

constexpr int32_t seatCount = 3;
constexpr uint16_t noSeat = 0xFFFF;
constexpr int32_t handSlots = 7;   // cards a hand holds at most
constexpr int32_t handCodes = 8;   // the record's codes, the last one unused
constexpr int32_t floorStackCount = 12;
constexpr int32_t stackLevels = 4;
constexpr int32_t gwangPileSize = 6;
constexpr int32_t pilesSize = 28;       // the yeol, tti and pi piles
constexpr int32_t shownYeolSize = 10;   // the drawn copies of the yeol and tti piles
constexpr int32_t shownPiSize = 28;
constexpr int32_t nameFieldSize = 14;   // IDs and names: 13 bytes and a NUL
constexpr uint8_t noStack = 0xFF;       // floorBonusStack: the bonus card is not on the floor

struct GostopSeat {
    uint16_t seatNumber;  // noSeat: nobody sits there
    char userId[nameFieldSize];
    char name[nameFieldSize];
    uint64_t money;  // units of 100 won
    uint16_t level;
    uint16_t sex;
    uint16_t body, face, hair, clothes, pants, accessory;
    uint16_t declaredThree;
    uint16_t goCount;
    uint16_t bbukCount;
    int32_t playsLeft;
    int32_t handCount;
    uint8_t hand[handCodes];  // own seat only; noCard empty or hidden
    // The piles as drawn at the moment; the card flights move them to the
    // piles below and then copy the piles over them.
    int32_t shownGwangCount;
    uint8_t shownGwang[gwangPileSize];
    int32_t shownYeolCount;
    uint8_t shownYeol[shownYeolSize];
    int32_t shownTtiCount;
    uint8_t shownTti[shownYeolSize];
    int32_t shownPiCount;
    uint8_t shownPi[shownPiSize];
    // The captured piles by kind; the pi pile in gsArrangePiPile order.
    int32_t gwangCount;
    uint8_t gwangPile[gwangPileSize];
    int32_t piCount;
    uint8_t piPile[pilesSize];
    int32_t yeolCount;
    uint8_t yeolPile[pilesSize];
    int32_t ttiCount;
    uint8_t ttiPile[pilesSize];
};

struct GostopTable {
    uint16_t ownSeat;
    // The own answer to the double-pi question: 0 none, 1 yes, 2 no; while
    // it is 2 a captured sake cup goes to the pi pile.
    uint16_t doublePiChoice;
    GostopSeat seats[seatCount];
    // Bonus card k turned from the deck lies on stack floorBonusStack[k] at
    // place floorBonusPlace[k], outside the stack's levels.
    uint8_t floorBonusStack[bonusCardCount];
    int32_t floorBonusPlace[bonusCardCount];
    int32_t floorCounts[floorStackCount];
    uint8_t floorCards[stackLevels][floorStackCount];  // level-major, level 0 at the bottom
};

inline bool validSeat(uint32_t seat) { return seat < uint32_t(seatCount); }

// ---- seats and hands ----

// 0 the own seat (bottom), 1 the next seat (left), 2 the one after (top);
// without an own seat, counted from seat 0.
int32_t seatDisplayPosition(uint16_t ownSeat, int32_t seat);
// The seat at a display position.
int32_t seatAtPosition(uint16_t ownSeat, int32_t position);

// Sorts the seat's first handCount codes ascending (bonus cards last).
void gsSortHand(GostopTable& t, int32_t seat);
void gsSortOwnHand(GostopTable& t);
// Cards of the code's month among the seat's first handCount codes.
int32_t gsCountMonthInHand(const GostopTable& t, int32_t seat, uint8_t code);
// A card of a month held exactly three times counting from the first of
// them (so four of a month give the second); bonus cards never count;
// noCard when there is none.
uint8_t gsFindThreeOfMonth(const GostopTable& t, int32_t seat);

// ---- piles ----

void gsAddToPiPile(GostopTable& t, int32_t seat, uint8_t code);
// Onto the pile of the card's kind (the sake cup to the pi pile while the
// double pi was answered no); the pi pile is arranged by the caller.
void gsAddCapturedCard(GostopTable& t, int32_t seat, uint8_t code);
// The first equal code leaves the pi pile; the last code takes its place.
void gsRemoveFromPiPile(GostopTable& t, int32_t seat, uint8_t code);
// The pi pile reordered so that its first two rows of five points end on a
// card (see pi_arrangement.h).
void gsArrangePiPile(GostopTable& t, int32_t seat);
// 1 when an occupied seat shows a card of the code's month in a drawn pile.
int32_t gsMonthInShownPiles(const GostopTable& t, uint8_t code);

// ---- floor ----

// A stack and a level on it.
struct FloorPlace {
    int32_t stack = -1;  // -1: no stack
    int32_t level = 0;
};

// The count of the first non-empty stack of the code's month; 0 when none.
int32_t gsFloorCountOfMonth(const GostopTable& t, uint8_t code);
// Its index, noSeat (0xFFFF) when none.
uint16_t gsFloorStackOfMonth(const GostopTable& t, uint8_t code);
// The deal's placement: stacks in index order, the first empty one or the
// first of the card's month (no bonus card at its bottom), whichever comes
// first. The place the card took, stack -1 when none could.
FloorPlace gsPlaceOnFloor(GostopTable& t, uint8_t code);
// Where a played or turned card will land, without changing the floor: on
// the first stack of its month above its cards and the bonus cards lying
// there, else the first empty stack (level 0).
FloorPlace gsFloorTarget(const GostopTable& t, uint8_t code);
// Onto the first stack of its month, else the first empty one; the stack, -1 when none.
int32_t gsPutOnFloor(GostopTable& t, uint8_t code);
// The card leaves its stack; the cards above it move down.
void gsTakeFromFloor(GostopTable& t, uint8_t code);
// A bonus card lying on the floor leaves it; its number k.
int32_t gsTakeBonusFromFloor(GostopTable& t, uint8_t code);
// Bonus cards recorded on a stack.
int32_t bonusCardsOnStack(const GostopTable& t, int32_t stack);

} // namespace gostop
