// The table model: hands, piles and the floor, on a small table per test.
#include "gostop/cards/table_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace gostop {
namespace {

// An empty table with three seats taken, which the tests fill through the helpers below. It adds
// no fields of its own, so clearing the base clears all of it.
struct Table : GostopTable {
    Table()
    {
        std::memset(static_cast<GostopTable*>(this), 0, sizeof(GostopTable));
        ownSeat = 0;
        for (int s = 0; s < seatCount; ++s) {
            seats[s].seatNumber = uint16_t(s);
            // Zero is the code of a real card, 0x00, so the cleared hands and floor must be
            // overwritten with noCard after the memset.
            std::memset(seats[s].hand, noCard, sizeof seats[s].hand);
        }
        std::memset(floorCards, noCard, sizeof floorCards);
        // Stack 0 is a real stack too, so a bonus card that lies nowhere needs noStack rather than
        // zero.
        std::memset(floorBonusStack, noStack, sizeof floorBonusStack);
    }
    void hand(int seat, std::vector<uint8_t> codes)
    {
        // Slots past the new count keep what an earlier call wrote. A shorter hand therefore
        // leaves old codes behind it.
        seats[seat].handCount = int32_t(codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            seats[seat].hand[i] = codes[i];
    }
    void stack(int s, std::vector<uint8_t> codes)
    {
        floorCounts[s] = int32_t(codes.size());
        // The floor is indexed by level first and stack second, with level 0 at the bottom.
        for (size_t i = 0; i < codes.size(); ++i)
            floorCards[i][s] = codes[i];
    }
    std::vector<uint8_t> levels(int s) const
    {
        std::vector<uint8_t> out;
        for (int l = 0; l < floorCounts[s]; ++l)
            out.push_back(floorCards[l][s]);
        return out;
    }
    std::vector<uint8_t> pi(int seat) const
    {
        return std::vector<uint8_t>(seats[seat].piPile, seats[seat].piPile + seats[seat].piCount);
    }
};

TEST(GostopCardModel, DisplayPositionsCountFromTheOwnSeat)
{
    const uint16_t own[] = {0, 1, 2, noSeat};
    // A row is an own seat, a column a seat: the position is (seat - own + 3) % 3. Own seat 1 sees
    // seat 0 at (0 - 1 + 3) % 3 = 2. With noSeat the positions are those of own seat 0.
    const int32_t expected[4][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 1, 2}};
    for (int o = 0; o < 4; ++o)
        for (int seat = 0; seat < 3; ++seat) {
            EXPECT_EQ(seatDisplayPosition(own[o], seat), expected[o][seat]) << "own " << own[o] << " seat " << seat;
            EXPECT_EQ(seatAtPosition(own[o], expected[o][seat]), seat);
        }
}

TEST(GostopCardModel, HandsSortTheirCardsAndFindThreeOfAMonth)
{
    Table t;
    // The sort is ascending by code, so bonus cards follow the months and the 0xFF, counted here
    // among the six, goes last.
    t.hand(0, {0xC1, 0x52, 0x03, 0x50, 0x51, 0xFF});
    gsSortOwnHand(t);
    EXPECT_EQ(std::vector<uint8_t>(t.seats[0].hand, t.seats[0].hand + 6),
              (std::vector<uint8_t>{0x03, 0x50, 0x51, 0x52, 0xC1, 0xFF}));
    EXPECT_EQ(gsFindThreeOfMonth(t, 0), 0x50);
    // Only the month of the code asked for matters: 0x53 is not in the hand, yet the three cards
    // of its month are counted.
    EXPECT_EQ(gsCountMonthInHand(t, 0, 0x53), 3);

    struct Case {
        std::vector<uint8_t> hand;
        uint8_t three;
    };
    const Case cases[] = {
        {{0x30, 0x31, 0x32, 0x33}, 0x31},  // four of a month give the second
        {{0x30, 0x31, 0x40}, noCard},
        {{0xC0, 0xC1, 0xC2}, noCard},      // bonus cards never count
        {{0x10, 0x20, 0x21, 0x11, 0x22}, 0x20},
    };
    for (const Case& c : cases) {
        // The cases share seat 1. In the second, slot 3 still holds 0x33 from the first, so noCard
        // is the right answer only when the search stops at handCount.
        t.hand(1, c.hand);
        EXPECT_EQ(gsFindThreeOfMonth(t, 1), c.three);
    }
    // handCount 0: the codes are left alone, as a deal's first sort does.
    t.hand(2, {0x90, 0x10});
    t.seats[2].handCount = 0;
    gsSortHand(t, 2);
    EXPECT_EQ(t.seats[2].hand[0], 0x90);
}

TEST(GostopCardModel, CapturedCardsGoToTheirPiles)
{
    Table t;
    // 0x10 and 0x80 are the two yeol cards; 0x02 and the bonus card 0xC1 go to the pi pile in the
    // order they came.
    for (uint8_t c : {0x00, 0x10, 0x01, 0x02, 0x80, 0xC1})
        gsAddCapturedCard(t, 1, c);
    const GostopSeat& s = t.seats[1];
    EXPECT_EQ(s.gwangCount, 1);
    EXPECT_EQ(s.yeolCount, 2);
    EXPECT_EQ(s.ttiCount, 1);
    EXPECT_EQ(t.pi(1), (std::vector<uint8_t>{0x02, 0xC1}));
    // The choice acts on cards captured from now on: the 0x80 already in the yeol pile stays
    // there, so yeolCount remains 2.
    t.doublePiChoice = 2;
    gsAddCapturedCard(t, 1, 0x80);
    EXPECT_EQ(t.pi(1), (std::vector<uint8_t>{0x02, 0xC1, 0x80})) << "the sake cup counts as double pi after a no";
    EXPECT_EQ(s.yeolCount, 2);

    gsRemoveFromPiPile(t, 1, 0x02);
    EXPECT_EQ(t.pi(1), (std::vector<uint8_t>{0x80, 0xC1})) << "the last card takes the place";
    // A card that is not in the pile leaves it as it was.
    gsRemoveFromPiPile(t, 1, 0x33);
    EXPECT_EQ(t.pi(1).size(), 2u);

    // Full piles and seats out of range change nothing.
    for (int i = 0; i < 10; ++i)
        gsAddCapturedCard(t, 2, 0x00);
    EXPECT_EQ(t.seats[2].gwangCount, gwangPileSize);
    // No expectation follows these two calls; they only have to return without touching a seat
    // outside the table.
    gsAddCapturedCard(t, 3, 0x00);
    gsAddToPiPile(t, -1, 0x02);
}

TEST(GostopCardModel, ShownPilesAnswerForTheirMonths)
{
    Table t;
    t.seats[2].shownTtiCount = 1;
    t.seats[2].shownTti[0] = 0x41;
    t.seats[1].piCount = 1;  // a pile not yet drawn does not count
    t.seats[1].piPile[0] = 0x62;
    EXPECT_EQ(gsMonthInShownPiles(t, 0x43), 1);
    // Month 6 is in seat 1's piPile, but only the shown piles are searched.
    EXPECT_EQ(gsMonthInShownPiles(t, 0x60), 0);
    // A seat whose number is noSeat is passed over, although its shown card is still there.
    t.seats[2].seatNumber = noSeat;
    EXPECT_EQ(gsMonthInShownPiles(t, 0x43), 0);
}

TEST(GostopCardModel, TheDealPlacesOnTheFirstFreeOrMatchingStack)
{
    Table t;
    t.stack(0, {0x10});
    t.stack(1, {0x20});
    t.stack(5, {0x30});
    // Stack 2 is empty and comes before stack 5 with the month.
    FloorPlace p = gsPlaceOnFloor(t, 0x31);
    EXPECT_EQ(p.stack, 2);
    EXPECT_EQ(p.level, 0);
    p = gsPlaceOnFloor(t, 0x21);
    EXPECT_EQ(p.stack, 1);
    EXPECT_EQ(p.level, 1);

    // A fresh table is needed because the first placing above put 0x31 on stack 2 of the other
    // one. Here gsPutOnFloor prefers the month's stack 5 to the empty stack 2, and falls back to
    // the first empty stack for 0x40.
    Table u;
    u.stack(0, {0x10});
    u.stack(1, {0x20});
    u.stack(5, {0x30});
    EXPECT_EQ(gsPutOnFloor(u, 0x31), 5);
    EXPECT_EQ(u.levels(5), (std::vector<uint8_t>{0x30, 0x31}));
    EXPECT_EQ(gsPutOnFloor(u, 0x40), 2);

    // A bonus card at a stack's bottom takes nothing on top.
    Table b;
    b.stack(0, {0xC0});
    EXPECT_EQ(gsPlaceOnFloor(b, 0xC1).stack, 1);
    // Stack 1 now holds the 0xC1 placed just before, so the next free stack is 2.
    EXPECT_EQ(gsPutOnFloor(b, 0xC2), 2);
}

TEST(GostopCardModel, TargetsCountTheBonusCardsOnTheStack)
{
    Table t;
    t.stack(3, {0x70, 0x72});
    // The index is the bonus card, counted from 0xC0, and the value its stack: 0xC1 lies on stack
    // 3 and 0xC2 on stack 7. The target level on stack 3 is thus two cards plus one bonus card, 3.
    t.floorBonusStack[1] = 3;
    t.floorBonusStack[2] = 7;
    FloorPlace p = gsFloorTarget(t, 0x71);
    EXPECT_EQ(p.stack, 3);
    EXPECT_EQ(p.level, 3);
    p = gsFloorTarget(t, 0x50);
    EXPECT_EQ(p.stack, 0);
    EXPECT_EQ(p.level, 0);
    // The month's count leaves out the bonus card that the target level includes.
    EXPECT_EQ(gsFloorCountOfMonth(t, 0x73), 2);
    EXPECT_EQ(gsFloorStackOfMonth(t, 0x73), 3);
    EXPECT_EQ(gsFloorStackOfMonth(t, 0x53), noSeat);
    EXPECT_EQ(bonusCardsOnStack(t, 7), 1);
}

TEST(GostopCardModel, TakingCardsOffTheFloor)
{
    Table t;
    t.stack(4, {0x90, 0x91, 0x92, 0x93});
    gsTakeFromFloor(t, 0x91);
    EXPECT_EQ(t.levels(4), (std::vector<uint8_t>{0x90, 0x92, 0x93}));
    EXPECT_EQ(t.floorCards[3][4], 0x93) << "the top level keeps its old code";
    // The old code above the stack is not taken a second time.
    gsTakeFromFloor(t, 0x93);
    // After the first call the stack is 0x90, 0x92 with a count of 2, while 0x93 still stands at
    // levels 2 and 3. A search past the count would find it again and shrink the stack wrongly.
    gsTakeFromFloor(t, 0x93);
    EXPECT_EQ(t.levels(4), (std::vector<uint8_t>{0x90, 0x92}));

    // A bonus card lying on the floor is only taken as a bonus card.
    t.floorBonusStack[0] = 4;
    gsTakeFromFloor(t, 0xC0);
    EXPECT_EQ(t.floorBonusStack[0], 4);
    // The result is the bonus card's index, 0 for 0xC0, and its entry goes back to noStack.
    EXPECT_EQ(gsTakeBonusFromFloor(t, 0xC0), 0);
    EXPECT_EQ(t.floorBonusStack[0], noStack);
}

} // namespace
} // namespace gostop
