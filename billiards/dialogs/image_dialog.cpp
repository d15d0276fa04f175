/*
 * Runs a picture-painted window for its derived classes, from creation to destruction. Create asks
 * the class for its size, makes the surface and the window, then lets the class load its pictures
 * and place itself. Window messages come in through windowProc, go to the virtual mouse handlers
 * and end in drawButtons, which paints the strip onto the surface, presents it and reports a
 * completed click to onButton. A full repaint puts background and parts underneath first. The
 * position a drag is measured from lives in lastCursor, a reference the derived class supplies,
 * and EndDialog either stops the modal loop or hides the window.
 */
#include "billiards/dialogs/image_dialog.h"

#include "billiards/assets/pvk_image.h"
#include "billiards/services/program_caption.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/dialog_window.h"
#include "platform/window/input_state.h"
#include "platform/window/present.h"
#include "platform/window/window.h"

namespace billiards {

CImageDialog::CImageDialog(int32_t templateId, ViewServices* view) : view_(view), templateId_(templateId) {}

CImageDialog::~CImageDialog() { DestroyWindow(); }

bool CImageDialog::Create()
{
    if (hwnd_)
        return true;
    // The size comes from a virtual call, so it is asked here and not in the constructor, and it
    // is settled before OnInitDialog, where CUserInfoDlg passes width() and height() on.
    dialogSize(width_, height_);
    surface_.create(width_, height_);
    plat::WindowSpec spec;
    spec.className = "BilliardsDialog" + std::to_string(templateId_);
    spec.clientWidth = width_;
    spec.clientHeight = height_;
    spec.frameless = true;
    spec.centred = false;
    // Owned by the game's window: it stays above the game when the game is clicked.
    spec.owner = view_ ? static_cast<plat::HWND>(view_->frame().frameWindow()) : 0;
    spec.proc = [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) { return windowProc(h, m, w, l); };
    hwnd_ = plat::createWindow(spec);
    if (!hwnd_)
        return false;
    // A window made again starts as not ended; a second Create on a live window returns above and
    // leaves the flag alone.
    ended_ = false;
    OnInitDialog();
    return true;
}

int32_t CImageDialog::DoModal()
{
    if (!Create())
        return -1;
    ShowWindow(plat::SW_SHOW);
    repaint();
    modal_ = true;
    // A dialog that ended before the loop, for instance by a click handled after Create, returns
    // its stored result instead of waiting for an end that has already happened.
    int32_t result = ended_ ? endResult_ : plat::runModalLoop(hwnd_);
    modal_ = false;
    DestroyWindow();
    return result;
}

void CImageDialog::EndDialog(int32_t result)
{
    ended_ = true;
    endResult_ = result;
    if (modal_)
        plat::endModalLoop(hwnd_, result);
    else
        ShowWindow(plat::SW_HIDE);
}

void CImageDialog::ShowWindow(int32_t command)
{
    if (hwnd_)
        plat::showWindow(hwnd_, command);
}

bool CImageDialog::IsWindowVisible() const { return hwnd_ && plat::isWindowVisible(hwnd_); }

void CImageDialog::DestroyWindow()
{
    if (!hwnd_)
        return;
    const plat::HWND h = hwnd_;
    if (plat::getCapture() == h)
        plat::releaseCapture();
    plat::destroyWindow(h);
    hwnd_ = 0;
    dragging_ = false;
}

bool CImageDialog::loadPicture(const std::string& file, plat::Picture& picture, const char* failureUtf8)
{
    if (loadPvkImage(file, picture) == PvkLoaded)
        return true;
    if (failureUtf8)
        plat::messageBox(0, plat::cp949(failureUtf8), kProgramCaption, plat::MB_OK);
    return false;
}

// The last two arguments are ignored: the window keeps the size dialogSize gave it. Without a view
// the offset counts from 0, 0.
void CImageDialog::place(int32_t offsetX, int32_t offsetY, int32_t, int32_t)
{
    int32_t x = 0, y = 0;
    if (view_)
        plat::getClientOrigin(view_->frame().frameWindow(), &x, &y);
    plat::moveWindow(hwnd_, x + offsetX, y + offsetY);
}

void CImageDialog::repaint()
{
    if (!surface_.valid())
        return;
    plat::PictureCanvas dc(surface_.view());
    dc.blit(0, 0, width_, height_, background_.view(), 0, 0);
    paintParts(dc);
    drawButtons();
}

void CImageDialog::drawButtons()
{
    if (!surface_.valid())
        return;
    plat::PictureCanvas dc(surface_.view());
    const int32_t clicked = buttons_.count() ? buttons_.buttonSetDrawAll(dc, mouseX_, mouseY_, pressed_ ? 1 : 0) : -1;
    if (hwnd_)
        plat::presentPicture(hwnd_, surface_.view());
    // Handled last, after the surface is presented, because the handler may hide the window or end
    // the dialog.
    if (clicked >= 0)
        onButton(clicked);
}

void CImageDialog::OnLButtonDown(int32_t x, int32_t y)
{
    plat::setCapture(hwnd_);
    dragging_ = true;
    if (hasPressedFlag())
        pressed_ = true;
    // The drag starts here, wherever the cursor was at the last move.
    lastCursor() = plat::getCursorPos();
    mouseX_ = x;
    mouseY_ = y;
    drawButtons();
}

void CImageDialog::OnMouseMove(int32_t x, int32_t y, bool)
{
    const plat::Point cursor = plat::getCursorPos();
    plat::Point& last = lastCursor();
    if (hwnd_ && dragging_ && plat::getCapture() == hwnd_) {
        int32_t wx = 0, wy = 0;
        // The window moves by the cursor's change since the last message: from 500 to 520 it goes
        // 20 to the right of where it stands now.
        if (plat::getClientOrigin(hwnd_, &wx, &wy) && (cursor.x != last.x || cursor.y != last.y))
            plat::moveWindow(hwnd_, wx + cursor.x - last.x, wy + cursor.y - last.y);
    }
    last = cursor;
    mouseX_ = x;
    mouseY_ = y;
    drawButtons();
}

void CImageDialog::OnLButtonUp(int32_t x, int32_t y)
{
    // Cleared before the drawing, so that the button set is told the mouse is up at this point.
    pressed_ = false;
    dragging_ = false;
    mouseX_ = x;
    mouseY_ = y;
    drawButtons();
    if (plat::getCapture() == hwnd_)
        plat::releaseCapture();
}

void CImageDialog::OnMouseLeave()
{
    mouseX_ = mouseY_ = -1;
    drawButtons();
}

plat::LRESULT CImageDialog::windowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    const int32_t x = plat::xFromLParam(lParam);
    const int32_t y = plat::yFromLParam(lParam);
    switch (msg) {
    case plat::WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case plat::WM_LBUTTONDOWN:
        OnLButtonDown(x, y);
        return 0;
    case plat::WM_MOUSEMOVE:
        OnMouseMove(x, y, (wParam & 0x0001) != 0);
        return 0;
    case plat::WM_LBUTTONUP:
        OnLButtonUp(x, y);
        return 0;
    case plat::WM_RBUTTONDOWN:
        OnRButtonDown(x, y);
        return 0;
    case plat::WM_PAINT:
        repaint();
        return 0;
    case plat::WM_CLOSE:
        EndDialog(plat::IDCANCEL);
        return 0;
    case plat::WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return plat::defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace billiards
