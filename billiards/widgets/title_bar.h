#pragma once
// The billiards view's own caption bar (800 x 22 at the top of the view):
// the caption picture with the game type's label, the room number and title,
// the recording mark, five picture buttons (help window, minimise, maximise
// or restore, close) and the drag that moves the whole frameless window. Its
// maximise button switches between the window and full screen through the
// frame's system commands. It paints into a picture of its own, which the
// view copies to its top.
#include "billiards/widgets/image_button_set.h"
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"
#include "platform/surface/text.h"

#include <cstdint>
#include <functional>
#include <string>

namespace billiards {

class ViewServices;

class CTitleBarDlg {
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 22;
    enum Button : int32_t { ButtonMinimize = 0, ButtonMaximize = 1, ButtonRestore = 2, ButtonClose = 3, ButtonHelp = 4 };

    CTitleBarDlg();
    virtual ~CTitleBarDlg();
    CTitleBarDlg(const CTitleBarDlg&) = delete;
    CTitleBarDlg& operator=(const CTitleBarDlg&) = delete;

    void titleBarSetView(ViewServices* view) { view_ = view; }
    // Fonts, the caption and recording pictures (a box for each that fails)
    // and the five buttons, restore disabled.
    int32_t OnInitDialog();

    // "<%d번방>" and the title, or nothing (and no recording mark) for 0 or less.
    void titleBarSetRoom(int32_t number, const std::string& title);
    void titleBarPlainLook() { look_ = 0; }
    void titleBarTnLook() { look_ = 1; }
    // The help button works (entering a table enables it).
    void titleBarEnableHelp() { buttons_.buttonSetEnable(ButtonHelp, 1); }
    void titleBarToggleMaximize();
    // The bar's flags and its maximise and restore buttons for the state the
    // frame is in, nothing asked of the frame.
    void titleBarShowMaximized(bool maximized);
    void titleBarClose();
    void titleBarToggleSideWindow();
    void titleBarMinimize();
    bool titleBarIsMaximized() const { return maximized_; }

    // Mouse messages in bar coordinates, with the cursor's screen position
    // for the drag. A second press soon and near the first one, off the
    // buttons, is a double click.
    void OnLButtonDown(int32_t x, int32_t y, int32_t screenX, int32_t screenY);
    void OnMouseMove(int32_t x, int32_t y, int32_t screenX, int32_t screenY);
    void OnLButtonUp(int32_t x, int32_t y);
    // The mouse went elsewhere without pressing on the bar: no button is lit.
    void OnMouseLeave();
    // A double click on the bar is the caption's: it toggles full screen as
    // the maximise and restore buttons do, so that the bar's flags and the
    // frame's state agree.
    void OnLButtonDblClk();
    void OnPaint();
    // Close and destroy give the desktop its mode back first.
    void OnClose();
    void OnDestroy();

    // What the bar shows (the view copies it) and whether it holds the mouse.
    const plat::Picture& surface() const { return surface_; }
    bool hasCapture() const { return capture_; }
    bool noRoom() const { return noRoom_; }
    const std::string& roomNumberText() const { return roomNumberText_; }
    const std::string& roomTitle() const { return roomTitle_; }
    int32_t look() const { return look_; }
    const CImageButtonSet& buttons() const { return buttons_; }
    // How the program ends when the bar closes it unconnected (the message
    // loop's quit unless a test says).
    std::function<void(int32_t)> quit;
    // The maximise flag of the whole program (one bar per program).
    static bool& programMaximized();

private:
    void titleBarButtons(int32_t x, int32_t y);
    bool overEnabledButton(int32_t x, int32_t y) const;
    void postToFrame(uint32_t message, uintptr_t wParam);

    ViewServices* view_ = nullptr;
    CImageButtonSet buttons_;
    plat::Picture caption_[2];
    plat::Picture rec_;
    plat::Picture surface_;
    plat::HFONT font_ = nullptr;
    bool mousePressed_ = false;
    bool maximized_ = false;
    bool capture_ = false;
    bool noRoom_ = true;
    int32_t look_ = 0;
    std::string roomNumberText_;
    std::string roomTitle_;
    int32_t mouseX_ = -1, mouseY_ = -1;
    // The last press on the bar off its buttons, for the double click.
    bool pressedBefore_ = false;
    uint32_t lastPressTime_ = 0;
    int32_t lastPressX_ = 0, lastPressY_ = 0;
    // The cursor's last screen position, program-wide.
    static int32_t lastCursorX_, lastCursorY_;
};

} // namespace billiards
