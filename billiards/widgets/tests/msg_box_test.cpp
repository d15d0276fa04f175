// The painted message box: its framed pieces, buttons, text, time-out and
// the missing picture's message.
#include "billiards/widgets/screen_msg_box.h"
#include "billiards/widgets/tests/widget_fixture.h"

namespace billiards::testing {
namespace {

class MsgBoxTest : public WidgetTest {
protected:
    CScreenMsgBox box;

    void SetUp() override
    {
        WidgetTest::SetUp();
        // The frame's pieces: corner, edge and line columns in their own colours.
        putPicture("frame.pvk", 67, 145, [](int x, int y) {
            // The columns are 30, 7 and 30 pixels wide: left corner, repeated edge slice, right
            // corner.
            const int column = x < 30 ? 0 : (x < 37 ? 1 : 2);
            // The bands are the top (30 high), one text line (15), the bottom without buttons (30)
            // and the bottom with buttons (70). A piece's colour is band * 3 + column, so 8 is the
            // right end of the plain bottom and 9 the left end of the one with buttons.
            const int band = y < 30 ? 0 : (y < 45 ? 1 : (y < 75 ? 2 : 3));
            return blockColour(band * 3 + column);
        });
        putBlocks("msgboxbt.pvk", 132, 86, 44, 43);  // two rows of three frames
    }
    // The result is 0 for no click, a button's number counted from 1, or -1 while the box is not
    // shown.
    int32_t draw(int x, int y, int held)
    {
        plat::PictureCanvas dc = canvas();
        return box.msgBoxDraw(dc, x, y, held);
    }
};

TEST_F(MsgBoxTest, TheFrameIsAsWideAsFifteenCharactersAtLeast)
{
    struct Case {
        size_t bytes;
        int32_t width;
    };
    // A byte takes 6 pixels: 40 bytes give 240, while 10 and 15 both give the least width, 15 * 6
    // = 90.
    for (Case c : {Case{10, 90}, Case{15, 90}, Case{40, 240}}) {
        box.msgBoxShow(100, 100, 0, 0, 1, std::string(c.bytes, 'x'), 0, 0, 15, "frame.pvk", 0, 0,
                       CScreenMsgBox::StyleFramed, 1);
        EXPECT_EQ(box.frameTextWidth(), c.width) << c.bytes;
        clearTarget();
        draw(0, 0, 0);
        const int32_t W = c.width;
        EXPECT_EQ(at(100, 100), blockColour(0)) << "top-left corner";
        EXPECT_EQ(at(130 + W - 1, 100), blockColour(1)) << "the last top edge slice";
        EXPECT_EQ(at(130 + W, 100), blockColour(2)) << "top-right corner";
        EXPECT_EQ(at(100, 130), blockColour(3)) << "the line's left edge";
        // The text line spans y 130 to 144, so the bottom starts at 145; 29 further on is the last
        // pixel of its 30 x 30 corner.
        EXPECT_EQ(at(130 + W + 29, 145 + 29), blockColour(8)) << "bottom-right, no buttons";
        EXPECT_EQ(at(130 + W + 30, 100), 0u) << "nothing beyond the frame";
    }
}

TEST_F(MsgBoxTest, ButtonsSitUnderTheLineAndReportTheirClicks)
{
    box.msgBoxShow(100, 100, 0, 0, 1, "question", 0, 0, 15, "frame.pvk", 2, 7, CScreenMsgBox::StyleFramed, 1);
    EXPECT_EQ(box.tag(), 7);
    clearTarget();
    EXPECT_EQ(draw(0, 0, 0), 0);
    // W = 90: button 0 at (100 + 45 - 26, 100 + 15 + 40), button 1 at (100 + 45 + 42, 155).
    EXPECT_EQ(at(119, 155), blockColour(3)) << "button 0: the row at y 43";
    // Button 0 is drawn from the lower row of the picture and button 1 from the upper one, the
    // reverse of their order on screen.
    EXPECT_EQ(at(187, 155), blockColour(0)) << "button 1: the row at y 0";
    // 145 + 69 is the last row of the 70-pixel bottom; the plain bottom ends at 174 and would
    // leave this pixel empty.
    EXPECT_EQ(at(100, 145 + 69), blockColour(9)) << "the taller bottom with buttons";
    draw(190, 160, 1);
    // Button 1 is reported as 2, since 0 already means that nothing was clicked.
    EXPECT_EQ(draw(190, 160, 0), 2);
    draw(120, 160, 1);
    EXPECT_EQ(draw(120, 160, 0), 1);
}

TEST_F(MsgBoxTest, TextIsWhiteAtItsPlaceForEachStyle)
{
    box.msgBoxShow(100, 100, 0, 0, 1, "framed", 0, 0, 15, "frame.pvk", 0, 0, CScreenMsgBox::StyleFramed, 1);
    draw(0, 0, 0);
    // The whole-picture style takes the text's place as given, (20, 30), without adding the box's
    // (260, 88). The framed style ignores its given (0, 0) and starts 30 inside the frame.
    box.msgBoxShow(260, 88, 279, 324, 1, "whole", 20, 30, 15, "frame.pvk", 0, 0, CScreenMsgBox::StyleWholePicture, 1);
    draw(0, 0, 0);
    ASSERT_EQ(texts.calls().size(), 2u);
    EXPECT_EQ(texts.calls()[0].x, 130);
    EXPECT_EQ(texts.calls()[0].y, 130);
    EXPECT_EQ(texts.calls()[1].x, 20);
    EXPECT_EQ(texts.calls()[1].y, 30);
    EXPECT_EQ(texts.calls()[1].colour, plat::RGB(255, 255, 255));
}

TEST_F(MsgBoxTest, ATimeOutHidesTheBoxTheFirstDrawAfterIt)
{
    box.msgBoxShow(0, 0, 50, 50, 1, "t", 0, 0, 0, "frame.pvk", 0, 0, CScreenMsgBox::StyleWholePicture, 1);
    // The time-out is counted from the time passed in here; at exactly 4000 ms the box is still
    // shown, and it goes only past that.
    box.msgBoxSetTimeout(4000, clock.now());
    clock.advance(4000);
    EXPECT_EQ(draw(0, 0, 0), 0) << "shown at 4000 ms";
    clock.advance(1);
    // The draw that finds the time passed hides the box itself and already answers -1, like a draw
    // of a hidden box.
    EXPECT_EQ(draw(0, 0, 0), -1) << "gone at 4001 ms";
    EXPECT_EQ(box.msgBoxIsVisible(), 0);
    EXPECT_EQ(box.tag(), -1) << "reset";
}

TEST_F(MsgBoxTest, AMissingPictureIsSaidOncePerShowAndTheButtonsStillWork)
{
    box.msgBoxShow(100, 100, 0, 0, 1, "x", 0, 0, 0, "gone.pvk", 1, 0, CScreenMsgBox::StyleFramed, 1);
    // The message comes from msgBoxShow itself, as no draw has happened yet.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "gone.pvk" + k(" 파일 열기에 실패 했습니다"));
    // Two further draws with the button held must not repeat the message; a message on every paint
    // would bury the window in boxes.
    draw(120, 160, 1);
    draw(120, 160, 1);
    EXPECT_EQ(draw(120, 160, 0), 1);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    // Showing the box again tries the picture again, so a second message is due.
    box.msgBoxShow(100, 100, 0, 0, 1, "x", 0, 0, 0, "gone.pvk", 1, 0, CScreenMsgBox::StyleFramed, 1);
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(MsgBoxTest, ABoxWithoutButtonsReportsNoClickAndAHiddenOneMinusOne)
{
    box.msgBoxShow(0, 0, 50, 50, 1, "t", 0, 0, 0, "frame.pvk", 0, 0, CScreenMsgBox::StyleWholePicture, 1);
    draw(10, 10, 1);
    // 0 says the box is up but nothing was clicked; after hiding, the same draw gives -1, so a
    // caller can tell the two apart.
    EXPECT_EQ(draw(10, 10, 0), 0);
    box.msgBoxSetVisible(0);
    EXPECT_EQ(draw(10, 10, 0), -1);
}

} // namespace
} // namespace billiards::testing
