// The room data and its number grids.
#include "billiards/records/room_data.h"
#include "platform/compiler/false_alarms.h"

#include <gtest/gtest.h>

namespace billiards {
namespace {

// The side keeps its default here, so the fill has no block to number.
TEST(NumberGrid, SideZeroLeavesEveryCellZero)
{
    CNumberGrid g;
    g.numberGridFill();
    for (const CNumberGrid::Cell& c : g.cells)
        EXPECT_EQ(c, (CNumberGrid::Cell{0, 0}));
}

// Cells lie five to a row, so row i, column j is cells[5 * i + j]. With side 3 the block covers
// indexes 0..2, 5..7 and 10..12, while 3, 4 and 15 lie outside it.
TEST(NumberGrid, SideThreeNumbersTheBlockAndKeepsTheRest)
{
    CNumberGrid g;
    g.cells[3] = {77, 1};      // first row, outside the block
    g.cells[5 * 3] = {88, 1};  // fourth row
    g.cells[4] = {9, 9};
    g.cells[0] = {50, 1};      // inside: overwritten, flag cleared
    g.side = 3;
    g.numberGridFill();
    const uint8_t expected[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // The numbers run on without the gaps of the five-wide rows: i = 1, j = 2 is index 7 and holds
    // 6.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(g.cells[5 * i + j], (CNumberGrid::Cell{expected[i][j], 0})) << i << "," << j;
    EXPECT_EQ(g.cells[3], (CNumberGrid::Cell{77, 1}));
    EXPECT_EQ(g.cells[15], (CNumberGrid::Cell{88, 1}));
    EXPECT_EQ(g.cells[4], (CNumberGrid::Cell{9, 9}));
}

TEST(RoomData, EnteringATableClearsOnlyItsFields)
{
    CRoomData room;
    room.roomNumber = 7;
    room.masterName = "amy";
    room.memberCount = 3;
    room.optionValue = 1;
    room.turnCounter = 5;
    // This name must survive the clear although the companion set next to it must not.
    room.shooterName = "amy";
    // g++ 12's false alarm on assigning a short literal to a string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    room.shooterCompanion = "x";
    SUITE_GCC_FALSE_ALARM_END
    room.members[0].name = "amy";
    room.enterTableClear();
    EXPECT_EQ(room.memberCount, 0);
    EXPECT_EQ(room.optionValue, 0);
    EXPECT_EQ(room.turnCounter, 0);
    EXPECT_EQ(room.shooterCompanion, "");
    EXPECT_EQ(room.roomNumber, 7);
    EXPECT_EQ(room.masterName, "amy");
    EXPECT_EQ(room.shooterName, "amy");
    EXPECT_EQ(room.members[0].name, "amy");
}

// Cleared slots have empty names, so a plain comparison would find slot 0 for an empty name.
TEST(RoomData, MembersByNameNeverMatchAnEmptyName)
{
    CRoomData room;
    room.clearMembers();
    room.members[2].name = "bob";
    // The addresses are compared: the lookup gives the slot itself, not a copy.
    EXPECT_EQ(room.memberByName("bob"), &room.members[2]);
    EXPECT_EQ(room.memberByName(""), nullptr);
    EXPECT_EQ(room.memberByName("amy"), nullptr);
    // A cleared slot is not all empty: its last two texts are "A" and "0".
    EXPECT_EQ(room.members[0], (RoomMemberTexts{"", "", "", "A", "0"}));
}

} // namespace
} // namespace billiards
