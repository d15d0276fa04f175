#pragma once
// The launcher's small dialogs run modally through here. Tests put a driver
// in place that works the real dialog's controls (types into its edits,
// presses its buttons, lets the event loop run) and ends it; in a run
// without anyone at the screen (SUITE_AUTO_ANSWER) a dialog that needs
// typing ends as cancelled at once; otherwise it is shown.
#include "platform/window/messages.h"

#include <functional>

class QDialog;

namespace launcher {

// Gets the dialog after its initialisation and its template number; the
// dialog's result when the driver returns is the answer.
using ModalDriver = std::function<void(QDialog& dialog, int templateId)>;
// Returns the driver it replaced.
ModalDriver setModalDriver(ModalDriver driver);

// Runs the dialog: plat::IDOK when it ended accepted, else plat::IDCANCEL.
int runModal(QDialog& dialog, int templateId);

// One run of a small dialog, for those that do not run through runModal:
// while one lives, dialogRunning() is true; the last to end posts what was
// held for their end.
class DialogRunScope {
public:
    DialogRunScope();
    ~DialogRunScope();
    DialogRunScope(const DialogRunScope&) = delete;
    DialogRunScope& operator=(const DialogRunScope&) = delete;
};

// True while one of these dialogs runs (its loop delivers the main
// dialog's messages meanwhile).
bool dialogRunning();
// Posts the message once no dialog runs any more. The same message held
// twice (window, number and parameters) is posted once.
void postAfterDialogs(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

} // namespace launcher
