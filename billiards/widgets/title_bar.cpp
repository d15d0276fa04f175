/*
 * Turns mouse events on the caption strip into button commands, window drags and double clicks,
 * and paints the strip into the bar's own picture. Each mouse handler stores the position and
 * button state, then calls titleBarButtons, which draws the buttons and runs the command of the
 * one clicked. Window commands are posted to the frame, while the bar's flags and buttons change
 * at once. The view has to be set before OnInitDialog for the picture variant to be chosen;
 * without a view, frame commands and closing do nothing.
 */
#include "billiards/widgets/title_bar.h"

#include "billiards/assets/pvk_image.h"
#include "billiards/services/program_caption.h"
#include "billiards/services/view_services.h"
#include "platform/compiler/false_alarms.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/messages.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"

#include <cstdlib>

namespace billiards {

// Shared by all bars; a press overwrites both, so a drag never starts from an old position.
int32_t CTitleBarDlg::lastCursorX_ = 0;
int32_t CTitleBarDlg::lastCursorY_ = 0;

namespace {

constexpr int32_t kTitleButtonW = 25;
constexpr int32_t kLabelW = 136;
// A second press within this time and this distance of the first is a
// double click (the desktop's usual values).
constexpr uint32_t kDoubleClickMs = 500;
// Compared with a strict less-than, unlike the time: 3 pixels away still pairs, 4 does not, while
// exactly 500 ms does.
constexpr int32_t kDoubleClickDistance = 4;

// A failure is only reported; the caller goes on with the remaining pictures.
void loadWithBox(const std::string& file, plat::Picture& picture, const char* failureUtf8)
{
    if (loadPvkImage(file, picture) != PvkLoaded)
        plat::messageBox(0, plat::cp949(failureUtf8), kProgramCaption, plat::MB_OK);
}

} // namespace

// Decides which way a toggle goes, while maximized_ is the bar's own copy, which stops drags and
// makes closing restore first. titleBarShowMaximized sets both, so they should be changed only
// there.
bool& CTitleBarDlg::programMaximized()
{
    static bool flag = false;
    return flag;
}

CTitleBarDlg::CTitleBarDlg()
{
    surface_.create(kWidth, kHeight);
    quit = [](int32_t code) { plat::postQuitMessage(code); };
}

CTitleBarDlg::~CTitleBarDlg() { plat::deleteFont(font_); }

int32_t CTitleBarDlg::OnInitDialog()
{
    // Lets the method run again, as when the variant changes, without leaving the earlier font
    // behind.
    plat::deleteFont(font_);
    font_ = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
    const bool tn = view_ && view_->fields().tnVariant;
    const char* file = tn ? "title_tn.pvk" : "title.pvk";
    const char* failure = tn ? "title_tn 파일 로드 실패" : "title 파일 로드 실패";
    loadWithBox(file, caption_[0], failure);
    loadWithBox(file, caption_[1], failure);
    loadWithBox("rec.pvk", rec_, "rec 파일 로드 실패");
    buttons_.buttonSetAllocate(5);
    buttons_.buttonSetLoadImage("titlebtn.pvk");
    // Indexed by the Button values. Maximise and restore both stand at 730, which works because
    // one of them is disabled at any time.
    static const int32_t xs[] = {700, 730, 730, 760, 670};
    for (int32_t i = 0; i < 5; ++i)
        buttons_.buttonSetDefine(i, 22 * i, xs[i], 0, kTitleButtonW, kHeight, 0, 0, 0, 0, 0, 0);
    buttons_.buttonSetEnable(ButtonRestore, 0);
    return 1;
}

void CTitleBarDlg::titleBarSetRoom(int32_t number, const std::string& title)
{
    if (number <= 0) {
        noRoom_ = true;
        roomNumberText_.clear();
        roomTitle_.clear();
    } else {
        noRoom_ = false;
        // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
        SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        roomNumberText_ = "<" + std::to_string(number) + plat::cp949("번방>");
        SUITE_GCC_FALSE_ALARM_END
        roomTitle_ = title;
    }
    if (view_)
        view_->viewInvalidate(0, 0, kWidth, kHeight);
}

// Posts rather than sends, so the frame acts on the command later, when its message queue is run.
void CTitleBarDlg::postToFrame(uint32_t message, uintptr_t wParam)
{
    if (view_)
        plat::postMessage(view_->frame().frameWindow(), message, wParam, 0);
}

void CTitleBarDlg::titleBarToggleMaximize()
{
    const bool maximize = !programMaximized();
    postToFrame(plat::WM_SYSCOMMAND, maximize ? plat::SC_MAXIMIZE : plat::SC_RESTORE);
    titleBarShowMaximized(maximize);
}

void CTitleBarDlg::titleBarShowMaximized(bool maximized)
{
    programMaximized() = maximized;
    maximized_ = maximized;
    buttons_.buttonSetEnable(ButtonMaximize, maximized ? 0 : 1);
    buttons_.buttonSetEnable(ButtonRestore, maximized ? 1 : 0);
}

void CTitleBarDlg::titleBarMinimize() { postToFrame(plat::WM_SYSCOMMAND, plat::SC_MINIMIZE); }

// Has three outcomes: nothing while connected in a game, a question while connected otherwise, and
// an immediate end when not connected.
void CTitleBarDlg::titleBarClose()
{
    if (!view_)
        return;
    const bool connected = view_->frame().frameConnected();
    if (connected && view_->fields().m_userRecord.inGame)
        return;
    if (connected) {
        view_->msgBoxShowStyled(270, 190, 265, 117, 1, plat::cp949("게임을 종료 하시겠습니까?"), 18, 18, 0,
                                "msgbox2.pvk", 2, 1, 0, 1);
        return;
    }
    // The restore is posted ahead of the shutdown and the quit, so it is already in the queue when
    // they follow.
    if (maximized_)
        titleBarToggleMaximize();
    view_->viewShutdown();
    if (quit)
        quit(1);
}

void CTitleBarDlg::titleBarToggleSideWindow()
{
    if (!view_)
        return;
    ViewFields& f = view_->fields();
    if (f.m_screen != 0) {
        f.m_helpOverlay = f.m_helpOverlay ? 0 : 1;
        return;
    }
    // On the waiting room the press answers what the player sees: the flag
    // also stands for the table's help panel, shown from the start, while
    // the window starts hidden.
    f.m_helpOverlay = view_->viewHelpDialogShown() ? 0 : 1;
    view_->viewShowHelpDialog(f.m_helpOverlay);
}

// Drawing and hit testing are one step: the button set draws itself for this position and button
// state and returns the button clicked, if any. The handlers must therefore update mousePressed_
// before calling this.
void CTitleBarDlg::titleBarButtons(int32_t x, int32_t y)
{
    plat::PictureCanvas dc(surface_.view());
    const int32_t clicked = buttons_.buttonSetDrawAll(dc, x, y, mousePressed_ ? 1 : 0);
    switch (clicked) {
    case ButtonMinimize:
        titleBarMinimize();
        break;
    case ButtonMaximize:
    case ButtonRestore:
        titleBarToggleMaximize();
        break;
    case ButtonClose:
        titleBarClose();
        break;
    case ButtonHelp:
        titleBarToggleSideWindow();
        break;
    default:
        return;
    }
    if (view_)
        view_->viewInvalidate(630, 0, 800, 22);
}

// Disabled buttons (state 4) count as bare strip. The edges are inclusive, so the close button
// covers x from 760 to 785.
bool CTitleBarDlg::overEnabledButton(int32_t x, int32_t y) const
{
    for (int32_t i = 0; i < buttons_.count(); ++i) {
        const CImageButton* b = buttons_.button(i);
        if (b && b->state != 4 && x >= b->x && x <= b->x + b->w && y >= b->y && y <= b->y + b->h)
            return true;
    }
    return false;
}

void CTitleBarDlg::OnLButtonDown(int32_t x, int32_t y, int32_t screenX, int32_t screenY)
{
    // The buttons take their own presses; elsewhere two presses make a double click.
    if (!overEnabledButton(x, y)) {
        const uint32_t now = plat::timeGetTime();
        // The unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00
        // to 0x64 it gives 356. pressedBefore_ is needed because the stored time and place start
        // at zero and would otherwise look like a real press.
        const bool twice = pressedBefore_ && now - lastPressTime_ <= kDoubleClickMs &&
                           std::abs(x - lastPressX_) < kDoubleClickDistance &&
                           std::abs(y - lastPressY_) < kDoubleClickDistance;
        pressedBefore_ = !twice;
        lastPressTime_ = now;
        lastPressX_ = x;
        lastPressY_ = y;
        if (twice) {
            // The second press is the double click's, not the start of a drag.
            OnLButtonDblClk();
            return;
        }
    } else {
        // A button press breaks the pair, so strip, button, strip in quick succession is no double
        // click.
        pressedBefore_ = false;
    }
    capture_ = true;
    mousePressed_ = true;
    // The drag starts from the point pressed, whatever the cursor did before.
    lastCursorX_ = screenX;
    lastCursorY_ = screenY;
    mouseX_ = x;
    mouseY_ = y;
    titleBarButtons(x, y);
}

void CTitleBarDlg::OnMouseMove(int32_t x, int32_t y, int32_t screenX, int32_t screenY)
{
    // Uses screen positions because the bar moves along with the window, so bar coordinates would
    // hardly change during a drag. Each event moves the window by the step since the last one.
    const int32_t dx = screenX - lastCursorX_;
    const int32_t dy = screenY - lastCursorY_;
    if (capture_ && !maximized_ && view_ && (dx || dy)) {
        const plat::HWND frame = view_->frame().frameWindow();
        int32_t fx = 0, fy = 0;
        if (plat::getClientOrigin(frame, &fx, &fy))
            plat::moveWindow(frame, fx + dx, fy + dy);
    }
    lastCursorX_ = screenX;
    lastCursorY_ = screenY;
    mouseX_ = x;
    mouseY_ = y;
    titleBarButtons(x, y);
}

void CTitleBarDlg::OnLButtonUp(int32_t x, int32_t y)
{
    capture_ = false;
    mousePressed_ = false;
    mouseX_ = x;
    mouseY_ = y;
    titleBarButtons(x, y);
}

void CTitleBarDlg::OnMouseLeave()
{
    // While the button is held the drag goes on outside the bar, so the stored position is kept.
    if (capture_)
        return;
    // A point outside all the buttons, which the next paint also uses, so none lights up again.
    mouseX_ = mouseY_ = -1;
    titleBarButtons(mouseX_, mouseY_);
}

void CTitleBarDlg::OnLButtonDblClk()
{
    titleBarToggleMaximize();
    if (view_)
        view_->viewInvalidate(630, 0, 800, 22);
}

void CTitleBarDlg::OnPaint()
{
    plat::PictureCanvas dc(surface_.view());
    dc.selectFont(font_);
    // The full caption goes first because it wipes everything drawn by the previous paint;
    // buttons, label, texts and mark go over it.
    dc.blit(0, 0, kWidth, kHeight, caption_[look_ ? 1 : 0].view(), 0, 0);
    buttons_.buttonSetDrawAll(dc, mouseX_, mouseY_, mousePressed_ ? 1 : 0);
    const bool tn = view_ && view_->fields().tnVariant;
    const int32_t type = view_ ? view_->fields().m_gameType : 0;
    // The labels lie side by side below the caption, from row 22, each 136 wide: type 2 starts at
    // x = 272.
    dc.blit(tn ? 449 : 329, 0, kLabelW, kHeight, caption_[look_ ? 1 : 0].view(), type * kLabelW, 22);
    if (!noRoom_) {
        // White one pixel right and down, then black on top, gives the text a light edge; the
        // order matters.
        dc.setTextColor(plat::RGB(255, 255, 255));
        dc.textOut(61, 7, roomNumberText_);
        dc.textOut(111, 7, roomTitle_);
        dc.setTextColor(plat::RGB(0, 0, 0));
        dc.textOut(60, 6, roomNumberText_);
        dc.textOut(110, 6, roomTitle_);
        if (view_ && view_->fields().m_recording)
            dc.blit(579, 0, 77, 22, rec_.view(), 0, 0);
    }
}

void CTitleBarDlg::OnClose()
{
    if (maximized_)
        titleBarToggleMaximize();
}

void CTitleBarDlg::OnDestroy()
{
    if (maximized_)
        titleBarToggleMaximize();
    caption_[0].release();
    caption_[1].release();
    rec_.release();
    plat::deleteFont(font_);
    // The destructor deletes font_ too, so it must not keep the font already deleted here.
    font_ = nullptr;
}

} // namespace billiards
