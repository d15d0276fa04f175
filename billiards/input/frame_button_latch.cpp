/*
 * Press and release each update the current state and queue a copy of it; nextFrame takes copies
 * from the front and falls back on the current state once none are left. Repeated presses or
 * releases change nothing, which keeps the queued states alternating between held and up.
 */
#include "billiards/input/frame_button_latch.h"

namespace billiards {

void FrameButtonLatch::press(int32_t x, int32_t y, bool boxTook)
{
    if (now_.held)
        return;
    now_ = Look{true, x, y, boxTook};
    waiting_.push_back(now_);
    while (waiting_.size() > kMostWaiting)
        waiting_.pop_front();
}

void FrameButtonLatch::release(int32_t x, int32_t y)
{
    if (!now_.held)
        return;
    // The release belongs to whoever took the press.
    now_ = Look{false, x, y, now_.boxs};
    waiting_.push_back(now_);
    while (waiting_.size() > kMostWaiting)
        waiting_.pop_front();
}

FrameButtonLatch::Look FrameButtonLatch::nextFrame(int32_t mouseX, int32_t mouseY)
{
    if (!waiting_.empty()) {
        const Look look = waiting_.front();
        waiting_.pop_front();
        return look;
    }
    return Look{now_.held, mouseX, mouseY, now_.boxs};
}

void FrameButtonLatch::reset()
{
    now_ = Look{};
    waiting_.clear();
}

} // namespace billiards
