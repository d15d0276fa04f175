// The new-room and room-password dialogs.
#include "billiards/dialogs/dialogs.h"

#include "billiards/senders/view_senders.h"
#include "platform/window/edit_control.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/dialogs/message_box.h"

#include <functional>
#include <memory>

namespace billiards {

namespace {

// What an edit shows of its text.
enum class Shown { AsTyped, Masked };

// An edit of the dialog with its byte limit, whose Enter runs `onEnter`
// (the dialog's hidden default button). A password is shown masked, so that
// no one beside the player reads it off the screen.
plat::HWND makeEdit(plat::HWND parent, int32_t x, int32_t y, int32_t w, int32_t h, size_t limit, bool visible,
                    Shown shown, std::function<void()> onEnter)
{
    plat::HWND edit = plat::createEdit(parent, x, y, w, h,
                                       plat::WS_CHILD | plat::ES_AUTOHSCROLL | (visible ? plat::WS_VISIBLE : 0u) |
                                           (shown == Shown::Masked ? plat::ES_PASSWORD : 0u));
    if (!edit)
        return 0;
    plat::setEditLimit(edit, limit);
    // The edit's former procedure is known only once setWindowProc has returned, after the lambda
    // is built, so both share a slot that is filled by the assignment.
    auto base = std::make_shared<plat::WndProc>();
    *base = plat::setWindowProc(edit, [base, onEnter](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
        // Enter is consumed here and does not reach the edit; other messages go on to the former
        // procedure, or to the edit class's own when there was none.
        if (m == plat::WM_KEYDOWN && w == plat::VK_RETURN) {
            onEnter();
            return plat::LRESULT(0);
        }
        return *base ? (*base)(h, m, w, l) : plat::editClassProc(h, m, w, l);
    });
    return edit;
}

} // namespace

plat::Point& CNewRoomDlg::lastCursor()
{
    static plat::Point p{0, 0};
    return p;
}

int32_t CNewRoomDlg::OnInitDialog()
{
    buttons_.buttonSetAllocate(4);
    buttons_.buttonSetLoadImage("newroombt.pvk");
    buttons_.buttonSetDefine(ButtonCreate, 114, 131, 208, 42, 42, 0, 0, 0, 0, 0, 0);
    buttons_.buttonSetDefine(ButtonCancel, 72, 189, 208, 42, 42, 0, 0, 0, 0, 0, 0);
    buttons_.buttonSetDefine(ButtonPublic, 36, 86, 110, 36, 36, 0, 0, 0, 0, 0, 1);
    buttons_.buttonSetDefine(ButtonSecret, 0, 127, 110, 36, 36, 0, 0, 0, 0, 0, 1);
    // The dialog opens as a public room: this toggle is on and the password edit below is made
    // hidden.
    buttons_.buttonSetSetToggle(ButtonPublic, 1);
    loadPicture("newroom.pvk", background_, "rcbg 파일열기실패");
    titleEdit_ = makeEdit(hwnd(), 56, 88, 160, 14, kTitleBytes, true, Shown::AsTyped, [this] { create(); });
    passwordEdit_ = makeEdit(hwnd(), 111, 177, 53, 14, kPasswordBytes, false, Shown::Masked, [this] { create(); });
    place(300, 100, 247, 272);
    return 1;
}

void CNewRoomDlg::create()
{
    const std::string title = plat::getWindowText(titleEdit_);
    const std::string password = plat::getWindowText(passwordEdit_);
    if (view_) {
        // The password text alone decides the last argument: a room switched to secret but left
        // without a password goes out with 0, like a public one.
        if (password.empty())
            view_->viewSenders().viewSendCreateRoom(title, "", roomNumber_, 0, 4, 0);
        else
            view_->viewSenders().viewSendCreateRoom(title, password, roomNumber_, 0, 4, 1);
    }
    // Runs without a view as well; then the dialog closes and nothing is sent.
    EndDialog(plat::IDOK);
}

void CNewRoomDlg::cancel() { EndDialog(plat::IDCANCEL); }

void CNewRoomDlg::makePublic()
{
    // The text is emptied along with hiding the edit, since create() reads the edit whether it is
    // visible or not.
    if (secretMode_ == 1) {
        secretMode_ = 0;
        plat::setWindowText(passwordEdit_, "");
        plat::showWindow(passwordEdit_, plat::SW_HIDE);
        buttons_.buttonSetSetToggle(ButtonSecret, 0);
    }
    // Set on each call, so a click on the mode already chosen leaves its toggle on.
    buttons_.buttonSetSetToggle(ButtonPublic, 1);
}

void CNewRoomDlg::makeSecret()
{
    // Only a real change of mode empties the password, so pressing the secret button again keeps
    // what was typed.
    if (secretMode_ == 0) {
        secretMode_ = 1;
        plat::setWindowText(passwordEdit_, "");
        plat::showWindow(passwordEdit_, plat::SW_SHOW);
        buttons_.buttonSetSetToggle(ButtonPublic, 0);
    }
    buttons_.buttonSetSetToggle(ButtonSecret, 1);
}

void CNewRoomDlg::onButton(int32_t index)
{
    switch (index) {
    case ButtonCreate:
        create();
        break;
    case ButtonCancel:
        cancel();
        break;
    case ButtonPublic:
        makePublic();
        break;
    case ButtonSecret:
        makeSecret();
        break;
    default:
        break;
    }
}

// The edits are children of the window and go with it; clearing the handles keeps later calls from
// using dead ones.
void CNewRoomDlg::OnDestroy()
{
    titleEdit_ = 0;
    passwordEdit_ = 0;
}

plat::Point& CRoomPasswordDlg::lastCursor()
{
    static plat::Point p{0, 0};
    return p;
}

int32_t CRoomPasswordDlg::OnInitDialog()
{
    buttons_.buttonSetAllocate(2);
    buttons_.buttonSetLoadImage("passwdbt.pvk");
    buttons_.buttonSetDefine(0, 0, 143, 106, 44, 43, 0, 0, 0, 0, 0, 0);
    buttons_.buttonSetDefine(1, 43, 187, 106, 44, 43, 0, 0, 0, 0, 0, 0);
    loadPicture("passwdbg.pvk", background_, "passwdbg 파일열기실패");
    passwordEdit_ = makeEdit(hwnd(), 100, 57, 52, 15, kPasswordBytes, true, Shown::Masked, [this] { OnOK(); });
    place(250, 200, 247, 167);
    return 1;
}

void CRoomPasswordDlg::OnOK()
{
    // The password is sent as typed, an empty one included.
    if (view_)
        view_->viewSenders().viewSendJoinRoom(roomNumber_, plat::getWindowText(passwordEdit_));
    EndDialog(plat::IDOK);
}

void CRoomPasswordDlg::OnCancel() { EndDialog(plat::IDCANCEL); }

void CRoomPasswordDlg::onButton(int32_t index)
{
    if (index == 0)
        OnOK();
    else if (index == 1)
        OnCancel();
    // Painting still has a surface here: EndDialog ends the loop or hides the window, and DoModal
    // destroys the window afterwards.
    repaint();
}

void CRoomPasswordDlg::OnDestroy() { passwordEdit_ = 0; }

} // namespace billiards
