#include "launcher/dialog/modal_run.h"

#include "platform/dialogs/message_box.h"

#include <QDialog>

#include <cstdio>

namespace launcher {
namespace {

ModalDriver& driver()
{
    static ModalDriver current;
    return current;
}

} // namespace

ModalDriver setModalDriver(ModalDriver next)
{
    ModalDriver previous = std::move(driver());
    driver() = std::move(next);
    return previous;
}

int runModal(QDialog& dialog, int templateId)
{
    if (driver()) {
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
