/*
 * Works on a board held as two parallel planes, colours and item markers, one byte a cell with row
 * 0 at the bottom; whatever moves or empties a cell does so in both planes, so a marker stays with
 * its piece. A search fills a flag array, removal empties the flagged cells and gravity closes the
 * columns, and resolveGrid repeats this until a search finds nothing. The flags name positions,
 * not pieces, so removal has to use them before gravity moves anything.
 */
#include "puzzle/game/board_grid.h"

#include "platform/random/random.h"

#include <algorithm>
#include <cstring>

namespace puzzle {

bool cellOpen(const BoardGrid& g, int32_t column, int32_t row)
{
    // The limits come first so that cellAt is reached only with a valid index; a row above the
    // board returns true without reading the grid.
    if (column < 0 || column >= boardColumns || row < 0)
        return false;
    return row >= boardRows || cellAt(g, column, row) == CellEmpty;
}

uint16_t randomPieceColour() { return uint16_t(plat::rand() % colourCount + 1); }

// One upward pass per column, with lowestEmpty as the place the next piece drops to. With pieces
// in rows 0, 3 and 4, the hole is row 1: row 3 goes to 1, the hole becomes 2, and row 4 goes to 2.
void applyGravityToGrid(BoardGrid& g)
{
    for (int32_t c = 0; c < boardColumns; ++c) {
        int32_t lowestEmpty = -1;
        for (int32_t r = 0; r < boardRows; ++r) {
            const int32_t i = cellIndex(c, r);
            if (g.colourPlane[i] == CellEmpty) {
                if (lowestEmpty < 0)
                    lowestEmpty = r;
                continue;
            }
            if (lowestEmpty < 0)
                continue;
            const int32_t to = cellIndex(c, lowestEmpty);
            g.colourPlane[to] = g.colourPlane[i];
            g.itemPlane[to] = g.itemPlane[i];
            g.colourPlane[i] = CellEmpty;
            g.itemPlane[i] = ItemNone;
            // All cells between the old hole and r are empty, and r has just been emptied, so the
            // next row up is the new lowest hole.
            ++lowestEmpty;
        }
    }
}

void pushUpRows(BoardGrid& g, int32_t n)
{
    // A larger n would make the kept size below negative; n equal to boardRows keeps nothing and
    // fills the whole board with transparent pieces.
    n = std::clamp(n, 0, boardRows);
    if (n == 0)
        return;
    const size_t kept = size_t(boardRows - n) * boardColumns;
    // Rows lie one after another from the bottom up, so a shift by n rows is one block move.
    // Source and target can overlap, which memmove allows and memcpy does not.
    std::memmove(g.colourPlane + n * boardColumns, g.colourPlane, kept);
    std::memmove(g.itemPlane + n * boardColumns, g.itemPlane, kept);
    std::memset(g.colourPlane, CellTransparent, size_t(n) * boardColumns);
    std::memset(g.itemPlane, ItemNone, size_t(n) * boardColumns);
}

void removeBottomRow(BoardGrid& g)
{
    const size_t kept = size_t(boardRows - 1) * boardColumns;
    std::memmove(g.colourPlane, g.colourPlane + boardColumns, kept);
    std::memmove(g.itemPlane, g.itemPlane + boardColumns, kept);
    std::memset(g.colourPlane + kept, CellEmpty, boardColumns);
    std::memset(g.itemPlane + kept, ItemNone, boardColumns);
}

void killRow(BoardGrid& g, int32_t row)
{
    if (row < 0 || row >= boardRows)
        return;
    for (int32_t c = 0; c < boardColumns; ++c) {
        const int32_t i = cellIndex(c, row);
        // Holes stay empty, so a dead row keeps its outline.
        if (g.colourPlane[i] != CellEmpty)
            g.colourPlane[i] = CellDead;
        g.itemPlane[i] = ItemNone;
    }
}

// Zero bytes mean an empty board only as long as CellEmpty and ItemNone are both 0.
void clearGrid(BoardGrid& g) { std::memset(&g, 0, sizeof g); }

int32_t countFlagged(const MatchFlags flags)
{
    return int32_t(std::count(flags, flags + boardCells, uint32_t(FlagMarked)));
}

// A breadth-first search starts at each colour cell not yet touched, and a whole group is found
// from its first cell in scan order. Cells of groups that are too small may be searched again from
// another seed, which again finds fewer than three.
bool markGroups(const BoardGrid& g, MatchFlags flags)
{
    std::fill(flags, flags + boardCells, uint32_t(FlagUntouched));
    bool marked = false;
    // Neighbours in the order the search visits them: left, below, right, above.
    constexpr int32_t dc[4] = {-1, 0, 1, 0};
    constexpr int32_t dr[4] = {0, -1, 0, 1};
    for (int32_t row = 0; row < boardRows; ++row) {
        for (int32_t column = 0; column < boardColumns; ++column) {
            const int32_t seed = cellIndex(column, row);
            const uint8_t colour = g.colourPlane[seed];
            if (!isColour(colour) || flags[seed] != FlagUntouched)
                continue;
            flags[seed] = FlagSeed;
            // The search marks what it has seen in a copy, so that cells of
            // groups already marked are never entered.
            MatchFlags seen;
            // Neighbours of other colours are noted in the copy too; noted in flags itself, they
            // would never get their turn as a seed.
            std::memcpy(seen, flags, sizeof seen);
            int32_t queue[boardCells];
            int32_t head = 0;
            int32_t tail = 0;
            queue[tail++] = seed;
            while (head < tail) {
                const int32_t at = queue[head++];
                const int32_t c = at % boardColumns;
                const int32_t r = at / boardColumns;
                for (int32_t k = 0; k < 4; ++k) {
                    const int32_t nc = c + dc[k];
                    const int32_t nr = r + dr[k];
                    if (!insideBoard(nc, nr))
                        continue;
                    const int32_t n = cellIndex(nc, nr);
                    if (seen[n] != FlagUntouched)
                        continue;
                    // Set before the colour test, so a cell enters the queue at most once and
                    // boardCells entries are enough.
                    seen[n] = FlagSeed;
                    if (g.colourPlane[n] == colour)
                        queue[tail++] = n;
                }
            }
            // The queue is never shortened, so tail is the size of the group and the entries from
            // 0 are its cells.
            if (tail >= 3) {
                for (int32_t i = 0; i < tail; ++i)
                    flags[queue[i]] = FlagMarked;
                marked = true;
            }
        }
    }
    return marked;
}

bool markLines(const BoardGrid& g, MatchFlags flags)
{
    std::fill(flags, flags + boardCells, uint32_t(FlagUntouched));
    bool marked = false;
    // Right, up-right, up, up-left: every line once from its lower (or left) end.
    constexpr int32_t dc[4] = {1, 1, 0, -1};
    constexpr int32_t dr[4] = {0, 1, 1, 1};
    for (int32_t row = 0; row < boardRows; ++row) {
        for (int32_t column = 0; column < boardColumns; ++column) {
            const int32_t start = cellIndex(column, row);
            const uint8_t colour = g.colourPlane[start];
            if (!isColour(colour) || flags[start] == FlagSeed)
                continue;
            // A cell marked by an earlier line keeps its mark but is still tried as a start,
            // because another line may cross there.
            if (flags[start] == FlagUntouched)
                flags[start] = FlagSeed;
            for (int32_t k = 0; k < 4; ++k) {
                int32_t n = 1;
                // The board test must come first, as cellAt does no range check. Starting at 1, n
                // counts the start cell too.
                while (insideBoard(column + dc[k] * n, row + dr[k] * n) &&
                       cellAt(g, column + dc[k] * n, row + dr[k] * n) == colour)
                    ++n;
                if (n < 3)
                    continue;
                // A run of four is marked from its first cell, and its last three once more from
                // the second, which changes nothing.
                for (int32_t i = 0; i < n; ++i)
                    flags[cellIndex(column + dc[k] * i, row + dr[k] * i)] = FlagMarked;
                marked = true;
            }
        }
    }
    return marked;
}

ChainNumberPlace ownChainNumberPlace(const PuzzleLayout& layout)
{
    return ChainNumberPlace{layout.boardRect[0], ownCellSize, 37, 35, 75};
}

ChainNumberPlace seatChainNumberPlace(const PuzzleLayout& layout, int32_t slot)
{
    return ChainNumberPlace{layout.boardRect[slot], smallCellSize, 19, 18, 38};
}

PuzzlePoint chainNumberPoint(const MatchFlags flags, const ChainNumberPlace& p)
{
    int32_t minX = INT32_MAX;
    int32_t minY = INT32_MAX;
    int32_t maxX = INT32_MIN;
    int32_t maxY = INT32_MIN;
    for (int32_t i = 0; i < boardCells; ++i) {
        if (flags[i] != FlagMarked)
            continue;
        const int32_t x = p.board.left + p.cellSize * (i % boardColumns);
        // Rows count upwards and screen y downwards, so topRow lies at the board's top edge.
        const int32_t y = p.board.top + p.cellSize * (topRow - i / boardColumns);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + p.cellSize);
        maxY = std::max(maxY, y + p.cellSize);
    }
    // Nothing was marked, so there is no box to centre on and the number goes near the upper left
    // corner.
    if (minX == INT32_MAX)
        return PuzzlePoint{p.board.left + p.marginX, p.board.top + p.minBelowTop};
    // With cells of 10 and a board at 0, marks in columns 2 to 4 span 20 to 50, which gives x =
    // 35.
    int32_t x = minX + (maxX - minX) / 2;
    int32_t y = minY + (maxY - minY) / 4;
    x = std::max(x, p.board.left + p.marginX);
    if (x + p.marginX >= p.board.right)
        x = p.board.right - p.marginX;
    y = std::max(y, p.board.top + p.marginY);
    if (y + p.marginY >= p.board.bottom)
        y = p.board.bottom - p.marginY;
    // Applied last, so it wins over the bottom margin. Both places defined above have minBelowTop
    // larger than marginY, so this is the limit that counts at the top.
    y = std::max(y, p.board.top + p.minBelowTop);
    return PuzzlePoint{x, y};
}

void removeMarkedAndTransparent(BoardGrid& g, const MatchFlags flags)
{
    constexpr int32_t dc[4] = {-1, 1, 0, 0};
    constexpr int32_t dr[4] = {0, 0, -1, 1};
    for (int32_t i = 0; i < boardCells; ++i) {
        if (flags[i] != FlagMarked)
            continue;
        g.colourPlane[i] = CellEmpty;
        g.itemPlane[i] = ItemNone;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t c = i % boardColumns + dc[k];
            const int32_t r = i / boardColumns + dr[k];
            // Without the board test, column -1 would reach into the row below. A transparent
            // piece emptied here is not flagged, so its own transparent neighbours stay unless
            // they touch a marked cell.
            if (insideBoard(c, r) && cellAt(g, c, r) == CellTransparent) {
                g.colourPlane[cellIndex(c, r)] = CellEmpty;
                g.itemPlane[cellIndex(c, r)] = ItemNone;
            }
        }
    }
}

int32_t resolveGrid(BoardGrid& g, MatchSearch search, const ChainNumberPlace* place, PuzzlePoint* lastPoint)
{
    int32_t steps = 0;
    MatchFlags flags;
    // Every step empties at least three cells, so the loop ends.
    while (search(g, flags)) {
        ++steps;
        if (place && lastPoint)
            *lastPoint = chainNumberPoint(flags, *place);
        removeMarkedAndTransparent(g, flags);
        // Gravity has to run before the next search, since the falling pieces are what can form
        // the next step of the chain.
        applyGravityToGrid(g);
    }
    return steps;
}

} // namespace puzzle
