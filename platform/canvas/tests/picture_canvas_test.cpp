// Drawing on 32-bit pictures: the pen and brush of a rectangle, and text
// recorded as the calls it was (never judged by its glyph pixels).
#include "platform/canvas/picture_canvas.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// The rectangle spans x 2 to 11 and y 3 to 8. The checks take pen pixels on the edge, the brush
// pixels diagonally inside two corners, and the first pixels beyond the right and bottom edges,
// which must keep the new picture's 0.
TEST(PictureCanvas, ARectangleHasItsPenOnTheEdgeAndItsBrushInside)
{
    Picture p;
    ASSERT_TRUE(p.create(20, 20));
    PictureCanvas dc(p.view());
    dc.rectangle(2, 3, 12, 9, RGB(0, 0, 255), RGB(255, 255, 255));
    // Blue tells the two colour orders apart: RGB(0, 0, 255) has its blue in the high byte of a
    // COLORREF, but in the low byte of a picture colour.
    const uint32_t pen = pictureRgb(255, 255, 255), brush = pictureRgb(0, 0, 255);
    EXPECT_EQ(p.view().at(2, 3), pen);
    EXPECT_EQ(p.view().at(11, 8), pen);
    EXPECT_EQ(p.view().at(11, 5), pen);
    EXPECT_EQ(p.view().at(5, 8), pen);
    EXPECT_EQ(p.view().at(3, 4), brush);
    EXPECT_EQ(p.view().at(10, 7), brush);
    EXPECT_EQ(p.view().at(12, 5), 0u) << "the right edge is excluded";
    EXPECT_EQ(p.view().at(5, 9), 0u) << "the bottom edge is excluded";
}

TEST(PictureCanvas, TextIsRecordedWithItsPlaceColourAndFontAndLeavesTheTopByteClear)
{
    Picture p;
    ASSERT_TRUE(p.create(200, 40));
    ScopedFont font(12, 6, 500, cp949("굴림체"));
    PictureCanvas dc(p.view());
    dc.selectFont(font);
    dc.setTextColor(RGB(255, 200, 0));
    PictureTextRecorder recorder;
    dc.textOut(5, 7, cp949("방 만들기"));
    ASSERT_EQ(recorder.calls().size(), 1u);
    const PictureTextCall& c = recorder.calls()[0];
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.y, 7);
    EXPECT_EQ(c.colour, RGB(255, 200, 0));
    EXPECT_EQ(c.text, cp949("방 만들기"));
    EXPECT_EQ(c.fontHeight, 12);
    EXPECT_EQ(c.fontWidth, 6);
    EXPECT_EQ(c.target, p.pixels());
    // The glyph shapes depend on the font found, so the loop asks only that some pixel changed and
    // that the top byte of each pixel stays 0.
    bool drawn = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            EXPECT_EQ(p.view().at(x, y) >> 24, 0u);
            drawn = drawn || p.view().at(x, y) != 0;
        }
    EXPECT_TRUE(drawn);
    EXPECT_EQ(recorder.find(cp949("방 만들기")).size(), 1u);
}

// While the inner recorder lives it alone gets the text "a". Once its block ends the outer one is
// active again and gets "b", so it holds one call and not two.
TEST(PictureCanvas, RecordersNestAndEndWithTheirScope)
{
    Picture p;
    ASSERT_TRUE(p.create(10, 10));
    PictureCanvas dc(p.view());
    PictureTextRecorder outer;
    {
        PictureTextRecorder inner;
        dc.textOut(0, 0, "a");
        EXPECT_EQ(inner.calls().size(), 1u);
    }
    dc.textOut(0, 0, "b");
    ASSERT_EQ(outer.calls().size(), 1u);
    EXPECT_EQ(outer.calls()[0].text, "b");
}

} // namespace
} // namespace plat
