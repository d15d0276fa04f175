// What each rule set's search marks, what the removal takes with it, the
// attack of a chain and where chain numbers show.
#include "puzzle/game/tests/game_fixture.h"

#include "puzzle/game/board_grid.h"
#include "puzzle/game/own_board.h"

namespace puzzle::testing {
namespace {

// One board with the result expected from each search, in the text form that flagText gives. The
// initializer_list does not own its strings' array; that array lives as long as the table entry it
// was written in, so use the entries by reference and do not keep copies of the list.
struct ShapeCase {
    const char* what;
    std::initializer_list<const char*> board;  // the lowest rows, row 0 last
    const char* groups;                        // what the marble search marks
    const char* lines;                         // what the line search marks
};

// Four rows each; 'x' marks a cell.
const ShapeCase shapes[] = {
    {"L of three", {"........", "........", "1.......", "11......"},
     "......../......../x......./xx......", "......../......../......../........"},
    {"diagonal of three", {"........", "..1.....", ".1......", "1......."},
     "......../......../......../........", "......../..x...../.x....../x......."},
    {"anti-diagonal of three", {"........", "1.......", ".1......", "..1....."},
     "......../......../......../........", "......../x......./.x....../..x....."},
    {"vertical of three", {"........", "2.......", "2.......", "2......."},
     "......../x......./x......./x.......", "......../x......./x......./x......."},
    {"run of five", {"........", "........", "........", ".33333.."},
     "......../......../......../.xxxxx..", "......../......../......../.xxxxx.."},
    {"plus of three and three", {"........", ".4......", "444.....", ".4......"},
     "......../.x....../xxx...../.x......", "......../.x....../xxx...../.x......"},
    {"two pairs never clear", {"........", "........", "55.55...", "12121212"},
     "......../......../......../........", "......../......../......../........"},
    {"transparent pieces never join", {"........", "........", "........", "6T66TTT."},
     "......../......../......../........", "......../......../......../........"},
    {"dead pieces never match", {"........", "........", "........", "XXX....."},
     "......../......../......../........", "......../......../......../........"},
    {"two groups in one search", {"........", "1......2", "1......2", "1......2"},
     "......../x......x/x......x/x......x", "......../x......x/x......x/x......x"},
};

// Besides the marks, each search's return value is checked: it must be true exactly when some cell
// is marked.
TEST(PuzzleMatching, ShapesThatEachRuleSetMarks)
{
    for (const ShapeCase& c : shapes) {
        BoardGrid grid{};
        drawBoard(grid, c.board);
        MatchFlags flags;
        const bool groups = markGroups(grid, flags);
        EXPECT_EQ(flagText(flags, 4), c.groups) << "groups: " << c.what;
        EXPECT_EQ(groups, std::string(c.groups).find('x') != std::string::npos) << c.what;
        // The same flags are used again without clearing them, so a search has to start from a
        // clean set. For the L of three, marks left by markGroups would show up here where none
        // are expected.
        const bool lines = markLines(grid, flags);
        EXPECT_EQ(flagText(flags, 4), c.lines) << "lines: " << c.what;
        EXPECT_EQ(lines, std::string(c.lines).find('x') != std::string::npos) << c.what;
    }
}

// A cell shared by two lines counts once: the plus is 3 + 3 - 1 = 5, and the L of 4 and 3 is 4 + 3
// - 1 = 6. The square of four is one group but has no line of three.
TEST(PuzzleMatching, CountsOfMarkedCells)
{
    struct Case {
        const char* what;
        std::initializer_list<const char*> board;
        int32_t groups;
        int32_t lines;
    } cases[] = {
        {"a run of five counts five", {"33333..."}, 5, 5},
        {"a plus of 3 and 3 counts five", {".4......", "444.....", ".4......"}, 5, 5},
        {"an L of 4 and 3 in lines", {"5.......", "5.......", "5555...."}, 6, 6},
        {"a square of four", {"66......", "66......"}, 4, 0},
    };
    for (const Case& c : cases) {
        BoardGrid grid{};
        drawBoard(grid, c.board);
        MatchFlags flags;
        markGroups(grid, flags);
        EXPECT_EQ(countFlagged(flags), c.groups) << c.what;
        markLines(grid, flags);
        EXPECT_EQ(countFlagged(flags), c.lines) << c.what;
    }
}

class PuzzleOwnRemoval : public GameTest {};

// clearOwnBoard marks the cells and sets PhaseRemoval; removeMatched then takes them away and
// leaves PhaseGravity. Falling is a later phase, which is why the dead piece still hangs at row 2
// after the cells below it have gone.
TEST_F(PuzzleOwnRemoval, TakesTransparentNeighboursKeepsDeadOnesAndCollectsMarkersInRemovalOrder)
{
    seatOwn(0);
    drawBoard(own(), {"T.......", "1X......", "1T......", "1T.T...."});
    drawItems(own(), {"2.......", "7.......", ".9......", "3..8...."});
    clearOwnBoard(game);
    ASSERT_EQ(room->resolvePhase, PhaseRemoval);
    removeMatched(game);
    // Column 0 goes with the transparent pieces beside and above it; the dead
    // piece and the transparent piece that touches no removed cell stay.
    EXPECT_EQ(boardText(own(), 4), "......../.X....../......../...T....");
    EXPECT_EQ(markerText(own(), 4), "......../......../......../...8....");
    // The markers fill the slots from the lowest row up: 3 from row 0, 9 from row 1, 7 from row 2
    // and 2 from row 3. Marker 8 stays on its piece, so the fifth slot is still free.
    EXPECT_EQ(room->itemSlots[0], 3);  // (0,0)
    EXPECT_EQ(room->itemSlots[1], 9);  // the transparent piece right of (0,1)
    EXPECT_EQ(room->itemSlots[2], 7);
    EXPECT_EQ(room->itemSlots[3], 2);
    EXPECT_EQ(room->itemSlots[4], freeItemSlot);
    EXPECT_EQ(room->resolvePhase, PhaseGravity);
    EXPECT_EQ(host.log, (std::vector<std::string>{"sound 2", "own board", "item slots"}));
}

// Removal wipes the markers whether or not there is a slot for them. With all slots taken the old
// items stay as they were, and the slots are not redrawn because nothing in them changed.
TEST_F(PuzzleOwnRemoval, MarkersOfRemovedCellsAreLostWhenEverySlotIsTaken)
{
    seatOwn(0);
    std::fill(std::begin(room->itemSlots), std::end(room->itemSlots), uint8_t(5));
    drawBoard(own(), {"111....."});
    drawItems(own(), {"1.3....."});
    clearOwnBoard(game);
    removeMatched(game);
    EXPECT_EQ(markerText(own(), 1), "........");
    EXPECT_EQ(room->itemSlots[11], 5);
    EXPECT_EQ(host.count("item slots"), 0);
}

// The cells cleared in each step of a chain, and the attack expected from them under the marble
// and the column rules.
struct AttackCase {
    std::vector<uint32_t> steps;
    uint32_t marble;
    uint32_t column;
};

// Each step can add an amount of its own, and a chain of several steps adds a bonus from the step
// count and the total, halved with the fraction dropped. For steps 2 and 3 the column rules give
// (2 + 5) / 2 = 3. A single step has no such bonus: a lone 5 gives 1 and 2. The sum is capped at
// 24.
TEST(PuzzleAttack, AttackOfAChainForBothRuleSets)
{
    const AttackCase cases[] = {
        {{}, 0, 0},
        {{3}, 0, 0},
        {{4}, 0, 1},
        {{5}, 1, 2},
        {{3, 3}, 3, 4},   // marble 0 + (2 + 6 - 1) / 2; column 0 + (2 + 6) / 2
        {{5, 4}, 6, 8},   // marble 1 + (2 + 9 - 1) / 2; column 2 + 1 + (2 + 9) / 2
        {{4, 3}, 4, 5},   // marble 0 + (2 + 7 - 1) / 2; column 1 + (2 + 7) / 2
        {{2, 3}, 0, 3},   // a total below 6 adds nothing in the marble rules
        {{12, 12, 12}, 24, 24},
        {{30}, 24, 24},   // capped
    };
    for (const AttackCase& c : cases) {
        uint32_t cleared = 0;
        EXPECT_EQ(attackLines(c.steps.data(), uint32_t(c.steps.size()), marbleAttack, &cleared), c.marble)
            << "marble, " << c.steps.size() << " steps";
        uint32_t total = 0;
        for (uint32_t s : c.steps)
            total += s;
        // The count of cleared cells is the plain sum of the steps, untouched by the cap: one step
        // of 30 still reports 30.
        EXPECT_EQ(cleared, total);
        EXPECT_EQ(attackLines(c.steps.data(), uint32_t(c.steps.size()), columnAttack, &cleared), c.column)
            << "column, " << c.steps.size() << " steps";
    }
}

TEST_F(PuzzleOwnRemoval, AFinishedChainCountsItsCellsAndQueuesItsAttackWithANumber)
{
    seatOwn(0);
    room->chainStep = 2;
    room->clearedPerStep[0] = 5;
    room->clearedPerStep[1] = 4;
    room->clearedInStage = 10;
    room->pendingAttack = 1;
    // The false says that the search found nothing more, which ends the chain. Steps 5 and 4 make
    // an attack of 6, added to the 1 already waiting to give 7, and their 9 cells raise the stage
    // count from 10 to 19.
    afterOwnSearch(game, false, marbleAttack);
    EXPECT_EQ(room->attackCount, 6u);
    EXPECT_EQ(room->pendingAttack, 7u);
    EXPECT_EQ(room->clearedInStage, 19u);
    EXPECT_EQ(room->clearedSinceLanding, 9u);
    EXPECT_EQ(effects->effectKind[0], EffectAttack);
    // The number's value is one below the attack, 5 for an attack of 6.
    EXPECT_EQ(effects->effectValue[0], 5);
    EXPECT_EQ(effects->effectPoint[0].x, 313);
    EXPECT_EQ(effects->effectPoint[0].y, 266);
}

// The first step shows no number. From the second on, the value is the step count before the
// search less one, held at 7: 1 gives 0, 7 gives 6, and both 8 and 40 give 7.
TEST_F(PuzzleOwnRemoval, ChainNumbersShowFromTheSecondStepWithTheirPicture)
{
    seatOwn(0);
    drawBoard(own(), {"111....."});
    struct Case {
        uint32_t stepBefore;
        int shown;
        uint16_t value;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {7, 1, 6}, {8, 1, 7}, {40, 1, 7}};
    for (const Case& c : cases) {
        // Emptying the tables each time keeps the new number in slot 0, where the checks look. The
        // board needs no redrawing, because clearOwnBoard only marks the match and leaves the
        // cells in place.
        effectTablesReset(*effects);
        room->chainStep = c.stepBefore;
        clearOwnBoard(game);
        EXPECT_EQ(room->chainStep, c.stepBefore + 1);
        EXPECT_EQ(effects->effectKind[0] == EffectOwnChain, bool(c.shown)) << c.stepBefore;
        if (c.shown) {
            EXPECT_EQ(effects->effectValue[0], c.value) << c.stepBefore;
        }
    }
    // clearedPerStep keeps its 128 entries: a later step is counted, not stored.
    room->chainStep = chainStepsKept;
    // The 77 in the last entry is a sentinel: step 129 must raise the counter without writing over
    // the last kept entry or beyond it.
    room->clearedPerStep[chainStepsKept - 1] = 77;
    clearOwnBoard(game);
    EXPECT_EQ(room->chainStep, uint32_t(chainStepsKept) + 1);
    EXPECT_EQ(room->clearedPerStep[chainStepsKept - 1], 77u);
}

// The x is the middle of the marked cells' box, held inside the board: column 0 spans 206 to 233
// with its middle at 219, moved in to 206 + 37 = 243. The y lies above the box's middle, by 20 on
// the own board and 10 on a small one: rows 0 to 2 span 422 to 503, so 462 - 20 = 442.
TEST(PuzzleChainNumber, PointsAreHeldInsideTheBoard)
{
    PuzzleLayout layout;
    puzzleRoomLayout(layout);
    const ChainNumberPlace own = ownChainNumberPlace(layout);      // (206,125)-(421,502), 27 px
    const ChainNumberPlace small = seatChainNumberPlace(layout, 4);  // (556,343)-(659,524), 13 px
    struct Case {
        const char* what;
        const ChainNumberPlace* place;
        std::initializer_list<const char*> board;
        int32_t x, y;
    } cases[] = {
        // Three across in row 0 at columns 3-5: box x 287..368, y 476..503.
        {"own, middle of the box, held 35 above the bottom", &own, {"...111.."}, 327, 467},
        {"own, left edge held 37 in", &own, {"1.......", "1.......", "1......."}, 243, 442},
        {"own, right edge held 37 in", &own, {".......1", ".......1", ".......1"}, 384, 442},
        {"own, top row held 75 below the top", &own,
         {".111....", "........", "........", "........", "........", "........", "........", "........",
          "........", "........", "........", "........", "........", "........"}, 273, 200},
        {"small, middle, held 18 above the bottom", &small, {"...111.."}, 614, 506},
        {"small, left edge held 19 in", &small, {"1.......", "1.......", "1......."}, 575, 495},
        {"small, top row held 38 below the top", &small,
         {"111.....", "........", "........", "........", "........", "........", "........", "........",
          "........", "........", "........", "........", "........", "........"}, 575, 381},
    };
    for (const Case& c : cases) {
        BoardGrid grid{};
        drawBoard(grid, c.board);
        MatchFlags flags;
        // The point is worked out from the marked cells, so a board without a match has no box to
        // place a number on.
        ASSERT_TRUE(markGroups(grid, flags)) << c.what;
        const PuzzlePoint p = chainNumberPoint(flags, *c.place);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
}

class PuzzleSeatBoards : public GameTest {};

// Our own board goes through its chain phase by phase, while another seat's is finished within
// this one call. When the 3s go, the 1 from row 3 falls to row 0 beside the two 1s there. That
// second step gives value 0, the same as the second step on the own board.
TEST_F(PuzzleSeatBoards, AnotherSeatsBoardResolvesItsWholeChainAtOnceWithOneNumber)
{
    seatOwn(0);
    seatOther(3);
    // The 3s go with the transparent piece beside them; the 1 falls and
    // completes a row of 1s, the chain's second step.
    drawBoard(grid(3), {"1.......", "3T......", "3.......", "311....."});
    drawItems(grid(3), {"5.......", "........", "........", ".7......"});
    clearSeatBoard(game, 3);
    EXPECT_EQ(boardText(grid(3), 4), "......../......../......../........");
    EXPECT_EQ(markerText(grid(3), 4), "......../......../......../........");
    EXPECT_EQ(effects->effectKind[0], EffectSeatChain);
    EXPECT_EQ(effects->effectValue[0], 0);
}

// The gap at row 3 closes, so the upper 3 comes to rest on the other two and the three clear as a
// vertical line. The 4 and 1 in row 0 stay, and effect slot 0 is still free afterwards.
TEST_F(PuzzleSeatBoards, SettlingClosesGapsAndClearsWithoutANumber)
{
    seatOwn(0);
    seatOther(1);
    useColumnRules();
    drawBoard(grid(1), {"3.......", "........", "3.......", "3.......", "41......"});
    hexaSettleBoard(game, 1);
    EXPECT_EQ(boardText(grid(1), 5), "......../......../......../......../41......");
    EXPECT_EQ(effects->effectKind[0], freeEffect);
}

} // namespace
} // namespace puzzle::testing
