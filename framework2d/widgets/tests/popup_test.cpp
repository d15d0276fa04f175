/*
 * Checks popup pages end to end: laying them out, choosing the current one, hot keys and clicks,
 * delays and time-outs, text splitting and drawing. The fixture loads a sprite of plain coloured
 * frames, creates the page table and shows a hidden page 0, and each test adds its own pages under
 * other keys. A page is added, then laid out, then given keys, times or text, and takes part in
 * drawing and clicking once it is shown. Tests drive the popup through the shared mouse state and
 * the test clock, then read results from return values, page fields and single pixels of the
 * surface.
 */
#include "framework2d/widgets/popup.h"

#include "framework2d/gfx/text_draw.h"
#include "framework2d/widgets/tests/widgets_fixture.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"

#include <cstring>
#include <string>
#include <vector>

namespace fw2d::test {
namespace {

// Popup sprite: nine 10x10 frame slices, six button kinds of 30x12 (frames
// 9-26), two 12x12 icons (27, 28). A page of c columns and r rows is then
// 10c + 20 by 10r + 20 pixels.
std::vector<FrameSize> popupFrames()
{
    std::vector<FrameSize> f(9, FrameSize{10, 10});
    // Three frames for each of the six kinds, so kind k starts at frame 9 + 3k: kind 0 at 9, kind
    // 2 at 15, kind 5 at 24.
    f.insert(f.end(), 18, FrameSize{30, 12});
    f.insert(f.end(), 2, FrameSize{12, 12});
    return f;
}

// Holds one popup, set up as a screen would have it, with helpers that hide the add-then-layout
// order and the redraw sequence from the tests.
class PopupTest : public WidgetTest {
protected:
    Popup popup;
    plat::ScopedFont font{12, 0, plat::FW_NORMAL, plat::cp949("굴림체")};

    void SetUp() override
    {
        WidgetTest::SetUp();
        popupConstruct(popup);
        auto bytes = spriteBytes(popupFrames());
        // The numbers 0, 9 and 27 are the first frames of the slices, the buttons and the icons.
        // They must match the order in popupFrames, or the pixel and firstFrame checks look at the
        // wrong frames.
        ASSERT_EQ(popupLoadBytes(popup, bytes.data(), bytes.size(), 0, 9, 27, nullptr, nullptr, font, pool), 1);
        // Clicks and hot keys are read through this pointer, so the tests feed input by changing
        // the fixture's mouse.
        popup.mouse = &mouse;
        ASSERT_EQ(popupCreatePages(popup, popupPageCount, pool), 1);
        // What every screen starts with: the hidden page 0, current.
        popupResetPages(popup);
        ASSERT_EQ(popupAddPage(popup, 0, PopupHidden), 1);
        // Priority 100 makes page 0 easy to replace: a lower number is more important, so
        // popupGoTo lets a page of priority 100 or less take over. The kinds -1, -1 leave it
        // without buttons.
        ASSERT_EQ(popupLayoutPage(popup, 0, 0, 0, 1, 1, -1, -1, 100), 1);
        ASSERT_EQ(popupShow(popup, 0), 1);
    }
    // Callers pass a key they have already added, because the result is dereferenced even after
    // the check has reported a failure.
    PopupPage& page(uint32_t key)
    {
        PopupPage* p = popupFindPage(popup, key);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Adds the page before laying it out, since layout looks the key up in the table. A failed
    // ASSERT here ends only this helper; the calling test goes on.
    void addPage(uint32_t key, uint32_t flags, int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t kindA,
                 int32_t kindB, int32_t priority)
    {
        ASSERT_EQ(popupAddPage(popup, key, flags), 1);
        ASSERT_EQ(popupLayoutPage(popup, key, x, y, columns, rows, kindA, kindB, priority), 1);
    }
    void draw()
    {
        // Wiping to the background first means a pixel that still has that colour was not touched
        // by this draw.
        fillAll(background);
        drawBegin();
        popupDraw(popup);
        drawEnd();
    }
    std::string line(uint32_t key, int32_t l)
    {
        // A line that does not exist comes back as null, which std::string cannot take. The marker
        // also keeps a missing line apart from an empty one.
        const char* text = popupPageLine(page(key), l);
        return text ? std::string(text) : std::string("<none>");
    }
};

TEST_F(PopupTest, CentredPageAndButtonPlaces)
{
    // A position of -1, -1 asks for centring around (394, 286). Here the page is 220 x 70, so it
    // lands at (284, 251).
    addPage(1, PopupVisible, -1, -1, 20, 5, 0, 1, 5);
    const PopupPage& p = page(1);
    const int32_t width = 10 * 20 + 20;
    EXPECT_EQ(p.x, 394 - width / 2);
    EXPECT_EQ(p.y, 286 - (10 * 5 + 20) / 2);
    EXPECT_EQ(p.buttonMode, PopupTwoButtons);
    // The button row ends 4 pixels above the bottom of the inner area: 251 + 10 + 50 - 12 - 4 =
    // 295. Text content stops at the same height, so the two cannot overlap.
    const int32_t buttonTop = p.y + 10 + 50 - 12 - 4;
    // Two buttons are centred on one third and two thirds of the width: 284 + 73 - 15 = 342 and
    // 284 + 146 - 15 = 415.
    EXPECT_EQ(p.buttonA.left, p.x + width / 3 - 15);
    EXPECT_EQ(p.buttonB.left, p.x + 2 * width / 3 - 15);
    EXPECT_EQ(p.buttonA.top, buttonTop);
    // Button rectangles include their right and bottom pixels, hence the + 1 when measuring a
    // size.
    EXPECT_EQ(p.buttonA.right - p.buttonA.left + 1, 30);
    EXPECT_EQ(p.buttonA.bottom - p.buttonA.top + 1, 12);
    EXPECT_EQ(p.buttonA.firstFrame, 9);
    EXPECT_EQ(p.buttonB.firstFrame, 12);
    EXPECT_EQ(p.contentLeft, p.x + 10);
    EXPECT_EQ(p.contentRight, p.x + 10 + 200);
    EXPECT_EQ(p.contentBottom, p.y + 10 + 50 - 12 - 4);

    // One kind, given in either place: one button in the middle.
    for (auto kinds : {std::pair{2, -1}, std::pair{-1, 2}}) {
        addPage(2, PopupVisible, 100, 100, 20, 5, kinds.first, kinds.second, 5);
        EXPECT_EQ(page(2).buttonMode, PopupOneButton);
        EXPECT_EQ(page(2).buttonA.left, 100 + width / 2 - 15);
        EXPECT_EQ(page(2).buttonA.firstFrame, 15);
        // Empties the table so that key 2 can be added afresh for the other order of kinds.
        popupResetPages(popup);
    }
}

TEST_F(PopupTest, GoToIsRefusedByAMoreImportantCurrentPage)
{
    struct Case {
        int32_t current;
        int32_t next;
        bool replaced;
    };
    // The next page wins when its number is equal to or lower than the current one: 2 gives way to
    // 2 and 0 but not to 3, and a negative priority outranks 5.
    const Case cases[] = {{2, 3, false}, {2, 2, true}, {2, 0, true}, {0, 100, false}, {5, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.next);
        popupResetPages(popup);
        addPage(1, PopupVisible, 0, 0, 2, 2, -1, -1, c.current);
        addPage(2, PopupVisible, 0, 0, 2, 2, -1, -1, c.next);
        ASSERT_EQ(popupShow(popup, 1), 1);
        EXPECT_EQ(popupGoTo(popup, 2), c.replaced ? 1 : 0);
        // A refusal must leave the old page current as well as return 0.
        EXPECT_EQ(popup.currentKey, c.replaced ? 2u : 1u);
        // popupShow never asks.
        ASSERT_EQ(popupShow(popup, 1), 1);
        EXPECT_EQ(popupShow(popup, 2), 1);
        EXPECT_EQ(popup.currentKey, 2u);
    }
    // Unknown keys change nothing.
    EXPECT_EQ(popupGoTo(popup, 77), 0);
    EXPECT_EQ(popupShow(popup, 77), 0);
    EXPECT_EQ(popup.currentKey, 2u);
    // With no current page any page may come.
    popupResetPages(popup);
    // Priority 1000 would lose to the other pages used here, so its acceptance shows that the
    // comparison is skipped when nothing is current.
    addPage(3, PopupVisible, 0, 0, 2, 2, -1, -1, 1000);
    EXPECT_EQ(popupGoTo(popup, 3), 1);
}

TEST_F(PopupTest, DelayHoldsDrawingAndClicksAndTimeOutReportsThePage)
{
    addPage(4, PopupVisible | PopupDelayed | PopupTimeOut, 100, 100, 4, 3, 0, -1, 0);
    ASSERT_EQ(popupSetKeys1(popup, 4, plat::VK_RETURN, 0, 0), 1);
    ASSERT_EQ(popupSetTimes(popup, 4, 500, 20000), 1);
    clock.advance(3000);  // the times run from the showing, not from popupSetTimes
    const uint32_t shown = clock.now();
    ASSERT_EQ(popupShow(popup, 4), 1);

    // One millisecond before the delay ends the page must neither draw nor react, although it is
    // already current.
    clock.set(shown + 499);
    draw();
    EXPECT_EQ(px(100, 100), background);
    mouse.key = plat::VK_RETURN;
    EXPECT_EQ(popupClick(popup), 0);
    EXPECT_EQ(mouse.key, uint32_t(plat::VK_RETURN));  // stays for the screen
    EXPECT_EQ(popupTimedOut(popup), popupNoPage);

    clock.set(shown + 500);
    draw();
    EXPECT_EQ(px(100, 100), frameColour(0));
    // The key set during the delay is still waiting, so this click takes it without a new key
    // press and then clears it.
    EXPECT_EQ(popupClick(popup), 1);
    EXPECT_EQ(mouse.key, 0u);

    // The time-out counts from the showing and not from the end of the delay: it falls at 20000,
    // not at 20500.
    clock.set(shown + 19999);
    EXPECT_EQ(popupTimedOut(popup), popupNoPage);
    clock.set(shown + 20000);
    EXPECT_EQ(popupTimedOut(popup), 4u);
    clock.set(shown + 90000);
    // The report is repeated for as long as the page stays current; asking does not use it up.
    EXPECT_EQ(popupTimedOut(popup), 4u);
}

TEST_F(PopupTest, HiddenPageIsNeverDrawnClickedOrTimedOut)
{
    // The hidden flag wins over the visible flag set beside it. The limit of 10 ms is long past
    // when the time-out is asked for, so only the hiding can hold it back.
    addPage(5, PopupHidden | PopupVisible | PopupTimeOut, 100, 100, 4, 3, 0, -1, 0);
    popupSetKeys1(popup, 5, plat::VK_RETURN, 0, 0);
    popupSetTimes(popup, 5, 0, 10);
    popupShow(popup, 5);
    clock.advance(100000);
    draw();
    EXPECT_EQ(px(100, 100), background);
    mouse.key = plat::VK_RETURN;
    EXPECT_EQ(popupClick(popup), 0);
    EXPECT_EQ(popupTimedOut(popup), popupNoPage);

    // Nor is a page without the visible flag; page 0 of each screen is current
    // when no popup is up.
    popupShow(popup, 0);
    draw();
    EXPECT_EQ(popupClick(popup), 0);
    EXPECT_EQ(popupTimedOut(popup), popupNoPage);
}

TEST_F(PopupTest, HotKeysPressTheirButtons)
{
    addPage(6, PopupVisible, 100, 100, 20, 5, 0, 1, 0);
    // The first list belongs to button A and reports 1, the second to button B and reports 2.
    ASSERT_EQ(popupSetKeys1(popup, 6, plat::VK_RETURN, 'Y', 0), 1);
    ASSERT_EQ(popupSetKeys2(popup, 6, plat::VK_ESCAPE, 0, 'N'), 1);  // 0 ends the list: 'N' is no key
    popupShow(popup, 6);
    struct Case {
        uint32_t key;
        int result;
    };
    // Key 0 means no key at all and must not match the zeros that fill the unused places of the
    // lists.
    const Case cases[] = {{plat::VK_RETURN, 1}, {'Y', 1}, {plat::VK_ESCAPE, 2}, {'N', 0}, {'Q', 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        mouse.key = c.key;
        EXPECT_EQ(popupClick(popup), c.result);
        // Only a key that pressed a button is cleared; one that matches nothing is left in the
        // mouse state.
        EXPECT_EQ(mouse.key, c.result ? 0u : c.key);
    }
}

TEST_F(PopupTest, HotKeysNeedTheirButtons)
{
    // A page with one button has just button A, so a key list for button B is refused and nothing
    // is stored.
    addPage(7, PopupVisible, 100, 100, 20, 5, 0, -1, 0);
    EXPECT_EQ(popupSetKeys2(popup, 7, plat::VK_ESCAPE, 0, 0), 0);
    EXPECT_EQ(page(7).keysB[0], 0);
    EXPECT_EQ(popupSetKeys1(popup, 7, plat::VK_RETURN, 0, 0), 1);
    // Without buttons even the first list has nothing to press.
    addPage(8, PopupVisible, 100, 100, 20, 5, -1, -1, 0);
    EXPECT_EQ(popupSetKeys1(popup, 8, plat::VK_RETURN, 0, 0), 0);
    EXPECT_EQ(page(8).keysA[0], 0);
}

TEST_F(PopupTest, ClicksHitTheButtons)
{
    addPage(9, PopupVisible, 100, 100, 20, 5, 0, 1, 0);
    popupShow(popup, 9);
    const PopupPage& p = page(9);
    struct Case {
        const char* what;
        int32_t x, y;
        int result;
    };
    // The corner case lies on the last pixel that still counts, and the point below is one pixel
    // past it. Button A spans x 158-187 and button B starts at 231, so x 189 falls in the gap.
    const Case cases[] = {
        {"button A", p.buttonA.left + 3, p.buttonA.top + 3, 1},
        {"button A's far corner", p.buttonA.right, p.buttonA.bottom, 1},
        {"button B", p.buttonB.left + 3, p.buttonB.top + 3, 2},
        {"between", p.buttonA.right + 2, p.buttonA.top + 3, 0},
        {"below", p.buttonA.left + 3, p.buttonA.bottom + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case without a press or event left over from the one before.
        freshInput();
        press(c.x, c.y);
        // The press alone reports nothing; the button's number comes with the release.
        EXPECT_EQ(popupClick(popup), 0);
        release(c.x, c.y);
        EXPECT_EQ(popupClick(popup), c.result);
    }
}

TEST_F(PopupTest, TextIsSplitAtCrLf)
{
    addPage(10, PopupVisible, 100, 100, 20, 5, -1, -1, 0);
    struct Case {
        const char* text;
        int32_t lines;
        int32_t longest;
        std::vector<std::string> expected;
    };
    // Only the pair CR LF breaks a line. A break at the very end opens one more, empty line, and a
    // lone CR or LF stays in the text and counts towards its length.
    const Case cases[] = {
        {"a\r\nbcd", 2, 3, {"a", "bcd"}},
        {"abc", 1, 3, {"abc"}},
        {"x\r\n", 2, 1, {"x", ""}},
        {"a\rb\nc", 1, 5, {"a\rb\nc"}},
        {"\r\n\r\nlong line", 3, 9, {"", "", "long line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(popupSetText(popup, 10, 1, 10, 20, 30, "%s", c.text), 1);
        const PopupPage& p = page(10);
        EXPECT_EQ(p.lineCount, c.lines);
        EXPECT_EQ(p.longestLine, c.longest);
        for (int32_t l = 0; l < c.lines; ++l)
            EXPECT_EQ(line(10, l), c.expected[std::size_t(l)]);
        EXPECT_EQ(p.icon, 1);
        EXPECT_EQ(p.red, 10);
        EXPECT_EQ(p.blue, 30);
    }
    // Line 1 starts longest + 2 bytes after line 0.
    popupSetText(popup, 10, 0, 0, 0, 0, "a\r\nbcd");
    // The lines lie in slots of equal size, set by the longest: "bcd" has 3 bytes, so each slot
    // takes 5.
    EXPECT_EQ(popupPageLine(page(10), 1) - popupPageLine(page(10), 0), 5);
}

TEST_F(PopupTest, LinesPastTheTextAreaAreDropped)
{
    addPage(11, PopupVisible, 100, 100, 20, 5, -1, -1, 0);
    struct Case {
        const char* what;
        std::string text;
        int32_t lines;
        int32_t longest;
    };
    // This text is 1500 + 100 x 3 = 1800 bytes, short enough not to be cut. What drops the short
    // lines is the slot size: a second slot of 1502 bytes would end at 3004.
    std::string manyAfterLong = std::string(1500, 'L');
    for (int i = 0; i < 100; ++i)
        manyAfterLong += "\r\nx";
    const Case cases[] = {
        // 1500 + 2 bytes per line: only the first line has room.
        {"short lines after a long one", manyAfterLong, 1, 1500},
        // Cut to 2047 bytes: 1000, 1000 and 43 bytes; two lines of 1002 fit.
        {"three long lines", std::string(1000, 'A') + "\r\n" + std::string(1000, 'B') + "\r\n" +
                                 std::string(1000, 'C'),
         2, 1000},
        // Cut to 2047 bytes: 683 lines of "y", of which 682 x 3 bytes fit.
        {"one-byte lines up to the end", [] {
             std::string s = "y";
             for (int i = 0; i < 1100; ++i)
                 s += "\r\ny";
             return s;
         }(),
         682, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t before = page(11).x;
        ASSERT_EQ(popupSetPlainText(popup, 11, 0, 0, 0, 0, c.text.c_str()), 1);
        const PopupPage& p = page(11);
        EXPECT_EQ(p.lineCount, c.lines);
        EXPECT_EQ(p.longestLine, c.longest);
        // The slots together must stay within the text area, whatever mix of long and short lines
        // comes in.
        EXPECT_LE(std::size_t(p.lineCount) * std::size_t(p.longestLine + 2), popupTextSize);
        EXPECT_EQ(p.x, before);  // the field after the text area is untouched
        EXPECT_EQ(line(11, 0), c.text.substr(0, std::size_t(c.longest)).substr(0, c.text.find("\r\n")));
        EXPECT_EQ(line(11, p.lineCount), "<none>");
    }
}

TEST_F(PopupTest, OutsideTextIsNeverAFormat)
{
    addPage(12, PopupVisible, 100, 100, 20, 5, -1, -1, 0);
    // Read as a format, this would fetch arguments that were never passed, and %n would write
    // through one of them.
    const char* outside = "100%s%n%d 원";
    ASSERT_EQ(popupSetPlainText(popup, 12, 0, 0, 0, 0, outside), 1);
    EXPECT_EQ(line(12, 0), outside);
    // Passed as an argument the text is formatted once and not scanned again, so its percent signs
    // come out as they went in.
    ASSERT_EQ(popupSetText(popup, 12, 0, 0, 0, 0, "[%s]", outside), 1);
    EXPECT_EQ(line(12, 0), std::string("[") + outside + "]");
}

TEST_F(PopupTest, CutTextKeepsWholeCharacters)
{
    addPage(13, PopupVisible, 100, 100, 20, 5, -1, -1, 0);
    // 2046 bytes and a double-byte character: the character does not fit in
    // 2047 bytes and goes whole.
    const std::string text = std::string(2046, 'a') + plat::cp949("한");
    ASSERT_EQ(text.size(), 2048u);
    // Cutting at exactly 2047 would leave the first byte of the pair alone at the end. Both the
    // plain and the formatted route have to drop it.
    popupSetPlainText(popup, 13, 0, 0, 0, 0, text.c_str());
    EXPECT_EQ(page(13).longestLine, 2046);
    popupSetText(popup, 13, 0, 0, 0, 0, "%s", text.c_str());
    EXPECT_EQ(page(13).longestLine, 2046);
    const std::string fits = std::string(2045, 'a') + plat::cp949("한");
    popupSetText(popup, 13, 0, 0, 0, 0, "%s", fits.c_str());
    // Here 2045 + 2 bytes just fit, so the character is kept and counted, even though no line can
    // be stored.
    EXPECT_EQ(page(13).longestLine, 2047);
    // A line takes its length + 2 bytes of the area: 2049 do not fit.
    EXPECT_EQ(page(13).lineCount, 0);
}

TEST_F(PopupTest, TextWithoutFontHasNoLines)
{
    popup.font = nullptr;
    addPage(14, PopupVisible, 100, 100, 20, 5, -1, -1, 0);
    // The call still succeeds without a font; the missing lines are the only sign.
    EXPECT_EQ(popupSetText(popup, 14, 0, 0, 0, 0, "a\r\nb"), 1);
    EXPECT_EQ(page(14).lineCount, 0);
}

TEST_F(PopupTest, PageTable)
{
    // This key marks an empty table entry, so no real page may use it.
    EXPECT_EQ(popupAddPage(popup, popupNoPage, PopupVisible), 0);
    // Page 0 from SetUp already holds one entry, so popupPageCount - 1 further pages fill the
    // table and the next one is refused.
    for (uint32_t key = 1; key < uint32_t(popupPageCount); ++key)
        ASSERT_EQ(popupAddPage(popup, key, PopupVisible), 1) << key;
    EXPECT_EQ(popupAddPage(popup, 99, PopupVisible), 0);
    EXPECT_EQ(popupLayoutPage(popup, 99, 0, 0, 1, 1, -1, -1, 0), 0);
    EXPECT_EQ(popupSetText(popup, 99, 0, 0, 0, 0, "x"), 0);

    popupResetPages(popup);
    EXPECT_EQ(popup.currentKey, popupNoPage);
    EXPECT_EQ(popupFindPage(popup, 0), nullptr);
    // A reset entry is hidden and one by one cell in size, not merely without a key.
    for (int32_t i = 0; i < popup.pageCount; ++i) {
        EXPECT_EQ(popup.pages[i].key, popupNoPage);
        EXPECT_EQ(popup.pages[i].flags, uint32_t(PopupHidden));
        EXPECT_EQ(popup.pages[i].columns, 1);
        EXPECT_EQ(popup.pages[i].rows, 1);
    }
}

TEST_F(PopupTest, DrawsShadowFrameButtonsAndIcon)
{
    addPage(15, PopupVisible, 100, 100, 2, 1, -1, -1, 0);
    popupSetIcon(popup, 15, 1);
    popupSetText(popup, 15, 1, 0, 0, 0, "abc");
    popupShow(popup, 15);
    draw();
    // 40 x 30 pixels; columns at 100, 110, 120, 130; rows at 100, 110, 120.
    struct Pixel {
        int32_t x, y;
        uint16_t colour;
    };
    // The shadow blends with what lies under it, so its expected colour depends on the background
    // fill.
    const uint16_t shadow = mixHalf(background, 0);
    // The frame points use the outermost pixels, x 139 and y 129, so a page one pixel too large or
    // too small shows up. The icon is checked at its first and last pixel in the same way.
    const Pixel pixels[] = {
        {100, 100, frameColour(0)}, {110, 100, frameColour(1)}, {139, 100, frameColour(2)},
        {100, 110, frameColour(3)}, {110, 110, frameColour(4)}, {139, 119, frameColour(5)},
        {100, 129, frameColour(6)}, {110, 129, frameColour(7)}, {139, 129, frameColour(8)},
        // The icon, centred: 40 / 2 - 12 / 2 = 14 from the left, 15 down.
        {114, 115, frameColour(28)}, {125, 126, frameColour(28)},
        // Shadow to the right (x 140-160, y 120-150) and below (x 120-139, y 130-150).
        {145, 125, shadow}, {160, 150, shadow}, {125, 135, shadow},
        {161, 125, background}, {119, 135, background}, {145, 119, background},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(px(p.x, p.y), p.colour) << p.x << "," << p.y;

    addPage(16, PopupVisible, 200, 200, 20, 5, 3, 5, 0);
    popupShow(popup, 16);
    draw();
    // Kind 3 starts at 9 + 3 x 3 = 18 and kind 5 at 9 + 5 x 3 = 24. Opposite corners of the two
    // buttons are read, which ties the frames to both ends of their rectangles.
    EXPECT_EQ(px(page(16).buttonA.left, page(16).buttonA.top), frameColour(9 + 9));
    EXPECT_EQ(px(page(16).buttonB.right, page(16).buttonB.bottom), frameColour(9 + 15));
}

TEST_F(PopupTest, PicturePageShowsTheFrameCentred)
{
    SpriteSet pictures;
    // The frames differ in size, so centring with the size of frame 0 instead of frame 1 would
    // give another place.
    loadSprite(pictures, {{4, 4}, {20, 10}});
    addPage(17, PopupVisible | PopupPicture, 100, 100, 6, 4, -1, -1, 0);
    EXPECT_EQ(popupSetPicture(popup, 17, nullptr, 1), 0);
    ASSERT_EQ(popupSetPicture(popup, 17, &pictures, 1), 1);
    // Page 80 wide; inner height 40: middle at 100 + 10 + 20.
    EXPECT_EQ(page(17).textLeft, 100 + 40 - 10);
    EXPECT_EQ(page(17).textTop, 100 + 10 + 20 - 5);
    popupShow(popup, 17);
    draw();
    // The popup's own slice 1 has the same colour but lies on the top edge. These points are in
    // the middle area, where slice 4 would show without the picture.
    EXPECT_EQ(px(130, 125), frameColour(1));
    EXPECT_EQ(px(149, 134), frameColour(1));
}

} // namespace
} // namespace fw2d::test
