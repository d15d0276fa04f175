#pragma once
// CBillingNumberDlg (dialog 131, "과금번호 등록"): a billing number in two
// parts and its password. The caret moves on by itself once a part is full.
// Values are code page 949 and cleared once the dialog is done with; the
// password is never sent anywhere.
#include <QDialog>

#include <string>

class QLineEdit;

namespace launcher {

class CBillingNumberDlg : public QDialog {
public:
    enum : int { IDC_PASSWORD = 1005, IDC_PART_1 = 1009, IDC_PART_2 = 1010 };
    static constexpr int kTemplate = 131;

    explicit CBillingNumberDlg(QWidget* parent = nullptr);
    ~CBillingNumberDlg() override;

    // 1 makes the password edit disabled (set before the run).
    int passwordDisabled = 0;
    // Read after an OK.
    std::string password;
    std::string part1;
    std::string part2;

    int DoModal();
    bool OnInitDialog();
    void OnOK();
    void clearFields();

    QLineEdit* edit(int id) const;
    // The edit that got the caret last.
    int focusedItem = 0;

private:
    void moveFocus(int id);
    void onPart1Changed();
    void onPart2Changed();
};

} // namespace launcher
