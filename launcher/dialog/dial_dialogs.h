#pragma once
// The two dial-up dialogs: CPhoneSettingsDlg (dialog 132), the modem speed,
// the outside line's prefix and the emulator program, which the launcher
// writes into its dial-up file; CDialHelpDlg (dialog 146, "도움말"), what
// dial-up access costs.
#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace launcher {

class CPhoneSettingsDlg : public QDialog {
public:
    enum : int {
        IDC_SPEED_LOW = 1000,
        IDC_SPEED_HIGH = 1001,
        IDC_INNER_LINE = 1002,
        IDC_INNER_PREFIX = 1004,
        IDC_CHOOSE_EMULATOR = 1010,
        IDC_EMULATOR_PATH = 1011,
        IDC_SPEED_56K = 1026,
    };
    static constexpr int kTemplate = 132;

    explicit CPhoneSettingsDlg(QWidget* parent = nullptr);

    // Set before the run, read after an OK (code page 949).
    std::string emulatorPath;
    std::string emulatorType;
    std::string service;
    int innerLine = 0;
    int speed = 0;  // 0 "LOW", 1 "HIGH", 2 "HIGH56K"
    std::string innerPrefix;

    int DoModal();
    bool OnInitDialog();
    void OnOK();
    void onInnerLineClicked();
    void onChooseEmulator();

    QRadioButton* speedButton(int index) const { return speedButtons_[index]; }
    QCheckBox* innerLineBox() const { return innerLine_; }
    QLineEdit* innerPrefixEdit() const { return innerPrefix_; }

private:
    void readControls();

    QRadioButton* speedButtons_[3] = {};
    QCheckBox* innerLine_ = nullptr;
    QLineEdit* innerPrefix_ = nullptr;
    QLineEdit* emulator_ = nullptr;
};

class CDialHelpDlg : public QDialog {
public:
    static constexpr int kTemplate = 146;

    explicit CDialHelpDlg(QWidget* parent = nullptr);
    int DoModal();
    bool OnInitDialog();
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};

// The help dialog's 23 lines (UTF-8).
extern const char* const kDialHelpLines[23];

} // namespace launcher
