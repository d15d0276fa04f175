/*
 * Wraps one native edit control per EditBox, with the handle as the sign that it exists:
 * editCreate sets it, editDestroy zeroes it, and the other calls test it before touching the
 * control.
 */
#include "framework2d/input/edit_box.h"

#include "platform/window/window.h"

namespace fw2d {

int editCreate(EditBox& box, plat::HWND parent, uintptr_t instance, int32_t x, int32_t y, int32_t width,
               int32_t height, uint32_t style)
{
    editDestroy(box);
    // WS_VISIBLE is masked out last, so a style that asks for it still gives a hidden control;
    // showing it is the caller's step.
    plat::HWND hwnd = plat::createEdit(parent, x, y, width, height, (style | plat::WS_CHILD) & ~plat::WS_VISIBLE);
    // editDestroy has already left the handle at 0, so after a failure the box counts as having no
    // control.
    if (!hwnd)
        return 0;
    box.window = hwnd;
    box.parent = parent;
    box.instance = instance;
    box.x = x;
    box.y = y;
    return 1;
}

std::size_t editGetText(const EditBox& box, char* buffer, std::size_t size)
{
    if (!box.window)
        return 0;
    return plat::getWindowText(box.window, buffer, size);
}

void editSetText(const EditBox& box, const char* text)
{
    if (box.window && text)
        plat::setWindowText(box.window, text);
}

int editDestroy(EditBox& box)
{
    if (!box.window)
        return 0;
    plat::destroyWindow(box.window);
    box.window = 0;
    box.parent = 0;
    return 1;
}

void editHide(const EditBox& box)
{
    if (box.window)
        plat::showWindow(box.window, plat::SW_HIDE);
}

void editSetFont(const EditBox& box, const plat::FontSpec& font)
{
    if (box.window)
        plat::setEditFont(box.window, font);
}

void editSelectAll(const EditBox& box)
{
    if (box.window)
        plat::selectAllEditText(box.window);
}

} // namespace fw2d
