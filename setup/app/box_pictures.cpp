/*
 * Saves a picture of each message box the setup raises while boxes are answered automatically.
 * keepBoxPictures wraps the handler already in place: a box is rebuilt as a Qt dialog, drawn,
 * stored under a name from its caption or number, and then passed on for its answer.
 */
#include "setup/app/box_pictures.h"

#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>

#include <cstdlib>
#include <memory>

namespace setup {
namespace {

using plat::fromCp949;

QMessageBox::Icon iconOf(unsigned flags)
{
    // The icon is a value in these four bits and not a set of flags, so it is compared whole: 0x24
    // gives 0x20, the question icon.
    switch (flags & 0xF0) {
    case plat::MB_ICONERROR: return QMessageBox::Critical;
    case plat::MB_ICONQUESTION: return QMessageBox::Question;
    case plat::MB_ICONWARNING: return QMessageBox::Warning;
    case plat::MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(unsigned flags)
{
    // The low four bits choose the buttons: 0x24 gives 4, yes and no.
    switch (flags & 0xF) {
    case plat::MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case plat::MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    case plat::MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

} // namespace

QImage boxPicture(const plat::MessageBoxRequest& box)
{
    QMessageBox dialog;
    dialog.setWindowTitle(fromCp949(box.caption));
    dialog.setText(fromCp949(box.text));
    // Plain text keeps Qt from reading markup into a message.
    dialog.setTextFormat(Qt::PlainText);
    dialog.setIcon(iconOf(box.flags));
    dialog.setStandardButtons(buttonsOf(box.flags));
    dialog.show();
    // Pending events are handled first so that the dialog is laid out before it is grabbed.
    QCoreApplication::processEvents();
    const QImage body = dialog.grab().toImage();
    dialog.hide();

    // A run without a window manager draws no title bar: the caption goes
    // into a bar of its own.
    const int bar = dialog.fontMetrics().height() + 10;
    QImage picture(body.width(), body.height() + bar, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x40, 0x60));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.setFont(dialog.font());
    painter.drawText(QRect(8, 0, picture.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
    painter.drawImage(0, bar, body);
    return picture;
}

// The number is used for captions without a fixed name; a second box with a fixed one overwrites
// the first picture.
std::string boxPictureName(const plat::MessageBoxRequest& box, int n)
{
    const std::string caption = plat::cp949ToUtf8(box.caption);
    if (caption == "설치 완료")
        return "setup-complete.png";
    if (caption == "설치 오류")
        return "setup-failed.png";
    return "setup-box-" + std::to_string(n) + ".png";
}

void keepBoxPictures()
{
    const char* dir = std::getenv("SUITE_SCREENSHOT_DIR");
    if (!dir || !*dir || !plat::autoAnswerFromEnvironment())
        return;
    const QString folder = QString::fromLocal8Bit(dir);
    // Setting a handler returns the earlier one, so an empty one is put in for a moment to get
    // hold of it.
    plat::MessageBoxHandler answer = plat::setMessageBoxHandler({});
    // The handler may be copied, and a shared counter keeps the copies in step. It rises for boxes
    // with fixed names too, so the numbers can have gaps.
    auto count = std::make_shared<int>(0);
    plat::setMessageBoxHandler([answer, folder, count](const plat::MessageBoxRequest& box) {
        QDir().mkpath(folder);
        boxPicture(box).save(QDir(folder).filePath(QString::fromStdString(boxPictureName(box, ++*count))));
        return answer(box);
    });
}

} // namespace setup
