// The waiting room's room grid, its scroll bar and the user list.
#include "billiards/assets/pvk_image.h"
#include "billiards/widgets/user_list.h"
#include "billiards/widgets/wait_room_grid.h"
#include "billiards/widgets/tests/widget_fixture.h"
#include "platform/compiler/false_alarms.h"

namespace billiards::testing {
namespace {

class GridTest : public WidgetTest {
protected:
    CWaitRoomGrid grid;
    plat::Picture rooms;

    // The view's set-up: six frames of 162 x 50 in the room picture, cells
    // every 170 across and 56 down from (43, 66), 3 x 24, six rows a page.
    void SetUp() override
    {
        WidgetTest::SetUp();
        // 972 / 162 gives six frames in a single row, blocks 0 to 5.
        putBlocks("groom.pvk", 972, 50, 162, 50);
        // Digits 0..9 of 11 x 12 in the first row; the locks' masks and pictures below.
        putPicture("waitnum.pvk", 110, 30, [](int x, int y) {
            // Each digit is 11 pixels wide, so digit d has block colour 20 + d.
            if (y < 12)
                return blockColour(20 + x / 11);
            // Row 12 is a blank line between the digits and the locks, so a digit copied one row
            // too tall would show as a zero pixel.
            if (y < 13)
                return 0u;
            // From row 13 on the pieces are 19 wide: the pictures at x 0 and 19 are blocks 40 and
            // 41, and the masks from 38 to 75 are black.
            return (x >= 38 && x < 76) ? 0u : blockColour(40 + x / 19);
        });
        // The loaders return 0 for success while the layout call below returns 1, so the two kinds
        // of check are not interchangeable.
        ASSERT_EQ(grid.waitRoomGridLoadImage("waitnum.pvk"), 0);
        ASSERT_EQ(loadPvkImage("groom.pvk", rooms), 0);
        grid.waitRoomGridAttachBitmap(&rooms);
        // Cells of 162 x 50 spaced 170 x 56 leave gaps of 8 pixels across and 6 down, which belong
        // to no room.
        grid.waitRoomGridSetGeometry(0, 162, 50, 170, 56);
        grid.waitRoomGridSetOrigin(43, 66);
        // Columns times rows has to be 72, the fixed number of cells; 3 * 24 fits.
        ASSERT_EQ(grid.waitRoomGridSetLayout(3, 24), 1);
        grid.waitRoomGridSetRowsPerPage(6);
    }
    // The default mouse (0, 0) is off the grid, so no room shows its hover frame. The function
    // returns void because ASSERT_EQ can be used only in such a function.
    void draw(int mx = 0, int my = 0)
    {
        plat::PictureCanvas dc = canvas();
        ASSERT_EQ(grid.waitRoomGridDraw(dc, mx, my), 1);
    }
};

TEST_F(GridTest, HitTestsOfTheFirstPage)
{
    struct Case {
        int x, y;
        int32_t cell;
    };
    // Rooms are numbered from 1 and 0 means none. At (43 + 340, 66 + 5 * 56) the column is 2 and
    // the row 5, so the room is 5 * 3 + 2 + 1 = 18. Offset 161 is the last pixel of a cell and 162
    // already the gap, while a seventh row is off the page.
    const Case cases[] = {
        {43, 66, 1}, {43 + 170, 66, 2}, {43 + 162, 66, 0}, {43 + 161, 66 + 49, 1}, {43 + 340, 66 + 5 * 56, 18},
        {43, 66 + 6 * 56, 0}, {42, 66, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.waitRoomGridHitTest(c.x, c.y), c.cell) << c.x << "," << c.y;
        if (c.cell == 0) {
            EXPECT_EQ(grid.lastError(), 104);
        }
    }
    // Skipping one row skips three rooms, so the first cell becomes room 4.
    grid.waitRoomGridSetFirstRow(1);
    EXPECT_EQ(grid.waitRoomGridHitTest(43, 66), 4);
}

TEST_F(GridTest, ALayoutThatIsNot72CellsIsRefusedButKept)
{
    // 4 * 20 is 80 cells. The call returns 0 and records 102, yet the new numbers are stored, so a
    // caller must look at the result and cannot learn of the refusal by reading the layout back.
    EXPECT_EQ(grid.waitRoomGridSetLayout(4, 20), 0);
    EXPECT_EQ(grid.lastError(), 102);
    int32_t c = 0, r = 0;
    grid.waitRoomGridGetLayout(c, r);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 20);
}

TEST_F(GridTest, IndexesOutsideTheGridAreRefusedWith101)
{
    // These calls take indexes from 0 to 71, unlike the hit test, whose room numbers start at 1;
    // 72 is therefore the first one refused.
    for (int32_t index : {-1, 72, 1000}) {
        EXPECT_EQ(grid.waitRoomGridSetRoom(index, "x", 0), 0) << index;
        EXPECT_EQ(grid.waitRoomGridSetPlayers(index, 2, 4), 0) << index;
        EXPECT_EQ(grid.waitRoomGridGetPassword(index), 0) << index;
        EXPECT_EQ(grid.waitRoomGridSetState(index, 2), 0) << index;
        EXPECT_EQ(grid.lastError(), 101);
    }
}

TEST_F(GridTest, LongTitlesKeep17BytesAndDots)
{
    struct Case {
        std::string title;
        std::string shown;
    };
    // Twenty bytes still fit and stay whole. A longer title is cut to 17 bytes plus three dots, 20
    // again. In the last case byte 17 would be the first half of a double-byte character, so the
    // cut falls back to 16.
    const Case cases[] = {
        {std::string(25, 't'), std::string(17, 't') + "..."},
        {std::string(20, 't'), std::string(20, 't')},
        {std::string(16, 't') + k("가나다"), std::string(16, 't') + "..."},
    };
    for (const Case& c : cases) {
        grid.waitRoomGridSetRoom(0, c.title, 0);
        EXPECT_EQ(grid.cell(0).title, c.shown);
    }
}

TEST_F(GridTest, CellsShowTheirFrameDigitsTitleAndLock)
{
    // Index 6 is room 7, and the final 1 gives it the password lock.
    grid.waitRoomGridSetRoom(6, "seven", 1);
    grid.waitRoomGridSetPlayers(6, 2, 4);
    grid.waitRoomGridSetState(6, CRoomCell::StateWaiting);
    // Index 71 is on row 71 / 3 = 23, column 2. With row 22 at the top it falls on the page's
    // second row, at x 43 + 2 * 170 and y 66 + 56.
    grid.waitRoomGridSetFirstRow(22);
    grid.waitRoomGridSetRoom(71, "last", 0);
    grid.waitRoomGridSetPlayers(71, 1, 4);
    grid.waitRoomGridSetState(71, CRoomCell::StatePlaying);
    draw(0, 0);
    // Room 72 is on this page's second row, third column: (383, 122).
    EXPECT_EQ(at(383 + 14, 122 + 8), blockColour(20 + 2)) << "the last digit";
    EXPECT_EQ(at(383 + 3, 122 + 8), blockColour(20 + 7)) << "the digit before, 11 pixels left";
    // This point near the cell's far corner is clear of the digits, so it shows the room's frame
    // itself.
    EXPECT_EQ(at(383 + 150, 122 + 45), blockColour(4)) << "the playing frame";
    auto last = texts.find("last");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].colour, plat::RGB(155, 155, 155)) << "grey while playing";
    EXPECT_EQ(texts.find("1/4").size(), 1u);

    // Index 6 is on row 2, column 0, so with row 2 at the top room 7 takes the first cell at (43,
    // 66).
    grid.waitRoomGridSetFirstRow(2);
    // The recorder keeps the texts of earlier paints; without clearing, the lookups below would
    // also see those.
    texts.clear();
    draw(43 + 5, 66 + 5);  // the mouse on room 7
    EXPECT_EQ(at(43 + 14, 66 + 8), blockColour(20 + 7)) << "room 7: one digit";
    EXPECT_EQ(at(43 + 3, 66 + 8), blockColour(3)) << "no second digit; the hover frame of a waiting room";
    EXPECT_EQ(texts.find("seven")[0].colour, plat::RGB(255, 255, 255));
    // The lock is at (5, 26) in the cell, and the pixel is read 2 in from its corner; block 41 is
    // the second of the 19-pixel pictures.
    EXPECT_EQ(at(43 + 5 + 2, 66 + 26 + 2), blockColour(40 + 1)) << "the password lock's picture";
}

TEST_F(GridTest, ListModeShowsTheOccupiedRoomsAPageAndOneMore)
{
    // Mode 1 turns the grid into a list with rows of 300 x 16; the origin and the six rows a page
    // stay as set up.
    grid.waitRoomGridSetGeometry(1, 300, 16, 0, 0);
    // Five rooms are fewer than a page of 6 and one more, ten are more than that: min(5, 7) = 5
    // and min(10, 7) = 7.
    for (int32_t occupied : {5, 10}) {
        grid.waitRoomGridResetAll();
        for (int32_t i = 0; i < occupied; ++i)
            grid.waitRoomGridSetState(i * 3, CRoomCell::StateWaiting);
        // The first row does not change how many are listed: with five rooms and first row 1, five
        // still appear.
        for (int32_t first : {0, 1}) {
            grid.waitRoomGridSetFirstRow(first);
            texts.clear();
            draw();
            EXPECT_EQ(texts.find(k("대기중")).size(), static_cast<size_t>(std::min(occupied, 7)))
                << occupied << " rooms, first row " << first;
        }
        // The count takes in every occupied room, also those that did not fit on the page.
        EXPECT_EQ(grid.waitRoomGridCountOpen(), occupied);
    }
    // In the list a row stands for an occupied room, not for an index: indexes 0, 3, 6 and so on
    // are occupied, so the second row is index 3, room 4. Unlike the cells, a list row includes
    // its right and bottom edges.
    EXPECT_EQ(grid.waitRoomGridHitTest(43 + 300, 66 + 16), 1) << "edges count: the first row's bottom edge";
    EXPECT_EQ(grid.waitRoomGridHitTest(43 + 300, 66 + 17), 4) << "the second row is room 4";
}

TEST_F(GridTest, DrawingWithoutThePictureIsRefused)
{
    // A grid of its own is needed here, since the fixture's already has its picture attached.
    CWaitRoomGrid bare;
    plat::PictureCanvas dc = canvas();
    EXPECT_EQ(bare.waitRoomGridDraw(dc, 0, 0), 0);
    EXPECT_EQ(bare.lastError(), 103);
}

TEST_F(GridTest, TheScrollBarsThumbGivesItsValue)
{
    putBlocks("scroll.pvk", 34, 298, 17, 48);
    CImageScrollBar bar;
    // The track is at (745, 80), 17 x 298, with a thumb of 17 x 48; the last three numbers are the
    // lowest value, the highest and the one to start with.
    ASSERT_EQ(bar.imageScrollBarCreate("scroll.pvk", 745, 80, 17, 298, 0, 0, 17, 48, 0, 100, 0), 1);
    EXPECT_EQ(bar.value(), 0);
    // The thumb's position is its centre: 80 plus half of 48 is 104.
    EXPECT_EQ(bar.thumbPos(), 104);
    struct Case {
        int y;
        int32_t value;
    };
    // The centre can travel from 104 to 80 + 298 - 24 = 354, which is 250 pixels for 100 values. A
    // mouse at 229 gives (229 - 104) * 100 / 250 = 50, and 90 and 370 are held to the ends.
    for (Case c : {Case{90, 0}, Case{104, 0}, Case{229, 50}, Case{354, 100}, Case{370, 100}}) {
        plat::PictureCanvas dc = canvas();
        EXPECT_EQ(bar.imageScrollBarDraw(dc, 750, c.y, 1), 1);
        EXPECT_EQ(bar.value(), c.value) << c.y;
    }
    plat::PictureCanvas dc = canvas();
    EXPECT_EQ(bar.imageScrollBarDraw(dc, 750, 200, 0), 0) << "released";
    EXPECT_EQ(bar.imageScrollBarDraw(dc, 700, 200, 1), 0) << "a press outside the track does not drag";
    EXPECT_EQ(bar.imageScrollBarCreate("none.pvk", 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0), 0);
}

class UserListTest : public WidgetTest {
protected:
    CUserList list;
    void SetUp() override
    {
        WidgetTest::SetUp();
        list.userListSetRect(566, 61, 177, 336);
        list.userListSetVisibleRows(20);
    }
    // As with the buttons, a click needs one draw with held 1 and then one with held 0; the second
    // returns the row's index.
    int32_t draw(int x, int y, int held, int mode = 1)
    {
        plat::PictureCanvas dc = canvas();
        return list.userListDraw(dc, x, y, held, nullptr, mode);
    }
};

TEST_F(UserListTest, RemovingADuplicateNameRemovesTheFirst)
{
    list.userListAdd("amy", 1, 1, 0, 0, 150);
    // The same name twice is allowed; the ratings 150 and 200 tell the two entries apart once one
    // is removed.
    list.userListAdd("amy", 2, 2, 0, 0, 200);
    EXPECT_EQ(list.userListRemove("amy"), 1);
    ASSERT_EQ(list.userListCount(), 1);
    draw(0, 0, 0);
    // Ratings are shown padded to five places. Finding 200 proves that the entry added first, with
    // 150, is the one that went.
    EXPECT_EQ(texts.find("  200").size(), 1u);
    EXPECT_EQ(list.userListRemove("bob"), 0);
    EXPECT_EQ(list.lastError(), 203);
}

TEST_F(UserListTest, TheFirstVisibleRowIsBounded)
{
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    for (int i = 0; i < 25; ++i)
        list.userListAdd("u" + std::to_string(i), 0, i, 0, 0, 150);
    SUITE_GCC_FALSE_ALARM_END
    EXPECT_EQ(list.userListSetFirst(25), 1);
    // A first row equal to the count is still accepted, though it leaves the list blank.
    draw(0, 0, 0);
    EXPECT_TRUE(texts.calls().empty()) << "the count itself shows no row";
    EXPECT_EQ(list.userListSetFirst(26), 0);
    EXPECT_EQ(list.userListSetFirst(-1), 0);
    // Both refused calls leave the earlier value of 25 in place.
    EXPECT_EQ(list.userListGetFirst(), 25);
    // From 5, twenty visible rows reach exactly u24, the last name, and u4 lies above the top.
    list.userListSetFirst(5);
    texts.clear();
    draw(0, 0, 0);
    EXPECT_EQ(texts.find("u5").size(), 1u);
    EXPECT_EQ(texts.find("u24").size(), 1u);
    EXPECT_EQ(texts.find("u4").size(), 0u);
    // The first row starts 5 pixels below the rectangle's top, 61 + 5.
    EXPECT_EQ(texts.find("u5")[0].y, 66);
}

TEST_F(UserListTest, RatingColours)
{
    struct Case {
        int32_t rating;
        plat::COLORREF colour;
    };
    const Case cases[] = {{120, plat::RGB(155, 155, 155)}, {30, plat::RGB(155, 155, 155)}, {130, plat::RGB(255, 255, 255)},
                          {150, plat::RGB(255, 255, 255)}, {250, plat::RGB(78, 255, 0)},   {1000, plat::RGB(0, 255, 255)}};
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    for (const Case& c : cases)
        list.userListAdd("r" + std::to_string(c.rating), 0, 0, 0, 0, c.rating);
    SUITE_GCC_FALSE_ALARM_END
    draw(0, 0, 0);
    for (const Case& c : cases) {
        char shown[8];
        // The list pads a rating to five places, so 30 has to be looked up with three blanks
        // before it.
        std::snprintf(shown, sizeof shown, "%5d", c.rating);
        auto calls = texts.find(shown);
        ASSERT_EQ(calls.size(), 1u) << c.rating;
        EXPECT_EQ(calls[0].colour, c.colour) << c.rating;
    }
}

TEST_F(UserListTest, AClickedRowIsReportedByItsIndex)
{
    list.userListAdd("amy", 0, 1, 0, 0, 150);
    list.userListAdd("bob", 0, 2, 0, 0, 150);
    // Rows are 12 pixels high from y 66, so 66 + 12 + 3 falls in the second row, index 1.
    draw(600, 66 + 12 + 3, 1);
    EXPECT_EQ(draw(600, 66 + 12 + 3, 0), 1);
    std::string name;
    ASSERT_EQ(list.userListNameAt(1, name), 1);
    EXPECT_EQ(name, "bob");
    // Index 2 equals the count and is one past the last entry, so it is refused.
    EXPECT_EQ(list.userListNameAt(2, name), 0);
}

} // namespace
} // namespace billiards::testing
