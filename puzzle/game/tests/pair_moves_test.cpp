// The marble pair's turns and moves: where it goes, which cells it needs,
// and that a refused turn or move changes nothing.
#include "puzzle/game/tests/game_fixture.h"

namespace puzzle::testing {
namespace {

enum Op { Turn, Left, Right, Down };

// A refused turn or move is written with result 0 and its starting column, row and orientation as
// the new ones, so the same four checks prove that nothing changed.
struct MoveCase {
    const char* what;
    Op op;
    // The place is the lower left cell of the pair, not always the first marble's cell.
    // Orientations 0 and 2 lie on (column, row) and (column + 1, row); 1 and 3 stand on (column,
    // row) and (column, row + 1). The orientation then tells which marble has which cell.
    int32_t column, row;
    uint16_t orientation;
    // The board's bottom rows (the last line row 0), or its top rows (the
    // first line row 13); `bottom` says which.
    bool bottom;
    // In a top-rows case the eighth string is row 6, so "blocked above" has its marble at column
    // 2, row 6, directly over the pair's cell at row 5. The strings' backing array lives as long
    // as the table it is written in, so a copied MoveCase must not outlive that table.
    std::initializer_list<const char*> board;
    int result;
    int32_t newColumn, newRow;
    uint16_t newOrientation;
};

class PuzzlePairMoves : public GameTest {};

TEST_F(PuzzlePairMoves, TurnsAndMovesOfThePair)
{
    // The two kicks keep a turned pair on the board. Standing in column 7, it would need column 8
    // to lie down, so it shifts to column 6; lying in row 13, it would need row 14 to stand up, so
    // it drops to row 12. The cell it shifts into must be free, or the turn is refused.
    const MoveCase cases[] = {
        // Turning: the second marble goes right, above, left, below in turn.
        {"lying turns standing", Turn, 2, 5, 0, true, {"........"}, 1, 2, 5, 1},
        {"blocked above", Turn, 2, 5, 0, false, {"........", "........", "........", "........", "........", "........",
                                                  "........", "..1....."}, 0, 2, 5, 0},
        {"standing turns lying to the left", Turn, 2, 5, 1, true, {"........"}, 1, 2, 5, 2},
        {"lying left turns standing below", Turn, 2, 5, 2, true, {"........"}, 1, 2, 5, 3},
        {"standing below turns lying right", Turn, 2, 5, 3, true, {"........"}, 1, 2, 5, 0},
        {"lying needs the cell right of the anchor", Turn, 2, 0, 3, true, {"...1...."}, 0, 2, 0, 3},
        {"standing at the right wall kicks one column left", Turn, 7, 0, 1, true, {"........"}, 1, 6, 0, 2},
        {"the kick needs column 6", Turn, 7, 0, 1, true, {"......1."}, 0, 7, 0, 1},
        {"lying at the top turns standing one row down", Turn, 3, 13, 0, false, {"........"}, 1, 3, 12, 1},
        {"the top kick needs row 12", Turn, 3, 13, 0, false, {"........", "...1...."}, 0, 3, 13, 0},
        // Moving.
        {"lying left", Left, 3, 0, 0, true, {"........"}, 1, 2, 0, 0},
        {"left wall", Left, 0, 0, 0, true, {"........"}, 0, 0, 0, 0},
        {"lying left blocked", Left, 3, 0, 0, true, {"..1....."}, 0, 3, 0, 0},
        {"standing left needs both cells", Left, 3, 0, 1, true, {"..1.....", "........"}, 0, 3, 0, 1},
        {"lying right", Right, 3, 0, 0, true, {"........"}, 1, 4, 0, 0},
        {"lying right stops at column 6", Right, 6, 0, 0, true, {"........"}, 0, 6, 0, 0},
        {"lying right needs the cell past the second marble", Right, 3, 0, 0, true, {".....1.."}, 0, 3, 0, 0},
        {"standing right to column 7", Right, 6, 0, 3, true, {"........"}, 1, 7, 0, 3},
        {"standing right needs both cells", Right, 3, 0, 1, true, {"....1...", "........"}, 0, 3, 0, 1},
        {"right wall", Right, 7, 0, 1, true, {"........"}, 0, 7, 0, 1},
        {"lying down", Down, 3, 1, 0, true, {"........", "........"}, 1, 3, 0, 0},
        {"lying down needs both cells below", Down, 3, 1, 2, true, {"........", "....1..."}, 0, 3, 1, 2},
        {"standing down", Down, 3, 1, 1, true, {"........", "....1..."}, 1, 3, 0, 1},
        {"floor", Down, 3, 0, 0, true, {"........"}, 0, 3, 0, 0},
    };
    seatOwn(0);
    for (const MoveCase& c : cases) {
        if (c.bottom)
            drawBoard(own(), c.board);
        else
            drawTopRows(own(), c.board);
        // The cases share one room, so the board and the pair are set again before each call;
        // otherwise a row would start from where the last one ended.
        placePiece(c.column, c.row, c.orientation, {1, 2});
        int result = 0;
        switch (c.op) {
        case Turn:
            result = rotatePair(game);
            break;
        case Left:
            result = movePieceLeft(game);
            break;
        case Right:
            result = movePieceRight(game);
            break;
        case Down:
            result = movePieceDown(game);
            break;
        }
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(room->pieceColumn, c.newColumn) << c.what;
        EXPECT_EQ(room->pieceRow, c.newRow) << c.what;
        EXPECT_EQ(room->orientation, c.newOrientation) << c.what;
    }
}

TEST_F(PuzzlePairMoves, RaisingLiftsThePairOutOfTakenCellsUntilItLeavesTheBoard)
{
    seatOwn(0);
    // A result of 0 means the pair no longer fits on the board, whose top row is 13: a lying pair
    // at row 14, or a standing one at row 13 whose upper cell would be row 14. The row is still
    // changed then, so newRow holds the row where the lifting stopped.
    struct Case {
        const char* what;
        int32_t column, row;
        uint16_t orientation;
        int result;
        int32_t newRow;
    } cases[] = {
        {"lying, both free", 2, 4, 0, 1, 4},
        {"lying over a taken cell", 3, 4, 2, 1, 5},  // covers (3,4) and (4,4)
        {"lying at the top, taken", 4, 13, 0, 0, 14},
        {"standing, its lower cell taken", 4, 4, 1, 1, 5},
        {"standing whose top reaches row 13", 4, 12, 3, 1, 12},
        {"standing pushed to row 13", 5, 12, 1, 0, 13},
    };
    for (const Case& c : cases) {
        drawBoard(own(), {});
        own().colourPlane[cellIndex(4, 4)] = CellTransparent;
        // Used by two cases. It pushes the lying pair from row 13 out to 14, and it is also the
        // upper cell of the pair standing at (4,12), which is expected to stay: for a standing
        // pair the taken lower cell causes the lift.
        own().colourPlane[cellIndex(4, 13)] = CellTransparent;
        own().colourPlane[cellIndex(5, 12)] = CellTransparent;
        placePiece(c.column, c.row, c.orientation, {1, 2});
        EXPECT_EQ(raisePiece(game), c.result) << c.what;
        EXPECT_EQ(room->pieceRow, c.newRow) << c.what;
    }
}

} // namespace
} // namespace puzzle::testing
