// What the room's messages do to the records: the game start for both rule
// sets, garbage rows, other seats' landings, top-outs and markers, with
// every seat, column and row out of range ignored.
#include "puzzle/game/tests/game_fixture.h"

#include "puzzle/game/room_events.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

class PuzzleRoomEvents : public GameTest {
protected:
    void SetUp() override
    {
        seatOwn(1);
        seatOther(3);
        seatOther(5);
        room->gameRunning = 0;
        room->playersInGame = 0;
    }
};

TEST_F(PuzzleRoomEvents, AGameStartGivesEverySeatAnEmptyBoardAndTheOwnPieceItsColours)
{
    for (bool column : {false, true}) {
        if (column)
            useColumnRules();
        grid(3).colourPlane[5] = 4;
        room->itemSlots[0] = ItemFieldClear;
        room->swapTarget = 2;
        room->speedTurns = 3;
        room->seats[5].shieldCount = 2;
        effects->flightActive[4] = 1;
        random.script.clear();
        if (column)
            random.push({0, 1, 2, 3, 4, 5});  // bottom, middle, top; then the next column
        else
            random.push({0, 1, 2, 3});  // first, second; then the next pair
        clock.advance(1000);
        startGameRecords(game);
        EXPECT_EQ(room->gameRunning, 1);
        EXPECT_EQ(room->playersInGame, 3u);
        EXPECT_EQ(room->ownGameActive, 1);
        for (uint16_t s : {1, 3, 5})
            EXPECT_EQ(room->seats[s].state, SeatPlaying);
        EXPECT_EQ(grid(3).colourPlane[5], CellEmpty);
        EXPECT_EQ(room->seats[5].shieldCount, 0u);
        EXPECT_EQ(room->itemSlots[0], freeItemSlot);
        EXPECT_EQ(room->swapTarget, noSwapTarget);
        EXPECT_EQ(room->speedTurns, 0u);
        EXPECT_EQ(effects->flightActive[4], 0);
        EXPECT_EQ(room->pieceColumn, 3);
        EXPECT_EQ(room->pieceRow, 13);
        EXPECT_EQ(room->pieceColours[0], 1);
        EXPECT_EQ(room->pieceColours[1], 2);
        EXPECT_EQ(room->nextColours[0], column ? 4 : 3);
        EXPECT_EQ(room->fallDelay, column ? 11u : 9u);
        EXPECT_EQ(room->stageStart, clock.now());
        EXPECT_TRUE(random.script.empty());
        room->seats[1].games = 0;
    }
}

TEST_F(PuzzleRoomEvents, GarbageRowsPushTheOwnBoardUpAtMostFourteenRows)
{
    startPlay();
    room->seats[1].state = SeatPlaying;
    drawBoard(own(), {"12......"});
    drawItems(own(), {"3......."});
    placePiece(5, 6, 0, {1, 2});
    EXPECT_EQ(ownGarbageRows(game, 2), 2);
    EXPECT_EQ(boardText(own(), 3), "12....../TTTTTTTT/TTTTTTTT");
    EXPECT_EQ(markerText(own(), 3), "3......./......../........");
    EXPECT_EQ(room->pieceRow, 6);
    EXPECT_EQ(host.count("sound 1"), 1);
    EXPECT_EQ(host.count("own board"), 1);

    placePiece(5, 12, 0, {1, 2});
    random.push({0, 0});
    EXPECT_EQ(ownGarbageRows(game, 15), 14);
    std::string rows;
    for (int r = 12; r >= 1; --r)
        rows += "TTTTTTTT/";
    EXPECT_EQ(boardText(own(), 13), rows + "XXXXXXXX");  // below the start cells; row 0 dead
    // The pair left the board: the next one found the start taken.
    EXPECT_EQ(room->seats[1].state, SeatToppedOut);
}

TEST_F(PuzzleRoomEvents, GarbageRowsAreAcknowledgedBeforeThePairIsLiftedOrTopsOut)
{
    startPlay();
    placePiece(5, 6, 0, {1, 2});
    ownGarbageRows(game, 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].bytes, (std::vector<uint8_t>{0x1F, 0x2F, 8, 0, 0x17, 0, 2, 0}));
    EXPECT_TRUE(host.messages[0].flushed);

    // Rows that push the pair off the board: the server hears of them
    // before the landing and the top-out that they cause.
    host.clear();
    placePiece(5, 12, 0, {1, 2});
    random.push({0, 0});
    ownGarbageRows(game, 15);
    EXPECT_EQ(host.codes(), (std::vector<uint16_t>{0x17, 0x16, 0x19}));
    EXPECT_EQ(host.messages[0].value(), 15) << "the rows as the server sent them";
}

TEST_F(PuzzleRoomEvents, GarbageUnderAPairNearTheTopLiftsItUpToThreeRows)
{
    startPlay();
    drawBoard(own(), {"........", "..1....."});
    placePiece(2, 1, 1, {4, 5});  // standing in column 2 on the 1
    ownGarbageRows(game, 3);
    // Three rows came in under it; three lifts take it onto the 1 again.
    EXPECT_EQ(room->pieceRow, 4);
    EXPECT_EQ(room->seats[1].state, SeatPlaying);
}

TEST_F(PuzzleRoomEvents, AnotherSeatsLandingWritesOnlyItsCellsOnTheBoard)
{
    useColumnRules();
    struct Case {
        const char* what;
        uint16_t seat;
        int32_t column, row;
        const char* top;  // rows 13 and 12 of seat 3, or of seat 5
    } cases[] = {
        {"a column at row 12 sets two cells", 3, 4, 12, "....2.../....1..."},
        {"at row 13 one cell", 3, 6, 13, "......1./........"},
        {"a column outside the board sets nothing", 3, 8, 0, "......../........"},
        {"the own seat is not relayed to itself", 1, 0, 0, "......../........"},
        {"an empty seat", 2, 0, 0, "......../........"},
        {"a seat beyond the room", 9, 0, 0, "......../........"},
    };
    for (const Case& c : cases) {
        BoardGrid& seen = grid(c.seat < seatCount ? c.seat : 3);
        drawBoard(seen, {});
        const SeatCell cells[3] = {{c.column, c.row, 1}, {c.column, c.row + 1, 2}, {c.column, c.row + 2, 3}};
        seatLanded(game, c.seat, cells, 3);
        const std::string rows = boardText(seen, 14).substr(0, 17);
        EXPECT_EQ(rows, c.top) << c.what;
    }
}

TEST_F(PuzzleRoomEvents, TopOutsGivePlacesAndTheOwnIsNotCountedTwice)
{
    startGameRecords(game);
    drawBoard(grid(3), {"11.1...."});
    seatToppedOut(game, 3);
    seatToppedOut(game, 5);
    EXPECT_EQ(room->seats[3].place, 3);
    EXPECT_EQ(room->seats[5].place, 2);
    EXPECT_EQ(boardText(grid(3), 1), "XX.X....");
    EXPECT_EQ(room->seats[3].state, SeatToppedOut);
    EXPECT_EQ(room->playersInGame, 1u);
    EXPECT_EQ(host.count("sound 3"), 2);

    // The own board topped out by itself, then the server says so too.
    room->seats[1].state = SeatToppedOut;
    room->seats[1].place = 1;
    seatToppedOut(game, 1);
    EXPECT_EQ(room->seats[1].place, 1);
    EXPECT_EQ(room->playersInGame, 1u);
    EXPECT_EQ(room->ownGameActive, 0);
    seatToppedOut(game, 4);  // empty
    EXPECT_EQ(host.count("sound 3"), 3);
}

TEST_F(PuzzleRoomEvents, MarkersEffectEndsAndShieldsOfOtherSeats)
{
    const SeatMarker markers[4] = {{5, 0, 0}, {7, 8, 0}, {3, 2, 14}, {17, 1, 1}};
    seatItemsPlaced(game, 3, markers, 4);
    EXPECT_EQ(markerText(grid(3), 2), "......../5.......");
    room->seats[3].speedMark = 1;
    room->seats[3].transparentMark = 1;
    seatEffectEnded(game, 3, ItemSpeedUp);
    EXPECT_EQ(room->seats[3].speedMark, 0u);
    EXPECT_EQ(room->seats[3].transparentMark, 1u);
    room->seats[5].shieldCount = 1;
    seatShieldUsed(game, 5);
    seatShieldUsed(game, 5);  // none left: nothing
    EXPECT_EQ(room->seats[5].shieldCount, 0u);
    EXPECT_EQ(host.count("seat box 5"), 1);
    EXPECT_EQ(effects->shieldFrame[0], 0u);
    EXPECT_EQ(effects->shieldSlot[0], 4u);  // seat 5 seen from seat 1
    EXPECT_NE(effects->shieldFrame[1], 0u);
}

} // namespace
} // namespace puzzle::testing
