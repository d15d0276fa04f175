/*
 * Exercises the list view through its public functions: set-up, rows, lookups, cell texts, pointer
 * and scroll bar input, and the pixels it draws. A fixture builds a small five-column list from a
 * pool before each test, and tests that need another size or other flags build it again. Input
 * tests place or press the pointer in the shared mouse state and then run one tick, while drawing
 * tests run one draw function inside a pass and read pixels afterwards. Some tests write topRow,
 * selected or flags straight into the list to reach a state without the functions that normally
 * set them.
 */
#include "framework2d/views/list_view.h"

#include "framework2d/views/tests/views_fixture.h"
#include "platform/compiler/false_alarms.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fw2d::testing {
namespace {

// The lobby's user list in small: ID, number, level icon, "n원" and a
// hidden serial.
enum { ColId = 0, ColNumber = 1, ColIcon = 2, ColMoney = 3, ColSerial = 4, ColumnCount = 5 };

// Holds the list under test. Slots outnumber visible rows, 12 to 4, so scrolling and gaps between
// used slots can both be tried.
class ListViewTest : public ViewsTest {
protected:
    static constexpr int32_t capacity = 12;
    static constexpr uint16_t fill = 0x2A5A;

    void SetUp() override
    {
        ViewsTest::SetUp();
        // Rows are 12 + 2 pixels: 4 rows in 0..59.
        ASSERT_EQ(makeList(ListViewBit1 | ListViewSelect), 1);
    }

    // Builds the list from scratch and returns 1 only when the init and each column call
    // succeeded. It can be called again within a test, but gives nothing back to the pool, so
    // every call takes fresh room from it.
    int makeList(uint32_t flags, int32_t bottom = 59, int32_t slots = capacity)
    {
        // The reset drops rows, selection and scroll position, and the mouse pointer with them,
        // which is why that is set again next.
        list = ListView{};
        list.mouse = &mouse;
        if (!listViewInit(list, flags, ColumnCount, slots, 0, 0, 95, bottom, 2, font, pool))
            return 0;
        int ok = listViewSetColumn(list, ColId, ListColumnText, "ID", 0, 47, 8, 0, 10, 20, 30, pool) &
                 listViewSetColumn(list, ColNumber, ListColumnNumber, nullptr, 48, 59, 0, 1, 1, 1, 1, pool) &
                 listViewSetColumn(list, ColIcon, ListColumnIcon, "level", 64, 67, 0, 0, 0, 0, 0, pool) &
                 listViewSetColumn(list, ColMoney, ListColumnNumberText, "money", 70, 80, 8, 1, 0, 0, 0, pool) &
                 listViewSetColumn(list, ColSerial, ListColumnHidden, nullptr, 0, 0, 0, 0, 0, 0, 0, pool) &
                 listViewSetColumnIcons(list, ColIcon, &sprites, 1, 3);
        listViewSetColours(list, 255, 0, 0, 255, 255, 255, fill);
        return ok;
    }

    // Gives each row values that follow from its slot, such as "id3" and 1003 for slot 3, so a
    // result shows which slot it came from. Slots out of range may be passed, as the list ignores
    // them.
    void addRows(std::initializer_list<int32_t> slots)
    {
        for (int32_t s : slots) {
            listViewAddRow(list, s);
            listViewSetText(list, ColId, s, ("id" + std::to_string(s)).c_str());
            listViewSetInt(list, ColSerial, s, 1000 + s);
        }
    }

    // One entry for each visible position, with -1 where no row is shown, so the length stays at
    // visibleRows even for an empty list.
    std::vector<int32_t> shown() const
    {
        std::vector<int32_t> slots;
        for (int32_t j = 0; j < list.visibleRows; ++j)
            slots.push_back(listViewSlotAtPosition(list, j));
        return slots;
    }

    ListView list;
};

TEST_F(ListViewTest, InitRefusesWithoutFontOrRoom)
{
    struct Case {
        const char* name;
        bool withFont;
        int32_t columns, slots;
        uint32_t poolSize;
    };
    // Each case breaks one condition and leaves the others good. In the last, the used flags alone
    // need 1000 * 4 = 4000 bytes, more than the pool of 1024.
    const Case cases[] = {
        {"no font", false, 5, 12, 1 << 16},
        {"no columns", true, 0, 12, 1 << 16},
        {"no slots", true, 5, 0, 1 << 16},
        {"pool too small", true, 5, 1000, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkPool small;
        ASSERT_EQ(poolCreate(small, c.poolSize), 1);
        ListView l;
        EXPECT_EQ(listViewInit(l, 0, c.columns, c.slots, 0, 0, 95, 59, 2, c.withFont ? font.get() : nullptr, small), 0);
        poolFree(small);
    }
}

TEST_F(ListViewTest, InitSetsTheRowGeometryAndFlags)
{
    // The row height is the 12-pixel font plus spacing 2. The area 0..59 is 60 pixels high, and 60
    // / 14 leaves 4 whole rows.
    EXPECT_EQ(list.rowHeight, 14);
    EXPECT_EQ(list.textOffset, 2);
    EXPECT_EQ(list.visibleRows, 4);
    EXPECT_EQ(list.usedRows, 0);
    // The select bit goes too, so a list made this way has no selection, hover or row hit tests.
    ASSERT_EQ(makeList(ListViewBit2 | ListViewSelect), 1);
    EXPECT_EQ(list.flags, 0u) << "bit 2 without bit 1 clears the flags";
    ASSERT_EQ(makeList(ListViewBit1 | ListViewBit2 | ListViewSelect), 1);
    EXPECT_EQ(list.flags, uint32_t(ListViewBit1 | ListViewBit2 | ListViewSelect));
}

TEST_F(ListViewTest, SetColumnRefusesBadDefinitions)
{
    EXPECT_EQ(listViewSetColumn(list, ColumnCount, ListColumnText, "x", 0, 9, 8, 0, 0, 0, 0, pool), 0);
    EXPECT_EQ(listViewSetColumn(list, -1, ListColumnText, "x", 0, 9, 8, 0, 0, 0, 0, pool), 0);
    // Type 5 is one past ListColumnHidden, the last known type.
    EXPECT_EQ(listViewSetColumn(list, 0, 5, "x", 0, 9, 8, 0, 0, 0, 0, pool), 0);
    EXPECT_EQ(listViewSetColumn(list, 0, ListColumnText, "x", 0, 9, 0, 0, 0, 0, 0, pool), 0);
    WorkPool small;
    // Twelve cells of 8 bytes need 96 bytes, so a pool of 16 cannot hold the column.
    ASSERT_EQ(poolCreate(small, 16), 1);
    EXPECT_EQ(listViewSetColumn(list, 0, ListColumnText, "x", 0, 9, 8, 0, 0, 0, 0, small), 0);
    poolFree(small);
    // Only icon columns take icons; another column loses them.
    EXPECT_EQ(listViewSetColumnIcons(list, ColNumber, &sprites, 0, 0), 0);
    // The fixture gave this column a sprite; a null one takes it away again.
    EXPECT_EQ(listViewSetColumnIcons(list, ColIcon, nullptr, 0, 0), 0);
    EXPECT_EQ(list.columns[ColIcon].iconSprite, nullptr);
}

TEST_F(ListViewTest, IconNumbersStartWithoutIcon)
{
    // Zero is a real icon number, so a new icon column has to start at -1 to draw nothing. Other
    // number columns start at 0.
    for (int32_t s = 0; s < capacity; ++s)
        EXPECT_EQ(listViewGetInt(list, ColIcon, s), -1);
    EXPECT_EQ(listViewGetInt(list, ColNumber, 0), 0);
}

TEST_F(ListViewTest, ShownRowsAreTheUsedSlotsFromTop)
{
    addRows({2, 5, 9});
    struct Case {
        int32_t top;
        std::vector<int32_t> slots;
    };
    const Case cases[] = {
        {0, {2, 5, 9, -1}},
        {1, {5, 9, -1, -1}},
        {3, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // Written directly because listViewSetTop would pull it back to 0: three rows fit in four
        // positions.
        list.topRow = c.top;
        EXPECT_EQ(shown(), c.slots);
    }
}

TEST_F(ListViewTest, AddingRows)
{
    addRows({4});
    EXPECT_EQ(list.selected, 4) << "the first row becomes selected";
    // Only slot 1 is new. Slot 4 is already used, 12 equals the capacity and -1 lies below the
    // range, so the count goes from 1 to 2.
    addRows({1, 4, 12, -1});
    EXPECT_EQ(list.usedRows, 2) << "a used slot and slots out of range are left alone";
    EXPECT_EQ(list.selected, 4);
}

TEST_F(ListViewTest, RemovingRows)
{
    addRows({2, 5, 9});
    list.selected = 5;
    listViewRemoveRow(list, 5);
    EXPECT_EQ(list.selected, 2) << "the lowest used slot takes over the selection";
    EXPECT_EQ(list.usedRows, 2);
    // Slot 5 was freed just above and 11 was never used; neither may lower the count.
    listViewRemoveRow(list, 5);
    listViewRemoveRow(list, 11);
    EXPECT_EQ(list.usedRows, 2) << "free slots stay as they are";
    listViewRemoveRow(list, 9);
    EXPECT_EQ(list.selected, 2) << "removing another row keeps the selection";
    EXPECT_EQ(shown(), (std::vector<int32_t>{2, -1, -1, -1}));
}

TEST_F(ListViewTest, RemovingRowsPullsTheTopBack)
{
    addRows({0, 1, 2, 3, 4, 5, 6, 7});
    // Eight rows with four visible allow a top of at most 4. Each removal lowers that limit by
    // one: seven rows give 3, and the four left at the end give 0.
    listViewSetTop(list, 4);
    ASSERT_EQ(list.topRow, 4);
    listViewRemoveRow(list, 7);
    EXPECT_EQ(list.topRow, 3);
    listViewRemoveRow(list, 0);
    listViewRemoveRow(list, 1);
    listViewRemoveRow(list, 2);
    EXPECT_EQ(list.topRow, 0) << "everything fits again";
}

TEST_F(ListViewTest, SetTopStaysWithinTheRows)
{
    ASSERT_EQ(makeList(ListViewBit1 | ListViewSelect, 139, 40), 1);  // 10 visible rows
    for (int32_t s = 0; s < 30; ++s)
        listViewAddRow(list, s);
    // Thirty rows with ten visible give a highest top of 20, so 50 is cut to 20 and -3 is raised
    // to 0.
    const std::pair<int32_t, int32_t> cases[] = {{50, 20}, {20, 20}, {7, 7}, {-3, 0}};
    for (auto [asked, expected] : cases) {
        listViewSetTop(list, asked);
        EXPECT_EQ(list.topRow, expected) << asked;
    }
    // Leaves slots 25 to 29, five rows in ten positions, where even a small top has to become 0.
    for (int32_t s = 0; s < 25; ++s)
        listViewRemoveRow(list, s);
    listViewSetTop(list, 3);
    EXPECT_EQ(list.topRow, 0) << "all rows fit";
}

TEST_F(ListViewTest, FreeRowIsTheLowestFreeSlot)
{
    EXPECT_EQ(listViewFreeRow(list), 0);
    addRows({0, 1, 3});
    EXPECT_EQ(listViewFreeRow(list), 2);
    // Slots already used are skipped by listViewAddRow, so this fills just the gaps.
    for (int32_t s = 0; s < capacity; ++s)
        listViewAddRow(list, s);
    EXPECT_EQ(listViewFreeRow(list), -1);
}

TEST_F(ListViewTest, FindLooksAtUsedSlotsOfTheRightType)
{
    addRows({3, 7});
    // Setting a value does not make a slot used. Slot 1 is lower than 7, so a search that ignored
    // the used flags would return 1 here, and likewise for the text "id7" below.
    listViewSetInt(list, ColNumber, 1, 42);  // a free slot with the same number
    listViewSetInt(list, ColNumber, 7, 42);
    listViewSetText(list, ColId, 1, "id7");
    listViewSetText(list, ColMoney, 3, plat::cp949("원").c_str());
    struct Case {
        const char* name;
        int32_t found;
        int32_t expected;
    };
    const Case cases[] = {
        {"number", listViewFindInt(list, ColNumber, 42), 7},
        {"hidden number", listViewFindInt(list, ColSerial, 1003), 3},
        {"number not there", listViewFindInt(list, ColNumber, 43), -1},
        {"number in a text column", listViewFindInt(list, ColId, 0), -1},
        {"text", listViewFindText(list, ColId, "id7"), 7},
        {"text byte for byte", listViewFindText(list, ColId, "ID7"), -1},
        {"text of a number-and-text column", listViewFindText(list, ColMoney, plat::cp949("원").c_str()), 3},
        {"text in a number column", listViewFindText(list, ColNumber, ""), -1},
        {"no text", listViewFindText(list, ColId, nullptr), -1},
        {"column out of range", listViewFindInt(list, ColumnCount, 0), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.name;
}

TEST_F(ListViewTest, OutOfRangeAndWrongTypeDoNothing)
{
    addRows({0});
    // The setters ignore a column of the wrong kind and a slot out of range. The getters then
    // answer 0 for numbers and null for texts, and that 0 looks the same as a stored zero.
    listViewSetInt(list, ColId, 0, 5);
    listViewSetText(list, ColNumber, 0, "x");
    listViewSetInt(list, ColNumber, capacity, 5);
    listViewSetText(list, ColId, -1, "x");
    EXPECT_EQ(listViewGetInt(list, ColId, 0), 0);
    EXPECT_EQ(listViewGetText(list, ColNumber, 0), nullptr);
    EXPECT_EQ(listViewGetInt(list, ColNumber, capacity), 0);
    EXPECT_EQ(listViewGetText(list, ColId, capacity), nullptr);
    EXPECT_EQ(listViewGetText(list, -1, 0), nullptr);
    EXPECT_EQ(listViewGetInt(list, ColumnCount, 0), 0);
    EXPECT_STREQ(listViewGetText(list, ColId, 0), "id0");
}

// g++ 12's false alarm on a literal + string in the cases' table (see
// platform/compiler/false_alarms.h), which it places at the test's closing brace.
SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
TEST_F(ListViewTest, TextsLongerThanTheCellAreCutToIt)
{
    addRows({0, 1});
    struct Case {
        const char* name;
        std::string text;
        std::string stored;
    };
    // An 8-byte cell holds 7 bytes and the NUL. Four double-byte characters take 8 bytes, and a
    // cut at 7 would split the fourth, so three stay, 6 bytes. With "a" in front, three characters
    // end exactly on byte 7.
    const Case cases[] = {
        {"fits", "abcdefg", "abcdefg"},
        {"one byte too long", "abcdefgh", "abcdefg"},
        {"much too long", "abcdefghijklmnopqrstuvwxyz", "abcdefg"},
        {"double byte on the edge", plat::cp949("가나다라"), plat::cp949("가나다")},
        {"double byte after one", "a" + plat::cp949("가나다라"), "a" + plat::cp949("가나다")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listViewSetText(list, ColId, 0, c.text.c_str());
        EXPECT_EQ(std::string(listViewGetText(list, ColId, 0)), c.stored);
        // Slot 1's cell follows slot 0's directly in memory, so a write past the end would change
        // "id1".
        EXPECT_STREQ(listViewGetText(list, ColId, 1), "id1") << "the next cell is untouched";
    }
    listViewSetText(list, ColId, 0, nullptr);
    EXPECT_STREQ(listViewGetText(list, ColId, 0), "");
}
SUITE_GCC_FALSE_ALARM_END

TEST_F(ListViewTest, CellTextsAreBuiltNotFormatted)
{
    addRows({0});
    listViewSetInt(list, ColNumber, 0, -5);
    listViewSetInt(list, ColMoney, 0, 12);
    listViewSetText(list, ColMoney, 0, plat::cp949("원").c_str());
    // The percent signs have to come out as they went in. Used as a format, %s and %n would reach
    // for arguments that were not passed.
    listViewSetText(list, ColId, 0, "%s%n%d");
    listViewSetInt(list, ColIcon, 0, 2);
    EXPECT_EQ(listViewCellText(list, ColNumber, 0), "-5");
    EXPECT_EQ(listViewCellText(list, ColMoney, 0), "12" + plat::cp949("원"));
    EXPECT_EQ(listViewCellText(list, ColId, 0), "%s%n%d");
    EXPECT_EQ(listViewCellText(list, ColIcon, 0), "");
    // The serial holds 1000, yet a hidden column shows no text; its number is reached through
    // listViewGetInt.
    EXPECT_EQ(listViewCellText(list, ColSerial, 0), "");
    EXPECT_EQ(listViewCellText(list, ColumnCount, 0), "");
}

TEST_F(ListViewTest, RowUnderThePointer)
{
    addRows({2, 5, 9});
    struct Case {
        const char* name;
        int32_t x, y;
        int32_t slot;
    };
    // Rows are 14 pixels high and both edges count: 0..14, 14..28 and 28..42. At y 43 the pointer
    // is in the fourth position, which has no slot.
    const Case cases[] = {
        {"first row", 0, 0, 2},
        {"shared edge goes to the upper row", 95, 14, 2},
        {"second row", 50, 15, 5},
        {"third row's bottom edge", 50, 42, 9},
        {"below the used rows", 50, 43, -1},
        {"right of the list", 96, 5, -1},
        {"left of the list", -1, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointAt(c.x, c.y);
        EXPECT_EQ(listViewRowAtMouse(list), c.slot);
    }
    // Position 0 now shows the second used slot, so the same point in the first row gives 5
    // instead of 2.
    list.topRow = 1;
    pointAt(5, 5);
    EXPECT_EQ(listViewRowAtMouse(list), 5) << "scrolled by one";
    list.flags = ListViewBit1;
    EXPECT_EQ(listViewRowAtMouse(list), -1) << "no row hit tests without the selection flag";
}

TEST_F(ListViewTest, APressSelectsADoubleClickReturnsTheSlot)
{
    addRows({2, 5, 9});
    press(10, 20);  // second row
    EXPECT_EQ(listViewUpdate(list), -1);
    EXPECT_EQ(list.selected, 5);
    EXPECT_EQ(mouse.leftEvent, MouseNoEvent) << "the press is taken";

    press(10, 20, MouseUp);
    clock.advance(100);
    // One pixel away and 100 after the last press still counts as a double click.
    press(11, 21);
    ASSERT_EQ(mouse.leftDouble, MouseDoubleClick);
    EXPECT_EQ(listViewUpdate(list), 5);
    EXPECT_EQ(mouse.leftEvent, MouseNoEvent);

    // Too late for a double click: only a selection.
    press(10, 34, MouseUp);
    clock.advance(100);
    press(10, 34);
    press(10, 34, MouseUp);
    // The gap is now 400. The press before it was never passed to listViewUpdate, so only the last
    // one is judged, and y 34 lies in the third row, slot 9.
    clock.advance(400);
    press(10, 34);
    EXPECT_EQ(listViewUpdate(list), -1);
    EXPECT_EQ(list.selected, 9);
}

TEST_F(ListViewTest, PressesOutsideTheRowsAreLeftForOthers)
{
    addRows({2});
    // The only row covers y 0 to 14. The event must stay in the mouse state so that whatever else
    // reads it can still act on the press.
    press(10, 40);  // below the only row
    EXPECT_EQ(listViewUpdate(list), -1);
    EXPECT_EQ(mouse.leftEvent, MouseDown);
    EXPECT_EQ(list.selected, 2);

    list.flags = ListViewBit1;
    press(10, 5);
    EXPECT_EQ(listViewUpdate(list), -1);
    EXPECT_EQ(mouse.leftEvent, MouseDown) << "no selection without the flag";

    // Without a mouse the tick returns before it touches the scroll bar.
    list.mouse = nullptr;
    EXPECT_EQ(listViewUpdate(list), -1);
}

TEST_F(ListViewTest, ScrollBarMovesTheTop)
{
    ASSERT_EQ(listViewAttachScrollBar(list, 100, 0, 103, 59, &sprites, 0, 0x1111), 1);
    addRows({0, 1, 2, 3, 4, 5, 6, 7});
    // At x 101 the pointer is right of the list, which ends at 95, so the press cannot select a
    // row. The bar moves on the release, which is why the first tick gives -1 and the second -2.
    press(101, 57);  // the forward arrow: pressed in one tick, released in the next
    EXPECT_EQ(listViewUpdate(list), -1);
    press(101, 57, MouseUp);
    EXPECT_EQ(listViewUpdate(list), -2);
    EXPECT_EQ(list.topRow, 1);
    // The bar counts in topRow itself, so the shown rows follow without a further call.
    EXPECT_EQ(shown(), (std::vector<int32_t>{1, 2, 3, 4}));
}

// Adds drawing to the list fixture, so results can be checked as pixels.
class ListViewDrawTest : public ListViewTest {
protected:
    // The pass lasts until this function returns, so fn draws inside it and the tests read pixels
    // after it has ended. The transparent mode keeps text from painting a box over the band.
    void draw(void (*fn)(ListView&))
    {
        DrawPass pass;
        drawDC()->setBkMode(plat::TRANSPARENT);
        fn(list);
    }
    // Right edge of the list, clear of every column's text.
    static constexpr int32_t probeX = 94;
};

TEST_F(ListViewDrawTest, NothingWithoutRows)
{
    const std::vector<uint16_t> before = snapshot();
    draw(listViewDraw);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ListViewDrawTest, SelectedRowLiesOnTheFillAndIconsFollowTheRows)
{
    addRows({2, 5, 9});
    listViewSetInt(list, ColIcon, 2, 0);
    // Slots 2 and 9 are at positions 0 and 2, so frames 1 + 0 = 1 and 1 + 4 = 5 are expected
    // there.
    listViewSetInt(list, ColIcon, 9, 4);  // slot 5 keeps -1: no icon
    list.selected = 5;
    list.topRow = 0;
    draw(listViewDraw);
    // Band of position 1: y 14 to 28 inclusive.
    EXPECT_EQ(px(probeX, 13), 0);
    EXPECT_EQ(px(probeX, 14), fill);
    EXPECT_EQ(px(probeX, 28), fill);
    EXPECT_EQ(px(probeX, 29), 0);
    // Icons at the column's left, row top + 3, frame base 1 + number.
    EXPECT_EQ(px(64, 0 + 3), framePixel(1));
    // An icon of this row would start at (64, 17), so this point, three pixels further each way,
    // still shows the plain band.
    EXPECT_EQ(px(67, 14 + 3 + 3), fill) << "no icon on the selected row";
    // Position 2 starts at y 28, which puts its icon at y 31.
    EXPECT_EQ(px(64, 28 + 3), framePixel(5));
}

// Icon numbers are levels from the server: one without a frame in the
// set draws no icon, and no sprite debug line.
TEST_F(ListViewDrawTest, AnIconNumberWithoutAFrameDrawsNothing)
{
    // A file left by an earlier run would make the check below fail.
    std::filesystem::remove("sprite01.txt");
    addRows({2, 5});
    // Base 1 plus frameCount - 1 gives frameCount, the first number without a frame; 255 in the
    // next row lies beyond the set by more.
    listViewSetInt(list, ColIcon, 2, frameCount - 1);  // frame base 1: one past the set
    listViewSetInt(list, ColIcon, 5, 255);
    list.selected = 2;  // the first row lies on the fill
    list.topRow = 0;
    draw(listViewDraw);
    // The two rows show different grounds where an icon would be: the band under slot 2 and the
    // untouched 0 under slot 5.
    EXPECT_EQ(px(64, 0 + 3), fill);
    EXPECT_EQ(px(64, 14 + 3), 0);
    EXPECT_FALSE(std::filesystem::exists("sprite01.txt"));
    std::filesystem::remove("sprite01.txt");
}

TEST_F(ListViewDrawTest, ScrolledRowsMoveUp)
{
    addRows({2, 5, 9});
    listViewSetInt(list, ColIcon, 9, 4);
    list.selected = 9;
    // Slot 2 is scrolled away, so 5 moves to position 0 and 9 to position 1, whose band covers y
    // 14 to 28.
    list.topRow = 1;
    draw(listViewDraw);
    EXPECT_EQ(px(probeX, 14 + 7), fill) << "slot 9 at position 1";
    EXPECT_EQ(px(64, 14 + 3), framePixel(5));
    EXPECT_EQ(px(64, 28 + 3), 0) << "nothing after the last used slot";
}

TEST_F(ListViewDrawTest, NoBandWithoutTheSelectionFlag)
{
    ASSERT_EQ(makeList(ListViewBit1), 1);
    addRows({0});
    // Slot 0 equals the list's selected value, so the missing flag alone keeps the band away. The
    // bright fill would show at the probed pixel if it were drawn.
    listViewSetColours(list, 0, 0, 0, 0, 0, 0, 0x7FFF);
    draw(listViewDraw);
    EXPECT_EQ(px(probeX, 5), 0);
}

} // namespace
} // namespace fw2d::testing
