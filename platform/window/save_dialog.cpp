/*
 * Answers a request for a file name through one replaceable handler: an installed one is asked,
 * and an empty slot leads to the toolkit's modal dialog, or to a cancel where there is no display
 * or no widget application. Both ways end in the same check of the path's length. A recorder
 * occupies the slot for its lifetime and restores the earlier handler at its end.
 */
#include "platform/window/save_dialog.h"

#include "platform/encoding/cp949.h"
#include "platform/window/qt_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace plat {
namespace {

bool headless()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

std::optional<std::string> showToolkitSaveDialog(const SaveDialogRequest& request)
{
    // The cast gives null both without an application object and for one without widgets, which a
    // file dialog needs; either case answers as a cancel.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || headless())
        return std::nullopt;
    return toolkitSaveFileDialog(request);
}

SaveDialogHandler& handlerSlot()
{
    static SaveDialogHandler handler;
    return handler;
}

} // namespace

std::optional<std::string> toolkitSaveFileDialog(const SaveDialogRequest& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QWidget* owner = widgetOf(request.owner);
    // The dialog lives on the heap as a child of the owner's window: when
    // that window goes while the dialog runs its own loop, it deletes the
    // dialog, and the guard below sees it gone instead of deleting it again.
    QPointer<QFileDialog> dialog = new QFileDialog(owner ? owner->window() : nullptr);
    // The chosen files are read after the dialog has closed, so closing must not delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(QString::fromStdString(cp949ToUtf8(request.title)));
    if (request.openExisting) {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // A new name is the usual answer of a save dialog: any file may be named.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    dialog->setOption(QFileDialog::ReadOnly, false);
    QString filter = QString::fromStdString(cp949ToUtf8(request.filterName));
    // "Capture Files" with "*.zcf" becomes "Capture Files (*.zcf)"; a name that already has a
    // parenthesis is kept as it is.
    if (!request.pattern.empty() && !filter.contains(QLatin1Char('(')))
        filter += QStringLiteral(" (") + QString::fromStdString(request.pattern) + QLatin1Char(')');
    dialog->setNameFilter(filter);
    if (!request.defaultExtension.empty())
        dialog->setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.initialName.empty())
        dialog->selectFile(QString::fromStdString(cp949ToUtf8(request.initialName)));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return std::nullopt;  // its owner went, and took it along
    const QStringList chosen = dialog->selectedFiles();
    delete dialog.data();
    if (!accepted || chosen.isEmpty())
        return std::nullopt;
    std::string path = chosen.front().toLocal8Bit().toStdString();
    // The limit counts bytes of the local encoding, not characters: with 511, a path of 511 bytes
    // passes and one of 512 becomes a cancel.
    if (path.empty() || path.size() > request.maxPathBytes)
        return std::nullopt;
    return path;
}

std::optional<std::string> saveFileDialog(const SaveDialogRequest& request)
{
    const SaveDialogHandler& handler = handlerSlot();
    std::optional<std::string> answer = handler ? handler(request) : showToolkitSaveDialog(request);
    // An installed handler's answer has passed no check yet, so an empty or overlong path is
    // turned into a cancel here.
    if (answer && (answer->empty() || answer->size() > request.maxPathBytes))
        return std::nullopt;
    return answer;
}

SaveDialogHandler setSaveDialogHandler(SaveDialogHandler handler)
{
    SaveDialogHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

SaveDialogRecorder::SaveDialogRecorder(std::optional<std::string> answer) : answer_(std::move(answer))
{
    previous_ = setSaveDialogHandler([this](const SaveDialogRequest& request) {
        requests_.push_back(request);
        return answer_;
    });
}

// Puts back the handler found at construction, whatever is installed now, so nested recorders must
// end in reverse order.
SaveDialogRecorder::~SaveDialogRecorder() { setSaveDialogHandler(std::move(previous_)); }

} // namespace plat
