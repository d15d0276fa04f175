#include "platform/window/install_dialogs.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace plat {
namespace {

int showToolkitMessageBox(const MessageBoxRequest& box)
{
    QWidget* owner = widgetOf(box.owner);
    QMessageBox dialog(owner ? owner->window() : nullptr);
    dialog.setWindowTitle(QString::fromStdString(cp949ToUtf8(box.caption)));
    dialog.setText(QString::fromStdString(cp949ToUtf8(box.text)));
    dialog.setTextFormat(Qt::PlainText);  // program and server text is never markup
    switch (box.flags & 0xF0) {
    case MB_ICONERROR:
        dialog.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        dialog.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        dialog.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        dialog.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // The answer given when the box is closed without a button: cancel, no,
    // or OK for a box that has nothing else.
    int closed = IDOK;
    switch (box.flags & 0xF) {
    case MB_OKCANCEL:
        dialog.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        dialog.setEscapeButton(QMessageBox::Cancel);
        closed = IDCANCEL;
        break;
    case MB_YESNO:
        dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        dialog.setEscapeButton(QMessageBox::No);
        closed = IDNO;
        break;
    default:
        dialog.setStandardButtons(QMessageBox::Ok);
        dialog.setEscapeButton(QMessageBox::Ok);
        break;
    }
    dialog.exec();
    switch (dialog.standardButton(dialog.clickedButton())) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return closed;
    }
}

} // namespace

bool installDialogs()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    setMessageBoxHandler(showToolkitMessageBox);
    return true;
}

} // namespace plat
