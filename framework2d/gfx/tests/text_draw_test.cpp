/*
 * Checks the text calls by the pixels they leave on a small display and by the state of the
 * drawing pass. Most tests open a pass with drawBegin, select a font and colours, draw, close it
 * with drawEnd, and then examine the target. Positions are judged by the bounding box of the drawn
 * pixels, while formatted numbers and outlines are compared with a reference made from simpler
 * calls. No expected glyph shapes are stored, so the tests do not depend on how the font looks.
 */
#include "framework2d/gfx/text_draw.h"

#include "framework2d/gfx/display.h"
#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fw2d {
namespace {

// Pixels of this value count as untouched, so text that is to be found by drawnBox must not be
// black.
constexpr uint16_t paper = 0x0000;

// Text tests assert where something was drawn, never what the glyphs look like.
struct TextDrawTest : ::testing::Test {
    static constexpr int32_t W = 200;
    static constexpr int32_t H = 60;
    // Members are destroyed in reverse order, so the font below goes before the display.
    ScopedDisplay scoped;
    plat::ScopedFont font{16, 0, plat::FW_BOLD, plat::cp949("굴림체")};

    void SetUp() override { ASSERT_EQ(displayInit(3, W, H, 3), 1); }

    uint16_t at(int x, int y) const { return drawTarget().pixels[y * W + x]; }
    std::vector<uint16_t> snapshot() const
    {
        return std::vector<uint16_t>(drawTarget().pixels, drawTarget().pixels + W * H);
    }
    struct Box {
        // The starting values lie outside the target on the opposite side, so the first pixel
        // found sets all four edges through min and max.
        int left = W, top = H, right = -1, bottom = -1;  // inclusive; empty when right < left
        bool empty() const { return right < left; }
    };
    Box drawnBox() const
    {
        Box b;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(x, y) != paper) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    // Call it only between drawBegin and drawEnd, since drawDC() returns null outside a pass. The
    // transparent mode keeps the cells around the glyphs from being painted.
    void white()
    {
        drawDC()->setTextColor(plat::RGB(255, 255, 255));
        drawDC()->setBkMode(plat::TRANSPARENT);
    }
};

TEST_F(TextDrawTest, PassOpensAndClosesTheDrawingContext)
{
    EXPECT_EQ(drawDC(), nullptr);
    drawBegin();
    ASSERT_NE(drawDC(), nullptr);
    // The painter must work on the pixels of the selected target itself, not on a copy.
    EXPECT_EQ(drawDC()->target().pixels, drawTarget().pixels);
    selectFont(font);
    EXPECT_EQ(fontHeight(), 16);
    EXPECT_EQ(drawDC()->font(), font.get());
    drawEnd();
    EXPECT_EQ(drawDC(), nullptr);
    EXPECT_EQ(fontHeight(), 16);  // the height of the current font stays known

    // Outside a pass the text calls draw nothing.
    drawTextRight(100, 0, "abc");
    drawTextCentered(0, 0, W, H, "abc");
    drawMoneyRight(100, 0, uint64_t(5), "x");
    drawNumberText(0, 0, 5, "x");
    drawTextOutlined(4, 4, "abc", 255, 255, 255, 0, 0, 0);
    drawNumberOutlined(4, 4, 5, "x", 255, 255, 255, 0, 0, 0);
    EXPECT_TRUE(drawnBox().empty());
}

TEST_F(TextDrawTest, FirstSelectFontOfAPassRemembersTheFontItReplaced)
{
    plat::ScopedFont other{12, 0, plat::FW_MEDIUM, plat::cp949("굴림")};
    drawBegin();
    const plat::HFONT original = drawDC()->font();
    ASSERT_NE(original, nullptr);
    selectFont(font);
    // The second selection must not replace the remembered font: drawEnd has to put back the one
    // from before the pass, not the first one selected in it.
    selectFont(other);
    EXPECT_EQ(fontHeight(), 12);
    EXPECT_EQ(drawDC()->font(), other.get());
    EXPECT_TRUE(display().text.earlierFontKept);
    EXPECT_EQ(display().text.earlierFont, original);
    drawEnd();
    EXPECT_FALSE(display().text.earlierFontKept);

    drawBegin();  // a new pass remembers afresh
    EXPECT_FALSE(display().text.earlierFontKept);
    drawEnd();
}

TEST_F(TextDrawTest, RightAlignedTextEndsAtTheRightEdgeWithinOneLine)
{
    drawBegin();
    selectFont(font);
    white();
    // The ampersand is ordinary text here, because drawTextRight passes DT_NOPREFIX.
    drawTextRight(150, 20, "1,234 &W");
    drawEnd();
    const Box b = drawnBox();
    ASSERT_FALSE(b.empty());
    EXPECT_LT(b.right, 150);
    // The edge itself is exclusive, so the last possible column is 149. A few columns of slack
    // allow for blank space at the right of the final glyph.
    EXPECT_GE(b.right, 150 - 4);
    EXPECT_GE(b.top, 20);
    EXPECT_LT(b.bottom, 20 + 16);
    const int32_t extent = plat::textExtent(font, "1,234 &W").cx;
    EXPECT_GE(b.left, 150 - extent);
}

TEST_F(TextDrawTest, RightAlignedTextIsCutAtColumnZero)
{
    drawBegin();
    selectFont(font);
    white();
    // The rectangle runs from column 0 to 20, so the line overhangs on the left and is cut there.
    // It must neither pass the right edge nor wrap onto a second line.
    drawTextRight(20, 0, "a long line that does not fit");
    drawEnd();
    const Box b = drawnBox();
    ASSERT_FALSE(b.empty());
    EXPECT_LT(b.right, 20);
    EXPECT_LT(b.bottom, 16);
}

// g++ 12's false alarm on a literal + string in the cases' table (see
// platform/compiler/false_alarms.h), which it places at the test's closing brace.
SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
TEST_F(TextDrawTest, MoneyIsTheFormattedNumberDirectlyFollowedByTheSuffix)
{
    const std::string won = plat::cp949("원");
    struct Case { uint64_t value; std::string suffix, same; };
    // In the last case "1x" leaves 125 bytes for two-byte characters. 62 of them take 124 bytes
    // and the odd byte is dropped, so the line ends at 126 bytes instead of 127.
    const std::vector<Case> cases = {
        {1234567, won, "1,234,567" + won},
        {0, won, "0" + won},
        {18446744073709551615ull, "", "18,446,744,073,709,551,615"},
        // The line holds 127 bytes: a long suffix is cut, never mid-character.
        {1, std::string(200, 'x'), "1" + std::string(126, 'x')},
        {1, "x" + std::string(200, '\xB0'), "1x" + std::string(124, '\xB0')},
    };
    for (const Case& c : cases) {
        drawBegin();
        selectFont(font);
        white();
        drawTextRight(W, 0, c.same.c_str());
        drawEnd();
        const auto direct = snapshot();
        // Without clearing, the reference pixels would stay and a call that draws nothing would
        // pass the comparison.
        clearBackBuffer();
        drawBegin();
        selectFont(font);
        white();
        drawMoneyRight(W, 0, c.value, c.suffix.c_str());
        drawEnd();
        EXPECT_EQ(snapshot(), direct) << c.value;
        EXPECT_FALSE(drawnBox().empty());
        clearBackBuffer();
    }
    drawBegin();
    selectFont(font);
    white();
    // The 32-bit halves come low first, then high, so this is the same value as the single 64-bit
    // argument below.
    drawMoneyRight(W, 0, 1234567u, 0u, won.c_str());
    drawEnd();
    const auto split = snapshot();
    clearBackBuffer();
    drawBegin();
    selectFont(font);
    white();
    drawMoneyRight(W, 0, uint64_t(1234567), won.c_str());
    drawEnd();
    EXPECT_EQ(snapshot(), split);
}
SUITE_GCC_FALSE_ALARM_END

// g++ 12's false alarm on a literal + string in the cases' table (see
// platform/compiler/false_alarms.h), which it places at the test's closing brace.
SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
TEST_F(TextDrawTest, NumberTextIsTheFormattedNumberAndSuffixWithItsCornerAtThePoint)
{
    const std::string won = plat::cp949("원");
    struct Case { uint64_t value; std::string suffix, same; };
    const std::vector<Case> cases = {
        {1234567, won, "1,234,567" + won},
        {0, "", "0"},
        {18446744073709551615ull, won, "18,446,744,073,709,551,615" + won},
        {7, std::string(300, 'y'), "7" + std::string(126, 'y')},
    };
    for (const Case& c : cases) {
        drawBegin();
        selectFont(font);
        white();
        // textOut puts the corner of the text at the point, which makes it the reference for
        // drawNumberText. The last case keeps 126 of the 300 suffix bytes after the one digit.
        drawDC()->textOut(12, 9, c.same);
        drawEnd();
        const auto direct = snapshot();
        clearBackBuffer();
        drawBegin();
        selectFont(font);
        white();
        drawNumberText(12, 9, c.value, c.suffix.c_str());
        drawEnd();
        EXPECT_EQ(snapshot(), direct) << c.value;
        EXPECT_GE(drawnBox().left, 12) << c.value;
        EXPECT_GE(drawnBox().top, 9) << c.value;
        clearBackBuffer();
    }
}
SUITE_GCC_FALSE_ALARM_END

// The outline is the text's own pixels moved one pixel each way; the text
// itself is drawn last, so none of its pixels takes the outline colour.
TEST_F(TextDrawTest, OutlinedTextIsTheTextOverItsEightNeighbours)
{
    // The ground differs from both text and outline colour, so each pixel shows which of the three
    // it ended up as.
    const uint16_t ground = packRgb16(10, 20, 10);
    const uint16_t text = 0x7FFF;     // white
    const uint16_t outline = 0x0000;  // black
    const std::string won = plat::cp949("원");
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::string plain;  // the same text for the reference
    };
    const std::vector<Case> cases = {
        {"text", [] { drawTextOutlined(30, 20, "Ab 1", 255, 255, 255, 0, 0, 0); }, "Ab 1"},
        {"number", [&] { drawNumberOutlined(30, 20, 98765, won.c_str(), 255, 255, 255, 0, 0, 0); }, "98,765" + won},
    };
    for (const Case& c : cases) {
        // The text's own pixels, drawn alone.
        clearBackBuffer();
        drawBegin();
        selectFont(font);
        white();
        drawDC()->textOut(30, 20, c.plain);
        drawEnd();
        // One flag per target pixel. The reference treats a glyph pixel as either fully set or not
        // set, with no blended edges.
        std::vector<bool> glyph(W * H);
        for (int i = 0; i < W * H; ++i)
            glyph[i] = drawTarget().pixels[i] != paper;

        std::fill(drawTarget().pixels, drawTarget().pixels + W * H, ground);
        drawBegin();
        selectFont(font);
        // In opaque mode each of the nine draws would fill its text cells and wipe out the ones
        // before it. The colours are left to the call under test.
        drawDC()->setBkMode(plat::TRANSPARENT);
        c.draw();
        // The call ends with the text colour selected; it does not restore the colour that was set
        // before.
        EXPECT_EQ(drawDC()->textColor(), plat::RGB(255, 255, 255)) << c.what;
        drawEnd();

        int left = W, top = H, right = -1, bottom = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // The copy moved by (dx, dy) covers (x, y) exactly when the text itself
                        // covers (x - dx, y - dy).
                        const int gx = x - dx, gy = y - dy;
                        if ((dx || dy) && gx >= 0 && gy >= 0 && gx < W && gy < H)
                            near = near || glyph[gy * W + gx];
                    }
                // Text wins over outline, and the ground shows only where neither reaches.
                const uint16_t want = glyph[y * W + x] ? text : near ? outline : ground;
                ASSERT_EQ(at(x, y), want) << c.what << " at " << x << "," << y;
                if (want != ground) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        // From one pixel up and left of the point to one pixel past the text.
        ASSERT_LE(left, right) << c.what;
        // The point is (30, 20), so the outline may start at column 29 and row 19. On the far side
        // the text ends by column 30 + width - 1, and the outline adds one more.
        EXPECT_GE(left, 29) << c.what;
        EXPECT_GE(top, 19) << c.what;
        EXPECT_LE(right, 30 + plat::textExtent(font, c.plain).cx) << c.what;
        EXPECT_LE(bottom, 20 + plat::fontLineHeight(font)) << c.what;
    }
}

TEST_F(TextDrawTest, CentredTextStaysInItsRectangleAndBreaksOnlyAtLineBreaks)
{
    drawBegin();
    selectFont(font);
    white();
    // The text is meant to be wider than the 120 columns of the rectangle, so it shows both the
    // clipping at the sides and the missing word wrap.
    drawTextCentered(40, 10, 160, 50, "one two three four five six seven");
    drawEnd();
    Box b = drawnBox();
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.left, 40);
    EXPECT_LT(b.right, 160);
    EXPECT_GE(b.top, 10);
    EXPECT_LT(b.bottom, 10 + plat::fontLineHeight(font));  // no word wrap: one line

    clearBackBuffer();
    drawBegin();
    selectFont(font);
    white();
    drawTextCentered(40, 5, 160, 60, "ab\r\ncd");
    drawEnd();
    b = drawnBox();
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.bottom, 5 + plat::fontLineHeight(font));  // the second line is below the first
    // Both lines are bounded by the width of "ab", so "cd" must not be wider. If cx is 16, for
    // example, the drawn columns must lie from 91 to 108, with one column of slack on the left.
    const int32_t cx = plat::textExtent(font, "ab").cx;
    EXPECT_GE(b.left, 40 + (120 - cx) / 2 - 1);
    EXPECT_LE(b.right, 40 + (120 + cx) / 2);
}

TEST_F(TextDrawTest, TextGoesToTheOffscreenTargetWhenSelected)
{
    OffscreenBuffer off;
    ASSERT_EQ(offscreenCreate(off, 40, 20), 1);
    // The target has to be selected before drawBegin, which hands the painter the view of
    // whichever target is current.
    selectOffscreenTarget(11, off);
    drawBegin();
    selectFont(font);
    drawDC()->setTextColor(plat::RGB(255, 255, 255));
    drawDC()->setBkMode(plat::TRANSPARENT);
    drawTextCentered(0, 0, 40, 20, "ab");
    drawEnd();
    // drawnBox reads the current target, so the main one must be selected again before checking
    // that it stayed empty.
    selectMainTarget();
    EXPECT_TRUE(drawnBox().empty());
    bool any = false;
    for (int i = 0; i < 40 * 20; ++i)
        any = any || off.pixels[i] != 0;
    EXPECT_TRUE(any);
}

} // namespace
} // namespace fw2d
