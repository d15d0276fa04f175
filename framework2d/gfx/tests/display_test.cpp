/*
 * Checks how a display context is initialised, cleared, switched between draw targets and
 * released. Tests call displayInit with a window, width, height and mode, then read the outcome
 * back through display() and drawTarget(), which look at the same shared state. A failed init
 * shows as a result of 0, one recorded message box and a back buffer without pixels.
 */
#include "framework2d/gfx/display.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

namespace fw2d {
namespace {

struct DisplayTest : ::testing::Test {
    ScopedDisplay scoped;
    plat::MessageBoxRecorder boxes;
};

TEST_F(DisplayTest, WidthMustBeAMultipleOfFour)
{
    struct Case { int32_t width; int result; };
    for (Case c : {Case{790, 0}, Case{788, 1}, Case{4, 1}, Case{3, 0}}) {
        // Both resets belong inside the loop: the single box expected below must come from this
        // width, and the null checks for width 3 run after width 4 has made a buffer.
        boxes.clear();
        displayReset();
        EXPECT_EQ(displayInit(9, c.width, 572, 3), c.result) << c.width;
        if (c.result) {
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_EQ(display().back.width, c.width);
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u) << c.width;
            EXPECT_EQ(boxes.boxes()[0].text, plat::cp949("가로 크기를 4의 배수로 하십시오."));
            EXPECT_EQ(boxes.boxes()[0].caption, "ERROR");
            EXPECT_EQ(display().back.pixels, nullptr);
            EXPECT_EQ(drawTarget().pixels, nullptr);
        }
    }
}

TEST_F(DisplayTest, BitmapThatCannotBeMadeFailsWithItsOwnMessage)
{
    // 788 passes the width check, so the zero height alone causes this failure and its different
    // message.
    EXPECT_EQ(displayInit(9, 788, 0, 3), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, plat::cp949("비트맵 이미지 생성에 실패 했습니다."));
    EXPECT_EQ(boxes.boxes()[0].caption, "ERROR");
    EXPECT_EQ(display().back.pixels, nullptr);
}

TEST_F(DisplayTest, InitMakesAClearedBufferTheTargetAndBuildsTheTables)
{
    ASSERT_EQ(displayInit(42, 788, 572, 3), 1);
    const Display& d = display();
    EXPECT_EQ(d.window, 42u);
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.back.window, 42u);
    EXPECT_EQ(d.target.pixels, d.back.pixels);
    EXPECT_EQ(d.target.pitch, 788);
    EXPECT_EQ(d.target.height, 572);
    EXPECT_EQ(d.target.window, 42u);
    for (int i = 0; i < 788 * 572; ++i)
        ASSERT_EQ(d.back.pixels[i], 0) << i;
    EXPECT_EQ(blendPixel(d.blend, BlendAdd, 0x7FFF, 0), 0x7FFF);

    // Marks the last of the 450736 pixels, so that a clear stopping short of the end is noticed.
    d.back.pixels[788 * 572 - 1] = 0x1234;
    clearBackBuffer();
    EXPECT_EQ(d.back.pixels[788 * 572 - 1], 0);
}

TEST_F(DisplayTest, TargetSwitchesBetweenOffscreenAndMain)
{
    ASSERT_EQ(displayInit(1, 8, 4, 3), 1);
    OffscreenBuffer off;
    EXPECT_EQ(offscreenCreate(off, 10, 4), 0);  // width not a multiple of 4
    EXPECT_EQ(off.pixels, nullptr);
    ASSERT_EQ(offscreenCreate(off, 12, 6), 1);
    EXPECT_EQ(off.width, 12);
    EXPECT_EQ(off.height, 6);

    selectOffscreenTarget(77, off);
    EXPECT_EQ(drawTarget().pixels, off.pixels);
    EXPECT_EQ(drawTarget().pitch, 12);
    EXPECT_EQ(drawTarget().height, 6);
    EXPECT_EQ(drawTarget().window, 77u);
    // The target holds the address of off.bitmap, not a copy, so off has to stay alive while it is
    // selected.
    EXPECT_EQ(drawTarget().bitmap, &off.bitmap);

    selectMainTarget();
    EXPECT_EQ(drawTarget().pixels, display().back.pixels);
    EXPECT_EQ(drawTarget().window, 1u);
}

TEST_F(DisplayTest, ReleaseDropsTheBufferAndTheTargetOnIt)
{
    ASSERT_EQ(displayInit(1, 8, 4, 3), 1);
    EXPECT_EQ(displayRelease(), 1);
    EXPECT_EQ(display().back.pixels, nullptr);
    EXPECT_EQ(drawTarget().pixels, nullptr);
    clearBackBuffer();  // harmless without a buffer
}

TEST_F(DisplayTest, ScopedDisplaysAreFreshAndRestoreTheEarlierOne)
{
    ASSERT_EQ(displayInit(5, 8, 4, 3), 1);
    // The fields run left, top, right, bottom, so right is 3. That one field tells the contexts
    // apart below: 0 in the inner one, 3 again once it is gone, 0 after displayReset.
    spriteClipRect() = {1, 2, 3, 4};
    Display* outer = &display();
    {
        ScopedDisplay inner;
        EXPECT_NE(&display(), outer);
        EXPECT_EQ(display().back.pixels, nullptr);
        EXPECT_EQ(spriteClipRect().right, 0);
    }
    EXPECT_EQ(&display(), outer);
    EXPECT_EQ(spriteClipRect().right, 3);
    displayReset();
    EXPECT_EQ(display().back.pixels, nullptr);
    EXPECT_EQ(spriteClipRect().right, 0);
}

} // namespace
} // namespace fw2d
