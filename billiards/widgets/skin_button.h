#pragma once
// A push button painted from a picture with three frames per state group
// (normal, mouse over, pressed; group g uses frames 3g, 3g + 1, 3g + 2, each
// as wide as the button, row `row` down). It follows the mouse as an
// owner-drawn button with the mouse capture does: its owner passes it the
// mouse, focus and enable messages in the button's own coordinates, paints
// it with DrawItem and hears its command when a click completes.
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"

#include <cstdint>
#include <functional>

namespace billiards {

class ViewServices;

class CSkinButton {
public:
    CSkinButton() = default;
    virtual ~CSkinButton() = default;

    void setOwnerView(ViewServices* view) { ownerView_ = view; }
    ViewServices* ownerView() const { return ownerView_; }
    // The picture it is drawn from (not owned).
    void skinButtonSetBitmap(const plat::Picture* picture) { picture_ = picture; }
    // Where the button sits in its owner (client coordinates) and its size.
    void place(int32_t x, int32_t y, int32_t w, int32_t h);
    // The command a completed click gives (the push button's BN_CLICKED).
    std::function<void()> onCommand;

    // The messages, in the button's own client coordinates.
    void OnLButtonDown();
    void OnLButtonUp(int32_t x, int32_t y);
    void OnLButtonDblClk();
    void OnMouseMove(int32_t x, int32_t y);
    void OnKillFocus();
    void OnEnable(bool enabled);
    // Paints the current frame at the button's place on the owner's picture.
    void DrawItem(plat::PictureCanvas& dc) const;
    // True while the button holds the mouse (its owner sends it every move
    // and the release): while the mouse is over it, and from a press to its
    // release wherever the mouse goes.
    bool hasCapture() const { return tracking_ || held_; }
    bool contains(int32_t ownerX, int32_t ownerY) const;

    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    int32_t frame() const { return frame_; }
    int32_t group = 0;
    int32_t row = 0;
    bool enabled = true;

private:
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    ViewServices* ownerView_ = nullptr;
    const plat::Picture* picture_ = nullptr;
    int32_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int32_t frame_ = 0;
    bool tracking_ = false;
    bool pressed_ = false;
    // The push button's own press, from the button going down to its
    // release: leaving the button changes only the look.
    bool held_ = false;
};

} // namespace billiards
