/*
 * Applies room messages that have already been read to the room record, its seats and their grids,
 * then asks the host for the redraw or sound that goes with the change. Handlers meant for other
 * seats return at once when the seat is empty or is the own one; a top-out and an effect end are
 * taken for the own seat too. The count of players in the game is set when a game starts and falls
 * with the top-outs, so it doubles as the place handed out.
 */
#include "puzzle/game/room_events.h"

#include "platform/time/clock.h"
#include "puzzle/game/board_grid.h"
#include "puzzle/game/items.h"
#include "puzzle/game/outgoing.h"
#include "puzzle/game/own_board.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <algorithm>
#include <iterator>

namespace puzzle {
namespace {

// With no own seat, ownSeat holds noSeat and matches no occupied seat, so each occupied seat then
// counts as another's.
bool otherOccupied(const PuzzleRoom& room, uint32_t seat) { return seatOccupied(room, seat) && seat != room.ownSeat; }

} // namespace

namespace {

// The current piece's colours first, then the next piece's; the rule set's
// first stage starting now.
void freshPieces(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    const int32_t blocks = g.rules->pieceBlocks;
    for (int32_t b = 0; b < blocks; ++b)
        room.pieceColours[b] = randomPieceColour();
    for (int32_t b = 0; b < blocks; ++b)
        room.nextColours[b] = randomPieceColour();
    g.rules->pieceToStart(room);
    room.resolvePhase = PhaseFalling;
    room.fallDelay = g.rules->speedStages[0].fallDelay;
    room.fallCounter = 0;
    room.speedStage = 0;
    room.clearedInStage = 0;
    room.stageStart = plat::timeGetTime();
}

} // namespace

void puzzleRoomReset(PuzzleRoom& room)
{
    room.ownSeat = noSeat;
    room.masterSeat = noSeat;
    room.playerCount = 0;
    room.gameRunning = 0;
    room.ownGameActive = 0;
    room.playersInGame = 0;
    room.endCountdown = 0;
    for (PuzzleSeat& seat : room.seats) {
        seat.seatNumber = noSeat;
        seat.money = 0;
        seat.id[0] = '\0';
        seat.state = SeatWatching;
        seat.games = 0;
        seat.wins = 0;
        seat.team = 0;
        // Only the colour plane is emptied. Item markers, effect marks and shields keep their
        // values here; startGameRecords sets the marks and shields back to 0.
        std::fill(std::begin(seat.grid.colourPlane), std::end(seat.grid.colourPlane), uint8_t(CellEmpty));
        seat.resultWon = 0;
        seat.moneyChange = 0;
    }
}

void startGameRecords(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    room.gameRunning = 1;
    room.endCountdown = 0;
    // Counted afresh in the loop below. With four occupied seats it ends at 4, which is the place
    // the first seat to top out receives.
    room.playersInGame = 0;
    for (PuzzleSeat& seat : room.seats) {
        if (seat.seatNumber == noSeat)
            continue;
        seat.state = SeatPlaying;
        clearGrid(seat.grid);
        ++seat.games;
        seat.resultWon = 0;
        seat.moneyChange = 0;
        seat.speedMark = seat.reverseMark = seat.transparentMark = 0;
        seat.shieldCount = 0;
        ++room.playersInGame;
    }
    effectTablesReset(*g.effects);
    std::fill(std::begin(room.itemSlots), std::end(room.itemSlots), freeItemSlot);
    std::fill(std::begin(room.swapColours), std::end(room.swapColours), uint8_t(0));
    std::fill(std::begin(room.swapItems), std::end(room.swapItems), uint8_t(0));
    room.pendingAttack = 0;
    room.attackGauge = 0;
    room.speedTurns = room.reverseTurns = room.transparentTurns = 0;
    room.swapTarget = noSwapTarget;
    room.ownGameActive = 1;
    ++room.gamesStarted;
    freshPieces(g);
}

void startPractice(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    // Must come first, as ownSeat is used as an index into the seats right after.
    if (!hasOwnSeat(room))
        return;
    PuzzleSeat& own = room.seats[room.ownSeat];
    own.state = SeatPractice;
    freshPieces(g);
    std::fill(std::begin(own.grid.colourPlane), std::end(own.grid.colourPlane), uint8_t(CellEmpty));
    std::fill(std::begin(room.itemSlots), std::end(room.itemSlots), freeItemSlot);
    room.speedTurns = room.reverseTurns = room.transparentTurns = 0;
    room.swapTarget = noSwapTarget;
    g.host->redrawOwnBoard();
}

int32_t ownGarbageRows(PuzzleGame& g, uint16_t rows)
{
    PuzzleRoom& room = *g.room;
    // The cut is made on unsigned values before the cast, so 65535 rows become maxGarbageRows.
    // Without an own seat nothing is pushed up, yet the acknowledgement below still goes out.
    const int32_t n = hasOwnSeat(room) ? int32_t(std::min<uint32_t>(rows, maxGarbageRows)) : 0;
    if (n > 0)
        pushUpRows(ownGrid(g), n);
    // The server hears that the rows arrived before anything they cause: the
    // lift below may land the pair or top the board out.
    queueOneValue(g, MsgPuzzleGarbageAck, rows);
    flushMessages(g);
    // A count of 0 on an own seat passes this point: the lift, the sound and the redraw still run,
    // and 0 is returned.
    if (!hasOwnSeat(room))
        return 0;
    liftOwnPiece(g);
    g.host->playSound(SoundExtraUp);
    g.host->redrawOwnBoard();
    return n;
}

void seatGarbageRows(PuzzleGame& g, uint16_t seat, uint32_t rows)
{
    if (!otherOccupied(*g.room, seat))
        return;
    pushUpRows(g.room->seats[seat].grid, int32_t(std::min<uint32_t>(rows, maxGarbageRows)));
    g.host->redrawSeatBoard(seat);
}

void seatLanded(PuzzleGame& g, uint16_t seat, const SeatCell* cells, int32_t count)
{
    if (!otherOccupied(*g.room, seat))
        return;
    BoardGrid& grid = g.room->seats[seat].grid;
    // Each cell is checked by itself, so one bad cell is dropped while the rest of the landing
    // counts. The check has to precede cellIndex, whose result is used directly as an array index.
    for (int32_t i = 0; i < count; ++i)
        if (insideBoard(cells[i].column, cells[i].row) && cells[i].colour <= lastCellCode)
            grid.colourPlane[cellIndex(cells[i].column, cells[i].row)] = cells[i].colour;
    g.rules->clearSeatBoard(g, seat);
    g.host->redrawSeatBoard(seat);
}

void seatToppedOut(PuzzleGame& g, uint16_t seat)
{
    PuzzleRoom& room = *g.room;
    if (!seatOccupied(room, seat))
        return;
    PuzzleSeat& s = room.seats[seat];
    const bool own = seat == room.ownSeat;
    // The own board counted its place when it topped out itself.
    if (!own || s.state == SeatPlaying) {
        // The place is read before the count drops: with three still playing, this seat gets place
        // 3 and two remain. An own seat that has already left SeatPlaying skips this block, or one
        // top-out would lower the count twice.
        s.place = uint16_t(room.playersInGame);
        if (room.playersInGame > 0)
            --room.playersInGame;
    }
    s.state = SeatToppedOut;
    s.deadRows = 0;
    killRow(s.grid, 0);
    g.host->redrawSeatBoard(seat);
    if (own)
        room.ownGameActive = 0;
    g.host->playSound(SoundDie);
}

void seatItemsPlaced(PuzzleGame& g, uint16_t seat, const SeatMarker* markers, int32_t count)
{
    if (!otherOccupied(*g.room, seat))
        return;
    BoardGrid& grid = g.room->seats[seat].grid;
    // A rolled chain's message fills its unused entries with 0xFF; those lie outside the board and
    // are passed over here.
    for (int32_t i = 0; i < count; ++i)
        if (insideBoard(markers[i].column, markers[i].row) && isItemKind(markers[i].kind))
            grid.itemPlane[cellIndex(markers[i].column, markers[i].row)] = markers[i].kind;
    g.host->redrawSeatBoard(seat);
}

void seatEffectEnded(PuzzleGame& g, uint16_t seat, uint8_t kind)
{
    if (!seatOccupied(*g.room, seat))
        return;
    PuzzleSeat& s = g.room->seats[seat];
    // Only the seat's marks are cleared. The own player's turn counters in the room are left
    // alone, and a kind not listed just redraws the box.
    if (kind == ItemSpeedUp)
        s.speedMark = 0;
    else if (kind == ItemReverseKeys)
        s.reverseMark = 0;
    else if (kind == ItemTransparentDrops)
        s.transparentMark = 0;
    g.host->drawSeatBox(seat);
}

void seatShieldUsed(PuzzleGame& g, uint16_t seat)
{
    PuzzleRoom& room = *g.room;
    // A report for a seat with no shield left is dropped, which keeps the decrement from going
    // below 0.
    if (!otherOccupied(room, seat) || room.seats[seat].shieldCount == 0)
        return;
    --room.seats[seat].shieldCount;
    g.host->drawSeatBox(seat);
    // The mark is placed by screen slot, not by seat number, so the seat is converted first.
    shieldMarkAdd(g, uint32_t(seatScreenSlot(room, seat)));
}

void copyBoardFromWire(BoardGrid& grid, const uint8_t* colours, const uint8_t* items)
{
    // Reads boardCells bytes from both arrays with no length to check against, so the caller must
    // supply that many in each.
    for (int32_t i = 0; i < boardCells; ++i) {
        grid.colourPlane[i] = cellFromWire(colours[i]);
        grid.itemPlane[i] = markerFromWire(items[i]);
    }
}

} // namespace puzzle
