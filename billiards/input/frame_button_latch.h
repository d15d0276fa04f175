#pragma once
// The left button as the table's frames see it. The widgets drawn in the
// table's overlay (the painted box, the replay panel) are drawn once a frame
// with the button's state and take a click as a press and a release seen in
// two drawings. A person's quick click (a touchpad tap) brings the press and
// the release together, between two frames: the latch keeps each change of
// the button until a frame has seen it, one change a frame, so that every
// click is seen whatever its length and the frame rate.
//
// A press the painted box took (it was shown when the button went down) is
// the box's alone: its release is the box's too, and the widgets beneath the
// box see the button up meanwhile.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace billiards {

class FrameButtonLatch {
public:
    // What one frame sees of the button.
    struct Look {
        bool held = false;
        int32_t x = 0, y = 0;  // where the change was; else the mouse as it is now
        bool boxs = false;     // the press is the painted box's
    };

    // The button went down at (x, y); boxTook: the painted box was shown.
    void press(int32_t x, int32_t y, bool boxTook);
    // The button came up (nothing when it was not held).
    void release(int32_t x, int32_t y);

    // The button for the next frame: the oldest change no frame has seen yet,
    // else the button as it is now with the mouse at (mouseX, mouseY).
    Look nextFrame(int32_t mouseX, int32_t mouseY);
    // Changes wait for frames to see them.
    bool changesWaiting() const { return !waiting_.empty(); }

    // The button as the last message left it.
    bool held() const { return now_.held; }
    // A press the box took is held.
    bool boxHoldsPress() const { return now_.held && now_.boxs; }

    // Nothing held, nothing waiting (a screen left, a captured cursor).
    void reset();

private:
    // More changes than a hand makes between two frames: the oldest go.
    static constexpr size_t kMostWaiting = 8;

    Look now_;
    std::deque<Look> waiting_;
};

} // namespace billiards
