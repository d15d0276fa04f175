// The left button as the table's frames see it: a button drawn once a frame
// with the latch's look takes each click once, however the press and the
// release fall between the frames.
#include "billiards/input/frame_button_latch.h"
#include "billiards/widgets/image_button_set.h"
#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace billiards {
namespace {

// A script of the hand and the frames, one letter a step: 'd' the press and
// 'u' the release over the button, 'f' a frame drawn.
struct ClickCase {
    const char* script;
    int clicks;
};

class FrameButtonLatchTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(FrameButtonLatchTest, AButtonDrawnEachFrameSeesEveryClickOnce)
{
    plat::Picture target;
    target.create(100, 100);
    CImageButtonSet buttons;
    buttons.buttonSetAllocate(1);
    buttons.buttonSetDefine(0, 0, 10, 10, 20, 20, 0, 0, 0, 0, 0, 0);
    FrameButtonLatch latch;
    int clicks = 0;
    for (const char step : std::string(GetParam().script)) {
        if (step == 'd')
            latch.press(20, 20, false);
        else if (step == 'u')
            latch.release(20, 20);
        if (step != 'f')
            continue;
        const FrameButtonLatch::Look look = latch.nextFrame(20, 20);
        plat::PictureCanvas dc(target.view());
        clicks += buttons.buttonSetDrawAll(dc, look.x, look.y, look.held ? 1 : 0) == 0;
    }
    EXPECT_EQ(clicks, GetParam().clicks);
    EXPECT_FALSE(latch.changesWaiting());
}

INSTANTIATE_TEST_SUITE_P(Scripts, FrameButtonLatchTest,
                         ::testing::Values(ClickCase{"fdufff", 1},         // press and release between two frames
                                           ClickCase{"fdfufff", 1},        // a frame between them
                                           ClickCase{"fdffffffufff", 1},   // a long press
                                           ClickCase{"fdudufffff", 2},     // two taps between two frames
                                           ClickCase{"fdfffff", 0},        // still held
                                           ClickCase{"fufff", 0}));        // a release without a press

TEST(FrameButtonLatch, TheReleaseOfAPressTheBoxTookIsTheBoxsToo)
{
    FrameButtonLatch latch;
    latch.press(5, 6, true);
    EXPECT_TRUE(latch.boxHoldsPress());
    latch.release(7, 8);
    EXPECT_FALSE(latch.boxHoldsPress());
    const FrameButtonLatch::Look down = latch.nextFrame(0, 0), up = latch.nextFrame(0, 0);
    EXPECT_TRUE(down.held && down.boxs);
    EXPECT_EQ(down.x, 5);
    EXPECT_TRUE(!up.held && up.boxs);
    EXPECT_EQ(up.x, 7);
    // With nothing waiting, the mouse as it is now.
    const FrameButtonLatch::Look now = latch.nextFrame(30, 40);
    EXPECT_FALSE(now.held);
    EXPECT_EQ(now.y, 40);
    latch.press(1, 1, false);
    EXPECT_FALSE(latch.nextFrame(0, 0).boxs);
}

} // namespace
} // namespace billiards
