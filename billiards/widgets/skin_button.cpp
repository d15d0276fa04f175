/*
 * Turns mouse events into a frame number, which DrawItem cuts from the picture, and runs onCommand
 * for a click. A group has three frames: 3 * group idle, then mouse over, then down. held_ keeps
 * the press until release, loss of focus or disabling, while pressed_ also ends when the mouse
 * leaves.
 */
#include "billiards/widgets/skin_button.h"

namespace billiards {

void CSkinButton::place(int32_t x, int32_t y, int32_t w, int32_t h)
{
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
}

bool CSkinButton::contains(int32_t ownerX, int32_t ownerY) const { return inside(ownerX - x_, ownerY - y_); }

void CSkinButton::OnLButtonDown()
{
    if (!enabled)
        return;
    pressed_ = true;
    held_ = true;
    frame_ = 3 * group + 2;
}

void CSkinButton::OnLButtonUp(int32_t x, int32_t y)
{
    if (!enabled)
        return;
    // The push button clicks when its press comes up inside, even after the
    // mouse left and came back in between.
    const bool click = held_ && inside(x, y);
    pressed_ = false;
    held_ = false;
    frame_ = 3 * group + 1;
    // Called last, so the state that a handler sets, such as disabling the button, is not
    // overwritten here.
    if (click && onCommand)
        onCommand();
}

void CSkinButton::OnLButtonDblClk()
{
    if (enabled)
        frame_ = 3 * group + 2;
}

void CSkinButton::OnMouseMove(int32_t x, int32_t y)
{
    if (!enabled)
        return;
    if (tracking_) {
        if (inside(x, y))
            return;
        // held_ stays set, so coming back shows the down frame again and the release still clicks.
        tracking_ = false;
        pressed_ = false;
        frame_ = 3 * group;
        return;
    }
    // Moves outside reach the button only while its press is held.
    if (!inside(x, y))
        return;
    frame_ = pressed_ || held_ ? 3 * group + 2 : 3 * group + 1;
    tracking_ = true;
}

void CSkinButton::OnKillFocus()
{
    // Dropped even when the mouse is not over the button, so a later release does not click.
    held_ = false;
    if (!tracking_)
        return;
    pressed_ = false;
    frame_ = 3 * group;
    tracking_ = false;
}

void CSkinButton::OnEnable(bool on)
{
    enabled = on;
    frame_ = 3 * group;
    if (!on) {
        tracking_ = false;
        pressed_ = false;
        held_ = false;
    }
}

void CSkinButton::DrawItem(plat::PictureCanvas& dc) const
{
    if (!picture_)
        return;
    // Group 1 with the mouse over, w 40, h 20 and row 2 give frame 4, cut at (160, 40).
    const int32_t f = enabled ? frame_ : 3 * group;
    dc.blit(x_, y_, w_, h_, picture_->view(), w_ * f, h_ * row);
}

} // namespace billiards
