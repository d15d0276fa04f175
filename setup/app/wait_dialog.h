#pragma once
// `ShortcutWaitDialog`: a frameless notice shown while shortcuts are made.
#include <QDialog>

namespace setup {

class ShortcutWaitDialog : public QDialog {
public:
    explicit ShortcutWaitDialog(QWidget* parent = nullptr);
    // Shows it painted (with the wait cursor) or hides it (cursor restored).
    void showWaiting(bool shown);
};

} // namespace setup
