/*
 * Drives the text view through its public calls and checks the view's fields, the slot texts and
 * pixels of the back buffer. Tests set the view up with init(), append lines and read the ring
 * back with kept(). Mouse tests first put a position or an event into the shared mouse record,
 * because the hit functions work from it. Scroll bars and icons are attached after init(), since
 * attaching depends on the flags it stores. Expected numbers follow from the 12 x 6 font and from
 * rectangles whose right and bottom edges count as inside.
 */
#include "framework2d/views/text_view.h"

#include "framework2d/views/tests/views_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fw2d::testing {
namespace {

// Several tests call init() more than once on this view. Each call takes new arrays from the
// fixture's pool, and the earlier ones stay there until TearDown frees the pool.
class TextViewTest : public ViewsTest {
protected:
    // The chat font is 12 x 6: a line is 12 + spacing pixels, a column 6.
    int init(uint32_t flags, int32_t capacity, int32_t right, int32_t bottom, int32_t spacing = 0)
    {
        // The reset clears the array pointers of an earlier init and also the mouse, so the mouse
        // is set after it. It must be in place before a scroll bar is attached, as
        // textViewAttachScrollBar passes view.mouse on at that moment.
        textViewReset(view);
        view.mouse = &mouse;
        return textViewInit(view, capacity, 0, 0, right, bottom, font, spacing, pool, flags);
    }

    std::string slot(int32_t s) const { return textViewSlotText(view, s); }
    // The kept lines, oldest first.
    std::vector<std::string> kept() const
    {
        std::vector<std::string> lines;
        // The end slot is the free one that the next line will take, so the walk stops before it,
        // and an empty ring, where oldest equals end, gives no lines. The modulo carries the walk
        // from the last slot back to slot 0.
        for (int32_t s = view.oldest; s != view.end; s = (s + 1) % view.capacity)
            lines.push_back(slot(s));
        return lines;
    }
    void addNumbered(int from, int to)
    {
        for (int i = from; i < to; ++i)
            textViewAddLine(view, ("line " + std::to_string(i)).c_str(), 1, 2, 3);
    }

    TextView view;
};

TEST_F(TextViewTest, InitRefusesWhatCannotHoldText)
{
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t capacity;
        bool withFont;
        int32_t right;
        uint32_t poolSize;
    };
    // A right edge of 17 gives 18 / 6 = 3 columns. For the text case, 1000 slots of 41 bytes need
    // 41000 bytes where the pool has 4096. In the last case the text takes 4100 bytes and the
    // colours 600, which uses up the pool before the 200 bytes of icons are asked for.
    const Case cases[] = {
        {"no flags", 0, 10, true, 245, 1 << 16},
        {"capacity 1", TextViewPlain, 1, true, 245, 1 << 16},
        {"no font", TextViewPlain, 10, false, 245, 1 << 16},
        {"narrower than four columns", TextViewPlain, 10, true, 17, 1 << 16},
        {"pool too small for the text", TextViewPlain, 1000, true, 245, 1 << 12},
        {"pool too small for the icons", TextViewPlain | TextViewIcons, 100, true, 245, 41 * 100 + 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own pool, so that what a refused init has already taken does not
        // change the result of the next case.
        WorkPool small;
        ASSERT_EQ(poolCreate(small, c.poolSize), 1);
        TextView v;
        EXPECT_EQ(textViewInit(v, c.capacity, 0, 0, c.right, 59, c.withFont ? font.get() : nullptr, 0, small, c.flags),
                  0);
        poolFree(small);
    }
    // 24 pixels make exactly four columns, so this call and the 18-pixel case above enclose the
    // limit from both sides.
    EXPECT_EQ(init(TextViewPlain, 10, 23, 59), 1) << "four columns are enough";
}

TEST_F(TextViewTest, GeometryComesFromTheLogicalFont)
{
    struct Case {
        const char* name;
        int32_t height, width, right, bottom, spacing;
        int32_t columns, rows, lineHeight;
    };
    // Right 245 means 246 pixels and 246 / 6 = 41 columns; bottom 59 means 60 pixels and 60 / 12 =
    // 5 rows. With 3 pixels of spacing a line is 15 high and 4 rows fit. The 16-pixel font of
    // width 0 counts as 8 wide, so 80 / 8 = 10 columns.
    const Case cases[] = {
        {"chat font", 12, 6, 245, 59, 0, 41, 5, 12},
        {"spacing adds to the line", 12, 6, 245, 59, 3, 41, 4, 15},
        // A font of width 0 has no logical width to divide by; half its height counts.
        {"width 0 counts half the height", 16, 0, 79, 63, 0, 10, 4, 16},
        {"width 0, 12 pixels", 12, 0, 59, 23, 0, 10, 2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::ScopedFont f(c.height, c.width, 500, plat::cp949("굴림체"));
        TextView v;
        ASSERT_EQ(textViewInit(v, 10, 0, 0, c.right, c.bottom, f, c.spacing, pool, TextViewPlain), 1);
        EXPECT_EQ(v.columns, c.columns);
        EXPECT_EQ(v.rows, c.rows);
        EXPECT_EQ(v.lineHeight, c.lineHeight);
    }
}

TEST_F(TextViewTest, BothDrawingFlagsKeepOnlyNamed)
{
    // When both drawing flags are given, init clears the plain bit and leaves the icon bit alone.
    ASSERT_EQ(init(TextViewPlain | TextViewNamed | TextViewIcons, 10, 245, 59), 1);
    EXPECT_EQ(view.flags, uint32_t(TextViewNamed | TextViewIcons));
}

TEST_F(TextViewTest, LongTextIsSplitIntoSlotsNotCutOff)
{
    ASSERT_EQ(init(TextViewPlain, 10, 245, 59), 1);  // 41 columns: 40 bytes a slot
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += char('a' + i % 26);
    textViewAddLine(view, text.c_str(), 1, 2, 3);
    std::vector<std::string> lines = kept();
    // 100 bytes fill two slots of 40 and leave 20 for a third; the 41st byte of a slot is kept for
    // the terminator. lineCount counts slots and not calls, hence 3 after one append.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], text.substr(0, 40));
    EXPECT_EQ(lines[1], text.substr(40, 40));
    EXPECT_EQ(lines[2], text.substr(80));
    EXPECT_EQ(view.lineCount, 3);
}

TEST_F(TextViewTest, KoreanTextWrapsWithoutSplittingACharacter)
{
    ASSERT_EQ(init(TextViewPlain, 50, 35, 59), 1);  // 6 columns: 5 bytes a slot
    const std::string han = plat::cp949("한");
    textViewAddLine(view, ("abcd" + han).c_str(), 1, 2, 3);
    // The Korean character takes two bytes in CP949, so "abcd" and its first byte would fill the 5
    // bytes exactly. The cut has to stop at 4 and move the whole character on.
    EXPECT_EQ(kept(), (std::vector<std::string>{"abcd", han}));

    textViewClear(view);
    const std::string text = plat::cp949("가a나다라b마바사아자") + "!";
    textViewAddLine(view, text.c_str(), 1, 2, 3);
    std::string joined;
    for (const std::string& piece : kept()) {
        EXPECT_LE(piece.size(), 5u);
        // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, taken here as the sign
        // of half a character in a piece. The joined text below shows that no byte was lost or
        // doubled at a cut.
        EXPECT_EQ(plat::cp949ToUtf8(piece).find("\xEF\xBF\xBD"), std::string::npos) << "split character";
        joined += piece;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextViewTest, EmptyTextIsABlankLine)
{
    ASSERT_EQ(init(TextViewPlain, 10, 245, 59), 1);
    // Both calls use up a slot, because the append loop runs its body once before it tests for
    // remaining text, and a null text is read as an empty one.
    textViewAddLine(view, "", 1, 2, 3);
    textViewAddLine(view, nullptr, 1, 2, 3);
    EXPECT_EQ(kept(), (std::vector<std::string>{"", ""}));
}

TEST_F(TextViewTest, FullRingDropsTheOldestLines)
{
    ASSERT_EQ(init(TextViewPlain, 360, 245, 59), 1);
    addNumbered(0, 400);
    EXPECT_EQ(view.lineCount, 359);
    std::vector<std::string> lines = kept();
    ASSERT_EQ(lines.size(), 359u);
    EXPECT_EQ(lines.front(), "line 41");
    EXPECT_EQ(lines.back(), "line 399");
    // The newest line sits in the bottom row.
    EXPECT_EQ(slot((view.firstVisible + view.rows - 1) % view.capacity), "line 399");
}

TEST_F(TextViewTest, NewestLineIsAlwaysInTheBottomRow)
{
    ASSERT_EQ(init(TextViewPlain, 8, 245, 59), 1);  // 5 rows, 7 lines kept
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        addNumbered(n - 1, n);
        // Up to five lines the view starts at the oldest one and the rows fill from the top. From
        // the sixth on, the slot after the bottom row must be the end slot. Twenty lines carry the
        // end index round the 8 slots twice, so the modulo is tested too.
        if (view.lineCount <= view.rows) {
            EXPECT_EQ(view.firstVisible, view.oldest);
        } else {
            EXPECT_EQ((view.firstVisible + view.rows) % view.capacity, view.end);
            EXPECT_EQ(slot((view.end + view.capacity - 1) % view.capacity), "line " + std::to_string(n - 1));
        }
    }
}

TEST_F(TextViewTest, SetRectKeepsTheNewestLinesInView)
{
    struct Case {
        const char* name;
        int32_t capacity;
        int linesAdded;
        int32_t newBottom;  // rows = (bottom + 1) / 12
        const char* topLine;
    };
    const Case cases[] = {
        {"fewer rows than lines", 20, 10, 35, "line 7"},
        {"more rows than lines", 20, 4, 119, "line 0"},
        // After the ring wrapped, slot 0 is somewhere in the middle; the view
        // starts at the oldest line instead.
        {"more rows than lines after the ring wrapped", 8, 12, 119, "line 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(init(TextViewPlain, c.capacity, 245, 23), 1);
        addNumbered(0, c.linesAdded);
        textViewSetRect(view, 0, 0, 245, c.newBottom);
        EXPECT_EQ(view.rows, (c.newBottom + 1) / 12);
        EXPECT_EQ(view.columns, 41);
        EXPECT_EQ(slot(view.firstVisible), c.topLine);
    }
}

// A room's result lines ("minsu77 : 승리 +100,000원") wrap before the amount,
// never inside it, at every width a pane may have; words without digits
// still fill their slots.
TEST_F(TextViewTest, AnAmountWrapsWholeToTheNextSlot)
{
    const std::string amount = plat::cp949("+100,000원");
    const std::string line = plat::cp949(" : 승리 ") + amount;
    // The amount is 10 bytes long, eight ASCII characters and one of two bytes, so 11 columns make
    // the narrowest slot that holds it whole. At 26 columns the complete line of 7 + 18 = 25 bytes
    // fits one slot. A step of 6 pixels adds one column.
    for (int32_t right = 65; right <= 155; right += 6) {  // 11 to 26 columns
        SCOPED_TRACE(right);
        ASSERT_EQ(init(TextViewNamed, 10, right, 59), 1);
        textViewAddNamedLine(view, "minsu77", 48, 48, 160, "", 0, 0, 0, line.c_str(), 0, 0, 36, 0);
        const std::vector<std::string> lines = kept();
        std::string joined;
        bool whole = false;
        for (const std::string& piece : lines) {
            // It is enough that one slot holds the complete amount; the other cuts may fall
            // anywhere as long as the pieces join up to the original line.
            whole = whole || piece.find(amount) != std::string::npos;
            joined += piece;
        }
        EXPECT_EQ(joined, "minsu77" + line);
        EXPECT_TRUE(whole) << "the amount is split: " << plat::cp949ToUtf8(lines.back());
    }
    ASSERT_EQ(init(TextViewPlain, 10, 65, 59), 1);  // 11 columns: 10 bytes a slot
    textViewAddLine(view, "abc defghijklm", 1, 2, 3);
    // The first slot takes its full ten bytes and ends in the middle of a word; the space before
    // that word does not draw the cut forward.
    EXPECT_EQ(kept(), (std::vector<std::string>{"abc defghi", "jklm"}));
}

TEST_F(TextViewTest, NamedLineRemembersItsPartsOnTheFirstSlotOnly)
{
    ASSERT_EQ(init(TextViewNamed, 10, 95, 59), 1);  // 16 columns
    textViewAddNamedLine(view, "abcdef", 48, 48, 160, " [g] ", 150, 150, 150, "0123456789abcdefghij", 0, 0, 36, 0);
    std::vector<std::string> lines = kept();
    // The joined line has 6 + 5 + 20 = 31 bytes, which at 15 a slot makes pieces of 15, 15 and 1.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "abcdef [g] 0123");
    EXPECT_EQ(view.prefixLengths[view.oldest], 6);
    EXPECT_EQ(view.middleLengths[view.oldest], 5);
    // Colours lie as red, green and blue for each slot, so slot * 3 + 2 is a blue value: 160 from
    // the name here, 36 from the rest of the text below.
    EXPECT_EQ(view.prefixColours[view.oldest * 3 + 2], 160);
    EXPECT_EQ(view.middleColours[view.oldest * 3], 150);
    EXPECT_EQ(view.colours[view.oldest * 3 + 2], 36);
    // The later slots must have zero lengths, or their first bytes would count as a name. The text
    // colour is repeated on them, because a slot has its own colour entry.
    for (int32_t s = (view.oldest + 1) % view.capacity; s != view.end; s = (s + 1) % view.capacity) {
        EXPECT_EQ(view.prefixLengths[s], 0);
        EXPECT_EQ(view.middleLengths[s], 0);
        EXPECT_EQ(view.colours[s * 3 + 2], 36);
    }
}

TEST_F(TextViewTest, NamePartWiderThanTheSlotCountsOnlyWhatTheSlotHolds)
{
    ASSERT_EQ(init(TextViewNamed, 10, 35, 59), 1);  // 5 bytes a slot
    textViewAddNamedLine(view, "abcdefgh", 1, 1, 1, ": ", 2, 2, 2, "hi", 3, 3, 3, 0);
    EXPECT_EQ(kept(), (std::vector<std::string>{"abcde", "fgh: ", "hi"}));
    // The first slot holds 5 of the 8 name bytes, so the name counts 5 and leaves 5 - 5 = 0 for
    // the middle part, which only starts in the second slot.
    EXPECT_EQ(view.prefixLengths[view.oldest], 5);
    EXPECT_EQ(view.middleLengths[view.oldest], 0);
}

TEST_F(TextViewTest, NamedLineIsLimitedTo1023Bytes)
{
    ASSERT_EQ(init(TextViewNamed, 100, 245, 59), 1);
    // Name and middle take 9 bytes, so 1014 of these 3000 are kept. At 40 bytes a slot the 1023
    // bytes need 26 slots, fewer than the 99 lines the ring keeps, so no dropped line falsifies
    // the sum.
    const std::string rest(3000, 'r');
    textViewAddNamedLine(view, "abcdef", 1, 1, 1, " : ", 2, 2, 2, rest.c_str(), 3, 3, 3, 0);
    std::size_t total = 0;
    for (const std::string& piece : kept())
        total += piece.size();
    EXPECT_EQ(total, textViewNamedLineMax);
}

TEST_F(TextViewTest, PlainLinesAreHitAcrossTheWholeArea)
{
    ASSERT_EQ(init(TextViewPlain, 10, 95, 59), 1);
    addNumbered(0, 2);
    struct Case {
        int32_t x, y;
        int expected;
    };
    // Two lines of 12 pixels reach down to y 24, and that edge still counts as a hit. Below it the
    // rows are empty, so y 25 misses although the rectangle goes on to 59.
    const Case cases[] = {
        {0, 0, 1}, {95, 5, 1}, {96, 5, 0}, {-1, 5, 0}, {50, 23, 1}, {50, 24, 1}, {50, 25, 0}, {50, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        pointAt(c.x, c.y);
        EXPECT_EQ(textViewHitTest(view), c.expected);
    }
}

TEST_F(TextViewTest, NamePartsAreHitByTheFixedCharacterWidth)
{
    ASSERT_EQ(init(TextViewNamed, 10, 95, 59), 1);
    textViewAddNamedLine(view, "abcdef", 1, 1, 1, ": ", 2, 2, 2, "hello", 3, 3, 3, 0);
    textViewAddLine(view, "a system notice", 99, 33, 33);
    textViewAddNamedLine(view, "xy", 1, 1, 1, ": ", 2, 2, 2, "hi", 3, 3, 3, 0);
    struct Case {
        const char* name;
        int32_t x, y;
        int32_t slotOffset;  // from the oldest slot, -1 none
    };
    // A name is hit over its byte count times 6 pixels: six bytes cover x 0 to 35 and two bytes x
    // 0 to 11. The notice in the second row was added without a name, so its name length is 0 and
    // no x can hit it.
    const Case cases[] = {
        {"first byte of the name", 0, 2, 0},
        {"last pixel of a 6-byte name", 6 * 6 - 1, 2, 0},
        {"just past the name", 6 * 6, 2, -1},
        {"line without a name part", 2, 14, -1},
        {"short name", 11, 26, 2},
        {"past the short name", 12, 30, -1},
        {"below the last line", 2, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointAt(c.x, c.y);
        int32_t expected = c.slotOffset < 0 ? -1 : (view.oldest + c.slotOffset) % view.capacity;
        EXPECT_EQ(textViewSlotAtMouse(view), expected);
        EXPECT_EQ(textViewHitTest(view), c.slotOffset < 0 ? 0 : 1);
    }
}

TEST_F(TextViewTest, IconOffsetWidensTheRowBands)
{
    ASSERT_EQ(init(TextViewPlain | TextViewIcons, 10, 95, 59), 1);
    // With an offset of 4 the bands of neighbouring rows overlap: row 0 runs from -2 to 14 and row
    // 1 from 10 to 26. At y 13 and 14 both match and row 0 is expected; 15 is the first y that
    // gives row 1.
    ASSERT_EQ(textViewAttachIcons(view, &sprites, 0, 100, 4), 1);
    addNumbered(0, 3);
    // Row i runs from 12i - 2 to 12(i + 1) + 2; the first matching row wins.
    const std::pair<int32_t, int32_t> cases[] = {{-2, 0}, {-3, -1}, {13, 0}, {14, 0}, {15, 1}, {38, 2}, {39, -1}};
    for (auto [y, row] : cases) {
        SCOPED_TRACE(y);
        pointAt(10, y);
        EXPECT_EQ(textViewSlotAtMouse(view), row < 0 ? -1 : (view.firstVisible + row) % view.capacity);
    }
}

TEST_F(TextViewTest, TextAtMouseNeedsADownEventAndLeavesIt)
{
    ASSERT_EQ(init(TextViewNamed, 10, 95, 59), 1);
    textViewAddNamedLine(view, "abcdef", 1, 1, 1, ": ", 2, 2, 2, "hello", 3, 3, 3, 0);
    char name[14] = "unchanged";

    // The pointer is over the name, so only the missing event can make the call return 0. The
    // destination must then keep its old text.
    pointAt(3, 3);
    EXPECT_EQ(textViewTextAtMouse(view, name), 0) << "no down event";
    EXPECT_STREQ(name, "unchanged");

    press(3, 3, MouseUp);
    EXPECT_EQ(textViewTextAtMouse(view, name), 0) << "an up event is not a press";

    press(3, 3);
    EXPECT_EQ(textViewTextAtMouse(view, name), 1);
    EXPECT_STREQ(name, "abcdef");
    EXPECT_EQ(mouse.leftEvent, MouseDown) << "the event stays for the owner";

    press(6 * 6, 3);
    EXPECT_EQ(textViewTextAtMouse(view, name), 0) << "outside the name";
}

TEST_F(TextViewTest, TextAtMouseCutsToTheDestination)
{
    ASSERT_EQ(init(TextViewPlain, 10, 95, 59), 1);
    const std::string text = "ab" + plat::cp949("한글");
    textViewAddLine(view, text.c_str(), 1, 1, 1);
    press(3, 3);
    // Five bytes leave four beside the terminator, enough for "ab" and one two-byte character. The
    // four bytes of the second buffer leave three, and as half a character may not be copied, only
    // "ab" remains.
    char small[5];
    EXPECT_EQ(textViewTextAtMouse(view, small, sizeof small), 1);
    EXPECT_EQ(std::string(small), "ab" + plat::cp949("한"));
    char tiny[4];
    // One press serves both calls, since reading the text leaves the down event in place.
    EXPECT_EQ(textViewTextAtMouse(view, tiny), 1);
    EXPECT_EQ(std::string(tiny), "ab");
}

TEST_F(TextViewTest, AttachingNeedsTheFlag)
{
    // A view without the two flags refuses both attachments, and textViewUpdate returns 0 at once
    // because it tests the same scroll flag.
    ASSERT_EQ(init(TextViewPlain, 10, 95, 59), 1);
    EXPECT_EQ(textViewAttachScrollBar(view, 100, 0, 103, 59, &sprites, 0, 0x1234), 0);
    EXPECT_EQ(textViewAttachIcons(view, &sprites, 0, 100, 0), 0);
    EXPECT_EQ(textViewUpdate(view), 0);
    ASSERT_EQ(init(TextViewPlain | TextViewIcons | TextViewScroll, 10, 95, 59), 1);
    EXPECT_EQ(textViewAttachIcons(view, nullptr, 0, 100, 0), 0);
    EXPECT_EQ(textViewAttachIcons(view, &sprites, 0, 100, 0), 1);
    EXPECT_EQ(textViewAttachScrollBar(view, 100, 0, 103, 59, &sprites, 0, 0x1234), 1);
}

// Gives each test a ring small enough to wrap after a few lines, with scroll bar and icons
// attached, so that an append also updates the scroll position and the thumb.
class TextViewScrollTest : public TextViewTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it creates the pool that init() allocates from and
        // loads the sprite set for the bar and the icons.
        TextViewTest::SetUp();
        // 16 columns, 5 rows, 7 lines kept; the bar's track runs from y 4 to 55.
        ASSERT_EQ(init(TextViewPlain | TextViewScroll | TextViewIcons, 8, 95, 59), 1);
        ASSERT_EQ(textViewAttachScrollBar(view, 100, 0, 103, 59, &sprites, 0, trackColour), 1);
        ASSERT_EQ(textViewAttachIcons(view, &sprites, 0, 110, 2), 1);
    }
    static constexpr uint16_t trackColour = 0x1234;
};

TEST_F(TextViewScrollTest, ScrollPositionCountsFromTheOldestLineRoundTheRing)
{
    addNumbered(0, 12);  // wrapped: oldest is not slot 0
    ASSERT_NE(view.oldest, 0);
    EXPECT_EQ(view.scrollPosition, view.lineCount - view.rows);
    view.scrollPosition = 1;
    textViewSyncScroll(view, 1);
    EXPECT_EQ(view.firstVisible, (view.oldest + 1) % view.capacity);
    EXPECT_EQ(slot(view.firstVisible), "line 6");
    textViewSyncScroll(view, 0);
    EXPECT_EQ(view.scrollPosition, 1);
}

TEST_F(TextViewScrollTest, PagingOnTheTrackMovesTheLines)
{
    addNumbered(0, 7);  // 7 lines, 5 rows: scrolled to 2, thumb at the bottom
    ASSERT_EQ(view.scrollPosition, 2);
    press(101, 10);  // on the track above the thumb
    // The update first lets the bar change scrollPosition and then derives firstVisible from it,
    // so both are checked.
    EXPECT_EQ(textViewUpdate(view), 1);
    EXPECT_EQ(view.scrollPosition, 0);
    EXPECT_EQ(view.firstVisible, view.oldest);
    EXPECT_EQ(slot(view.firstVisible), "line 0");

    // A new line jumps back to the newest, whatever was scrolled to.
    addNumbered(7, 8);
    // The eighth line wraps the ring: end becomes 0 and oldest 1. The window then starts at (8 + 0
    // - 5) % 8 = 3, which is position 2 again.
    EXPECT_EQ(view.scrollPosition, view.lineCount - view.rows);
    EXPECT_EQ(slot((view.firstVisible + view.rows - 1) % view.capacity), "line 7");
}

TEST_F(TextViewScrollTest, DrawsIconsOfVisibleRowsAndTheTrack)
{
    for (int i = 0; i < 7; ++i) {
        std::string text = "line " + std::to_string(i);
        if (i % 2 == 0)
            textViewAddIconLine(view, text.c_str(), 1, 1, 1, uint16_t(i));
        else
            textViewAddLine(view, text.c_str(), 1, 1, 1);
    }
    // Rows show lines 2..6; even lines carry icon frame = line number.
    {
        // The braces end the drawing pass before a pixel is read, as the DrawPass destructor calls
        // drawEnd().
        DrawPass pass;
        drawDC()->setBkMode(plat::TRANSPARENT);
        textViewDraw(view);
    }
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const int line = row + 2;
        const uint16_t expected = line % 2 == 0 ? framePixel(line) : 0;
        // With iconX 110 and an offset of 2, a 4 x 4 frame covers x 110 to 113 and y 2 to 5 of its
        // row, so the two pixels are opposite corners. Odd lines have no icon and leave 0 there.
        EXPECT_EQ(px(110, row * 12 + 2), expected);
        EXPECT_EQ(px(113, row * 12 + 5), expected);
    }
    EXPECT_EQ(px(101, 20), trackColour);
}

// Icons are levels from the server: one without a frame in the set draws
// nothing, and no sprite debug line.
TEST_F(TextViewScrollTest, AnIconWithoutAFrameDrawsNothing)
{
    // A file left by an earlier run would make the check below fail, so it is removed before
    // drawing.
    std::filesystem::remove("sprite01.txt");
    // The set holds frames 0 to 11, so frameCount is the first number without a frame.
    textViewAddIconLine(view, "beyond", 1, 1, 1, uint16_t(frameCount));
    textViewAddIconLine(view, "none", 1, 1, 1, 255);
    {
        DrawPass pass;
        textViewDraw(view);
    }
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(px(110, row * 12 + 2), 0) << row;
    EXPECT_FALSE(std::filesystem::exists("sprite01.txt"));
    std::filesystem::remove("sprite01.txt");
}

TEST_F(TextViewScrollTest, NoTrackWhileEverythingFits)
{
    // Three lines in five rows leave nothing to scroll, so the pixel that shows the track colour
    // in a full view must stay 0.
    addNumbered(0, 3);
    {
        DrawPass pass;
        textViewDraw(view);
    }
    EXPECT_EQ(px(101, 20), 0);
    textViewClear(view);
    EXPECT_EQ(view.lineCount, 0);
    // This point lay in the first line until the clear; with no lines left it must miss.
    pointAt(5, 5);
    EXPECT_EQ(textViewHitTest(view), 0);
}

TEST_F(TextViewTest, HoverNeedsAMouse)
{
    ASSERT_EQ(init(TextViewPlain | TextViewIcons, 10, 95, 59), 1);
    ASSERT_EQ(textViewAttachIcons(view, &sprites, 0, 110, 0), 1);
    textViewAddIconLine(view, "x", 1, 1, 1, 3);
    // Only the mouse pointer differs between the two passes, so the icon drawn by the second
    // proves that the missing mouse, not the contents, kept the first one empty.
    view.mouse = nullptr;
    {
        DrawPass pass;
        textViewDrawHover(view, 255, 0, 0);
    }
    EXPECT_EQ(px(110, 0), 0) << "nothing drawn without a mouse";
    view.mouse = &mouse;
    {
        DrawPass pass;
        textViewDrawHover(view, 255, 0, 0);
    }
    EXPECT_EQ(px(110, 0), framePixel(3));
}

} // namespace
} // namespace fw2d::testing
