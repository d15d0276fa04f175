// Frames paced at the display's rate, never faster than 200 a second.
#include "billiards/scene/frame_pacer.h"

#include <gtest/gtest.h>

namespace billiards {
namespace {

TEST(FramePacer, TheIntervalFollowsTheDisplayUpTo200FramesASecond)
{
    struct Case {
        double rate;
        int interval;
    } cases[] = {{60, 17}, {59.94, 17}, {75, 13}, {144, 7}, {200, 5}, {240, 5}, {1000, 5}, {0, 17}, {-3, 17}, {30, 33}};
    for (const Case& c : cases) {
        EXPECT_EQ(FramePacer::intervalFor(c.rate), c.interval) << c.rate;
    }
    // At 5 ms a frame the physics still runs trunc(1000 / 200 x 0.8) = 4 steps a frame.
}

} // namespace
} // namespace billiards
