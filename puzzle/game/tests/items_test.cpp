// Items with scripted random numbers: what a chain places, how an item is
// used on a seat, what each kind does to a board, the return shield, a swap
// between two clients joined by a relay, and how long the flights, shield
// marks and floating numbers live.
#include "puzzle/game/tests/game_fixture.h"

#include "puzzle/game/board_grid.h"
#include "puzzle/game/game_tick.h"
#include "puzzle/game/items.h"
#include "puzzle/game/outgoing.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <cstring>

namespace puzzle::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// A room with item play on: the own player in seat 0 without a team, seats 1 and 2 in team 2 and
// seat 3 in team 1. Host, clock and random numbers are the fixture's, so a test scripts its draws
// and then reads the messages, the boards and the effect tables.
class PuzzleItems : public GameTest {
protected:
    void SetUp() override
    {
        // Some tests call SetUp again for each of their cases. This puts the teams, the states and
        // the piece back, but not the boards, shields, item slots or effect tables, which those
        // tests reset where they need to.
        seatOwn(0);
        seatOther(1, SeatPlaying, 2);
        seatOther(2, SeatPlaying, 2);
        seatOther(3, SeatPlaying, 1);
        startPlay();
        room->itemPlay = 1;
        placePiece(3, 13, 0, {1, 2});
    }
    std::vector<ItemPlacement> placed() const
    {
        std::vector<ItemPlacement> out;
        for (const RecordedMessage& m : host.messages) {
            if (m.code() != MsgPuzzleItemsPlaced)
                continue;
            // A message carries four entries of three bytes from byte 6 on: kind, column, row.
            // Unused entries hold 0xFF and are returned as well, so callers count the kinds that
            // differ from 0xFF.
            for (int i = 0; i < 4; ++i)
                out.push_back(ItemPlacement{m.bytes[6 + 3 * i], m.bytes[7 + 3 * i], m.bytes[8 + 3 * i]});
        }
        return out;
    }
};

// A board of `filled` pieces of colour 1, row by row from row 0.
void fill(BoardGrid& g, int32_t filled)
{
    // The marker plane has to go too: markers left from an earlier case would count towards the
    // cap of the next one.
    clearGrid(g);
    for (int32_t i = 0; i < filled; ++i)
        g.colourPlane[i] = 1;
}

TEST_F(PuzzleItems, HowManyItemsAChainEarns)
{
    // The cases sit on both sides of the limits. For twelve or more cleared, 97 earns four items
    // and 96 three, 10 earns one and 9 none; for nine to eleven, the steps tested are 95 against
    // 94 and 30 against 29; for six to eight, 88 against 87 and 60 against 59; below that, 70
    // against 69.
    struct Case {
        uint32_t cleared;
        int roll;
        int items;
    } cases[] = {
        {12, 97, 4}, {12, 96, 3}, {30, 88, 3}, {12, 60, 2}, {12, 10, 1}, {12, 9, 0},
        {9, 95, 3},  {11, 94, 2}, {9, 80, 2},  {9, 30, 1},  {9, 29, 0},
        {6, 88, 2},  {8, 87, 1},  {6, 60, 1},  {6, 59, 0},
        {5, 70, 1},  {3, 69, 0},  {0, 99, 1},
    };
    for (const Case& c : cases) {
        host.clear();
        // Seventy pieces leave room for the four items that the best roll earns, so the roll alone
        // decides the count.
        fill(own(), 70);  // cap 7
        random.script.clear();
        // One number for the roll, then up to four for the kinds and four for the cells: nine at
        // most.
        random.push({c.roll, 0, 0, 0, 0, 0, 0, 0, 0});
        rollItems(game, c.cleared);
        int placedCount = 0;
        // A result of 0 passes both when no message was sent and when one held nothing but unused
        // entries.
        for (const ItemPlacement& p : placed())
            placedCount += p.kind != 0xFF;
        EXPECT_EQ(placedCount, c.items) << c.cleared << " cleared, roll " << c.roll;
    }
}

TEST_F(PuzzleItems, KindsSeventeenToNineteenStandForSevenEightAndSix)
{
    fill(own(), 70);
    // A kind is the drawn number plus one: 16 gives 17, which stands for 7, and 0 gives kind 1.
    random.push({97, 16, 17, 18, 0, 0, 0, 0, 0});  // four items: kinds 17, 18, 19, 1
    rollItems(game, 12);
    const std::vector<ItemPlacement> p = placed();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].kind, ItemLineAdd);
    EXPECT_EQ(p[1].kind, ItemTeamLineAdd);
    EXPECT_EQ(p[2].kind, ItemReturnShield);
    EXPECT_EQ(p[3].kind, ItemLineRemove);
}

TEST_F(PuzzleItems, MarkersAreCappedByTheFilledCells)
{
    // The roll of 97 asks for four items in each case, so any smaller number comes from the cap.
    // Twenty pieces with two markers have room for one more, and with three for none.
    struct Case {
        const char* what;
        int32_t filled;
        int32_t markers;
        int placed;  // -1: no message at all
    } cases[] = {
        {"20 filled, 2 markers: one more", 20, 2, 1},
        {"20 filled, 3 markers: none, no message", 20, 3, -1},
        {"70 filled, 8 markers: none", 70, 8, -1},
        {"8 filled, none yet: one", 8, 0, 1},
        {"nothing filled", 0, 0, -1},
    };
    for (const Case& c : cases) {
        host.clear();
        fill(own(), c.filled);
        for (int32_t i = 0; i < c.markers; ++i)
            own().itemPlane[i] = ItemFieldClear;
        random.script.clear();
        random.push({97, 0, 0, 0, 0, 0, 0, 0, 0});
        rollItems(game, 12);
        if (c.placed < 0) {
            // No message at all is expected here, which is stricter than a message whose four
            // entries are unused.
            EXPECT_TRUE(host.messages.empty()) << c.what;
            continue;
        }
        int placedCount = 0;
        for (const ItemPlacement& p : placed())
            placedCount += p.kind != 0xFF;
        EXPECT_EQ(placedCount, c.placed) << c.what;
    }
}

TEST_F(PuzzleItems, PlacementCountsEligibleCellsFromOneAndFallsBackToTheTop)
{
    // Row 0: four pieces, the second marked; row 1: a dead piece; row 2: one piece.
    drawBoard(own(), {"....4...", "X.......", "1T1.2..."});
    drawItems(own(), {"........", "........", ".5......"});
    // F = 6, so t = rand() % 3 + 3: the 3rd eligible cell, then past the end.
    random.push({97, 0, 0, 0, 0, 0, 2});
    rollItems(game, 12);
    // Cap for 6 pieces is 1, one marker already: nothing.
    EXPECT_TRUE(host.messages.empty());

    // Taking the marker away frees the one place that six pieces allow.
    own().itemPlane[cellIndex(1, 0)] = ItemNone;
    random.script.clear();
    random.push({10, 0, 0});  // one item of kind 1 at t = 3
    rollItems(game, 12);
    // Transparent pieces count as eligible: in row 0, columns 0, 1 and 2 are the first, second and
    // third cells, so t = 3 lands on column 2.
    EXPECT_EQ(markerText(own(), 3), "......../......../..1.....");

    // Twelve pieces, half of them dead: t runs past the eligible cells.
    drawBoard(own(), {"XXXXXX..", "111111.."});
    // An empty list clears the whole marker plane, so the marker from the first half does not use
    // up the cap.
    drawItems(own(), {});
    host.clear();
    random.script.clear();
    random.push({10, 2, 5});  // t = 5 % 6 + 6 = 11: the first eligible cell from the top row down
    rollItems(game, 12);
    // Row 1 holds only dead pieces, so the search from the top passes over it and takes column 0
    // of row 0. The drawn 2 gives kind 3.
    EXPECT_EQ(markerText(own(), 2), "......../3.......");
    ASSERT_EQ(placed().size(), 4u);
    EXPECT_EQ(placed()[0].kind, 3);
    EXPECT_EQ(placed()[0].column, 0);
    EXPECT_EQ(placed()[0].row, 0);
    EXPECT_EQ(placed()[1].kind, 0xFF);
    EXPECT_EQ(placed()[1].column, 0xFF);
    EXPECT_EQ(placed()[1].row, 0xFF);
}

TEST_F(PuzzleItems, OnePieceOnTheBoardTakesTheFirstCellThenCountsAsTwo)
{
    drawBoard(own(), {"......1."});
    random.push({97, 0, 1, 0});  // two kinds drawn (1, 2); cap 1 lets one be placed
    rollItems(game, 12);
    EXPECT_EQ(markerText(own(), 1), "......1.");
    // An empty script shows that all four numbers were drawn, even though only one marker was
    // placed.
    EXPECT_TRUE(random.script.empty());
}

TEST_F(PuzzleItems, PracticeAndItemPlayOffPlaceNothing)
{
    fill(own(), 30);
    room->itemPlay = 0;
    rollItems(game, 30);
    room->itemPlay = 1;
    room->seats[0].state = SeatPractice;
    rollItems(game, 30);
    EXPECT_TRUE(host.messages.empty());
    // Nothing was scripted, so a count of 0 shows that both calls returned before asking for a
    // random number.
    EXPECT_EQ(random.overruns, 0);
}

TEST_F(PuzzleItems, TeamItemsHitEveryPlayingMemberOfTheTargetsTeam)
{
    struct Case {
        const char* what;
        TeamNumber ownTeam;
        uint16_t target;
        std::vector<uint8_t> seatsHit;  // in the order of the messages
        bool ownHit;
    } cases[] = {
        {"team 2 from outside", 1, 2, {1, 2}, false},
        {"team 2 including the own seat", 2, 1, {0, 1, 2}, true},
        {"a seat without team: that seat only", 0, 4, {4}, false},
    };
    for (const Case& c : cases) {
        // Restores the teams and the states that the last case changed; seat 4 is then added
        // without a team.
        SetUp();
        effectTablesReset(*effects);
        seatOther(4);
        host.clear();
        // Own team 0 and a target of team 0 do not make a team: in the third case seat 4 alone is
        // hit and the own board stays as drawn.
        room->seats[0].team = c.ownTeam;
        drawBoard(own(), {"11111111"});
        room->itemSlots[0] = ItemTeamLineAdd;
        room->itemSlots[1] = ItemSpeedUp;
        useItem(game, c.target);
        std::vector<uint8_t> hit;
        for (const RecordedMessage& m : host.messages) {
            ASSERT_EQ(m.code(), MsgPuzzleItemUse) << c.what;
            // A team item is sent as one message per seat hit, each naming the single kind, so a
            // receiver does not spread it over the team again.
            EXPECT_EQ(m.bytes[7], ItemLineAdd) << c.what;  // the single form
            EXPECT_EQ(m.bytes[8], 0) << c.what;
            hit.push_back(m.bytes[6]);
        }
        EXPECT_EQ(hit, c.seatsHit) << c.what;
        // When the own seat is among those hit, its row of 1s moves up over a new transparent row
        // at once.
        EXPECT_EQ(boardText(own(), 2), c.ownHit ? "11111111/TTTTTTTT" : "......../11111111") << c.what;
        int flights = 0;
        for (int f = 0; f < flightCount; ++f)
            flights += effects->flightActive[f];
        // The own seat takes the item without a flight, so three seats hit, including the own one,
        // leave two flights.
        EXPECT_EQ(flights, int(c.seatsHit.size()) - (c.ownHit ? 1 : 0)) << c.what;
        // Using the front item moves the next one into slot 0 and frees the slot behind it.
        EXPECT_EQ(room->itemSlots[0], ItemSpeedUp) << c.what;
        EXPECT_EQ(room->itemSlots[1], freeItemSlot) << c.what;
    }
}

TEST_F(PuzzleItems, AnItemOnTheOwnSeatTakesEffectAtOnceAndASwapOnItIsThrownAway)
{
    room->itemSlots[0] = ItemSpeedUp;
    room->itemSlots[1] = ItemSwapFields;
    useItem(game, 0);
    EXPECT_EQ(room->speedTurns, 6u);
    ASSERT_EQ(host.messages.size(), 1u);
    // Bytes 4 and 5 hold the message code, then come target seat 0, kind 13 and 0 for an item that
    // was not sent back.
    EXPECT_EQ(host.messages[0].bytes, (Bytes{0x1F, 0x2F, 10, 0, 0x1D, 0, 0, 13, 0, 0}));
    useItem(game, 0);
    // The swap leaves its slot but sends nothing, so the message count is still 1.
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(room->itemSlots[0], freeItemSlot);
    EXPECT_EQ(room->swapTarget, noSwapTarget);
}

TEST_F(PuzzleItems, NoItemIsUsedOnAnEmptyOrWatchingSeatOrWithoutItemPlay)
{
    room->itemSlots[0] = ItemFieldClear;
    seatOther(5, SeatWatching);
    useItem(game, 5);  // watching
    useItem(game, 4);  // empty
    room->itemPlay = 0;
    useItem(game, 1);
    EXPECT_TRUE(host.messages.empty());
    // Unlike the swap on the own seat, a refused use keeps the item in its slot.
    EXPECT_EQ(room->itemSlots[0], ItemFieldClear);
}

TEST_F(PuzzleItems, ASwapHoldsTheOwnPieceUntilItsFlightLands)
{
    drawBoard(grid(3), {"2.......", "33......"});
    drawItems(grid(3), {"........", ".4......"});
    room->itemSlots[0] = ItemSwapFields;
    // The piece starts away from its start place and turned, so the checks below show that using
    // the swap puts it back to column 3, row 13, orientation 0.
    placePiece(5, 6, 1, {1, 2});
    useItem(game, 3);
    EXPECT_EQ(room->swapTarget, 3u);
    EXPECT_EQ(room->pieceColumn, 3);
    EXPECT_EQ(room->pieceRow, 13);
    EXPECT_EQ(room->orientation, 0);
    // The target's rows are copied when the item is used, not when the flight lands: colour 2 from
    // row 1 and marker 4 from row 0 are already kept.
    EXPECT_EQ(room->swapColours[cellIndex(0, 1)], 2);
    EXPECT_EQ(room->swapItems[cellIndex(1, 0)], 4);
    // With the shortest delay, a pair still at row 13 after the tick is being held and not merely
    // waiting for its next fall.
    room->fallDelay = 1;
    puzzleGameTick(game);
    EXPECT_EQ(room->pieceRow, 13);  // the pair waits
}

struct EffectCase {
    const char* what;
    uint8_t kind;
    std::initializer_list<const char*> before;  // four rows
    const char* after;
};

TEST_F(PuzzleItems, WhatEachKindDoesToAnotherSeatsBoard)
{
    // Two cases need tracing. In the colour remove, 2 and 5 appear twice each and 6 once; the tie
    // goes to 5, and the 2 in column 2 falls to row 0. In the transparent remove, the T cells go,
    // the 3 in column 0 drops beside the two in column 1, and the three touching 3s are cleared as
    // well, so the board ends empty.
    const EffectCase cases[] = {
        {"line remove", ItemLineRemove, {"........", "2.......", "13......", "4512...."},
         "......../......../2......./13......"},
        {"team line remove acts on the one board", ItemTeamLineRemove, {"........", "........", "1.......", "2......."},
         "......../......../......../1......."},
        {"colour remove, ties to the higher colour", ItemColourRemove, {"........", "........", "5.2.....", "2.5.6..."},
         "......../......../......../2.2.6..."},
        {"transparent remove, then the board settles", ItemTransparentRemove, {"........", "3.......", "T3......", "T3T....."},
         "......../......../......../........"},
        {"field clear", ItemFieldClear, {"........", "........", "11......", "2T3X...."},
         "......../......../......../........"},
        {"line add", ItemLineAdd, {"........", "........", "........", "12......"},
         "......../......../12....../TTTTTTTT"},
        {"all transparent", ItemAllTransparent, {"........", "........", "1.......", "2T3X...."},
         "......../......../T......./TTTX...."},
        {"colour transparent", ItemColourTransparent, {"........", "........", "16......", "166X...."},
         "......../......../1T....../1TTX...."},
        {"team colour transparent", ItemTeamColourTransparent, {"........", "........", "........", "4......."},
         "......../......../......../T......."},
    };
    for (const EffectCase& c : cases) {
        drawBoard(grid(1), c.before);
        // These kinds need no bytes from the sender, hence the null pointer with length 0; only a
        // swap reads them.
        applyItemEffect(game, 1, c.kind, nullptr, 0);
        EXPECT_EQ(boardText(grid(1), 4), c.after) << c.what;
        // None of these kinds leaves result bytes for the server.
        EXPECT_EQ(room->itemResultLength, 0u) << c.what;
    }
}

TEST_F(PuzzleItems, MarkersGoWithRemovedCellsAndTheMarkerItemEmptiesThePlane)
{
    drawBoard(grid(1), {"33......", "21......"});
    drawItems(grid(1), {"12......", "34......"});
    // Colour 3 is the most frequent, with two cells against one each of 1 and 2, so row 1 goes
    // together with its markers 1 and 2.
    applyItemEffect(game, 1, ItemColourRemove, nullptr, 0);
    EXPECT_EQ(markerText(grid(1), 2), "......../34......");
    applyItemEffect(game, 1, ItemMarkersRemove, nullptr, 0);
    EXPECT_EQ(markerText(grid(1), 2), "......../........");
    EXPECT_EQ(boardText(grid(1), 2), "......../21......");
}

// The own board gets counters of turns, 5 for reversed keys and transparent drops and 6 for speed,
// while another seat gets a plain mark of 1 and a redrawn box.
TEST_F(PuzzleItems, EffectItemsSetCountersOnTheOwnBoardAndMarksOnOthers)
{
    applyItemEffect(game, 0, ItemReverseKeys, nullptr, 0);
    applyItemEffect(game, 0, ItemSpeedUp, nullptr, 0);
    applyItemEffect(game, 0, ItemTransparentDrops, nullptr, 0);
    EXPECT_EQ(room->reverseTurns, 5u);
    EXPECT_EQ(room->speedTurns, 6u);
    EXPECT_EQ(room->transparentTurns, 5u);
    EXPECT_EQ(host.count("effect icons"), 3);
    applyItemEffect(game, 2, ItemReverseKeys, nullptr, 0);
    applyItemEffect(game, 2, ItemSpeedUp, nullptr, 0);
    applyItemEffect(game, 2, ItemTransparentDrops, nullptr, 0);
    EXPECT_EQ(room->seats[2].reverseMark, 1u);
    EXPECT_EQ(room->seats[2].speedMark, 1u);
    EXPECT_EQ(room->seats[2].transparentMark, 1u);
    EXPECT_EQ(host.count("seat box 2"), 3);
    // Six shields are given but 5 are kept, which is the most a seat can hold.
    for (int i = 0; i < 6; ++i)
        applyItemEffect(game, 2, ItemReturnShield, nullptr, 0);
    EXPECT_EQ(room->seats[2].shieldCount, 5u);
}

TEST_F(PuzzleItems, ALineAddUnderTheOwnPieceLiftsItOrBringsTheNext)
{
    drawBoard(own(), {"........", "1111.111"});
    // The push-up moves the row of 1s to row 1, where column 3 is filled, so the pair has to rise
    // from row 1 to row 2.
    placePiece(3, 1, 0, {4, 5});
    applyItemEffect(game, 0, ItemLineAdd, nullptr, 0);
    EXPECT_EQ(room->pieceRow, 2);  // lifted out of the pushed-up row

    // A full board: the pair cannot stay, the next one tops the board out.
    for (int32_t r = 0; r < boardRows; ++r)
        for (int32_t c = 0; c < boardColumns; ++c)
            own().colourPlane[cellIndex(c, r)] = CellTransparent;
    placePiece(3, 13, 0, {4, 5});
    // Two colours for the pair drawn after the current one lands.
    random.push({0, 0});
    applyItemEffect(game, 0, ItemLineAdd, nullptr, 0);
    EXPECT_EQ(room->seats[0].state, SeatToppedOut);
    // The list holds all messages of the test, so the lift in the first half sent none. The
    // landing has to be reported before the top-out it leads to.
    EXPECT_EQ(host.codes(), (std::vector<uint16_t>{MsgPuzzlePieceLanded, MsgPuzzleToppedOut}));
}

TEST_F(PuzzleItems, KindsOutsideTheTableAndRelayedBoardBytesOutsideTheirRangesChangeNothingUnsafe)
{
    drawBoard(grid(1), {"12......"});
    // 0 lies just below the kinds in use, 17 just above them, and 255 is the largest byte.
    applyItemEffect(game, 1, 0, nullptr, 0);
    applyItemEffect(game, 1, 17, nullptr, 0);
    applyItemEffect(game, 1, 255, nullptr, 0);
    EXPECT_EQ(boardText(grid(1), 1), "12......");
    EXPECT_EQ(itemText(uint32_t(0)), nullptr);
    EXPECT_EQ(itemText(17u), nullptr);
    EXPECT_STREQ(itemText(16u), "상대방의 필드와 나의 필드를 바꿉니다.");

    uint8_t data[swapResultLength] = {};
    data[0] = 3;
    data[1] = 9;    // no such cell code
    data[2] = 200;
    data[swapCells + 0] = 16;
    data[swapCells + 1] = 17;  // no such item
    // Rows 0 to 8 take 72 colour bytes, so a length of 74 reaches just the first two marker bytes.
    // Colours 9 and 200 and kind 17 become empty, while 3 and 16 are kept and read back as '3' and
    // 'g'.
    applyItemEffect(game, 1, ItemSwapFields, data, 74);  // a short result: the rest empty
    EXPECT_EQ(boardText(grid(1), 1), "3.......");
    EXPECT_EQ(markerText(grid(1), 1), "g.......");
}

TEST_F(PuzzleItems, TheOwnSwapFillsTheOwnRowsAndKeepsThemForTheServer)
{
    for (int32_t i = 0; i < swapCells; ++i) {
        // The pattern runs through colours 1 to 6 and marker kinds 0 to 16, so a shifted or
        // mixed-up copy would show in the comparisons.
        room->swapColours[i] = uint8_t(1 + i % 6);
        room->swapItems[i] = uint8_t(i % 17);
    }
    own().colourPlane[cellIndex(0, 12)] = 4;
    // No bytes are passed: for the own seat the rows come from the copy kept in the room.
    applyItemEffect(game, 0, ItemSwapFields, nullptr, 0);
    EXPECT_EQ(room->itemResultLength, swapResultLength);
    // The result holds the colours first and the markers after them, in the same form as the bytes
    // a swap on another seat reads.
    EXPECT_EQ(std::memcmp(room->itemResult, room->swapColours, swapCells), 0);
    EXPECT_EQ(std::memcmp(room->itemResult + swapCells, room->swapItems, swapCells), 0);
    EXPECT_EQ(std::memcmp(own().colourPlane, room->swapColours, swapCells), 0);
    EXPECT_EQ(own().colourPlane[cellIndex(0, 12)], CellEmpty);  // rows 9-13 end empty
}

// A shield acts only when the item is neither already sent back nor a return shield, and when the
// source is not in the own team. Team 0 is no team, so two players without one do not count as
// partners. A swap uses the shield up but is not returned.
TEST_F(PuzzleItems, AReturnShieldCatchesOnlyWhatItShould)
{
    struct Case {
        const char* what;
        uint16_t kind;
        uint16_t returned;
        uint32_t shields;
        TeamNumber ownTeam;
        TeamNumber sourceTeam;
        bool caught;
        bool sentBack;
    } cases[] = {
        {"an item from another team", ItemFieldClear, 0, 1, 1, 2, true, true},
        {"an item from a player without team", ItemFieldClear, 0, 2, 1, 0, true, true},
        {"both without team", ItemLineAdd, 0, 1, 0, 0, true, true},
        {"no shield", ItemFieldClear, 0, 0, 1, 2, false, false},
        {"the own team", ItemFieldClear, 0, 1, 2, 2, false, false},
        {"an item already sent back", ItemFieldClear, 1, 1, 1, 2, false, false},
        {"a return shield item", ItemReturnShield, 0, 1, 1, 2, false, false},
        {"a swap is swallowed", ItemSwapFields, 0, 1, 1, 2, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Empties the flight and mark tables, so each case finds its flight in slot 0 and its mark
        // in entry 0.
        effectTablesReset(*effects);
        host.clear();
        drawBoard(own(), {"11......"});
        room->seats[0].shieldCount = c.shields;
        room->seats[0].team = c.ownTeam;
        room->seats[1].team = c.sourceTeam;
        // A flight takes two numbers; the second pair is for the flight that goes back.
        random.push({8, 8, 8, 8});
        itemFlightStart(game, 1, 0, c.kind, c.returned);
        // The flight hits on its ninth step, so the item has just been caught or applied when the
        // loop ends.
        for (int frame = 0; frame < 9; ++frame)
            itemFlightsStep(game);
        // A caught item is reported as a used shield, followed by an item use if it goes back; an
        // item that gets through is reported as applied. The two never appear together.
        std::vector<uint16_t> expected;
        if (c.caught) {
            expected.push_back(MsgPuzzleShieldUsed);
            if (c.sentBack)
                expected.push_back(MsgPuzzleItemUse);
        } else {
            expected.push_back(MsgPuzzleItemApplied);
        }
        EXPECT_EQ(host.codes(), expected) << c.what;
        // A return shield item that is not caught gives the own board one more.
        const uint32_t shieldsAfter = c.caught ? c.shields - 1 : c.kind == ItemReturnShield ? c.shields + 1 : c.shields;
        EXPECT_EQ(room->seats[0].shieldCount, shieldsAfter) << c.what;
        // The row survives if the item was caught or was itself a shield; in the other cases it is
        // cleared or pushed up.
        EXPECT_EQ(boardText(own(), 1) == "11......", c.caught || c.kind == ItemReturnShield) << c.what;
        if (c.sentBack) {
            // The item goes back to seat 1 with the returned byte set to 1, which keeps a shield
            // there from sending it on again.
            EXPECT_EQ(host.messages[1].bytes, (Bytes{0x1F, 0x2F, 10, 0, 0x1D, 0, 1, uint8_t(c.kind), 1, 0}))
                << c.what;
            // The returning flight takes slot 1 because the first one stays active for a few steps
            // after its hit.
            EXPECT_EQ(effects->flightActive[1], 1) << c.what;
            EXPECT_EQ(effects->flightReturned[1], 1) << c.what;
            EXPECT_EQ(effects->flightTarget[1], 1) << c.what;
        }
        EXPECT_EQ(effects->shieldFrame[0] != freeShieldMark, c.caught) << c.what;
    }
}

TEST_F(PuzzleItems, FlightsMarksAndNumbersLiveTheirFrames)
{
    // Two numbers of 8 cancel the offset of 8, so the flight ends exactly on the target's anchor.
    random.push({8, 8});
    itemFlightStart(game, 0, 3, ItemFieldClear, 0);
    EXPECT_EQ(effects->flightFrames[0], 9);
    EXPECT_EQ(effects->flightPath[0].start.x, 313);
    EXPECT_EQ(effects->flightPath[0].points[8].x, 494);  // slot 3's anchor: 8 - 8 off
    shieldMarkAdd(game, 2);
    effectAdd(*effects, EffectOwnChain, 300, 200, 1);
    effectAdd(*effects, EffectSeatChain, 600, 200, 0);
    effectAdd(*effects, EffectAttack, 313, 266, 5);
    int flightFrames = 0, markFrames = 0, numberFrames = 0;
    // Fourteen steps outlast all three lifetimes, and each counter adds up the steps after which
    // its entry is still in use.
    for (int step = 1; step <= 14; ++step) {
        itemFlightsStep(game);
        flightFrames += effects->flightActive[0];
        markFrames += effects->shieldFrame[0] != freeShieldMark;
        numberFrames += effects->effectKind[0] != freeEffect;
        if (step == 1) {
            // The numbers rise at different speeds: in one step the own chain moves 4 up, another
            // seat's chain 2 and an attack 6.
            EXPECT_EQ(effects->effectPoint[0].y, 196);
            EXPECT_EQ(effects->effectPoint[1].y, 198);
            EXPECT_EQ(effects->effectPoint[2].y, 260);
        }
    }
    // Nine frames of travel and three more after the hit before the slot is released.
    EXPECT_EQ(flightFrames, 12);
    EXPECT_EQ(markFrames, 8);
    EXPECT_EQ(numberFrames, 9);
    EXPECT_EQ(host.count("animation"), 14);
    EXPECT_EQ(host.count("sound 6"), 1);
    EXPECT_EQ(host.count("sound 7"), 1);
}

TEST_F(PuzzleItems, AFlightOfNoFramesNeverHits)
{
    room->seats[0].shieldCount = 0;
    random.push({8, 8});  // the end point comes out exactly at the anchor
    // Start and target are the same seat, so there is no distance to cover and the path has 0
    // frames.
    itemFlightStart(game, 0, 0, ItemFieldClear, 0);
    EXPECT_EQ(effects->flightFrames[0], 0);
    drawBoard(own(), {"11......"});
    for (int step = 0; step < 5; ++step)
        itemFlightsStep(game);
    // The slot is still released, so such a flight does not block it for later ones.
    EXPECT_EQ(effects->flightActive[0], 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(boardText(own(), 1), "11......");
}

// Two clients of one room (seats 0 and 1), each with its own records, and a
// relay that passes the messages each sends on to the other as the server
// does: an item use as a flight, an applied item as the seat's application.
class TwoClients {
public:
    // The fixture is used here as a plain object, so the test body that the test library requires
    // is left empty.
    struct Client : GameTest {
        void TestBody() override {}
    };
    // The order of these two members matters: each client installs its own clock and random source
    // when built, and the test scripts the source of b because it is built last.
    Client a;
    Client b;

    TwoClients()
    {
        // The two rooms mirror each other: seat 0 is the own seat for a and another player for b,
        // and the reverse for seat 1.
        for (Client* c : {&a, &b}) {
            c->seatOwn(c == &a ? 0 : 1);
            c->seatOther(c == &a ? 1 : 0);
            c->startPlay();
            c->room->itemPlay = 1;
            c->placePiece(3, 13, 0, {1, 2});
        }
    }
    // Passes every message `from` sent so far on to `to`.
    void relay(Client& from, Client& to)
    {
        // An item use carries target, kind and returned flag in bytes 6 to 8. An applied item
        // carries its kind in bytes 6 and 7 and its result from byte 8 on, so it must be at least
        // 8 bytes long. The effect goes to the sender's seat in the receiver's room.
        for (const RecordedMessage& m : from.host.messages) {
            const uint16_t sender = from.room->ownSeat;
            if (m.code() == MsgPuzzleItemUse)
                onItemFlight(to.game, sender, m.bytes[6], m.bytes[7], m.bytes[8]);
            if (m.code() == MsgPuzzleItemApplied)
                applyItemEffect(to.game, sender, m.value(), m.bytes.data() + 8, uint32_t(m.bytes.size() - 8));
        }
        // Cleared so that a later relay does not pass the same messages on twice.
        from.host.messages.clear();
    }
};

TEST(PuzzleSwap, TwoClientsExchangeTheirRowsThroughTheRelay)
{
    TwoClients t;
    const char* rowsA[] = {"T.......", "1.2.3...", "123456.."};
    const char* rowsB[] = {"......66", "5.....55"};
    // Each board is drawn twice, as its owner's and as the other client's copy, since both must
    // agree before the swap.
    drawBoard(t.a.own(), {rowsA[0], rowsA[1], rowsA[2]});
    drawBoard(t.b.grid(0), {rowsA[0], rowsA[1], rowsA[2]});
    drawBoard(t.b.own(), {rowsB[0], rowsB[1]});
    drawBoard(t.a.grid(1), {rowsB[0], rowsB[1]});
    t.a.own().colourPlane[cellIndex(7, 11)] = 2;  // above row 8: lost in the swap
    t.b.grid(0).colourPlane[cellIndex(7, 11)] = 2;

    // The random numbers in force are the second client's (installed last).
    t.b.random.push({8, 8, 8, 8});
    t.a.room->itemSlots[0] = ItemSwapFields;
    useItem(t.a.game, 1);
    // Has to happen before the frames run, while A's rows are still the old ones.
    t.relay(t.a, t.b);  // B sees the flight and keeps A's rows
    for (int frame = 0; frame < 9; ++frame) {
        itemFlightsStep(t.a.game);
        itemFlightsStep(t.b.game);
    }
    // Each client has now filled its own board; passing on the applied messages brings the other's
    // copy into step.
    t.relay(t.a, t.b);
    t.relay(t.b, t.a);
    EXPECT_EQ(boardText(t.a.own(), 3), "......../......66/5.....55");
    EXPECT_EQ(boardText(t.b.own(), 3), "T......./1.2.3.../123456..");
    // All 14 rows are compared, so a piece left above the swapped rows in just one of the copies
    // would show.
    EXPECT_EQ(boardText(t.a.grid(1), 14), boardText(t.b.own(), 14));
    EXPECT_EQ(boardText(t.b.grid(0), 14), boardText(t.a.own(), 14));
    EXPECT_EQ(t.a.room->swapTarget, noSwapTarget);
    EXPECT_EQ(t.a.own().colourPlane[cellIndex(7, 11)], CellEmpty);
}

} // namespace
} // namespace puzzle::testing
