#pragma once
// `InstallProgressDialog`: the copy runs inside it, between its events, so
// that Cancel is seen between two files.
#include "setup/config/install_state.h"
#include "setup/install/file_copy.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace setup {

class InstallProgressDialog : public QDialog, public CopyProgress {
public:
    explicit InstallProgressDialog(InstallState& state, QWidget* parent = nullptr);

    // Shows the dialog, runs `copy` once it is up, and returns 1 when the
    // copy ended, 2 after a confirmed Cancel.
    int run(const std::function<void(CopyProgress&)>& copy);

    void setRange(uint32_t count) override;
    void setPosition(uint32_t position) override;
    void dispatchPending() override;

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void reject() override;  // Cancel, Escape and the close button

private:
    InstallState& state_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool copying_ = false;
};

} // namespace setup
