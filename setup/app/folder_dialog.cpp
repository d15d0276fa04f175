/*
 * Lets the user settle the install folder, with the edit's text as the value that OK goes by. OK,
 * and a headless run's ok or yes, pass through takeTypedFolder, which writes the folder into the
 * shared state or refuses it with a box. Cancel passes through reject, which asks first. The
 * dialog ends with 1 or 2, where QDialog's own code for a rejected dialog is 0.
 */
#include "setup/app/folder_dialog.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"
#include "setup/config/install_text.h"
#include "setup/install/boxes.h"
#include "setup/install/folders.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {
namespace {

using plat::fromCp949;
using plat::qt;

} // namespace

InstallFolderDialog::InstallFolderDialog(InstallState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setWindowTitle(qt("설치 디렉토리 선택"));
    setModal(true);

    auto* intro = new QGroupBox(this);
    auto* introLayout = new QVBoxLayout(intro);
    description_ = new QLabel(fromCp949(installDescription(state.installText, state.productName, state.versionText)));
    description_->setWordWrap(true);
    introLayout->addWidget(description_);
    introLayout->addWidget(new QLabel(qt("설치할 디렉토리를 선택해 주십시요.")));

    auto* folderBox = new QGroupBox(qt("설치 디렉토리"), this);
    auto* folderLayout = new QHBoxLayout(folderBox);
    edit_ = new QLineEdit(fromCp949(state.installFolder));
    browse_ = new QPushButton(qt("위치지정"));
    folderLayout->addWidget(edit_, 1);
    folderLayout->addWidget(browse_);

    ok_ = new QPushButton(qt("확 인"));
    cancel_ = new QPushButton(qt("취 소"));
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(folderBox);
    layout->addLayout(buttons);
    setFixedWidth(420);

    connect(ok_, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(browse_, &QPushButton::clicked, this, [this] { onBrowse(); });
}

int InstallFolderDialog::run()
{
    if (auto answer = plat::autoAnswerFromEnvironment()) {
        // No question is asked for no or cancel. A refused folder also ends with 2, as nobody is
        // there to type another; a shown dialog would stay open.
        if (answer != plat::AutoAnswer::Ok && answer != plat::AutoAnswer::Yes)
            return 2;
        return takeTypedFolder() ? 1 : 2;
    }
    raise();
    activateWindow();
    return exec();
}

void InstallFolderDialog::onOk()
{
    if (takeTypedFolder())
        done(1);
}

bool InstallFolderDialog::takeTypedFolder()
{
    // A folder typed or chosen with a character CP949 lacks is taken by the
    // text that names it (under the home), never by a "?" spelling that
    // would name another folder; one that no text names is refused here.
    const std::string utf8 = edit_->text().toStdString();
    auto typed = folderTextOfTyped(utf8);
    if (!typed) {
        boxes::folderNotNameable(plat::legibleCp949(utf8));
        return false;
    }
    // The cut comes before the trim, so a separator that the cut leaves at the end is dropped too.
    typed->resize(plat::cp949FitLength(typed->data(), typed->size(), 259));
    state_.installFolder = trimTrailingSeparator(*typed);
    return true;
}

void InstallFolderDialog::reject()
{
    // QDialog::reject is not called, as it would close the dialog with 0. On No nothing is done
    // and the dialog stays up.
    if (boxes::confirmCancel())
        done(2);
}

void InstallFolderDialog::onBrowse()
{
    QString chosen = QFileDialog::getExistingDirectory(this, qt("설치할 폴더를 지정하십시요."), edit_->text());
    if (!chosen.isEmpty()) {
        // The edit gets the chosen folder even when no text names it; the state then keeps its old
        // folder, and OK refuses the choice with its box.
        if (auto text = folderTextOfTyped(chosen.toStdString()))
            state_.installFolder = *text;
        edit_->setText(chosen);
    }
}

} // namespace setup
