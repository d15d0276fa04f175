/*
 * Checks the room list's own record: the cell layout, the seats, counts, titles and capacities of
 * its slots, and the row window used for scrolling. Nothing is drawn and no click is simulated.
 * The tests change the list through its functions, now and then by writing a field directly, and
 * then read the slots back. Order matters in a slot: the capacity must be set before users can be
 * seated, and the used count is a separate call that empties the seats when it is 0.
 */
#include "framework2d/roomlist/room_list.h"

#include "room_list_fixture.h"

#include <cstring>

namespace fw2d {
namespace {

using testing::RoomListTest;

TEST_F(RoomListTest, CreateLaysOutTwoColumnsOfCellsWithTheirButtons)
{
    create();
    // Ten slots over two columns give 10 / 2 = 5 rows, and a new list shows them all.
    EXPECT_EQ(list.columns, 2);
    EXPECT_EQ(list.totalRows, 5);
    EXPECT_EQ(list.visibleRows, 5);
    EXPECT_EQ(list.visibleSlots, 10);
    EXPECT_EQ(list.topRow, 0);
    struct Case { int32_t slot, left, top; };
    // Cells step by 257 across and 64 down from (15, 90). Slot 9 is column 1 of row 4, so it
    // starts at 15 + 257 = 272 and 90 + 4 * 64 = 346.
    for (Case c : {Case{0, 15, 90}, Case{1, 272, 90}, Case{6, 15, 282}, Case{9, 272, 346}}) {
        const RoomSlot& s = slot(c.slot);
        EXPECT_EQ(s.left, c.left) << c.slot;
        EXPECT_EQ(s.top, c.top) << c.slot;
        // Right and bottom edges are inclusive: the 254 by 61 background ends at left + 253 and
        // top + 60. The 63 by 25 buttons follow the same rule, 96 to 158 across.
        EXPECT_EQ(s.right, c.left + 253) << c.slot;
        EXPECT_EQ(s.bottom, c.top + 60) << c.slot;
        EXPECT_EQ(s.makeButton.left, c.left + 96);
        EXPECT_EQ(s.makeButton.top, c.top + 28);
        EXPECT_EQ(s.makeButton.right, c.left + 158);
        EXPECT_EQ(s.makeButton.bottom, c.top + 52);
        EXPECT_EQ(s.makeButton.firstFrame, 5);
        EXPECT_EQ(s.joinButton.left, c.left + 188);
        EXPECT_EQ(s.joinButton.right, c.left + 250);
        EXPECT_EQ(s.joinButton.firstFrame, 2);
        EXPECT_EQ(s.joinButton.kind, uint32_t(ButtonKindThreeFrame));
        EXPECT_EQ(s.joinButton.mouse, &mouse);
        EXPECT_EQ(s.players, 0);
        for (int16_t user : s.userNumber)
            EXPECT_EQ(user, roomSeatEmpty);
    }
}

TEST_F(RoomListTest, CreateRefusesBadCountsAMissingSpriteAndAFullPool)
{
    // A pool with room for the sprite set and one slot.
    WorkPool measure;
    ASSERT_EQ(poolCreate(measure, 1 << 20), 1);
    SpriteSet probe;
    ASSERT_EQ(spriteSetLoad(probe, "Sprite\\lobyRoom.spr", measure), 1);
    // What the sprite set alone takes from a pool. The sizes below build on it, so they stay right
    // when the sprite or RoomSlot changes.
    const uint32_t spriteBytes = measure.used;
    // Adding 3 and masking with ~3 rounds the size up to a multiple of 4.
    const uint32_t oneSlot = (spriteBytes + uint32_t(sizeof(RoomSlot)) + 3) & ~3u;
    const uint32_t tenSlots = (spriteBytes + 10 * uint32_t(sizeof(RoomSlot)) + 3) & ~3u;
    poolFree(measure);

    // Every case gets its own pool and list, so a refused creation leaves nothing behind for the
    // next one.
    struct Case { const char* what; int32_t slots; const char* file; uint32_t poolSize; int result; };
    const Case cases[] = {
        {"zero slots", 0, "Sprite\\lobyRoom.spr", 1 << 20, 0},
        {"odd count", 9, "Sprite\\lobyRoom.spr", 1 << 20, 0},
        {"negative count", -2, "Sprite\\lobyRoom.spr", 1 << 20, 0},
        {"no sprite", 10, "Sprite\\missing.spr", 1 << 20, 0},
        {"pool too small for the slots", 10, "Sprite\\lobyRoom.spr", oneSlot, 0},
        {"pool just big enough", 10, "Sprite\\lobyRoom.spr", tenSlots, 1},
        {"two slots", 2, "Sprite\\lobyRoom.spr", 1 << 20, 1},
    };
    for (const Case& c : cases) {
        WorkPool small;
        ASSERT_EQ(poolCreate(small, c.poolSize), 1);
        RoomList fresh;
        EXPECT_EQ(roomListCreate(fresh, pokerRoomListLayout(), c.slots, x0, y0, c.file, nullptr, nullptr, font, small),
                  c.result)
            << c.what;
        poolFree(small);
    }
}

TEST_F(RoomListTest, SeatsFillTheFirstFreeSeatBelowTheCapacity)
{
    create();
    roomListSetCapacity(list, 3, 5);
    // With a capacity of 5, users 1 to 5 take seats 0 to 4 and user 6 is dropped without
    // disturbing them.
    for (int32_t user = 1; user <= 6; ++user)
        roomListSeat(list, 3, user, 1, 2, 1203, 702, 4, "abc");
    // The sixth finds no seat below the capacity.
    EXPECT_EQ(std::vector<int16_t>(slot(3).userNumber, slot(3).userNumber + 6),
              (std::vector<int16_t>{1, 2, 3, 4, 5, roomSeatEmpty}));

    // Unseating leaves a hole at seat 1 and the others stay put, so user 7 lands there and not
    // behind user 5.
    roomListUnseat(list, 3, 2);
    roomListUnseat(list, 3, 9);  // not seated: nothing
    EXPECT_EQ(slot(3).userNumber[1], roomSeatEmpty);
    roomListSeat(list, 3, 7, 0, 3, 1101, 501, 9, "seven");
    EXPECT_EQ(slot(3).userNumber[1], 7);
    EXPECT_EQ(slot(3).sex[1], 0);
    EXPECT_EQ(slot(3).bodyType[1], 3);
    EXPECT_EQ(slot(3).face[1], 1101);
    EXPECT_EQ(slot(3).hair[1], 501);
    EXPECT_EQ(slot(3).level[1], 9);
    EXPECT_STREQ(slot(3).userId[1], "seven");

    // Used count 0 empties the seats; a count above 0 keeps them.
    roomListSetUsed(list, 3, 5);
    EXPECT_EQ(slot(3).players, 5);
    EXPECT_EQ(slot(3).userNumber[0], 1);
    roomListSetUsed(list, 3, 0);
    for (int16_t user : slot(3).userNumber)
        EXPECT_EQ(user, roomSeatEmpty);

    // Without a capacity no one is seated; clearing empties everything.
    roomListSeat(list, 4, 1, 1, 1, 0, 0, 0, "x");
    EXPECT_EQ(slot(4).userNumber[0], roomSeatEmpty);
    fillRoom(5, 6, 6);
    roomListSetTitle(list, 5, "room");
    list.slots[5].secret = 1;
    // The result is the number of slots cleared, here all ten.
    EXPECT_EQ(roomListClear(list), 10);
    EXPECT_EQ(slot(5).players, 0);
    EXPECT_EQ(slot(5).capacity, 0);
    EXPECT_EQ(slot(5).secret, 0u);
    EXPECT_EQ(slot(5).userNumber[5], roomSeatEmpty);
}

TEST_F(RoomListTest, UnseatComparesUserNumbersAsSixteenBits)
{
    create();
    fillRoom(0, 6, 0);
    roomListSeat(list, 0, 40000, 1, 1, 0, 0, 0, "big");
    // 40000 does not fit a signed 16-bit seat number and is kept as 40000 - 65536 = -25536. Both
    // values share their low 16 bits, so either one finds the seat.
    roomListUnseat(list, 0, 40000 - 65536);
    EXPECT_EQ(slot(0).userNumber[0], roomSeatEmpty);
}

TEST_F(RoomListTest, IdsAndTitlesAreCutWithinTheirFieldsOnACharacterBoundary)
{
    create();
    roomListSetCapacity(list, 0, 6);
    roomListSeat(list, 0, 1, 1, 1, 0, 0, 0, "abcdefghijklmnopq");
    EXPECT_STREQ(slot(0).userId[0], "abcdefghijklm");

    // 15 two-byte characters and one more: 31 bytes would split the 16th.
    std::string title = "x";
    for (int i = 0; i < 16; ++i)
        title += plat::cp949("방");
    // The title is 1 + 16 * 2 = 33 bytes. The first 31 are the x and 15 whole characters, so the
    // cut falls cleanly.
    roomListSetTitle(list, 0, title.c_str());
    EXPECT_EQ(std::string(slot(0).title), title.substr(0, 31));
    // One more leading byte shifts the pairs: 2 + 14 * 2 = 30 bytes are whole, and a 31st would be
    // half a character, so it is dropped too.
    roomListSetTitle(list, 0, ("a" + title).c_str());
    EXPECT_EQ(std::string(slot(0).title), ("a" + title).substr(0, 30));
}

TEST_F(RoomListTest, OutOfRangeSlotsSeatsAndCountsAreIgnored)
{
    create();
    fillRoom(0, 6, 2);
    fillRoom(9, 5, 1);
    // A byte copy of all the slots, so a stray write to any field of any slot shows up in the
    // comparison at the end.
    std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(list.slots),
                                reinterpret_cast<const uint8_t*>(list.slots + list.slotCount));
    // -1 and 10 lie just outside the ten slots. -65536 has zero low 16 bits, so an index cut to 16
    // bits would wrongly reach slot 0, where user 100 sits.
    for (int32_t bad : {-1, 10, 11, 1000, -65536}) {
        roomListSeat(list, bad, 1, 1, 1, 0, 0, 0, "x");
        roomListUnseat(list, bad, 100);
        roomListSetUsed(list, bad, 0);
        roomListSetTitle(list, bad, "t");
        roomListSetCapacity(list, bad, 6);
        EXPECT_EQ(roomListSlot(list, bad), nullptr) << bad;
    }
    // Player counts and capacities outside what a room can hold.
    roomListSetUsed(list, 0, 7);
    roomListSetUsed(list, 0, -1);
    roomListSetCapacity(list, 0, 0);
    roomListSetCapacity(list, 0, 7);
    const std::vector<uint8_t> after(reinterpret_cast<const uint8_t*>(list.slots),
                                     reinterpret_cast<const uint8_t*>(list.slots + list.slotCount));
    EXPECT_EQ(before, after);
    EXPECT_EQ(roomListSlot(list, 9), &list.slots[9]);
}

TEST_F(RoomListTest, SetRowsKeepsTheLastRowsFilled)
{
    create();
    // The top row may be at most the 5 total rows less the visible ones. With 3 visible the limit
    // is 2, so a top row of 3 is pulled back to 2.
    struct Case { int32_t topBefore, rows, visibleRows, topAfter; };
    const Case cases[] = {
        {2, 5, 5, 0},  // all rows: back to the top
        {2, 3, 3, 2},  // rows 2-4 still fill the cells
        {3, 3, 3, 2},
        {1, 0, 3, 1},  // ignored
        {1, 6, 3, 1},  // more rows than there are: ignored
    };
    for (const Case& c : cases) {
        // Each case starts from three visible rows, which is what the ignored counts 0 and 6 must
        // leave in place. The top row is written after this call, since the call may move it.
        roomListSetRows(list, 3);
        list.topRow = c.topBefore;
        roomListSetRows(list, c.rows);
        EXPECT_EQ(list.visibleRows, c.visibleRows) << c.rows;
        EXPECT_EQ(list.visibleSlots, c.visibleRows * 2) << c.rows;
        EXPECT_EQ(list.topRow, c.topAfter) << c.topBefore << " " << c.rows;
    }
}

} // namespace
} // namespace fw2d
