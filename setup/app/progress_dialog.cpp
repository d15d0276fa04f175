/*
 * Runs the file copy on the window's own thread inside a modal dialog. run() starts the copy from
 * the dialog's event loop, and the copy reports back through CopyProgress and calls
 * dispatchPending to let clicks and repaints through. A confirmed Cancel sets cancelRequested in
 * the shared state, which the copy has to look at to stop.
 */
#include "setup/app/progress_dialog.h"

#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"
#include "setup/install/boxes.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace setup {
namespace {

using plat::fromCp949;

} // namespace

InstallProgressDialog::InstallProgressDialog(InstallState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    // "%s %s 파일 설치중" with Name and Version, put together without a format.
    setWindowTitle(fromCp949(state.productName + " " + state.versionText + plat::cp949(" 파일 설치중")));
    setModal(true);

    auto* progressBox = new QGroupBox(QString::fromUtf8("설치 진행률"), this);
    auto* progressLayout = new QVBoxLayout(progressBox);
    bar_ = new QProgressBar;
    bar_->setRange(0, 100);
    bar_->setValue(0);
    progressLayout->addWidget(bar_);

    auto* folderBox = new QGroupBox(QString::fromUtf8("설치 경로"), this);
    auto* folderLayout = new QVBoxLayout(folderBox);
    folderLayout->addWidget(new QLabel(fromCp949(state.installFolder)));

    cancel_ = new QPushButton(QString::fromUtf8("취소"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progressBox);
    layout->addWidget(folderBox);
    layout->addLayout(buttons);
    setFixedWidth(380);
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

int InstallProgressDialog::run(const std::function<void(CopyProgress&)>& copy)
{
    // The timer fires only once exec() runs its loop, so the copy never starts before the dialog
    // is up.
    QTimer::singleShot(0, this, [this, copy] {
        copying_ = true;
        copy(*this);
        copying_ = false;
        // After a confirmed Cancel the result is already 2, and done(1) would overwrite it.
        if (!state_.cancelRequested)
            done(1);
    });
    return exec();
}

void InstallProgressDialog::setRange(uint32_t count)
{
    // QProgressBar counts in int; a larger count is held at INT32_MAX instead of turning negative.
    bar_->setRange(0, static_cast<int>(std::min<uint32_t>(count, INT32_MAX)));
}

void InstallProgressDialog::setPosition(uint32_t position)
{
    bar_->setValue(static_cast<int>(std::min<uint32_t>(position, INT32_MAX)));
}

void InstallProgressDialog::dispatchPending()
{
    // reject() may run inside this call, so cancelRequested can have changed when it returns.
    QCoreApplication::processEvents();
}

void InstallProgressDialog::reject()
{
    // The copy may still be unwinding after a confirmed Cancel; a second one must not ask again.
    if (state_.cancelRequested)
        return;
    if (boxes::confirmCancel()) {
        state_.cancelRequested = true;
        done(2);
    }
}

} // namespace setup
