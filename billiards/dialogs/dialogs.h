#pragma once
// The billiards client's small windows: the intro splash, the help window,
// the new-room and room-password dialogs, the room and user information
// windows. Each paints itself from pictures (see image_dialog.h).
#include "billiards/dialogs/image_dialog.h"
#include "billiards/widgets/skin_button.h"
#include "platform/surface/text.h"

#include <array>
#include <string>

namespace billiards {

// The splash shown while the view starts: "intro.pvk", 400 x 270 at (300, 200).
class CIntroDlg final : public CImageDialog {
public:
    explicit CIntroDlg(ViewServices* view = nullptr) : CImageDialog(238, view) {}

protected:
    void dialogSize(int32_t& w, int32_t& h) const override
    {
        w = 400;
        h = 270;
    }
    int32_t OnInitDialog() override;
    plat::Point& lastCursor() override;
    // The intro is not dragged.
    void OnLButtonDown(int32_t, int32_t) override {}
    void OnMouseMove(int32_t, int32_t, bool) override {}
    void OnLButtonUp(int32_t, int32_t) override {}
};

// The help window: four pages of help pictures for the game type, chosen by
// the mouse on four tabs at its foot (the first when it opens; a chosen page
// stays until another tab is chosen); not dragged.
class CHelpDlg final : public CImageDialog {
public:
    explicit CHelpDlg(ViewServices* view = nullptr);

    // The close button: clears the view's help flag and hides the window.
    void OnOK();
    // At (240, 90) of the view's picture, where the view window is now.
    void helpDlgPlace();
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseMove(int32_t x, int32_t y, bool leftHeld) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseLeave() override;

    int32_t pageOffset() const { return pageOffset_; }
    int32_t tab() const { return tab_; }
    // Repaints of the page area so far (from y 33 down).
    int32_t pageRepaints() const { return pageRepaints_; }
    const CSkinButton& closeButton() const { return close_; }
    // The tabs' repaint flags, shared by every help window.
    static std::array<int32_t, 4>& tabFlags();

protected:
    void dialogSize(int32_t& w, int32_t& h) const override
    {
        w = 310;
        h = 490;
    }
    int32_t OnInitDialog() override;
    void paintParts(plat::PictureCanvas& dc) override;
    plat::Point& lastCursor() override;

private:
    void repaintPage();
    // Tab k's page becomes the one shown.
    void showTab(int32_t k);

    plat::Picture pages_;
    plat::Picture tabs_;
    CSkinButton close_;
    int32_t pageOffset_ = 0;
    int32_t tab_ = 0;
    int32_t pageRepaints_ = 0;
};

// Asks for a new room's title and whether it is secret, then sends
// CM_CREATE_ROOM. The secret flag follows the password typed, not the toggle.
class CNewRoomDlg final : public CImageDialog {
public:
    enum : int32_t { ButtonCreate = 0, ButtonCancel = 1, ButtonPublic = 2, ButtonSecret = 3 };
    static constexpr size_t kTitleBytes = 20;
    static constexpr size_t kPasswordBytes = 4;

    explicit CNewRoomDlg(ViewServices* view = nullptr) : CImageDialog(234, view) {}
    void dlgSetParam(int32_t roomNumber) { roomNumber_ = roomNumber; }

    // The buttons' actions; create is also Enter in either edit.
    void create();
    void cancel();
    void makePublic();
    void makeSecret();

    plat::HWND titleEdit() const { return titleEdit_; }
    plat::HWND passwordEdit() const { return passwordEdit_; }
    int32_t secretMode() const { return secretMode_; }
    int32_t roomNumber() const { return roomNumber_; }

protected:
    void dialogSize(int32_t& w, int32_t& h) const override
    {
        w = 247;
        h = 272;
    }
    int32_t OnInitDialog() override;
    void onButton(int32_t index) override;
    plat::Point& lastCursor() override;
    void OnDestroy() override;

private:
    int32_t roomNumber_ = -1;
    int32_t secretMode_ = 0;
    plat::HWND titleEdit_ = 0;
    plat::HWND passwordEdit_ = 0;
};

// Asks for a secret room's password, then sends CM_JOIN_ROOM.
class CRoomPasswordDlg final : public CImageDialog {
public:
    static constexpr size_t kPasswordBytes = 4;

    explicit CRoomPasswordDlg(ViewServices* view = nullptr) : CImageDialog(237, view) {}
    void dlgSetParam(int32_t roomNumber) { roomNumber_ = roomNumber; }
    // OK (also Enter): sends the join with the typed password.
    void OnOK();
    void OnCancel();
    plat::HWND passwordEdit() const { return passwordEdit_; }

protected:
    void dialogSize(int32_t& w, int32_t& h) const override
    {
        w = 247;
        h = 167;
    }
    int32_t OnInitDialog() override;
    void onButton(int32_t index) override;
    plat::Point& lastCursor() override;
    void OnDestroy() override;

private:
    int32_t roomNumber_ = -1;
    plat::HWND passwordEdit_ = 0;
};

// A room's number, title and up to four members with a value each, as
// SM_ROOM_INFO reports them; a click on a member asks for its information,
// a right click puts its name in the name box.
class CRoomInfoDlg final : public CImageDialog {
public:
    static constexpr int32_t kMembers = 4;

    explicit CRoomInfoDlg(ViewServices* view = nullptr);
    ~CRoomInfoDlg() override;
    void roomInfoDlgSetView(ViewServices* view) { dlgSetView(view); }
    void roomInfoDlgClear();
    void roomInfoDlgSetTitle(const std::string& title);
    void roomInfoDlgSetValue(int32_t roomNumber);
    // Member i (0..3) with its value; the count becomes i + 1. A fifth and
    // later member is not held.
    void roomInfoDlgAddMember(int32_t index, const std::string& name, int32_t value);

    // The member row (0..count-1) under a point, or -1.
    int32_t memberAt(int32_t x, int32_t y) const;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseMove(int32_t x, int32_t y, bool leftHeld) override;
    void OnRButtonDown(int32_t x, int32_t y) override;

    int32_t memberCount() const { return memberCount_; }
    const std::string& title() const { return roomTitle_; }

protected:
    void dialogSize(int32_t& w, int32_t& h) const override
    {
        w = 247;
        h = 300;
    }
    int32_t OnInitDialog() override;
    void paintParts(plat::PictureCanvas& dc) override;
    void onButton(int32_t index) override;
    plat::Point& lastCursor() override;

private:
    std::string roomTitle_;
    int32_t roomNumber_ = 0;
    std::array<std::string, kMembers> names_;
    std::array<int32_t, kMembers> values_{};
    int32_t memberCount_ = 0;
    plat::HFONT font_ = nullptr;
};

// One user's information as SM_USER_INFO reports it, in 17 text fields.
class CUserInfoDlg final : public CImageDialog {
public:
    static constexpr int32_t kFields = 17;

    explicit CUserInfoDlg(ViewServices* view = nullptr);
    ~CUserInfoDlg() override;
    void userInfoDlgSetView(ViewServices* view) { dlgSetView(view); }
    // Field 0..16 (others store nothing), then a repaint.
    void userInfoDlgSetField(int32_t index, const std::string& text);
    const std::string& field(int32_t index) const { return fields_[index]; }
    // The OK button: hides the window.
    void OnOK();
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseMove(int32_t x, int32_t y, bool leftHeld) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    const CSkinButton& okButton() const { return ok_; }

protected:
    void dialogSize(int32_t& w, int32_t& h) const override;
    int32_t OnInitDialog() override;
    void paintParts(plat::PictureCanvas& dc) override;
    plat::Point& lastCursor() override;
    bool hasPressedFlag() const override { return false; }

private:
    bool gamble() const;

    std::array<std::string, kFields> fields_;
    plat::HFONT font_ = nullptr;
    plat::Picture numbers_;
    plat::Picture okPicture_;
    CSkinButton ok_;
};

} // namespace billiards
