// The room's layout table, read against the rectangles as the room's screen
// is drawn (written here in the "(left,top)-(right,bottom)" form, one row of
// six screen slots per entry), and the column client's single difference.
#include "platform/compiler/false_alarms.h"
#include "puzzle/game/puzzle_layout.h"
#include "puzzle/game/puzzle_room.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace puzzle {
namespace {

// Reads the table's text form back into rectangles, stopping at the first text that does not fit
// the pattern. Entries after such a place would not be compared, so the text must keep to the
// exact form.
std::vector<PuzzleRect> parseRects(const char* text)
{
    std::vector<PuzzleRect> rects;
    const char* p = text;
    PuzzleRect r{};
    int used = 0;
    // %n stores how many characters were read and is not counted in sscanf's result, so a full
    // match gives 4. That count then moves p past the rectangle, and the inner loop skips the
    // separator.
    while (std::sscanf(p, " (%d,%d)-(%d,%d)%n", &r.left, &r.top, &r.right, &r.bottom, &used) == 4) {
        rects.push_back(r);
        p += used;
        while (*p == ';' || *p == ' ')
            ++p;
    }
    return rects;
}

// Works as parseRects does, with two numbers to an entry, so a full match gives 2.
std::vector<PuzzlePoint> parsePoints(const char* text)
{
    std::vector<PuzzlePoint> points;
    const char* p = text;
    PuzzlePoint pt{};
    int used = 0;
    while (std::sscanf(p, " (%d,%d)%n", &pt.x, &pt.y, &used) == 2) {
        points.push_back(pt);
        p += used;
        while (*p == ';' || *p == ' ')
            ++p;
    }
    return points;
}

// Turning both sides into text lets one comparison cover all four edges, and a failure prints the
// rectangles in the form the table uses.
std::string show(const PuzzleRect& r)
{
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
    SUITE_GCC_FALSE_ALARM_END
}

// One table line: the label for failures, a function that finds the first rectangle of the member
// in a given layout, and the expected rectangles in slot order. The text decides how many are
// compared, so it must not list more than the member holds.
struct RectRow {
    const char* entry;
    const PuzzleRect* (*field)(const PuzzleLayout&);
    const char* rects;
};

// The argument may be a single box or the first element of an array, such as nameBox[0]; both
// yield a pointer to a PuzzleRect. The lambda captures nothing, which is what lets it convert to
// the plain function pointer in RectRow.
#define RECTS(name) [](const PuzzleLayout& l) -> const PuzzleRect* { return &l.name; }

// Slot 0 has the large board and slots 1 to 5 the small ones. The lower text lines are written out
// in full and not computed from nameBox, so each one is checked by itself: the tops for slot 0 run
// 24, 40, 56, 72.
const RectRow rectRows[] = {
    {"nameBox", RECTS(nameBox[0]),
     "(284,24)-(385,37); (572,15)-(640,28); (690,15)-(757,28); (454,278)-(519,291); (572,278)-(636,291); "
     "(690,278)-(753,291)"},
    {"line2Box, 16 lower", RECTS(line2Box[0]),
     "(284,40)-(385,53); (572,31)-(640,44); (690,31)-(757,44); (454,294)-(519,307); (572,294)-(636,307); "
     "(690,294)-(753,307)"},
    {"line3Box, 32 lower", RECTS(line3Box[0]),
     "(284,56)-(385,69); (572,47)-(640,60); (690,47)-(757,60); (454,310)-(519,323); (572,310)-(636,323); "
     "(690,310)-(753,323)"},
    {"line4Box, 48 lower", RECTS(line4Box[0]),
     "(284,72)-(385,85); (572,63)-(640,76); (690,63)-(757,76); (454,326)-(519,339); (572,326)-(636,339); "
     "(690,326)-(753,339)"},
    {"avatarBox", RECTS(avatarBox[0]),
     "(205,21)-(260,86); (556,79)-(661,262); (672,79)-(777,262); (440,342)-(545,525); (556,342)-(661,525); "
     "(672,342)-(777,525)"},
    {"ownInfoBox", RECTS(ownInfoBox), "(205,124)-(422,503)"},
    {"seatPanel", RECTS(seatPanel[0]),
     "(204,9)-(421,87); (554,9)-(659,60); (670,9)-(775,60); (438,272)-(543,323); (554,272)-(659,323); "
     "(670,272)-(775,323)"},
    {"boardRect", RECTS(boardRect[0]),
     "(206,125)-(421,502); (556,80)-(659,261); (672,80)-(775,261); (440,343)-(543,524); (556,343)-(659,524); "
     "(672,343)-(775,524)"},
    {"titleBox", RECTS(titleBox), "(7,63)-(193,90)"},
    {"nextPieceBox", RECTS(nextPieceBox), "(458,107)-(511,133)"},
    {"noItemsBox", RECTS(noItemsBox), "(204,515)-(422,559)"},
    {"resultBox", RECTS(resultBox[0]),
     "(268,208)-(357,251); (560,104)-(647,145); (676,104)-(763,145); (444,372)-(531,413); (560,372)-(647,413); "
     "(676,372)-(763,413)"},
    {"itemSlotsBox", RECTS(itemSlotsBox), "(206,516)-(421,535)"},
    {"itemTextBox", RECTS(itemTextBox), "(206,541)-(421,558)"},
    {"effectIconsBox", RECTS(effectIconsBox[0]),
     "(206,95)-(295,112); (555,65)-(599,73); (671,65)-(715,73); (439,328)-(483,336); (555,328)-(599,336); "
     "(671,328)-(715,336)"},
    {"shieldIconsBox", RECTS(shieldIconsBox[0]),
     "(318,95)-(407,112); (609,65)-(653,73); (725,65)-(769,73); (493,328)-(537,336); (609,328)-(653,336); "
     "(725,328)-(769,336)"},
    {"gaugeBox", RECTS(gaugeBox), "(173,124)-(190,267)"},
};

TEST(PuzzleLayout, EveryRectangleIsWhereTheRoomScreenHasIt)
{
    PuzzleLayout layout;
    // Filling the layout with a recognisable pattern first means that a rectangle puzzleRoomLayout
    // leaves unset shows up as a wrong value, not as a leftover that might happen to fit.
    std::memset(&layout, 0x5A, sizeof layout);
    puzzleRoomLayout(layout);
    for (const RectRow& row : rectRows) {
        const std::vector<PuzzleRect> want = parseRects(row.rects);
        // An entry that parses to nothing would pass without comparing anything, so it has to stop
        // the test.
        ASSERT_FALSE(want.empty()) << row.entry;
        const PuzzleRect* got = row.field(layout);
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(show(got[k]), show(want[k])) << row.entry << " slot " << k;
    }
}

// The got pointers lead into the local layout, so it must be filled before the comparison and
// outlive the rows. The label and badge points have one entry per screen slot, while teamMarkPoint
// is a list of four.
TEST(PuzzleLayout, EveryPointIsWhereTheRoomScreenHasIt)
{
    PuzzleLayout layout;
    puzzleRoomLayout(layout);
    struct Row {
        const char* entry;
        const PuzzlePoint* got;
        const char* points;
    } rows[] = {
        {"seatLabelPoint", layout.seatLabelPoint, "(390,30); (627,15); (744,15); (510,279); (627,279); (744,279)"},
        {"levelBadgePoint", layout.levelBadgePoint, "(266,22); (555,13); (673,13); (437,276); (555,276); (672,276)"},
        {"teamMarkPoint", layout.teamMarkPoint, "(14,101); (14,132); (14,156); (14,180)"},
    };
    for (const Row& row : rows) {
        const std::vector<PuzzlePoint> want = parsePoints(row.points);
        ASSERT_FALSE(want.empty()) << row.entry;
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(row.got[k].x, want[k].x) << row.entry << " " << k;
            EXPECT_EQ(row.got[k].y, want[k].y) << row.entry << " " << k;
        }
    }
}

// Ties the pixel rectangles to the cell constants, so that a change of cell size or board size
// without a matching change of the layout fails here. Slot 0 uses ownCellSize and slots 1 to 5 use
// smallCellSize.
TEST(PuzzleLayout, BoardsHoldEightByFourteenCellsAndTheNextPieceBoxesHoldTheirPiece)
{
    PuzzleLayout marble;
    PuzzleLayout column;
    puzzleRoomLayout(marble);
    hexaRoomLayout(column);
    // Right and bottom are the last pixels inside the rectangle, hence the added one: 206 to 421
    // is 216 pixels, which is eight cells of 27.
    const auto width = [](const PuzzleRect& r) { return r.right - r.left + 1; };
    const auto height = [](const PuzzleRect& r) { return r.bottom - r.top + 1; };
    EXPECT_EQ(width(marble.boardRect[0]), boardColumns * ownCellSize);
    EXPECT_EQ(height(marble.boardRect[0]), boardRows * ownCellSize);
    for (int k = 1; k < 6; ++k) {
        EXPECT_EQ(width(marble.boardRect[k]), boardColumns * smallCellSize) << k;
        EXPECT_EQ(height(marble.boardRect[k]), boardRows * smallCellSize) << k;
    }
    // A pair lying side by side; a column of three blocks.
    EXPECT_EQ(width(marble.nextPieceBox), 2 * ownCellSize);
    EXPECT_EQ(height(marble.nextPieceBox), ownCellSize);
    // The column's box turns the shape upright: 472 to 498 is one cell of 27 across, and 124 to
    // 204 is 81, three cells high.
    EXPECT_EQ(width(column.nextPieceBox), ownCellSize);
    EXPECT_EQ(height(column.nextPieceBox), 3 * ownCellSize);
}

TEST(PuzzleLayout, TheColumnClientDiffersInTheNextPieceBoxOnly)
{
    PuzzleLayout marble;
    PuzzleLayout column;
    puzzleRoomLayout(marble);
    hexaRoomLayout(column);
    EXPECT_EQ(show(column.nextPieceBox), "(472,124)-(498,204)");
    // With the one known difference evened out, the byte comparison covers all the other members
    // without naming them, and so takes in members added later. It depends on both functions
    // filling the whole structure, since an unset byte could differ between the two.
    column.nextPieceBox = marble.nextPieceBox;
    EXPECT_EQ(std::memcmp(&marble, &column, sizeof marble), 0);
}

} // namespace
} // namespace puzzle
