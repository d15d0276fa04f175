// The game's messages in the room: the start, other seats' landings in both
// layouts, garbage taken after the own chain, top-outs, results, items and
// the loop's stop at a lost connection or a code it does not know.
#include "puzzle/room/tests/room_fixture.h"

#include "framework2d/net/message_codes.h"
#include "peers/gameserver/puzzle_room_messages.h"
#include "puzzle/game/items.h"
#include "puzzle/game/marble_rules.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// The player sits in seat 0 with others in seats 2 and 4. Seats 1, 3 and 5 stay empty, which the
// tests use for entries that must be ignored.
class PuzzleGameHandlers : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        enter({2, 4});
    }
};

TEST_F(PuzzleGameHandlers, TheStartPutsEverySeatInPlayAndIsAcknowledged)
{
    // An open page and a standing expel offer give the start something to take away.
    fw2d::popupShow(popup(), PuzzlePageLeaveQuestion);
    shared2d::roomWindows().expelOffer = 1;
    // Scripted numbers become colours one higher: the first, 0, gives the piece's colour 1, and
    // the last, 3, gives the next piece's second colour 4.
    numbers.script = {0, 1, 2, 3};
    startGame();
    EXPECT_EQ(room().gameRunning, 1);
    EXPECT_EQ(room().playersInGame, 3u);
    for (int s : {0, 2, 4})
        EXPECT_EQ(seat(s).state, SeatPlaying) << s;
    EXPECT_EQ(room().pieceColours[0], 1);
    EXPECT_EQ(room().nextColours[1], 4);
    EXPECT_EQ(me().games, 1u);
    EXPECT_EQ(popup().currentKey, PuzzlePageNone);
    EXPECT_EQ(shared2d::roomWindows().expelOffer, 0);
    EXPECT_EQ(sentCodes(), (std::vector<uint16_t>{MsgPuzzleGameStartAck}));
    // After two fixed bytes come the length, 6, and the code, 0x31, each as 16 bits with the low
    // byte first. There is no body.
    EXPECT_EQ(sent()[0].bytes, (Bytes{0x1F, 0x2F, 6, 0, 0x31, 0}));
}

TEST_F(PuzzleGameHandlers, AnotherSeatsPairLandsOnItsBoardOnlyInsideIt)
{
    startGame();
    receive(peer::puzzleSeatLandedPair(2, {3, 0, 5}, {4, 0, 6}));
    EXPECT_EQ(seat(2).grid.colourPlane[cellIndex(3, 0)], 5);
    EXPECT_EQ(seat(2).grid.colourPlane[cellIndex(4, 0)], 6);
    // The board has columns 0 to 7 and rows 0 to 13, so column 8 and row 14 are each one step too
    // far.
    receive(peer::puzzleSeatLandedPair(2, {8, 0, 1}, {0, 14, 1}));  // both outside
    receive(peer::puzzleSeatLandedPair(0, {0, 0, 1}, {1, 0, 1}));   // the own seat
    receive(peer::puzzleSeatLandedPair(7, {0, 0, 1}, {1, 0, 1}));   // no such seat
    EXPECT_EQ(seat(0).grid.colourPlane[0], CellEmpty);
    // Counting the whole plane shows that the rejected cells were not written somewhere else on
    // the board either.
    int filled = 0;
    for (uint8_t c : seat(2).grid.colourPlane)
        filled += c != CellEmpty;
    EXPECT_EQ(filled, 2);
}

// The variant is set in the constructor because SetUp, which runs later, already enters the room
// with it.
class PuzzleColumnGameHandlers : public PuzzleGameHandlers {
protected:
    PuzzleColumnGameHandlers() { variant = &hexaVariant(); }
};

TEST_F(PuzzleColumnGameHandlers, AnotherSeatsColumnNearTheTopSetsOnlyItsCellsOnTheBoard)
{
    startGame();
    // The column fills upwards from the given row. From row 12 its cells are rows 12, 13 and 14,
    // and row 14 is off the board, so colour 3 is dropped. From row 13 only colour 4 fits, which
    // makes the three filled cells counted below.
    receive(peer::puzzleSeatLandedColumn(4, 2, 12, {1, 2, 3}));
    receive(peer::puzzleSeatLandedColumn(4, 5, 13, {4, 5, 6}));
    EXPECT_EQ(seat(4).grid.colourPlane[cellIndex(2, 12)], 1);
    EXPECT_EQ(seat(4).grid.colourPlane[cellIndex(2, 13)], 2);
    EXPECT_EQ(seat(4).grid.colourPlane[cellIndex(5, 13)], 4);
    int filled = 0;
    for (uint8_t c : seat(4).grid.colourPlane)
        filled += c != CellEmpty;
    EXPECT_EQ(filled, 3);
}

TEST_F(PuzzleGameHandlers, GarbageArrivingMidChainIsTakenAfterTheChainAndAnsweredWithItsCount)
{
    startGame();
    // Three 1s in a row: a chain step is waiting to be removed.
    for (int32_t c = 0; c < 3; ++c)
        seat(0).grid.colourPlane[cellIndex(c, 0)] = 1;
    // Finds the three 1s and moves to the removal phase, but leaves the removal to a later tick.
    // The garbage therefore arrives in the middle of the chain.
    game().rules->clearOwnBoard(game());
    ASSERT_EQ(room().resolvePhase, PhaseRemoval);
    // Forgets the start's acknowledgement, so the codes checked below are just those the garbage
    // caused.
    forgetSent();
    const uint32_t before = clock.now();
    receive(peer::puzzleGarbageRows(15));
    EXPECT_EQ(room().resolvePhase, PhaseFalling);
    EXPECT_EQ(clock.now() - before, 40u) << "two ticks with their 20 ms waits";
    // The three 1s went before the rows came: 14 transparent rows fill the
    // board, the pair leaves it and the next one tops the board out.
    for (int32_t row = 1; row < 13; ++row)
        EXPECT_EQ(seat(0).grid.colourPlane[cellIndex(0, row)], CellTransparent) << row;
    EXPECT_EQ(seat(0).state, SeatToppedOut);
    // The rows are acknowledged before the pair that they pushed off the
    // board lands and tops the board out.
    EXPECT_EQ(sentCodes(), (std::vector<uint16_t>{MsgPuzzleGarbageAck, MsgPuzzlePieceLanded, MsgPuzzleToppedOut}));
    // Length 8, code 0x17 and the count 15: the answer repeats the number received, although the
    // board has only 14 rows.
    EXPECT_EQ(sent().front().bytes, (Bytes{0x1F, 0x2F, 8, 0, 0x17, 0, 15, 0}));
    EXPECT_EQ(context->soundLog.back(), SoundExtraUp);
}

TEST_F(PuzzleGameHandlers, TopOutsGivePlacesAndTheOwnIsCountedOnce)
{
    startGame();
    // Places are given from the bottom. With three in play, the first to top out is third and the
    // next is second.
    receive(peer::puzzleSeatToppedOut(2));
    receive(peer::puzzleSeatToppedOut(4));
    EXPECT_EQ(seat(2).place, 3);
    EXPECT_EQ(seat(4).place, 2);
    EXPECT_EQ(seat(2).state, SeatToppedOut);
    // The own board topped out by itself (place 1), then the server says so.
    seat(0).state = SeatToppedOut;
    // State and place are set by hand, as if the own board had already been counted. The server's
    // message must then change nothing: the place stays 1, and the players in game stay at 3 - 2 =
    // 1.
    seat(0).place = 1;
    receive(peer::puzzleSeatToppedOut(0));
    EXPECT_EQ(seat(0).place, 1);
    EXPECT_EQ(room().playersInGame, 1u);
}

TEST_F(PuzzleGameHandlers, TheResultStartsTheCountdownAndWritesEachSeatsMoneyLine)
{
    startGame();
    // A seat that is practising by the time the result comes still gets its line and its new
    // money.
    seat(4).state = SeatPractice;
    // Each entry is seat, won and new money. The change is the distance from the old money, and
    // the chat line shows it times a hundred: the own seat's change of 123 reads as +12,300, seat
    // 4's loss of 4 as -400. Seat 2 kept its money and reads -0.
    receive(peer::puzzleResult({{0, 1, 100123}, {2, 0, 1002}, {4, 0, 1000}, {5, 1, 9}}));
    EXPECT_EQ(room().endCountdown, 1u);
    EXPECT_EQ(room().endCountdownTicks, 72u);
    EXPECT_TRUE(chatHas("< 게임결과 >"));
    EXPECT_TRUE(chatHas("tester : 승리 +12,300원"));
    EXPECT_TRUE(chatHas("p2 : 패배 -0원"));
    EXPECT_TRUE(chatHas("p4 : 패배 -400원"));
    EXPECT_EQ(seat(0).resultWon, 1u);
    EXPECT_EQ(seat(0).moneyRose, 1u);
    EXPECT_EQ(seat(0).moneyChange, 123u);
    EXPECT_EQ(seat(0).wins, 1u);
    EXPECT_EQ(me().wins, 1u);
    EXPECT_EQ(me().money, 100123u);
    EXPECT_EQ(seat(4).moneyChange, 4u);
    EXPECT_EQ(seat(4).money, 1000u);
    EXPECT_EQ(seat(5).seatNumber, noSeat) << "an entry for an empty seat is left out";
    EXPECT_EQ(context->soundLog.back(), SoundWin);
    EXPECT_EQ(shared2d::roomWindows().expelOffer, 1);
}

TEST_F(PuzzleGameHandlers, RelayedItemsChangeTheOtherBoardsAndAFlightToTheOwnSeatKeepsTheSwapRows)
{
    startGame();
    seat(2).grid.colourPlane[cellIndex(1, 0)] = 3;
    seat(2).grid.colourPlane[cellIndex(1, 9)] = 4;  // above the swapped rows
    // Seat 2 sends a swap to seat 0. The sender's rows are copied to swapColours when the flight
    // starts, while the own board is still untouched.
    receive(peer::puzzleItemFlight(2, 0, ItemSwapFields, 0));
    EXPECT_EQ(room().swapColours[cellIndex(1, 0)], 3);
    EXPECT_EQ(context->effects->flightActive[0], 1);
    EXPECT_EQ(context->effects->flightSource[0], 2);

    // The 144 bytes are two planes of 72 cells, nine rows of eight columns. Byte 0 is the colour
    // of the first cell and byte 72 the item on it.
    Bytes rows(144, 0);
    rows[0] = 6;
    rows[72] = 2;
    receive(peer::puzzleSeatItemApplied(4, ItemSwapFields, rows));
    EXPECT_EQ(seat(4).grid.colourPlane[0], 6);
    EXPECT_EQ(seat(4).grid.itemPlane[0], 2);
    receive(peer::puzzleSeatItemApplied(4, ItemSpeedUp));
    EXPECT_EQ(seat(4).speedMark, 1u);
    receive(peer::puzzleSeatEffectEnded(4, ItemSpeedUp));
    EXPECT_EQ(seat(4).speedMark, 0u);
    // Each entry is item, column and row. Column 9 of the second lies outside the board; the check
    // below looks at the first, item 5 in column 1.
    receive(peer::puzzleSeatItemsPlaced(2, {{5, 1, 0}, {7, 9, 0}}));
    EXPECT_EQ(seat(2).grid.itemPlane[cellIndex(1, 0)], 5);
    seat(2).shieldCount = 1;
    receive(peer::puzzleSeatShieldUsed(2));
    EXPECT_EQ(seat(2).shieldCount, 0u);
    receive(peer::puzzleItemMode(1));
    EXPECT_EQ(room().itemPlay, 1);
}

TEST_F(PuzzleGameHandlers, ALostConnectionOrAnUnknownOrShortMessageStopsTheLoopWithPageSeven)
{
    struct Case {
        const char* what;
        Bytes message;
    } cases[] = {
        {"lost connection", peer::buildMessage(fw2d::MsgDisconnect)},
        {"an invitation", peer::buildMessage(fw2d::MsgInvitation, {1, 0})},
        {"an unknown code", peer::buildMessage(0x9A)},
        {"a team change cut short", peer::buildMessage(MsgPuzzleTeamChanged, {2, 0})},
        // Another seat's leave ends at 14; the own seat's carries its money.
        {"the own seat's leave without its money", peer::puzzlePlayerLeft(0, 2, 0, 2)},
    };
    const uint32_t screenBefore = shell->screenState;
    const uint64_t moneyBefore = me().money;
    // Were the money 0, the comparison below could not show that the short leave message had
    // overwritten it with 0.
    ASSERT_NE(moneyBefore, 0u);
    for (const Case& c : cases) {
        fw2d::popupShow(popup(), PuzzlePageNone);
        deliver(c.message);
        // A good message is queued behind the bad one. The loop must stop before it, so seat 2's
        // team is still 0 when the page comes up.
        deliver(peer::puzzleTeamChanged(2, 3));
        loop();
        EXPECT_EQ(popup().currentKey, PuzzlePageConnectionEnded) << c.what;
        EXPECT_EQ(shell->screenState, screenBefore) << c.what << ": still in the room";
        EXPECT_EQ(me().money, moneyBefore) << c.what;
        EXPECT_EQ(seat(2).team, 0) << c.what << ": what follows stays";
        // With the page closed the loop goes on. Team 3 now arrives, which proves that the bad
        // message was used up and the one behind it kept.
        fw2d::popupShow(popup(), PuzzlePageNone);
        loop();
        EXPECT_EQ(seat(2).team, 3) << c.what;
        seat(2).team = 0;
    }
}

TEST_F(PuzzleGameHandlers, WaitPagesThatTimeOutGoToTheNoAnswerPage)
{
    fw2d::popupShow(popup(), PuzzlePageReceivingPlayer);
    // The page is still up after 19 seconds and has given way at 20.5, so the limit is held
    // between these two and not to an exact tick.
    clock.advance(19000);
    loop();
    EXPECT_EQ(popup().currentKey, PuzzlePageReceivingPlayer);
    clock.advance(1500);
    loop();
    EXPECT_EQ(popup().currentKey, PuzzlePageNoAnswer);
}

} // namespace
} // namespace puzzle::testing

namespace puzzle::testing {
namespace {

TEST_F(PuzzleGameHandlers, TheOwnSwapReportsItsRowsInA152ByteMessage)
{
    startGame();
    seat(2).grid.colourPlane[cellIndex(4, 0)] = 6;
    seat(2).grid.itemPlane[cellIndex(4, 0)] = 9;
    room().itemPlay = 1;
    room().itemSlots[0] = ItemSwapFields;
    numbers.script = {8, 8};
    useItem(game(), 2);
    // Nine steps are enough for the flight to land and the swap to be applied.
    for (int frame = 0; frame < 9; ++frame)
        itemFlightsStep(game());
    // The use and the application wait in the send queue until this flush; without it neither
    // would show up in sent().
    flushQueued();
    const std::vector<SentMessage> out = sent();
    ASSERT_EQ(out.size(), 3u);  // the start's acknowledgement, the use, the application
    // Length 10, code 0x1D, then the target seat 2 and the item 16.
    EXPECT_EQ(out[1].bytes, (Bytes{0x1F, 0x2F, 10, 0, 0x1D, 0, 2, 16, 0, 0}));
    const Bytes& applied = out[2].bytes;
    ASSERT_EQ(applied.size(), 152u);
    // The length is 8 + 144 = 152: header and item number take eight bytes, then come 72 colours
    // and 72 items.
    EXPECT_EQ(Bytes(applied.begin(), applied.begin() + 8), (Bytes{0x1F, 0x2F, 152, 0, 0x1C, 0, 16, 0}));
    Bytes rows(144, 0);
    // The message carries the rows the own board has after the swap, so the cell that stood on
    // seat 2's board is expected here.
    rows[cellIndex(4, 0)] = 6;
    rows[72 + cellIndex(4, 0)] = 9;
    EXPECT_EQ(Bytes(applied.begin() + 8, applied.end()), rows);
    EXPECT_EQ(seat(0).grid.colourPlane[cellIndex(4, 0)], 6);
    EXPECT_EQ(room().swapTarget, noSwapTarget);
}

} // namespace
} // namespace puzzle::testing
