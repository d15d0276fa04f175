// The game's messages: the start, the other seats' landings, garbage,
// top-outs, markers, items, effects and shields, and the result.
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_functions.h"
#include "puzzle/draw/room_texts.h"
#include "puzzle/game/items.h"
#include "puzzle/game/room_events.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "puzzle/room/puzzle_room.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace puzzle {
namespace {

using fw2d::MessageReader;

PuzzleGame& game() { return puzzleRoomContext().game; }

// Closes the popup only while it still shows the given page, so a page that has replaced it in the
// meantime stays open.
void closeIfCurrent(uint32_t page)
{
    fw2d::Popup& popup = fw2d::mainPopup();
    if (popup.currentKey == page)
        fw2d::popupShow(popup, PuzzlePageNone);
}

} // namespace

// Runs when the server starts a game. The game records are set up before the acknowledgement goes
// out, and the pages that waited for the start or asked about leaving are closed on the way.
void puzzleOnGameStart(const MessageReader&)
{
    PuzzleRoom& r = puzzleRoom();
    closeIfCurrent(PuzzlePageReceivingServer);
    startGameRecords(game());
    // The player's record takes its money from the own seat, and its game count goes up here
    // without waiting for the server. Without an own seat or a record this step is skipped, but
    // the start is still acknowledged.
    if (hasOwnSeat(r)) {
        if (fw2d::PlayerRecord* me = fw2d::playerRecord()) {
            fw2d::playerSetMoney(*me, r.seats[r.ownSeat].money);
            ++me->games;
        }
    }
    closeIfCurrent(PuzzlePageLeaveQuestion);
    puzzleSendHeaderOnly(MsgPuzzleGameStartAck);
    // No expel vote is offered during a game; puzzleOnResult opens the offer again.
    shared2d::roomWindows().expelOffer = 0;
}

void puzzleOnSeatLanded(const MessageReader& m)
{
    PuzzleGame& g = game();
    // The piece size of the running rules tells which landing layout the message has, the same
    // choice puzzleMessageMinLength makes with its column flag.
    if (g.rules->pieceBlocks == 3) {
        using L = ColumnSeatLandedLayout;
        const int32_t column = m.u8(L::column);
        const int32_t row = m.u8(L::row);
        // The message carries only the bottom block's row, so the other two are counted up from
        // it: column 2, row 5 gives the cells (2,5), (2,6) and (2,7), coloured bottom to top.
        const SeatCell cells[3] = {{column, row, m.u8(L::colours)},
                                   {column, row + 1, m.u8(L::colours + 1)},
                                   {column, row + 2, m.u8(L::colours + 2)}};
        seatLanded(g, m.u16(L::seat), cells, 3);
        return;
    }
    using L = MarbleSeatLandedLayout;
    // Each marble has its own column and row in the message, so nothing is derived here as it is
    // for the column piece.
    const SeatCell cells[2] = {{m.u8(L::column0), m.u8(L::row0), m.u8(L::colour0)},
                               {m.u8(L::column1), m.u8(L::row1), m.u8(L::colour1)}};
    seatLanded(g, m.u16(L::seat), cells, 2);
}

void puzzleOnGarbageRows(const MessageReader& m)
{
    // At most the board's 14 rows are applied; the answer names the rows
    // received, so the server stays in step.
    ownGarbageRows(game(), m.u16(PuzzleValueLayout::value));
}

// Books the result for every seat still occupied: the win, the money change, a chat line and the
// new amount. Afterwards the room is set back to its state between games.
void puzzleOnResult(const MessageReader& m)
{
    using L = PuzzleResultLayout;
    PuzzleRoom& r = puzzleRoom();
    r.endCountdown = 1;
    r.endCountdownTicks = endCountdownStart;
    fw2d::textViewAddLine(puzzleRoomContext().screen->chatView, plat::cp949("< 게임결과 >").c_str(), 248, 0, 0);
    const uint32_t count = m.clampCount(m.u16(L::count), L::entries, L::entrySize, seatCount);
    fw2d::PlayerRecord* me = fw2d::playerRecord();
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = L::entries + i * L::entrySize;
        const uint16_t seat = m.u16(at + L::seat);
        // A seat whose player has gone by the time the result arrives is passed over, and the
        // remaining entries are still read.
        if (!seatOccupied(r, seat))
            continue;
        PuzzleSeat& s = r.seats[seat];
        const bool own = seat == r.ownSeat;
        s.resultWon = m.u16(at + L::won) == 1 ? 1 : 0;
        if (s.resultWon) {
            ++s.wins;
            if (own && me)
                ++me->wins;
        }
        const uint64_t after = m.u64(at + L::money);
        // The amounts are unsigned, so the smaller is taken from the larger and the direction is
        // kept in moneyRose. From 1000 to 1500 gives 1 and 500, from 1500 to 1000 gives 0 and 500.
        // The chat line's text and colour follow this flag, not resultWon.
        s.moneyRose = after > s.money ? 1 : 0;
        s.moneyChange = s.moneyRose ? after - s.money : s.money - after;
        // The length is bounded by the field size, so an ID that fills the whole field without a
        // terminator is read correctly.
        const std::string id(s.id, strnlen(s.id, sizeof s.id));
        const std::string line =
            id + plat::cp949(s.moneyRose ? " : 승리 +" : " : 패배 -") + moneyText(s.moneyChange);
        if (s.moneyRose)
            fw2d::textViewAddIconLine(puzzleRoomContext().screen->chatView, line.c_str(), 228, 0, 0, s.level);
        else
            fw2d::textViewAddIconLine(puzzleRoomContext().screen->chatView, line.c_str(), 0, 0, 128, s.level);
        // The old amount must stay in the seat until the change above has been worked out.
        s.money = after;
        if (own && me)
            fw2d::playerSetMoney(*me, after);
    }
    puzzleRoomContext().host.playSound(SoundWin);
    // An own seat that was practising goes back to watching; other states are left as they are.
    if (hasOwnSeat(r) && r.seats[r.ownSeat].state == SeatPractice)
        r.seats[r.ownSeat].state = SeatWatching;
    shared2d::roomWindows().expelOffer = 1;
    // One expel request is granted again after each game; pzRequestExpelVote uses it up.
    r.expelRequestsLeft = 1;
}

void puzzleOnSeatGarbageRows(const MessageReader& m)
{
    seatGarbageRows(game(), m.u16(PuzzleSeatGarbageLayout::seat), m.u16(PuzzleSeatGarbageLayout::rows));
}

void puzzleOnSeatToppedOut(const MessageReader& m) { seatToppedOut(game(), m.u16(PuzzleSeatLayout::seat)); }

void puzzleOnSeatItemsPlaced(const MessageReader& m)
{
    using L = SeatItemsPlacedLayout;
    SeatMarker markers[L::entryCount];
    int32_t count = 0;
    // The clamp never lets more entries through than the markers array holds.
    const uint32_t entries = m.clampCount(L::entryCount, L::entries, L::entrySize, L::entryCount);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = L::entries + i * L::entrySize;
        const uint8_t kind = m.u8(at);
        // The list stops at the first end mark, so entries of kinds 3 and 5 followed by 0xFF give
        // a count of 2. An empty list is still passed on, with a count of 0.
        if (kind == L::endOfList)
            break;
        markers[count++] = SeatMarker{kind, m.u8(at + 1), m.u8(at + 2)};
    }
    seatItemsPlaced(game(), m.u16(L::seat), markers, count);
}

void puzzleOnSeatItemApplied(const MessageReader& m)
{
    using L = SeatItemAppliedLayout;
    PuzzleRoom& r = puzzleRoom();
    const uint8_t seat = m.u8(L::seat);
    // Relayed effects are applied to other players' boards only; one that names the own seat is
    // dropped.
    if (!seatOccupied(r, seat) || seat == r.ownSeat)
        return;
    // The result data as far as the message holds it (a swap's 144 bytes).
    uint8_t data[swapResultLength] = {};
    // The length is compared before subtracting so that the difference cannot wrap below zero. A
    // message of 8 bytes gives 0, one of 152 gives 144, and a longer one is cut to 144. Bytes not
    // received stay zero.
    const uint32_t length = m.length() > L::data ? std::min<uint32_t>(uint32_t(m.length() - L::data), swapResultLength) : 0;
    for (uint32_t i = 0; i < length; ++i)
        data[i] = m.u8(L::data + i);
    applyItemEffect(game(), seat, m.u8(L::kind), data, length);
}

void puzzleOnSeatEffectEnded(const MessageReader& m)
{
    seatEffectEnded(game(), m.u8(SeatEffectEndedLayout::seat), m.u8(SeatEffectEndedLayout::kind));
}

void puzzleOnItemFlight(const MessageReader& m)
{
    using L = ItemFlightLayout;
    onItemFlight(game(), m.u8(L::source), m.u8(L::target), m.u8(L::kind), m.u8(L::returned));
}

void puzzleOnSeatShieldUsed(const MessageReader& m) { seatShieldUsed(game(), m.u16(PuzzleSeatLayout::seat)); }

} // namespace puzzle
