/*
 * Serves as the painted backdrop of the installation and as the pump that drives it. postStep
 * queues a command to the window itself, event() hands it to the installer, and the installer
 * calls back through InstallerUi for the dialogs, the wait box and the end. Closing the window and
 * a signal both reach the installer's endFromOutside, with different exit codes.
 */
#include "setup/app/install_window.h"

#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"
#include "setup/app/folder_dialog.h"
#include "setup/app/painting.h"
#include "setup/app/progress_dialog.h"
#include "setup/app/wait_dialog.h"
#include "setup/config/install_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QPainter>
#include <QScreen>

#include <cstdlib>

namespace setup {
namespace {

class StepEvent : public QEvent {
public:
    explicit StepEvent(int command) : QEvent(static_cast<QEvent::Type>(stepEventType())), command(command) {}
    const int command;
};

QSize screenSize(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace

int stepEventType()
{
    // Registered on the first call and then kept: registerEventType gives a new number each time,
    // and the posted events and the check in event() must agree on one.
    static const int type = QEvent::registerEventType();
    return type;
}

InstallWindow::InstallWindow(InstallState& state, InstallerServices services)
    : state_(state), look_(readWindowLook(state.setupPath)), installer_(state, *this, std::move(services))
{
    setWindowTitle(plat::fromCp949(setup::windowTitle(state.productName, state.versionText)));
    // Qt no longer clears the window before a paint, so paintEvent has to cover the whole of it,
    // with the bands or with black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    else
        resize(1024, 768);
}

InstallWindow::~InstallWindow() = default;

void InstallWindow::postStep(int command)
{
    // The event must come from new: Qt's queue owns it and deletes it after delivery.
    QCoreApplication::postEvent(this, new StepEvent(command));
}

void InstallWindow::quit(int exitCode)
{
    // The first end decides the exit code: a run ended from outside inside
    // a step's nested loop stays ended with -1 whatever that step says as
    // it unwinds.
    if (quitting_)
        return;
    quitting_ = true;
    QCoreApplication::exit(exitCode);
}

bool InstallWindow::event(QEvent* event)
{
    if (event->type() == stepEventType()) {
        // A step still queued when quit() was called is swallowed, so no further step starts while
        // the event loop is ending.
        if (!quitting_)
            installer_.onInstallStep(static_cast<StepEvent*>(event)->command);
        return true;
    }
    return QWidget::event(event);
}

void InstallWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!paintBackground(painter, rect(), look_))
        painter.fillRect(rect(), Qt::black);
    paintTitles(painter, state_, look_, screenSize(this));
}

void InstallWindow::closeEvent(QCloseEvent* event)
{
    // 0 is the exit code for an end by the user's own hand; a signal's end passes -1 instead.
    event->accept();
    installer_.endFromOutside(0);
}

void InstallWindow::endFromOutside()
{
    installer_.endFromOutside(-1);
}

int InstallWindow::runFolderDialog()
{
    InstallFolderDialog dialog(state_, this);
    return dialog.run();
}

int InstallWindow::runProgressDialog(const std::function<void(CopyProgress&)>& copy)
{
    InstallProgressDialog dialog(state_, this);
    return dialog.run(copy);
}

void InstallWindow::showShortcutWait(bool shown)
{
    // Made when first needed, then kept for later calls.
    if (!wait_)
        wait_ = std::make_unique<ShortcutWaitDialog>(this);
    wait_->showWaiting(shown);
}

void InstallWindow::finished()
{
    // A picture of the painted window for headless runs.
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"); dir && *dir) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("setup-window.png"));
    }
}

} // namespace setup
