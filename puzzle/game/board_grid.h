#pragma once
// Operations on one BoardGrid that both rule sets and the items share:
// the cell tests, gravity, rows pushed in from below or taken away, the
// rows of a topped-out board turned dead, the two match searches, the
// removal of marked cells and the point where a chain number shows.
#include "puzzle/game/puzzle_layout.h"
#include "puzzle/game/puzzle_room.h"

#include <cstdint>

namespace puzzle {

// Match flags of a board's cells.
enum MatchFlag : uint32_t {
    FlagUntouched = 0,
    FlagMarked = 1,  // to be removed
    FlagSeed = 2,    // taken as a seed (or start cell) and not marked
};
using MatchFlags = uint32_t[boardCells];

inline uint8_t cellAt(const BoardGrid& g, int32_t column, int32_t row)
{
    return g.colourPlane[cellIndex(column, row)];
}
// A cell a piece may take: inside the columns, not below row 0, and empty;
// the rows above the board are open.
bool cellOpen(const BoardGrid& g, int32_t column, int32_t row);
// A piece colour, 1 to colourCount, from the platform's random numbers.
uint16_t randomPieceColour();

// Every column closes up downwards with its markers; the order of the
// pieces in a column stays.
void applyGravityToGrid(BoardGrid& g);
// Both planes move up n rows (the top rows fall off); rows 0 to n - 1
// become transparent pieces without markers. n is cut to the board's rows.
void pushUpRows(BoardGrid& g, int32_t n);
// Both planes move down one row (row 0 falls off); row 13 becomes empty.
void removeBottomRow(BoardGrid& g);
// Every piece of the row becomes dead and its marker goes.
void killRow(BoardGrid& g, int32_t row);
// Both planes emptied.
void clearGrid(BoardGrid& g);
int32_t countFlagged(const MatchFlags flags);

// The marble client's search: 4-connected groups of three or more cells of
// one colour 1-6 are marked. True when something was marked.
bool markGroups(const BoardGrid& g, MatchFlags flags);
// The column client's search: straight runs of three or more equal colours
// 1-6, horizontal, vertical and both diagonals, are marked.
bool markLines(const BoardGrid& g, MatchFlags flags);
using MatchSearch = bool (*)(const BoardGrid&, MatchFlags);

// Where a board's chain number shows: its board rectangle, cell size and
// the distances it keeps from the edges.
struct ChainNumberPlace {
    PuzzleRect board;
    int32_t cellSize;
    int32_t marginX;
    int32_t marginY;
    int32_t minBelowTop;
};
ChainNumberPlace ownChainNumberPlace(const PuzzleLayout& layout);
ChainNumberPlace seatChainNumberPlace(const PuzzleLayout& layout, int32_t slot);
// The number's point for the marked cells: the middle of their bounding box
// across, a quarter down it, held inside the board.
PuzzlePoint chainNumberPoint(const MatchFlags flags, const ChainNumberPlace& place);
// The chain number's picture for a step count (the second step shows 0).
inline uint16_t chainNumberValue(uint32_t steps) { return uint16_t(steps >= 9 ? 7 : steps - 2); }

// The marked cells and their transparent neighbours (left, right, below,
// above) emptied in both planes; their markers are dropped.
void removeMarkedAndTransparent(BoardGrid& g, const MatchFlags flags);

// Another seat's board brought to rest: search, removal and gravity until
// nothing is found. Returns the steps found; `lastPoint` (when given and a
// step was found) gets the chain number point of the last step.
int32_t resolveGrid(BoardGrid& g, MatchSearch search, const ChainNumberPlace* place, PuzzlePoint* lastPoint);

} // namespace puzzle
