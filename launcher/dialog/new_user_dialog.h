#pragma once
// CNewUserDlg (dialog 130, "사용자 등록"): a new user's registration, or the
// user's registration information to edit (the ID then stays as it is). It
// checks what was typed in a fixed order, each refusal in a box that keeps
// it open, and asks the portal whether an ID is taken through its owner
// (WM_SEND_PACKET), which hands the answer back to showIdCheckResult.
//
// Only the ID and the two password edits are shown; the name, the resident
// registration number and the portal's three fields live in hidden edits
// that the launch or the portal fill and that are read back at OK. Values
// are code page 949; they are cleared once the dialog is done with.
#include "platform/window/messages.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace launcher {

class CNewUserDlg : public QDialog {
public:
    enum : int {
        IDC_ID = 1001,
        IDC_PASSWORD = 1002,
        IDC_CONFIRMATION = 1003,
        IDC_NAME = 1004,
        IDC_RESIDENT_1 = 1005,
        IDC_RESIDENT_2 = 1006,
        IDC_FIELD_20 = 1007,
        IDC_FIELD_30 = 1008,
        IDC_FIELD_60 = 1009,
        IDC_ID_CHECK = 1010,
    };
    static constexpr int kTemplate = 130;

    // `owner` gets the ID check; the check button is off when the portal
    // host is the sponsor edition's game host.
    CNewUserDlg(plat::HWND owner, std::string portalHost, std::string sponsorGameHost, QWidget* parent = nullptr);
    ~CNewUserDlg() override;
    // The same dialog, built once, for another run: as if made new with
    // these arguments (every value forgotten, no wait cursor, mode 1).
    void reuse(plat::HWND owner, std::string portalHost, std::string sponsorGameHost);
    // Done with this run: the wait cursor goes and every value is
    // forgotten, as when the dialog goes.
    void endRun();

    // Set before the run, read after it.
    int newUserMode = 1;
    std::string residentNumber;  // joined: 6 digits, "-", 7 digits
    std::string userId;
    std::string password;
    std::string confirmation;
    std::string residentPart1;
    std::string residentPart2;
    std::string field20;
    std::string name;
    std::string field30;
    std::string field60;

    // Initialises and runs it: plat::IDOK or plat::IDCANCEL.
    int DoModal();
    bool OnInitDialog();
    // "등록": the checks, then the values into the members.
    void OnOK();
    // "ID 존재 여부 확인".
    void onIdCheck();
    void showIdCheckResult(int value);
    // The portal connection is gone while the dialog runs: a check that
    // waits stops waiting (the wait cursor goes), and the check is refused
    // until the dialog ends; the owner asks about the connection then.
    void connectionLost();
    // Forgets every value, in the members and in the edits.
    void clearFields();

    QLineEdit* edit(int id) const;
    QPushButton* button(int id) const;
    // The edit that got the caret last (with its whole text selected).
    int focusedItem = 0;
    // True while the ID check waits for its answer.
    bool checkingId() const { return waitCursor_; }

private:
    bool readEdit(int id, std::string& member, size_t limit);
    void refuse(int stringId);

    plat::HWND owner_;
    std::string portalHost_;
    std::string sponsorGameHost_;
    bool waitCursor_ = false;
};

} // namespace launcher
