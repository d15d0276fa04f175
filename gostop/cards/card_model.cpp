/*
 * Edits and searches the table record in place: hands, captured piles and floor stacks, each a
 * fixed array with its own count. Counts are clamped to the array's size before they bound a loop
 * or a write, so a bad count cannot lead outside it. The floor operations share a few stack
 * searches that go by the bottom card alone. Bonus cards recorded in floorBonusStack stand apart
 * from those stacks and count only towards the level gsFloorTarget gives.
 */
#include "gostop/cards/pi_arrangement.h"
#include "gostop/cards/table_model.h"

#include <algorithm>

namespace gostop {
namespace {

// The second modulo is for negative values: -1 % 3 is -1 in C++, and adding 3 makes it 2.
int32_t wrap3(int32_t v) { return ((v % seatCount) + seatCount) % seatCount; }

int32_t origin(uint16_t ownSeat) { return validSeat(ownSeat) ? ownSeat : 0; }

int32_t clampCount(int32_t count, int32_t capacity) { return count < 0 ? 0 : (count > capacity ? capacity : count); }

// A full pile drops the card silently; a count out of range is corrected in the record itself.
void append(uint8_t* pile, int32_t& count, int32_t capacity, uint8_t code)
{
    count = clampCount(count, capacity);
    if (count < capacity)
        pile[count++] = code;
}

// The count must be tested first, as an emptied stack still has old codes in floorCards.
bool stackOfMonth(const GostopTable& t, int32_t stack, uint8_t code)
{
    return t.floorCounts[stack] > 0 && sameMonth(t.floorCards[0][stack], code);
}

// A stack a card of the month goes on top of: not empty, not a bonus card at
// the bottom, the month's.
bool takesOnTop(const GostopTable& t, int32_t stack, uint8_t code)
{
    // Bonus cards all have month 0xC, so without the second test 0xC1 would go on top of 0xC0.
    return stackOfMonth(t, stack, code) && !isBonusCard(t.floorCards[0][stack]);
}

int32_t firstStackTakingOnTop(const GostopTable& t, uint8_t code)
{
    for (int32_t s = 0; s < floorStackCount; ++s)
        if (takesOnTop(t, s, code))
            return s;
    return -1;
}

int32_t firstEmptyStack(const GostopTable& t)
{
    for (int32_t s = 0; s < floorStackCount; ++s)
        if (t.floorCounts[s] <= 0)
            return s;
    return -1;
}

// Puts the card on top of the stack when it has room; the level it took, -1 when full.
int32_t pushOnStack(GostopTable& t, int32_t stack, uint8_t code)
{
    int32_t level = clampCount(t.floorCounts[stack], stackLevels);
    if (level >= stackLevels)
        return -1;
    t.floorCards[level][stack] = code;
    t.floorCounts[stack] = level + 1;
    return level;
}

} // namespace

// With own seat 2, seat 0 gives (0 + 3 - 2) % 3 = 1, the left; seatAtPosition is the inverse, (2 +
// 1) % 3 = 0.
int32_t seatDisplayPosition(uint16_t ownSeat, int32_t seat) { return wrap3(wrap3(seat) + seatCount - origin(ownSeat)); }

int32_t seatAtPosition(uint16_t ownSeat, int32_t position) { return wrap3(origin(ownSeat) + wrap3(position)); }

void gsSortHand(GostopTable& t, int32_t seat)
{
    if (!validSeat(uint32_t(seat)))
        return;
    GostopSeat& s = t.seats[seat];
    std::sort(s.hand, s.hand + clampCount(s.handCount, handSlots));
}

// An ownSeat of noSeat arrives as 65535 and fails the seat check, so nothing is sorted.
void gsSortOwnHand(GostopTable& t) { gsSortHand(t, t.ownSeat); }

int32_t gsCountMonthInHand(const GostopTable& t, int32_t seat, uint8_t code)
{
    // The cast turns a negative seat into a huge one, so the single comparison rejects it too.
    if (!validSeat(uint32_t(seat)))
        return 0;
    const GostopSeat& s = t.seats[seat];
    int32_t n = 0;
    for (int32_t i = 0; i < clampCount(s.handCount, handSlots); ++i)
        n += sameMonth(s.hand[i], code);
    return n;
}

uint8_t gsFindThreeOfMonth(const GostopTable& t, int32_t seat)
{
    if (!validSeat(uint32_t(seat)))
        return noCard;
    const GostopSeat& s = t.seats[seat];
    const int32_t n = clampCount(s.handCount, handSlots);
    for (int32_t j = 0; j < n; ++j) {
        if (isBonusCard(s.hand[j]))
            continue;
        // Counts from j onwards only: with 0x10 to 0x13 held, j = 0 finds four and j = 1 finds
        // three, so 0x11 is returned.
        int32_t same = 1;
        for (int32_t k = j + 1; k < n; ++k)
            same += sameMonth(s.hand[k], s.hand[j]);
        if (same == 3)
            return s.hand[j];
    }
    return noCard;
}

void gsAddToPiPile(GostopTable& t, int32_t seat, uint8_t code)
{
    if (!validSeat(uint32_t(seat)))
        return;
    GostopSeat& s = t.seats[seat];
    append(s.piPile, s.piCount, pilesSize, code);
}

void gsAddCapturedCard(GostopTable& t, int32_t seat, uint8_t code)
{
    if (!validSeat(uint32_t(seat)))
        return;
    GostopSeat& s = t.seats[seat];
    // Must come before the switch, since the kind table lists the sake cup as yeol.
    if (code == sakeCup && t.doublePiChoice == 2) {
        append(s.piPile, s.piCount, pilesSize, code);
        return;
    }
    switch (cardKindTable[code]) {
    case CardTti: append(s.ttiPile, s.ttiCount, pilesSize, code); break;
    case CardGwang: append(s.gwangPile, s.gwangCount, gwangPileSize, code); break;
    case CardYeol: append(s.yeolPile, s.yeolCount, pilesSize, code); break;
    // Bonus cards land here too, as the kind table gives them as pi.
    default: append(s.piPile, s.piCount, pilesSize, code); break;
    }
}

void gsRemoveFromPiPile(GostopTable& t, int32_t seat, uint8_t code)
{
    if (!validSeat(uint32_t(seat)))
        return;
    GostopSeat& s = t.seats[seat];
    s.piCount = clampCount(s.piCount, pilesSize);
    for (int32_t i = 0; i < s.piCount; ++i) {
        if (s.piPile[i] == code) {
            // Filling the gap with the last card can upset the rows of five; gsArrangePiPile has
            // to run again to restore them.
            s.piPile[i] = s.piPile[s.piCount - 1];
            --s.piCount;
            return;
        }
    }
}

void gsArrangePiPile(GostopTable& t, int32_t seat)
{
    if (!validSeat(uint32_t(seat)))
        return;
    GostopSeat& s = t.seats[seat];
    arrangePiCards(s.piPile, clampCount(s.piCount, pilesSize));
}

int32_t gsMonthInShownPiles(const GostopTable& t, uint8_t code)
{
    auto holds = [code](const uint8_t* pile, int32_t count, int32_t capacity) {
        for (int32_t i = 0; i < clampCount(count, capacity); ++i)
            if (sameMonth(pile[i], code))
                return true;
        return false;
    };
    for (const GostopSeat& s : t.seats) {
        // An empty seat is passed over whatever its shown piles still hold.
        if (s.seatNumber == noSeat)
            continue;
        if (holds(s.shownGwang, s.shownGwangCount, gwangPileSize) ||
            holds(s.shownYeol, s.shownYeolCount, shownYeolSize) || holds(s.shownTti, s.shownTtiCount, shownYeolSize) ||
            holds(s.shownPi, s.shownPiCount, shownPiSize))
            return 1;
    }
    return 0;
}

// Unlike the placing functions, this also matches a stack with a bonus card at its bottom.
int32_t gsFloorCountOfMonth(const GostopTable& t, uint8_t code)
{
    for (int32_t s = 0; s < floorStackCount; ++s)
        if (stackOfMonth(t, s, code))
            return t.floorCounts[s];
    return 0;
}

uint16_t gsFloorStackOfMonth(const GostopTable& t, uint8_t code)
{
    for (int32_t s = 0; s < floorStackCount; ++s)
        if (stackOfMonth(t, s, code))
            return uint16_t(s);
    return noSeat;
}

// One pass tests both conditions, so a lower empty stack wins: with stack 0 empty and 0x20 on
// stack 3, 0x21 goes to stack 0, where gsPutOnFloor would choose stack 3.
FloorPlace gsPlaceOnFloor(GostopTable& t, uint8_t code)
{
    for (int32_t s = 0; s < floorStackCount; ++s) {
        if (t.floorCounts[s] <= 0 || takesOnTop(t, s, code)) {
            if (t.floorCounts[s] <= 0)
                t.floorCounts[s] = 0;
            int32_t level = pushOnStack(t, s, code);
            if (level < 0)
                continue;  // a full stack of the month: the next place is looked at
            return FloorPlace{s, level};
        }
    }
    return FloorPlace{};
}

FloorPlace gsFloorTarget(const GostopTable& t, uint8_t code)
{
    int32_t s = firstStackTakingOnTop(t, code);
    if (s >= 0)
        return FloorPlace{s, t.floorCounts[s] + bonusCardsOnStack(t, s)};
    return FloorPlace{firstEmptyStack(t), 0};
}

int32_t gsPutOnFloor(GostopTable& t, uint8_t code)
{
    int32_t s = firstStackTakingOnTop(t, code);
    // When the month's first stack is full, the card goes to an empty stack; later stacks of the
    // month are not tried.
    if (s >= 0 && pushOnStack(t, s, code) >= 0)
        return s;
    s = firstEmptyStack(t);
    if (s < 0)
        return -1;
    t.floorCounts[s] = 0;
    pushOnStack(t, s, code);
    return s;
}

void gsTakeFromFloor(GostopTable& t, uint8_t code)
{
    for (int32_t s = 0; s < floorStackCount; ++s) {
        // The search goes on past a stack of the month that lacks this exact code, as a month can
        // lie on two stacks.
        if (!stackOfMonth(t, s, code))
            continue;
        // Only the levels the stack holds: a level above them keeps an old code.
        const int32_t n = clampCount(t.floorCounts[s], stackLevels);
        for (int32_t level = 0; level < n; ++level) {
            if (t.floorCards[level][s] != code)
                continue;
            // Taking level 0 of three cards moves levels 1 and 2 down; the top level keeps its old
            // code, which the lowered count hides.
            for (int32_t above = level; above + 1 < stackLevels; ++above)
                t.floorCards[above][s] = t.floorCards[above + 1][s];
            t.floorCounts[s] = n - 1;
            return;
        }
    }
}

int32_t gsTakeBonusFromFloor(GostopTable& t, uint8_t code)
{
    // Only the low nibble is read, so the caller must pass a bonus code; a k of 3 or more changes
    // nothing but is still returned.
    int32_t k = bonusIndex(code);
    if (k < bonusCardCount)
        t.floorBonusStack[k] = noStack;
    return k;
}

int32_t bonusCardsOnStack(const GostopTable& t, int32_t stack)
{
    int32_t n = 0;
    // noStack is 255, beyond the stack indexes 0-11, so a bonus card off the floor is not counted
    // for a real stack.
    for (int32_t k = 0; k < bonusCardCount; ++k)
        n += t.floorBonusStack[k] == stack;
    return n;
}

} // namespace gostop
