/*
 * Supplies the marble client's rules: how a pair turns, moves, lands and is replaced. A landed
 * pair is written to the grid, and if one marble hangs over a gap the drop phase moves it down
 * before the search for groups begins. Both paths end in landed, which reports the pair, restarts
 * the chain and asks for the next pair if nothing matched. The shared game code reaches these
 * functions through the table from marbleRules, and they keep their state in the room and the own
 * seat's grid.
 */
#include "puzzle/game/marble_rules.h"

#include "puzzle/game/board_grid.h"
#include "puzzle/game/outgoing.h"
#include "puzzle/game/own_board.h"
#include "puzzle/game/seat_board.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle {

// Each row holds column and row offsets for the first marble, then the second. The anchor is the
// pair's lower or left cell, so no offset is negative. Orientation 2 at (3, 5) puts the first
// marble at (4, 5) and the second at (3, 5).
const int32_t pairOffsets[4][4] = {
    {0, 0, 1, 0},  // lying, second marble to the right
    {0, 0, 0, 1},  // standing, second marble above
    {1, 0, 0, 0},  // lying, second marble to the left
    {0, 1, 0, 0},  // standing, second marble below
};

const SpeedStage marbleSpeedStages[speedStageCount] = {
    {30, 15000, 9}, {30, 15000, 8}, {30, 15000, 7}, {30, 15000, 6}, {30, 15000, 5},
    {30, 15000, 4}, {30, 10000, 3}, {30, 10000, 4}, {30, 15000, 3}, {30, 10000, 2},
    {30, 10000, 3}, {30, 15000, 2}, {30, 10000, 3}, {30, 15000, 2}, {30, 10000, 3},
    {30, 15000, 2}, {30, 10000, 1}, {30, 10000, 2}, {30, 15000, 1},
};

namespace {

// Both marbles of the pair would fit with the anchor at (column, row).
bool pairFits(PuzzleGame& g, int32_t column, int32_t row)
{
    // The mask keeps the orientation inside the four table rows.
    const int32_t* d = pairOffsets[g.room->orientation & 3];
    return ownCellOpen(g, column + d[0], row + d[1]) && ownCellOpen(g, column + d[2], row + d[3]);
}

// After the landing or the drop: the message, the chain restarted and the
// first search; the next pair when nothing matched.
void landed(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    // Must run before nextPiece, which overwrites pieceColours. Practice games report no landing.
    if (ownSeatRecord(g).state == SeatPlaying)
        queuePairLanded(g, room.landedColumn, room.landedRow, room.pieceColours[0], room.pieceColours[1]);
    restartChain(room);
    clearOwnBoard(g);
    // A phase still at falling means the search found nothing; otherwise the chain goes on and the
    // next pair has to wait.
    if (room.resolvePhase == PhaseFalling)
        nextPiece(g);
}

void pairToStart(PuzzleRoom& room)
{
    room.orientation = 0;
    room.pieceColumn = startColumn;
    room.pieceRow = startRow;
}

} // namespace

// Turns the pair one step and shifts it off the right wall or the top row when needed. The room is
// written only after the test cell proves open, so a refused turn changes nothing.
int rotatePair(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    const uint16_t turned = uint16_t((room.orientation + 1) % 4);
    int32_t column = room.pieceColumn;
    int32_t row = room.pieceRow;
    // The one cell the turned pair covers and the current one does not.
    int32_t testColumn = column;
    int32_t testRow = row;
    if (pairLying(turned)) {
        // A standing pair in column 7 moves to column 6; it already covers 7, so 6 is the cell to
        // test.
        if (column == boardColumns - 1)
            column = testColumn = column - 1;  // off the right wall
        else
            testColumn = column + 1;
    } else {
        if (row == topRow)
            row = testRow = row - 1;  // down from the top row
        else
            testRow = row + 1;
    }
    if (!ownCellOpen(g, testColumn, testRow))
        return 0;
    room.orientation = turned;
    room.pieceColumn = column;
    room.pieceRow = row;
    return 1;
}

int movePieceLeft(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    const int32_t c = room.pieceColumn;
    const int32_t r = room.pieceRow;
    if (c <= 0)
        return 0;
    if (!ownCellOpen(g, c - 1, r) || (!pairLying(room.orientation) && !ownCellOpen(g, c - 1, r + 1)))
        return 0;
    room.pieceColumn = c - 1;
    return 1;
}

int movePieceRight(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    const int32_t c = room.pieceColumn;
    const int32_t r = room.pieceRow;
    const bool lying = pairLying(room.orientation);
    // The anchor of a lying pair is its left marble, so it stops one column earlier, at 6 instead
    // of 7.
    if (c >= boardColumns - 1 || (lying && c >= boardColumns - 2))
        return 0;
    if (lying ? !ownCellOpen(g, c + 2, r) : (!ownCellOpen(g, c + 1, r) || !ownCellOpen(g, c + 1, r + 1)))
        return 0;
    room.pieceColumn = c + 1;
    return 1;
}

int movePieceDown(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    const int32_t c = room.pieceColumn;
    const int32_t r = room.pieceRow;
    if (r <= 0)
        return 0;
    // A standing pair needs only the cell under its lower marble, a lying one the cells under
    // both.
    if (!ownCellOpen(g, c, r - 1) || (pairLying(room.orientation) && !ownCellOpen(g, c + 1, r - 1)))
        return 0;
    room.pieceRow = r - 1;
    return 1;
}

// Lifts the pair one row if the board has risen into it and returns 0 when it no longer fits below
// the top. A standing pair raised from row 12 to 13 fails, since its upper marble would need row
// 14.
int raisePiece(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    const int32_t c = room.pieceColumn;
    const int32_t r = room.pieceRow;
    if (pairLying(room.orientation)) {
        if (!ownCellOpen(g, c, r) || !ownCellOpen(g, c + 1, r))
            room.pieceRow = r + 1;
        return room.pieceRow < boardRows ? 1 : 0;
    }
    if (!ownCellOpen(g, c, r))
        room.pieceRow = r + 1;
    return room.pieceRow < topRow ? 1 : 0;
}

void landPiece(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    room.fallCounter = 0;
    countDownEffects(g);

    // The pair drops as a unit; one that overlaps where it stands lands a
    // row above, except at the top row.
    int32_t landing = 0;
    // Walks down to the first row where the pair does not fit and lands one above: with rows 0-2
    // filled beneath, row 2 fails and the landing is 3. If every row fits, it stays 0.
    for (int32_t r = room.pieceRow; r >= 0; --r) {
        if (!pairFits(g, room.pieceColumn, r)) {
            landing = r == topRow ? topRow : r + 1;
            break;
        }
    }
    const int32_t* d = pairOffsets[room.orientation & 3];
    BoardGrid& grid = ownGrid(g);
    for (int32_t i = 0; i < 2; ++i) {
        room.landedColumn[i] = room.pieceColumn + d[2 * i];
        room.landedRow[i] = landing + d[2 * i + 1];
        // A standing pair that lands overlapping at row 12 would put its
        // upper marble above the board: that marble is not written.
        if (insideBoard(room.landedColumn[i], room.landedRow[i]))
            grid.colourPlane[cellIndex(room.landedColumn[i], room.landedRow[i])] = uint8_t(room.pieceColours[i]);
    }
    // Both marbles are already written, so the upper one of a standing pair finds its partner
    // below and is not loose. In a lying pair the marble that rests stops the other in mid-air,
    // and that one is left to the drop phase.
    if (landing > 0) {
        for (uint32_t i = 0; i < 2; ++i) {
            if (ownCellOpen(g, room.landedColumn[i], room.landedRow[i] - 1) && room.landedRow[i] - 1 < boardRows) {
                room.looseMarble = i;
                room.looseColour = room.pieceColours[i];
                room.resolvePhase = PhaseDrop;
                return;
            }
        }
    }
    landed(g);
}

void dropLooseMarble(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    BoardGrid& grid = ownGrid(g);
    const uint32_t i = room.looseMarble & 1;
    const int32_t column = room.landedColumn[i];
    int32_t row = room.landedRow[i];
    if (insideBoard(column, row)) {
        // The marble is lifted out and written back on top of its column: from row 6 over a stack
        // of two it comes to row 2. landedRow is updated before landed sends it, so the message
        // names the final cell.
        grid.colourPlane[cellIndex(column, row)] = CellEmpty;
        while (row > 0 && cellAt(grid, column, row - 1) == CellEmpty)
            --row;
        grid.colourPlane[cellIndex(column, row)] = uint8_t(room.looseColour);
        room.landedRow[i] = row;
    }
    landed(g);
    g.host->redrawOwnBoard();
}

void nextPiece(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    PuzzleSeat& seat = ownSeatRecord(g);
    room.pieceColours[0] = room.nextColours[0];
    room.pieceColours[1] = room.nextColours[1];
    // Only the preview pair turns transparent; the pair now entering play was drawn earlier, so
    // the effect reaches the board one pair later.
    if (seat.state == SeatPlaying && room.transparentTurns > 0) {
        room.nextColours[0] = room.nextColours[1] = CellTransparent;
    } else {
        room.nextColours[0] = randomPieceColour();
        room.nextColours[1] = randomPieceColour();
    }
    pairToStart(room);
    g.host->drawNextPiece();
    if (ownCellOpen(g, startColumn, startRow) && ownCellOpen(g, startColumn + 1, startRow))
        return;
    // A blocked start ends a practice game quietly, without any message.
    if (seat.state == SeatPractice) {
        seat.state = SeatWatching;
        return;
    }
    if (seat.state != SeatPlaying)
        return;
    const int32_t columns[2] = {startColumn, startColumn + 1};
    const int32_t rows[2] = {startRow, startRow};
    // The blocked pair is reported as landed on the start cells and flushed before the topped-out
    // message, so the receiver gets the last pair first.
    queuePairLanded(g, columns, rows, room.pieceColours[0], room.pieceColours[1]);
    flushMessages(g);
    for (int32_t i = 0; i < 2; ++i)
        seat.grid.colourPlane[cellIndex(columns[i], startRow)] = uint8_t(room.pieceColours[i]);
    queueHeaderOnly(g, MsgPuzzleToppedOut);
    flushMessages(g);
    topOutOwnBoard(g);
}

void clearOwnBoard(PuzzleGame& g)
{
    // The search fills matchFlags and must run before afterOwnSearch, which is given its result.
    const bool marked = markGroups(ownGrid(g), g.room->matchFlags);
    afterOwnSearch(g, marked, marbleAttack);
}

void clearSeatBoard(PuzzleGame& g, uint16_t seat) { resolveSeatBoard(g, seat, markGroups); }

void settleBoard(PuzzleGame& g, uint16_t seat) { settleSeatBoard(g, seat, markGroups); }

const PuzzleRules& marbleRules()
{
    // Entries are matched by position to the fields of PuzzleRules; the move functions share one
    // signature, so a swapped pair could go unnoticed when compiling.
    static const PuzzleRules rules{
        marbleSpeedStages, 2,          rotatePair,     movePieceLeft, movePieceRight, movePieceDown,
        landPiece,         nextPiece,  raisePiece,     dropLooseMarble, clearOwnBoard, clearSeatBoard,
        settleBoard,       pairToStart,
    };
    return rules;
}

} // namespace puzzle
