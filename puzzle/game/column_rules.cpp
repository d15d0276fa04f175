/*
 * Moves and lands a falling column of three blocks, which stays outside the grid as a position and
 * three colours until it lands; the position is that of the bottom block. Landing writes the
 * blocks and starts the line search, and the next column follows at once only if the resolve phase
 * is still falling. columnRules gathers these functions in the table through which the game tick
 * calls them.
 */
#include "puzzle/game/column_rules.h"

#include "puzzle/game/board_grid.h"
#include "puzzle/game/outgoing.h"
#include "puzzle/game/own_board.h"
#include "puzzle/game/seat_board.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle {

// stepSpeed goes through the entries in order and then alternates between the last two, so those
// set the lasting speed.
const SpeedStage columnSpeedStages[speedStageCount] = {
    {30, 15000, 11}, {30, 15000, 10}, {30, 15000, 8}, {30, 15000, 7}, {30, 15000, 6},
    {30, 15000, 5},  {30, 10000, 4},  {30, 10000, 5}, {30, 15000, 4}, {30, 10000, 3},
    {30, 10000, 4},  {30, 15000, 3},  {30, 10000, 4}, {30, 15000, 3}, {30, 10000, 4},
    {30, 15000, 3},  {30, 10000, 2},  {30, 10000, 3}, {30, 15000, 2},
};

namespace {

constexpr int32_t columnBlocks = 3;

// The column fits beside itself in `column`: the cells of the blocks that
// are on the board.
bool columnFits(PuzzleGame& g, int32_t column)
{
    // With the bottom block in row 12, rows 12 and 13 are tested and the third block, above the
    // board, is skipped.
    for (int32_t b = 0; b < columnBlocks; ++b) {
        const int32_t row = g.room->pieceRow + b;
        if (row < boardRows && !ownCellOpen(g, column, row))
            return false;
    }
    return true;
}

void columnToStart(PuzzleRoom& room)
{
    room.pieceColumn = startColumn;
    room.pieceRow = startRow;
}

// Blocks written from `row` upwards; those above the board are lost.
void writeColumn(BoardGrid& grid, int32_t column, int32_t row, const uint16_t colours[3])
{
    // Only the colour plane is written; the markers of these cells are left as they are.
    for (int32_t b = 0; b < columnBlocks; ++b) {
        if (insideBoard(column, row + b))
            grid.colourPlane[cellIndex(column, row + b)] = uint8_t(colours[b]);
    }
}

} // namespace

int cycleColumnColours(PuzzleGame& g)
{
    // Index 0 is the bottom block: colours 1, 2, 3 become 2, 3, 1.
    uint16_t* c = g.room->pieceColours;
    const uint16_t bottom = c[0];
    c[0] = c[1];
    c[1] = c[2];
    c[2] = bottom;
    return 1;
}

int hexaMovePieceLeft(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    if (room.pieceColumn <= 0 || !columnFits(g, room.pieceColumn - 1))
        return 0;
    --room.pieceColumn;
    return 1;
}

int hexaMovePieceRight(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    if (room.pieceColumn >= boardColumns - 1 || !columnFits(g, room.pieceColumn + 1))
        return 0;
    ++room.pieceColumn;
    return 1;
}

int hexaMovePieceDown(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    // Testing below the bottom block is enough, because the other two move into cells the column
    // itself leaves.
    if (room.pieceRow <= 0 || !ownCellOpen(g, room.pieceColumn, room.pieceRow - 1))
        return 0;
    --room.pieceRow;
    return 1;
}

int hexaRaisePiece(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    // Goes up one row at most per call; the result is 0 once even the bottom block is above the
    // board.
    if (!ownCellOpen(g, room.pieceColumn, room.pieceRow))
        ++room.pieceRow;
    return room.pieceRow < boardRows ? 1 : 0;
}

void hexaLandPiece(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    room.fallCounter = 0;
    countDownEffects(g);

    // The block above the first taken cell from the column's row down; a
    // taken top row keeps the landing there.
    int32_t landing = 0;
    // Starting in row 5 with row 2 the first taken cell, the column lands in row 3; if no cell is
    // taken it lands in row 0. The search includes the column's own row, so if that is taken it
    // lands one higher.
    for (int32_t r = room.pieceRow; r >= 0; --r) {
        if (!ownCellOpen(g, room.pieceColumn, r)) {
            landing = r == topRow ? topRow : r + 1;
            break;
        }
    }
    writeColumn(ownGrid(g), room.pieceColumn, landing, room.pieceColours);
    // A practice board queues no landing.
    if (ownSeatRecord(g).state == SeatPlaying)
        queueColumnLanded(g, room.pieceColumn, landing, room.pieceColours);
    restartChain(room);
    hexaClearOwnBoard(g);
    // In any other phase the tick is still resolving the board, and a new column must not enter it
    // yet.
    if (room.resolvePhase == PhaseFalling)
        hexaNextPiece(g);
}

void hexaNextPiece(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    PuzzleSeat& seat = ownSeatRecord(g);
    // The preview must be copied before it is refilled below, or its colours would be lost.
    for (int32_t b = 0; b < columnBlocks; ++b)
        room.pieceColours[b] = room.nextColours[b];
    // Only the preview turns transparent; the column taking over now keeps the colours it was
    // shown with.
    const bool transparent = seat.state == SeatPlaying && room.transparentTurns > 0;
    for (int32_t b = 0; b < columnBlocks; ++b)
        room.nextColours[b] = transparent ? uint16_t(CellTransparent) : randomPieceColour();
    columnToStart(room);
    g.host->drawNextPiece();
    // The bottom block's cell alone decides whether the new column has room; if it is taken, the
    // game is over for this board.
    if (ownCellOpen(g, startColumn, startRow))
        return;
    if (seat.state == SeatPractice) {
        seat.state = SeatWatching;
        return;
    }
    if (seat.state != SeatPlaying)
        return;
    // The last column is flushed before the topped-out message is queued, so it goes out first. It
    // is written into the grid before topOutOwnBoard runs, so the final board includes it.
    queueColumnLanded(g, startColumn, startRow, room.pieceColours);
    flushMessages(g);
    writeColumn(seat.grid, startColumn, startRow, room.pieceColours);
    queueHeaderOnly(g, MsgPuzzleToppedOut);
    flushMessages(g);
    topOutOwnBoard(g);
}

void hexaClearOwnBoard(PuzzleGame& g)
{
    // The flags go into the room rather than a local array, so they outlast this call.
    const bool marked = markLines(ownGrid(g), g.room->matchFlags);
    afterOwnSearch(g, marked, columnAttack);
}

void hexaClearSeatBoard(PuzzleGame& g, uint16_t seat) { resolveSeatBoard(g, seat, markLines); }

void hexaSettleBoard(PuzzleGame& g, uint16_t seat) { settleSeatBoard(g, seat, markLines); }

const PuzzleRules& columnRules()
{
    // The values are matched by position, so their order must follow PuzzleRules. The null entry
    // is dropLoosePiece, which the tick tests before calling; a column lands as a whole and has no
    // such step.
    static const PuzzleRules rules{
        columnSpeedStages, 3,                 cycleColumnColours, hexaMovePieceLeft, hexaMovePieceRight,
        hexaMovePieceDown, hexaLandPiece,     hexaNextPiece,      hexaRaisePiece,    nullptr,
        hexaClearOwnBoard, hexaClearSeatBoard, hexaSettleBoard,   columnToStart,
    };
    return rules;
}

} // namespace puzzle
