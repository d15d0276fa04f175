/*
 * Paints the buttons and finds clicks in the same pass, so the drawing call is also the input
 * handler. buttonSetAllocate makes the slots, buttonSetDefine fills them and buttonSetLoadImage
 * supplies the strip. Each buttonSetDrawAll compares the mouse with the enabled buttons and leaves
 * tracking for the next pass, so a click needs one pass while the mouse is held and another after
 * the release.
 */
#include "billiards/widgets/image_button_set.h"

#include "billiards/assets/pvk_image.h"

namespace billiards {

void CImageButtonSet::buttonSetAllocate(int32_t n)
{
    // Clearing first makes every slot start from its defaults; pointers handed out by button() are
    // invalid afterwards.
    buttons_.clear();
    buttons_.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

bool CImageButtonSet::check(int32_t i)
{
    if (valid(i))
        return true;
    lastError_ = ErrorBadIndex;
    return false;
}

int32_t CImageButtonSet::buttonSetDefine(int32_t i, int32_t stripY, int32_t x, int32_t y, int32_t w, int32_t h,
                                         int32_t x2, int32_t y2, int32_t w2, int32_t h2, int32_t style,
                                         int32_t toggleMode)
{
    if (!check(i))
        return 0;
    CImageButton& b = buttons_[i];
    b.stripX = 0;
    b.stripY = stripY;
    b.row = 0;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.x2 = x2;
    b.y2 = y2;
    b.w2 = w2;
    b.h2 = h2;
    b.style = style;
    b.toggleMode = toggleMode;
    return 1;
}

void CImageButtonSet::buttonSetSetPosition(int32_t i, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!check(i))
        return;
    // Only the first rectangle moves, the one the mouse is tested against. w and h are also the
    // size of a strip frame, so changing them changes what is cut from the picture.
    CImageButton& b = buttons_[i];
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
}

void CImageButtonSet::buttonSetSetToggle(int32_t i, int32_t toggled)
{
    if (check(i))
        buttons_[i].toggled = toggled ? 1 : 0;
}

void CImageButtonSet::buttonSetEnable(int32_t i, int32_t enabled)
{
    if (check(i))
        buttons_[i].state = enabled ? CImageButton::StateNormal : CImageButton::StateDisabled;
}

int32_t CImageButtonSet::buttonSetLoadImage(const std::string& file) { return loadPvkImage(file, picture_); }

int32_t CImageButtonSet::buttonSetDrawAll(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held)
{
    int32_t clicked = -1;
    for (int32_t i = 0; i < count(); ++i) {
        CImageButton& b = buttons_[i];
        if (b.state == CImageButton::StateDisabled)
            continue;
        const bool inside = b.contains(mouseX, mouseY);
        b.state = !inside ? CImageButton::StateNormal : (held ? CImageButton::StateDown : CImageButton::StateOver);
        // A toggled button shows the held frame wherever the mouse is; with w 44 that frame starts
        // 2 * 44 = 88 across the strip.
        const int32_t frame = b.toggleMode && b.toggled ? CImageButton::StateDown : b.state;
        const int32_t sx = frame * b.w + b.stripX;
        const int32_t sy = b.h * b.row + b.stripY;
        if (b.style == 0 || b.style == 1)
            dc.blit(b.x, b.y, b.w, b.h, picture_.view(), sx, sy);
        else
            dc.blit(b.x2, b.y2, b.w2, b.h2, picture_.view(), sx, sy);

        if (!inside) {
            b.tracking = 0;
        } else if (held) {
            b.tracking = 1;
        } else if (b.tracking == 1) {
            // The next pass turns 3 into 0, or into 1 for a new press, so one release reports one
            // click. The frame is already painted, so a changed toggle shows from the next
            // drawing.
            b.tracking = 3;
            clicked = i;
            if (b.toggleMode)
                b.toggled = b.toggled ? 0 : 1;
        } else {
            b.tracking = 0;
        }
    }
    return clicked;
}

void CImageButtonSet::buttonSetClear()
{
    buttons_.clear();
    picture_.release();
}

} // namespace billiards
