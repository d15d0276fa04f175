#pragma once
// `InstallFolderDialog`: the install folder in an edit, a browse button,
// the package's description, OK and Cancel (which asks first).
#include "setup/config/install_state.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace setup {

class InstallFolderDialog : public QDialog {
public:
    explicit InstallFolderDialog(InstallState& state, QWidget* parent = nullptr);

    // Runs the dialog: 1 for OK (the folder taken into the state), 2 for a
    // confirmed Cancel. With SUITE_AUTO_ANSWER set it is not shown: ok and
    // yes take the folder in the edit as OK does, no and cancel cancel.
    int run();

    QLineEdit* folderEdit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* browseButton() const { return browse_; }
    QLabel* description() const { return description_; }

protected:
    void reject() override;  // Escape and the close button ask as Cancel does

private:
    void onOk();
    // OK's rules: the edit's text, cut to 259 bytes, one trailing separator
    // dropped; false (after a box) for a folder no text can name.
    bool takeTypedFolder();
    void onBrowse();

    InstallState& state_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* browse_;
    QLabel* description_;
};

} // namespace setup
