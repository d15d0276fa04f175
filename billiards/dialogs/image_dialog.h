#pragma once
// What the billiards client's picture-painted dialogs share: a frameless
// window placed at an offset from the view window's top-left corner, a
// background picture copied over the whole client area, pictures loaded with
// a message box naming the picture when one fails, image buttons from a
// strip drawn after each mouse message and each paint, and the drag by any
// point of the surface. The drag starts from the point pressed; each dialog
// class keeps its own last cursor position.
#include "billiards/services/view_services.h"
#include "billiards/widgets/image_button_set.h"
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"
#include "platform/window/input_state.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <string>

namespace billiards {

class CImageDialog {
public:
    CImageDialog(int32_t templateId, ViewServices* view);
    virtual ~CImageDialog();
    CImageDialog(const CImageDialog&) = delete;
    CImageDialog& operator=(const CImageDialog&) = delete;

    // Sets the view (the one setter each dialog has under its own name).
    void dlgSetView(ViewServices* view) { view_ = view; }
    // Makes the window hidden and runs OnInitDialog; false when no window
    // could be made.
    bool Create();
    // Makes, shows and runs the dialog until EndDialog; its result.
    int32_t DoModal();
    void EndDialog(int32_t result);
    // Whether EndDialog ran, and with what (for a dialog driven without its loop).
    bool ended() const { return ended_; }
    int32_t endResult() const { return endResult_; }
    void ShowWindow(int32_t command);
    bool IsWindowVisible() const;
    void DestroyWindow();
    plat::HWND hwnd() const { return hwnd_; }
    int32_t templateId() const { return templateId_; }

    // Paints the dialog now (background, its parts, the buttons) and shows it.
    void repaint();
    // What the dialog shows (its client area).
    const plat::Picture& surface() const { return surface_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // The mouse, as the window's messages bring it (client coordinates; the
    // drag reads the cursor's screen position).
    virtual void OnLButtonDown(int32_t x, int32_t y);
    virtual void OnMouseMove(int32_t x, int32_t y, bool leftHeld);
    virtual void OnLButtonUp(int32_t x, int32_t y);
    virtual void OnRButtonDown(int32_t, int32_t) {}
    // The pointer left the window (WM_MOUSELEAVE): nothing is under it any more.
    virtual void OnMouseLeave();

protected:
    // The client size the window is made with.
    virtual void dialogSize(int32_t& w, int32_t& h) const = 0;
    virtual int32_t OnInitDialog() = 0;
    // The dialog's own parts over the background.
    virtual void paintParts(plat::PictureCanvas&) {}
    // A button of the strip completed its click.
    virtual void onButton(int32_t) {}
    // The class's last cursor position (one per class).
    virtual plat::Point& lastCursor() = 0;
    // False for a dialog without a pressed flag.
    virtual bool hasPressedFlag() const { return true; }
    virtual plat::LRESULT windowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    virtual void OnDestroy() {}

    // Loads a packed picture; on failure the class library's box with the
    // given text (none when null) and the dialog goes on without it.
    bool loadPicture(const std::string& file, plat::Picture& picture, const char* failureUtf8);
    // The window at the view window's top-left corner plus the offset, and its size.
    void place(int32_t offsetX, int32_t offsetY, int32_t w, int32_t h);
    // Draws the button set with the mouse and acts on a completed click.
    void drawButtons();

    ViewServices* view_ = nullptr;
    CImageButtonSet buttons_;
    plat::Picture background_;
    bool pressed_ = false;
    int32_t mouseX_ = -1, mouseY_ = -1;
    // From a press on the surface to its release: only then does the dialog
    // follow the cursor (other windows hold the mouse for their own ends).
    bool dragging_ = false;

private:
    int32_t templateId_;
    plat::HWND hwnd_ = 0;
    plat::Picture surface_;
    int32_t width_ = 0, height_ = 0;
    bool modal_ = false;
    bool ended_ = false;
    int32_t endResult_ = 0;
};

} // namespace billiards
