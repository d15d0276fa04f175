/*
 * Runs small modal dialogs and holds back messages that must wait until none of them is open.
 * DialogRunScope raises a nesting depth for the length of each run; while the depth is above zero
 * postAfterDialogs queues instead of posting, and the end of the outermost scope posts the queue.
 * In runModal an installed driver decides the answer first, then the unattended cancel, and only
 * then is the dialog shown with exec().
 */
#include "launcher/dialog/modal_run.h"

#include "platform/dialogs/message_box.h"

#include <QDialog>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace launcher {
namespace {

ModalDriver& driver()
{
    static ModalDriver current;
    return current;
}

struct HeldPost {
    plat::HWND hwnd;
    plat::UINT msg;
    plat::WPARAM wParam;
    plat::LPARAM lParam;
    bool operator==(const HeldPost&) const = default;
};

// The dialogs running now, one inside another, and what waits for their end.
struct Running {
    int depth = 0;
    std::vector<HeldPost> held;
};

Running& running()
{
    static Running r;
    return r;
}

} // namespace

DialogRunScope::DialogRunScope() { ++running().depth; }

DialogRunScope::~DialogRunScope()
{
    Running& r = running();
    if (--r.depth > 0)
        return;
    // The queue is emptied before the first post, so whatever is held from here on belongs to a
    // later run.
    std::vector<HeldPost> held;
    held.swap(r.held);
    for (const HeldPost& p : held)
        plat::postMessage(p.hwnd, p.msg, p.wParam, p.lParam);
}

bool dialogRunning() { return running().depth > 0; }

void postAfterDialogs(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    Running& r = running();
    const HeldPost post{hwnd, msg, wParam, lParam};
    if (r.depth == 0) {
        plat::postMessage(hwnd, msg, wParam, lParam);
        return;
    }
    if (std::find(r.held.begin(), r.held.end(), post) == r.held.end())
        r.held.push_back(post);
}

ModalDriver setModalDriver(ModalDriver next)
{
    ModalDriver previous = std::move(driver());
    driver() = std::move(next);
    return previous;
}

int runModal(QDialog& dialog, int templateId)
{
    DialogRunScope run;
    if (driver()) {
        // A reused dialog may still carry an earlier result; a driver that sets none therefore
        // yields IDCANCEL.
        dialog.setResult(QDialog::Rejected);
        driver()(dialog, templateId);
        return dialog.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
    }
    if (plat::autoAnswerFromEnvironment()) {
        // Nobody is there to type: the dialog ends as cancelled.
        std::fprintf(stderr, "[ORVANTA] dialog %d -> cancel\n", templateId);
        return plat::IDCANCEL;
    }
    return dialog.exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

} // namespace launcher
