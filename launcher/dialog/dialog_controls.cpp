// The dialog's window: its controls (dialog 102), the profile values read at
// the start and written at the end, the status line with its screenshots,
// and the enabled state of the controls.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/dialog/new_user_dialog.h"
#include "launcher/dialog/placeholder_art.h"
#include "launcher/launch/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace launcher {
namespace {

using plat::qt;

} // namespace

// The order matters: readStartProfile writes into userIdEdit_, which exists only after
// buildControls.
CLauncherDlg::CLauncherDlg(LauncherContext& ctx, QWidget* parent)
    : QDialog(parent), context(ctx), profile(ctx.store, kProfileCompany, kProfileApplication)
{
    openMessageEnds();
    buildControls();
    readStartProfile();
}

// Used by the constructor and by restart, which unregisters the old handle first. The registered
// callback captures this, so the handle must be unregistered before the dialog is gone.
void CLauncherDlg::openMessageEnds()
{
    hwnd_ = plat::registerWindowProc(
        [this](plat::HWND, plat::UINT msg, plat::WPARAM w, plat::LPARAM l) { return windowProc(msg, w, l); });
    crossProcess_.reset();
}

// The receiver is made on the first request and its handle then stays the same until
// openMessageEnds drops it. A handle passed out before that belongs to the old receiver.
uint32_t CLauncherDlg::crossProcessHandle()
{
    if (!crossProcess_)
        crossProcess_ = std::make_unique<plat::CrossProcessReceiver>(
            [this](const plat::CrossProcessMessage& m) { onCrossProcessMessage(m); }, context.messageFolder);
    return crossProcess_->handle();
}

void CLauncherDlg::readStartProfile()
{
    // The last user ID comes back; a stored password value is read and
    // forgotten (the value is written back empty at the end).
    userIdText = profile.getString("Config", "UserID", "");
    passwordText = profile.getString("Config", "Passwd", "");
    passwordText.clear();
    savePassword = 0;
    userIdEdit_->setText(plat::fromCp949(userIdText));
}

// The user ID is saved, but the password value is overwritten with an empty one. The window
// procedure is unregistered last, so hwnd_ stays registered while the socket, the pipes and the
// dialer are shut down.
CLauncherDlg::~CLauncherDlg()
{
    profile.writeString("Config", "UserID", userIdText);
    profile.writeString("Config", "Passwd", "");
    kept.forget();
    serverSocket.reset();
    closeLauncherPipes();
    finishDialer();
    plat::unregisterWindowProc(hwnd_);
}

void CLauncherDlg::buildControls()
{
    // 202 x 109 dialog units of a 9-point font.
    setFixedSize(354, 200);
    setWindowTitle("<-| |->");
    setWindowIcon(QIcon(placeholderIcon()));
    setFont(QFont("NanumGothic", 9));

    banner_ = new QLabel(this);
    banner_->setGeometry(7, 7, 340, 62);
    banner_->setPixmap(placeholderBanner(340, 62));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(7, 74, 340, 84);
    status_ = new QLabel(this);
    status_->setGeometry(12, 82, 330, 32);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setGeometry(14, 118, 326, 14);
    progress_->setTextVisible(false);
    text1001_ = new QLabel(this);
    text1001_->setGeometry(14, 136, 160, 16);
    text1000_ = new QLabel(this);
    text1000_->setGeometry(180, 136, 160, 16);
    text1000_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    closeButton_ = new QPushButton(qt("종료"), this);
    closeButton_->setGeometry(272, 166, 75, 26);
    connect(closeButton_, &QPushButton::clicked, this, [this] { OnCancel(); });

    // Present but never shown: the login, registration and dial-up
    // controls of the flows the launch mode runs by itself.
    auto hidden = [this](int id, QWidget* w) {
        // Hidden controls still go into items_, because enabling, focus and click connections find
        // them by id through item().
        w->hide();
        items_.push_back({id, w});
    };
    userIdEdit_ = new QLineEdit(this);
    userIdEdit_->setMaxLength(12);
    hidden(IDC_USER_ID, userIdEdit_);
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setMaxLength(10);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    hidden(IDC_PASSWORD, passwordEdit_);
    savePasswordBox_ = new QCheckBox(qt("비밀번호 저장"), this);
    hidden(IDC_SAVE_PASSWORD, savePasswordBox_);
    hidden(IDC_START, new QPushButton(qt("시작"), this));
    hidden(IDC_NEW_USER, new QPushButton(qt("새 사용자"), this));
    hidden(IDC_USER_INFO, new QPushButton(qt("등록정보"), this));
    hidden(IDC_PAID_REGISTER, new QPushButton(qt("유료등록"), this));
    lanRadio_ = new QRadioButton(qt("LAN(PPP)으로 연결"), this);
    hidden(IDC_LAN, lanRadio_);
    phoneRadio_ = new QRadioButton(qt("전화로 연결"), this);
    hidden(IDC_PHONE, phoneRadio_);
    hidden(IDC_DIAL_SETTINGS, new QPushButton(qt("전화설정"), this));
    hidden(IDC_DIAL_STATUS, new QPushButton(qt("접속상태"), this));
    hidden(IDC_HELP, new QPushButton(qt("도움말"), this));
    // The cast is valid only because these four ids were registered above as push buttons. A new
    // id in this list needs its own entry in items_ first, since item() returns null for an
    // unknown one.
    for (int id : {IDC_START, IDC_NEW_USER, IDC_USER_INFO, IDC_PAID_REGISTER})
        connect(static_cast<QPushButton*>(item(id)), &QPushButton::clicked, this, [this, id] { onControlButton(id); });
    // Has to follow the creation of both radio buttons and of the settings, status and help
    // buttons, which it connects without a null check.
    connectDialupControls();
    items_.push_back({IDC_STATUS, status_});
    items_.push_back({IDC_PROGRESS, progress_});
    items_.push_back({IDC_BANNER, banner_});
    items_.push_back({IDC_ITEM_1001, text1001_});
    items_.push_back({IDC_ITEM_1000, text1000_});
    disableLoginItems();

    // The timer is only created and connected here; nothing in this method starts it.
    timerPoll_ = new QTimer(this);
    connect(timerPoll_, &QTimer::timeout, this, [this] { pollTimers(); });
}

QWidget* CLauncherDlg::item(int id) const
{
    for (const auto& [itemId, w] : items_)
        if (itemId == id)
            return w;
    return nullptr;
}

void CLauncherDlg::enableItems(std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids)
        if (QWidget* w = item(id))
            w->setEnabled(enabled);
}

// Gives false for an unknown id as well as for a disabled control. Qt also reports a child as
// disabled while its parent is disabled.
bool CLauncherDlg::itemEnabled(int id) const
{
    QWidget* w = item(id);
    return w && w->isEnabled();
}

std::string CLauncherDlg::statusText() const { return plat::toCp949(status_->text()); }

void CLauncherDlg::showStatusId(int id) { showStatusText(launcherText(id), id); }

// Once closing is 1, whatever text comes in is replaced by string 152, so late progress messages
// cannot hide the closing notice. A screenshot is taken only when the id differs from the last
// one: 169, 108, 108 gives two pictures, and new text under the same id gives none.
void CLauncherDlg::showStatusText(const std::string& text, int id)
{
    if (closing == 1) {
        status_->setText(qt(launcherString(152)));
        id = 152;
    } else {
        status_->setText(plat::fromCp949(text));
    }
    bool changed = id != lastStatusId;
    lastStatusId = id;
    if (changed)
        takeScreenshot(id);
}

// An empty folder setting turns screenshots off. The file is named after the id, such as
// status-108.png, so a later picture for the same id replaces the earlier one.
void CLauncherDlg::takeScreenshot(int id)
{
    if (context.screenshotFolder.empty())
        return;
    QDir().mkpath(QString::fromStdString(context.screenshotFolder));
    QString file = QString::fromStdString(context.screenshotFolder) + "/status-" + QString::number(id) + ".png";
    // grab renders the dialog and its children directly, so other windows lying over it do not
    // appear in the picture.
    grab().save(file);
}

void CLauncherDlg::screenshot(const std::string& name)
{
    if (context.screenshotFolder.empty())
        return;
    QDir().mkpath(QString::fromStdString(context.screenshotFolder));
    grab().save(QString::fromStdString(context.screenshotFolder + "/" + name + ".png"));
}

// Only labels are changed; any other control or an unknown id is ignored. Setting the status label
// this way bypasses the closing check and the screenshot in showStatusText.
void CLauncherDlg::setItemText(int id, const std::string& text)
{
    if (auto* label = qobject_cast<QLabel*>(item(id)))
        label->setText(plat::fromCp949(text));
}

std::string CLauncherDlg::itemText(int id) const
{
    auto* label = qobject_cast<QLabel*>(item(id));
    return label ? plat::toCp949(label->text()) : std::string();
}

// Values outside the bar's default range are clamped, so 130 becomes 100 and -5 becomes 0.
void CLauncherDlg::setProgressPos(int percent) { progress_->setValue(std::clamp(percent, 0, 100)); }

// Before the first setProgressPos, and after restart has reset the bar, Qt reports -1 here rather
// than 0.
int CLauncherDlg::progressPos() const { return progress_->value(); }

// The connection radio buttons and the dial-up buttons are left out, so their enabled state
// survives enterBusyState.
void CLauncherDlg::disableLoginItems()
{
    enableItems({IDC_USER_ID, IDC_PASSWORD, IDC_SAVE_PASSWORD, IDC_START, IDC_NEW_USER, IDC_USER_INFO,
                 IDC_PAID_REGISTER},
                false);
}

void CLauncherDlg::enterBusyState()
{
    showStatusId(169);
    disableLoginItems();
}

void CLauncherDlg::enableIdleState()
{
    // In phone mode the start button works even without a line, because pressing it is what begins
    // a dial. Until the link is up the method stops there, leaving the status text and focus
    // unchanged.
    if (phoneMode == 1) {
        enableItems({IDC_START}, true);
        if (serialLinkUp.load() != 1)
            return;
        showStatusId(108);
        enableItems({IDC_USER_ID, IDC_PASSWORD, IDC_SAVE_PASSWORD, IDC_NEW_USER, IDC_USER_INFO}, true);
    } else {
        showStatusId(108);
        enableItems({IDC_USER_ID, IDC_PASSWORD, IDC_SAVE_PASSWORD, IDC_START, IDC_NEW_USER, IDC_USER_INFO}, true);
        // Paid registration is offered only on the LAN path, and only while PaidFlag is 0.
        enableItems({IDC_PAID_REGISTER}, PaidFlag == 0);
    }
    // The focus goes to the first thing still needed: the user ID if none is stored, the start
    // button if a saved password is at hand, otherwise the password. focusedItem keeps the choice
    // even while the widget is hidden and cannot take the focus yet.
    if (userIdText.empty())
        focusedItem = IDC_USER_ID;
    else if (savePassword == 1 && !passwordText.empty())
        focusedItem = IDC_START;
    else
        focusedItem = IDC_PASSWORD;
    if (QWidget* w = item(focusedItem))
        w->setFocus();
}

void CLauncherDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* registerIp = menu.addAction(qt(launcherString(IDM_REGISTER_IP)));
    // exec blocks until the menu closes and returns null when it is dismissed, which matches no
    // action.
    if (menu.exec(event->globalPos()) == registerIp)
        OnSysCommand(IDM_REGISTER_IP);
}

// The mask drops the low four bits, which Windows reserves for its own use in system commands. The
// comparison therefore works only if IDM_REGISTER_IP has those bits clear.
void CLauncherDlg::OnSysCommand(int id)
{
    // "IP 등록..." opens the billing-number dialog of the account flows,
    // which stores Serial1 and Serial2 for the current game.
    if ((id & 0xFFF0) == IDM_REGISTER_IP)
        registerBillingNumber();
}

// The text must already be in code page 949. The box has no owner window, and its result is passed
// straight back.
int CLauncherDlg::launcherBox(const std::string& textCp949, unsigned flags)
{
    return plat::messageBox(0, textCp949, plat::cp949("Orvanta"), flags);
}

} // namespace launcher
