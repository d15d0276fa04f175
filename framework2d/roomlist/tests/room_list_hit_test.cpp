#include "framework2d/roomlist/room_list.h"

#include "room_list_fixture.h"

namespace fw2d {
namespace {

using testing::RoomListTest;
using testing::cellLeft;
using testing::cellTop;

// Cells of the poker layout at (15, 90): cell k at 15 + 257 (k mod 2), 90 + 64 (k / 2).

struct RoomListHitTest : RoomListTest {
    void SetUp() override
    {
        RoomListTest::SetUp();
        create();
        fillRoom(0, 6, 2);  // users 100, 101; join shown
        //          slot 1 free: make shown
        fillRoom(2, 5, 5);  // full
        fillRoom(3, 6, 1);  // user 100
    }
    // One tick with a press and nothing else; the events are cleared after it.
    int pressAt(int32_t x, int32_t y, int (*test)(RoomList&) = roomListHitTest)
    {
        press(x, y);
        const int result = test(list);
        mouse.leftEvent = MouseNoEvent;
        plat::inputState().held[plat::VK_LBUTTON] = false;
        mouse.leftDown = 0;
        return result;
    }
};

TEST_F(RoomListHitTest, ButtonsAndFacesAnswerWithTheirResults)
{
    struct Case {
        const char* what;
        int32_t x, y;
        bool fullClick;  // press and release, else a press alone
        int result;
        int32_t hitSlot;  // after the case; -1: unchanged from before
    };
    const Case cases[] = {
        {"join of a room with seats left", cellLeft(0) + 200, cellTop(0) + 30, true, RoomHitJoin, 0},
        {"make in a free slot", cellLeft(1) + 100, cellTop(1) + 30, true, RoomHitMake, 1},
        {"join place of a full room", cellLeft(2) + 200, cellTop(2) + 30, true, RoomHitNothing, 2},
        {"second face", cellLeft(0) + 6 + 30 + 20, cellTop(0) + 24, false, 101, 0},
        {"where two boxes overlap, the first face", cellLeft(0) + 6 + 30, cellTop(0) + 30, false, 100, 0},
        {"first face", cellLeft(0) + 47, cellTop(0) + 55, false, 100, 0},
        {"face of another cell", cellLeft(3) + 20, cellTop(3) + 40, false, 100, 3},
        {"third place of a room with two", cellLeft(0) + 6 + 60 + 12, cellTop(0) + 30, false, RoomHitNothing, 0},
        {"outside every cell", 5, 5, false, RoomHitNothing, -1},
        {"between cells", cellLeft(0) + 255, cellTop(0) + 30, false, RoomHitNothing, -1},
        {"a press alone on make", cellLeft(1) + 100, cellTop(1) + 30, false, RoomHitNothing, 1},
    };
    for (const Case& c : cases) {
        list.hitSlot = 7;
        const int result = c.fullClick ? click(c.x, c.y) : pressAt(c.x, c.y);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(list.hitSlot, c.hitSlot < 0 ? 7 : c.hitSlot) << c.what;
        // Whatever a case armed is let go before the next one.
        release(0, 0);
        roomListHitTest(list);
        mouse.leftEvent = MouseNoEvent;
    }
}

TEST_F(RoomListHitTest, FaceBoxEdgesAreIncluded)
{
    const int32_t l = cellLeft(3), t = cellTop(3);
    struct Case { int32_t x, y; int result; };
    const Case cases[] = {
        {l + 6, t + 24, 100},  {l + 47, t + 24, 100}, {l + 6, t + 55, 100}, {l + 47, t + 55, 100},
        {l + 5, t + 30, -1},   {l + 48, t + 30, -1},  {l + 20, t + 23, -1},  {l + 20, t + 56, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pressAt(c.x, c.y), c.result) << c.x - l << "," << c.y - t;
        EXPECT_EQ(pressAt(c.x, c.y, roomListFaceHitTest), c.result) << c.x - l << "," << c.y - t;
    }
}

TEST_F(RoomListHitTest, FacesArePackedAfterAnUnseat)
{
    roomListUnseat(list, 0, 100);
    EXPECT_EQ(pressAt(cellLeft(0) + 20, cellTop(0) + 40), 101);
    EXPECT_EQ(pressAt(cellLeft(0) + 50, cellTop(0) + 40), -1);  // only in the first box's overlap
    EXPECT_EQ(pressAt(cellLeft(0) + 70, cellTop(0) + 40), -1);
}

TEST_F(RoomListHitTest, UserNumbersComeBackAsSixteenBitValues)
{
    roomListSetUsed(list, 3, 0);
    roomListSeat(list, 3, 40000, 1, 1, 0, 0, 0, "big");
    roomListSetUsed(list, 3, 1);
    EXPECT_EQ(pressAt(cellLeft(3) + 20, cellTop(3) + 40), 40000);
}

TEST_F(RoomListHitTest, FaceHitTestLeavesButtonsAndTheHitSlotAlone)
{
    list.hitSlot = 7;
    EXPECT_EQ(pressAt(cellLeft(0) + 200, cellTop(0) + 30, roomListFaceHitTest), RoomHitNothing);
    EXPECT_EQ(slot(0).joinButton.armed, 0);
    EXPECT_EQ(pressAt(cellLeft(0) + 40, cellTop(0) + 30, roomListFaceHitTest), 100);
    EXPECT_EQ(list.hitSlot, 7);
}

TEST_F(RoomListHitTest, OverFaceCountsPlayersAtThePointer)
{
    struct Case { int32_t x, y; int over; };
    const Case cases[] = {
        {cellLeft(0) + 6 + 30, cellTop(0) + 40, 1},       // second of two players
        {cellLeft(0) + 6 + 60 + 15, cellTop(0) + 40, 0},  // third place
        {cellLeft(1) + 20, cellTop(1) + 40, 0},           // free slot
        {cellLeft(2) + 6 + 120 + 20, cellTop(2) + 55, 1}, // fifth of five
        {cellLeft(3) + 20, cellTop(3) + 23, 0},
    };
    for (const Case& c : cases) {
        moveTo(c.x, c.y);
        EXPECT_EQ(roomListOverFace(list), c.over) << c.x << "," << c.y;
    }
    // It counts players, not seats.
    roomListUnseat(list, 0, 100);
    moveTo(cellLeft(0) + 6 + 30 + 30, cellTop(0) + 40);
    EXPECT_EQ(roomListOverFace(list), 1);
}

TEST_F(RoomListHitTest, WithoutAMouseNothingIsHit)
{
    roomListSetMouse(list, nullptr);
    EXPECT_EQ(roomListHitTest(list), RoomHitNothing);
    EXPECT_EQ(roomListFaceHitTest(list), RoomHitNothing);
    EXPECT_EQ(roomListOverFace(list), 0);
}

TEST_F(RoomListHitTest, ScrollingMovesTheTopRowAndTheCellsShowLaterSlots)
{
    attachScroll();
    roomListSetRows(list, 3);
    fillRoom(4, 6, 1);
    roomListSetUsed(list, 4, 0);
    roomListSetCapacity(list, 4, 6);
    roomListSeat(list, 4, 444, 1, 1, 0, 0, 0, "four");
    roomListSetUsed(list, 4, 1);

    // The forward arrow at the bottom of the bar: one row per click.
    EXPECT_EQ(click(530, 400), RoomHitScroll);
    EXPECT_EQ(list.topRow, 1);
    EXPECT_EQ(click(530, 400), RoomHitScroll);
    EXPECT_EQ(list.topRow, 2);
    EXPECT_EQ(click(530, 400), RoomHitNothing);  // already at the last row
    EXPECT_EQ(list.topRow, 2);

    // Cell 0 now shows slot 4: its face, its hit slot and its buttons.
    list.hitSlot = -1;
    EXPECT_EQ(pressAt(cellLeft(0) + 20, cellTop(0) + 40), 444);
    EXPECT_EQ(list.hitSlot, 4);
    release(0, 0);
    roomListHitTest(list);
    EXPECT_EQ(click(cellLeft(0) + 200, cellTop(0) + 30), RoomHitJoin);
    EXPECT_EQ(list.hitSlot, 4);
    // Cell 1 shows free slot 5.
    EXPECT_EQ(click(cellLeft(1) + 100, cellTop(1) + 30), RoomHitMake);
    EXPECT_EQ(list.hitSlot, 5);
    // The cells below the three rows are not on screen.
    EXPECT_EQ(click(cellLeft(0) + 200, cellTop(6) + 30), RoomHitNothing);

    // A press on the track pages back.
    EXPECT_EQ(pressAt(530, 110), RoomHitScroll);
    EXPECT_EQ(list.topRow, 0);
}

} // namespace
} // namespace fw2d
