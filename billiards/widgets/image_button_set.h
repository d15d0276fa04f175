#pragma once
// Buttons without windows, painted from one strip picture: the owner draws
// the whole set into its picture on every repaint with the mouse position
// and button state, and learns which button completed a click (pressed and
// released inside). Each button's row of the strip holds three frames of its
// own size: normal, mouse over, held down. Errors are kept, not reported:
// lastError 501 for a button index out of range.
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

class CImageButton {
public:
    virtual ~CImageButton() = default;

    enum : int32_t { StateNormal = 0, StateOver = 1, StateDown = 2, StateDisabled = 4 };

    // Where the mouse is tested (edges count as inside), and where styles 0
    // and 1 are drawn; other styles are drawn at the second rectangle.
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t x2 = 0, y2 = 0, w2 = 0, h2 = 0;
    int32_t state = StateNormal;
    int32_t style = 0;
    int32_t row = 0;
    int32_t toggleMode = 0;
    int32_t toggled = 0;
    int32_t stripX = 0, stripY = 0;
    int32_t tracking = 0;  // 0 idle, 1 pressed inside, 3 clicked

    bool contains(int32_t mx, int32_t my) const { return mx >= x && mx <= x + w && my >= y && my <= y + h; }
};

class CImageButtonSet {
public:
    enum : int32_t { ErrorBadIndex = 501 };

    CImageButtonSet() = default;
    virtual ~CImageButtonSet() = default;
    CImageButtonSet(const CImageButtonSet&) = delete;
    CImageButtonSet& operator=(const CImageButtonSet&) = delete;

    void buttonSetAllocate(int32_t n);
    // 1, or 0 with 501 for an index outside 0..n-1 (the set unchanged).
    int32_t buttonSetDefine(int32_t i, int32_t stripY, int32_t x, int32_t y, int32_t w, int32_t h, int32_t x2,
                            int32_t y2, int32_t w2, int32_t h2, int32_t style, int32_t toggleMode);
    void buttonSetSetPosition(int32_t i, int32_t x, int32_t y, int32_t w, int32_t h);
    void buttonSetSetToggle(int32_t i, int32_t toggled);
    // State 0 when enabled, 4 when disabled.
    void buttonSetEnable(int32_t i, int32_t enabled);
    // The strip picture; a packed picture's result (0 loaded).
    int32_t buttonSetLoadImage(const std::string& file);
    // Draws every button in index order and returns the index of the last
    // one whose click completed in this pass, or -1.
    int32_t buttonSetDrawAll(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held);
    void buttonSetClear();

    int32_t count() const { return static_cast<int32_t>(buttons_.size()); }
    CImageButton* button(int32_t i) { return valid(i) ? &buttons_[i] : nullptr; }
    const CImageButton* button(int32_t i) const { return valid(i) ? &buttons_[i] : nullptr; }
    int32_t lastError() const { return lastError_; }
    const plat::Picture& picture() const { return picture_; }

private:
    bool valid(int32_t i) const { return i >= 0 && i < count(); }
    bool check(int32_t i);

    std::vector<CImageButton> buttons_;
    int32_t lastError_ = -1;
    plat::Picture picture_;
};

} // namespace billiards
