// Landings of both pieces: where the blocks end, the loose marble that drops
// a tick later, what goes out (and when it is flushed), the effect counters
// and the next piece with the top-out.
#include "puzzle/game/tests/game_fixture.h"

#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Seat 2 is our own board and seat 4 another player's, so the tests read their outcome from
// room->seats[2]. All tests here, including the column ones derived below, start from this seating
// and preview.
class PuzzleLanding : public GameTest {
protected:
    void SetUp() override
    {
        seatOwn(2);
        seatOther(4);
        // Three different preview colours let a test recognise them once they move into the
        // falling piece or a message. A pair uses the first two; a column uses all three, which is
        // where the 5, 6, 4 in the column top-out message comes from.
        room->nextColours[0] = 5;
        room->nextColours[1] = 6;
        room->nextColours[2] = 4;
    }
};

// The pair lies across columns 0 and 1. Column 0 is filled up to row 1, so the pair stops at row
// 2, where the second marble has nothing below it. landPiece writes both marbles, records the
// second as loose and leaves the phase at PhaseDrop; dropLooseMarble finishes the landing.
TEST_F(PuzzleLanding, APairLyingOverAHoleLeavesItsLooseMarbleForTheNextTickAndReportsOnlyThen)
{
    drawBoard(own(), {"1.......", "4......."});
    placePiece(0, 9, 0, {2, 3});
    landPiece(game);
    EXPECT_EQ(room->resolvePhase, PhaseDrop);
    EXPECT_EQ(room->looseMarble, 1u);
    EXPECT_EQ(room->looseColour, 3u);
    EXPECT_EQ(boardText(own(), 3), "23....../1......./4.......");
    EXPECT_TRUE(host.messages.empty());

    random.push({0, 1});  // the pair after next: colours 1, 2
    dropLooseMarble(game);
    EXPECT_EQ(boardText(own(), 3), "2......./1......./43......");
    ASSERT_EQ(host.messages.size(), 1u);
    // The header is two fixed bytes, the length 12 counted over the whole message, and the code
    // 0x16, both low byte first. Then come both columns (0, 1), both rows (2, 0) and both colours
    // (2, 3). The second row is 0, where the loose marble came to rest, not the 2 where it first
    // lay, so the report has to wait for the drop.
    EXPECT_EQ(host.messages[0].bytes, (Bytes{0x1F, 0x2F, 12, 0, 0x16, 0, 0, 1, 2, 0, 2, 3}));
    EXPECT_FALSE(host.messages[0].flushed);
    EXPECT_EQ(room->resolvePhase, PhaseFalling);
    // Finishing the landing also brings on the next piece: the preview 5, 6 becomes the falling
    // pair and the two random draws refill the preview, each draw plus one giving the colour.
    EXPECT_EQ(room->pieceColours[0], 5);
    EXPECT_EQ(room->pieceColours[1], 6);
    EXPECT_EQ(room->nextColours[0], 1);
    EXPECT_EQ(room->nextColours[1], 2);
    EXPECT_EQ(host.count("own board"), 1);
}

// Row 13 is the top of the 14 rows. The taken cell at row 12 lifts the standing pair by one, so
// its lower marble lands at row 13 and its upper one at row 14, outside the board. The row of b
// markers would show a stray write for that upper marble.
TEST_F(PuzzleLanding, AStandingPairStillOverlappingAtRow12WritesNothingAboveTheBoard)
{
    drawBoard(own(), {});
    own().colourPlane[cellIndex(5, 12)] = 1;
    drawItems(own(), {"bbbbbbbb"});  // the row the upper marble's index would reach
    placePiece(5, 12, 1, {2, 3});
    landPiece(game);
    EXPECT_EQ(own().colourPlane[cellIndex(5, 13)], 2);
    EXPECT_EQ(markerText(own(), 1), "bbbbbbbb");
    ASSERT_EQ(host.messages.size(), 1u);
    // The rows as computed: the upper marble at row 14.
    EXPECT_EQ(host.messages[0].bytes, (Bytes{0x1F, 0x2F, 12, 0, 0x16, 0, 5, 5, 13, 14, 2, 3}));
}

// Each landing takes one turn off all three counters. The two that go from 1 to 0 are announced
// before the landing itself, while reverse goes from 2 to 1 and stays silent.
TEST_F(PuzzleLanding, EffectCountersRunOutAtALandingAndSayItAtOnce)
{
    drawBoard(own(), {});
    room->speedTurns = 1;
    room->reverseTurns = 2;
    room->transparentTurns = 1;
    // At row 0 both marbles rest on the floor, so there is no loose marble and the whole landing,
    // report included, happens in this one call.
    placePiece(0, 0, 0, {1, 2});
    random.push({0, 0});
    landPiece(game);
    EXPECT_EQ(room->speedTurns, 0u);
    EXPECT_EQ(room->reverseTurns, 1u);
    EXPECT_EQ(room->transparentTurns, 0u);
    ASSERT_EQ(host.codes(), (std::vector<uint16_t>{MsgPuzzleEffectEnd, MsgPuzzleEffectEnd, MsgPuzzlePieceLanded}));
    EXPECT_EQ(host.messages[0].value(), ItemSpeedUp);
    EXPECT_EQ(host.messages[1].value(), ItemTransparentDrops);
    EXPECT_TRUE(host.messages[1].flushed);
    // The landing report stays unflushed, as in the loose marble test; the effect endings ahead of
    // it are what must go out without delay.
    EXPECT_FALSE(host.messages[2].flushed);
    EXPECT_EQ(host.count("effect icons"), 2);
}

TEST_F(PuzzleLanding, PracticeLandsWithoutReportingAndTransparentTurnsGiveClearPairsOnlyInPlay)
{
    drawBoard(own(), {});
    room->transparentTurns = 3;
    placePiece(0, 0, 0, {1, 2});
    // No random values are pushed for this landing, because the transparent pair does not come
    // from the draws.
    landPiece(game);  // playing: the next pair is transparent
    EXPECT_EQ(room->nextColours[0], CellTransparent);
    EXPECT_EQ(room->nextColours[1], CellTransparent);
    EXPECT_EQ(host.codes(), (std::vector<uint16_t>{MsgPuzzlePieceLanded}));

    host.clear();
    // The counter started at 3 and two landings cannot use it up, so it is the practice state that
    // makes the pair come from the draws: 2 and 3 give colours 3 and 4.
    room->seats[2].state = SeatPractice;
    placePiece(4, 0, 0, {1, 2});
    random.push({2, 3});
    landPiece(game);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(room->nextColours[0], 3);
    EXPECT_EQ(room->nextColours[1], 4);
}

// The new pair starts at columns 3 and 4 of row 13. With (4,13) taken, nextPiece writes the pair
// there, reports it as a landing and then reports the top-out, flushing after each message.
TEST_F(PuzzleLanding, TakenStartCellsTopOutAPlayingBoardWithBothMessagesFlushedInOrder)
{
    drawTopRows(own(), {"....1..."});
    drawBoard(own(), {"12312312"});
    own().colourPlane[cellIndex(4, 13)] = 1;  // keep row 13's cell after drawBoard
    drawItems(own(), {"1.2....."});
    room->playersInGame = 3;
    nextPiece(game);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].bytes, (Bytes{0x1F, 0x2F, 12, 0, 0x16, 0, 3, 4, 13, 13, 5, 6}));
    EXPECT_EQ(host.messages[1].bytes, (Bytes{0x1F, 0x2F, 6, 0, 0x19, 0}));
    EXPECT_EQ(host.log[0], "next piece");
    EXPECT_EQ(std::vector<std::string>(host.log.begin() + 1, host.log.begin() + 5),
              (std::vector<std::string>{"send 16", "flush", "send 19", "flush"}));
    EXPECT_EQ(host.count("sound 3"), 1);
    // Topping out turns the stack dead and wipes its markers, yet (3,13) still holds the new
    // marble's colour 5 and not the dead one.
    EXPECT_EQ(boardText(own(), 1), "XXXXXXXX");
    EXPECT_EQ(markerText(own(), 1), "........");
    EXPECT_EQ(own().colourPlane[cellIndex(3, 13)], 5);
    PuzzleSeat& me = room->seats[2];
    EXPECT_EQ(me.state, SeatToppedOut);
    // The place is the number of players still in the game before this one leaves: 3 were playing,
    // so the place is 3 and the count then drops to 2.
    EXPECT_EQ(me.place, 3);
    EXPECT_EQ(me.deadRows, 0);
    EXPECT_EQ(room->playersInGame, 2u);
    EXPECT_EQ(room->ownGameActive, 0);
}

// Here the other start cell, (3,13), is the taken one. In practice the pair is not written, so
// (4,13) stays empty, and the seat goes back to watching with nothing sent.
TEST_F(PuzzleLanding, TakenStartCellsEndPracticeQuietly)
{
    room->seats[2].state = SeatPractice;
    drawTopRows(own(), {"...1...."});
    nextPiece(game);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(room->seats[2].state, SeatWatching);
    EXPECT_EQ(own().colourPlane[cellIndex(4, 13)], CellEmpty);
}

class PuzzleColumnLanding : public PuzzleLanding {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it seats the players and fills the preview; the
        // column rules are then put on top of that room.
        PuzzleLanding::SetUp();
        useColumnRules();
    }
};

// pieceRow is the bottom block's row and the colours run upwards from it. With the stack up to row
// 11 the column rests at row 12, so colours 1 and 2 fill rows 12 and 13 and colour 3 would be at
// row 14. The message still carries all three colours and the bottom row.
TEST_F(PuzzleColumnLanding, AColumnNearTheTopWritesOnlyTheBlocksOnTheBoard)
{
    struct Case {
        const char* what;
        int32_t stack;  // the column's cells taken from row 0 up to this row
        const char* topRows;
        Bytes message;
    } cases[] = {
        {"bottom block at row 12: two blocks", 11, "2......./1......./T.......",
         {0x1F, 0x2F, 12, 0, 0x16, 0, 0, 12, 1, 2, 3, 0}},
        {"bottom block at row 13: one block", 12, "1......./T......./T.......",
         {0x1F, 0x2F, 12, 0, 0x16, 0, 0, 13, 1, 2, 3, 0}},
        {"a taken top row keeps the landing there", 13, "1......./T......./T.......",
         {0x1F, 0x2F, 12, 0, 0x16, 0, 0, 13, 1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        host.clear();
        drawBoard(own(), {});
        // The stack is transparent so that its T cells stand apart from the digits of the landed
        // blocks in the expected rows.
        for (int32_t r = 0; r <= c.stack; ++r)
            own().colourPlane[cellIndex(0, r)] = CellTransparent;
        placePiece(0, 13, 0, {1, 2, 3});
        room->seats[2].state = SeatPlaying;
        random.push({0, 0, 0});
        hexaLandPiece(game);
        // The first 26 characters are the top three rows: three times eight cells and the two
        // slashes between them.
        EXPECT_EQ(boardText(own(), 14).substr(0, 26), c.topRows) << c.what;
        ASSERT_FALSE(host.messages.empty()) << c.what;
        EXPECT_EQ(host.messages[0].bytes, c.message) << c.what;
    }
}

// Where a pair sends two columns and two rows, a column sends one of each (7, 0), then its three
// colours and a closing zero, which keeps both forms at 12 bytes.
TEST_F(PuzzleColumnLanding, ItsLandingMessageWritesTheReservedByteAsZero)
{
    drawBoard(own(), {});
    placePiece(7, 0, 0, {6, 6, 5});
    random.push({0, 0, 0});
    hexaLandPiece(game);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].bytes, (Bytes{0x1F, 0x2F, 12, 0, 0x16, 0, 7, 0, 6, 6, 5, 0}));
}

TEST_F(PuzzleColumnLanding, MovesTestOnlyTheBlocksOnTheBoardAndCyclingNeedsNoRoom)
{
    drawTopRows(own(), {"..1.1...", "........", "........"});
    placePiece(3, 13, 0, {1, 2, 3});
    EXPECT_EQ(hexaMovePieceLeft(game), 0);  // beside the bottom block
    placePiece(3, 11, 0, {1, 2, 3});
    EXPECT_EQ(hexaMovePieceLeft(game), 0);  // beside the top block
    EXPECT_EQ(room->pieceColumn, 3);
    // Row 13 is now free and the neighbours sit in row 12, level with no block that is on the
    // board while the piece is at row 13.
    drawTopRows(own(), {"........", "..1.1..."});
    placePiece(3, 13, 0, {1, 2, 3});
    EXPECT_EQ(hexaMovePieceLeft(game), 1);  // the blocks above the board are not tested
    // The way down is tried from column 3, since the cell at (2,12) would stop it in column 2.
    EXPECT_EQ(hexaMovePieceRight(game), 1);
    EXPECT_EQ(hexaMovePieceDown(game), 1);
    EXPECT_EQ(room->pieceRow, 12);
    // At row 12 both neighbouring cells are taken, so the column could not move sideways, yet
    // cycling works. The bottom colour goes to the top and the others move down one: 1, 2, 3
    // becomes 2, 3, 1.
    EXPECT_EQ(cycleColumnColours(game), 1);
    EXPECT_EQ(room->pieceColours[0], 2);
    EXPECT_EQ(room->pieceColours[1], 3);
    EXPECT_EQ(room->pieceColours[2], 1);
    placePiece(0, 0, 0, {1, 2, 3});
    EXPECT_EQ(hexaMovePieceLeft(game), 0);
    EXPECT_EQ(hexaMovePieceDown(game), 0);
    placePiece(7, 5, 0, {1, 2, 3});
    EXPECT_EQ(hexaMovePieceRight(game), 0);
}

// With (3,13) taken, raising moves the bottom block to row 14, past the top row, and returns 0.
// The column after it starts on the same taken cell, so it is reported at row 13 and the top-out
// follows.
TEST_F(PuzzleColumnLanding, RaisingPastTheTopDropsTheColumnAndTheNextOneTopsTheBoardOut)
{
    drawTopRows(own(), {"...T...."});
    placePiece(3, 13, 0, {1, 2, 3});
    EXPECT_EQ(hexaRaisePiece(game), 0);
    EXPECT_EQ(room->pieceRow, 14);
    hexaNextPiece(game);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].bytes, (Bytes{0x1F, 0x2F, 12, 0, 0x16, 0, 3, 13, 5, 6, 4, 0}));
    EXPECT_TRUE(host.messages[0].flushed);
    EXPECT_EQ(host.messages[1].code(), MsgPuzzleToppedOut);
    EXPECT_EQ(own().colourPlane[cellIndex(3, 13)], 5);  // only the bottom block
    EXPECT_EQ(room->seats[2].state, SeatToppedOut);
}

} // namespace
} // namespace puzzle::testing
