/*
 * Builds, fills, checks and clears the registration dialog, whose values exist twice: as code page
 * 949 strings in the members and as text in the edits. DoModal copies members into edits and runs
 * the dialog; OnOK checks the edits and copies them back before accepting. An ID check goes to the
 * owner window as a message, and showIdCheckResult or connectionLost ends the wait. The members
 * have to be set before DoModal and read before endRun, reuse or the destructor wipes them.
 */
#include "launcher/dialog/new_user_dialog.h"

#include "launcher/dialog/launcher_dialog.h"
#include "launcher/dialog/modal_run.h"
#include "launcher/dialog/wipe_text.h"
#include "launcher/launch/account_checks.h"
#include "launcher/launch/string_table.h"
#include "launcher/protocol/account_messages.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace launcher {
namespace {

using plat::fromCp949;
using plat::qt;
using plat::toCp949;

struct EditSpec {
    int id;
    size_t limit;  // code page 949 bytes
    bool password;
};

constexpr EditSpec kEdits[] = {
    {CNewUserDlg::IDC_ID, 12, false},         {CNewUserDlg::IDC_PASSWORD, 13, true},
    {CNewUserDlg::IDC_CONFIRMATION, 13, true}, {CNewUserDlg::IDC_NAME, 13, false},
    {CNewUserDlg::IDC_RESIDENT_1, 6, false},  {CNewUserDlg::IDC_RESIDENT_2, 7, false},
    {CNewUserDlg::IDC_FIELD_20, 20, false},   {CNewUserDlg::IDC_FIELD_30, 30, false},
    {CNewUserDlg::IDC_FIELD_60, 60, false},
};

// An edit's text set as setText sets it (its undo history gone with the old
// text); an edit that is already empty with nothing to undo is left alone,
// since laying out a text again is most of what a run's start costs.
void setEditText(QLineEdit* e, const QString& text)
{
    if (text.isEmpty() && e->text().isEmpty() && !e->isUndoAvailable() && !e->isRedoAvailable() && !e->isModified())
        return;
    e->setText(text);
}

size_t limitOf(int id)
{
    for (const EditSpec& e : kEdits)
        if (e.id == id)
            return e.limit;
    // An unknown id gets limit 0, with which readEdit refuses any text but an empty one; an edit
    // bound in OnOK therefore needs its entry in kEdits.
    return 0;
}

} // namespace

CNewUserDlg::CNewUserDlg(plat::HWND owner, std::string portalHost, std::string sponsorGameHost, QWidget* parent)
    : QDialog(parent), owner_(owner), portalHost_(std::move(portalHost)), sponsorGameHost_(std::move(sponsorGameHost))
{
    setWindowTitle(qt("사용자 등록"));
    setFont(QFont("NanumGothic", 9));
    setFixedSize(300, 176);
    auto* frame = new QGroupBox(qt("연결 정보"), this);
    frame->setGeometry(8, 6, 284, 124);
    const char* labels[] = {"*사용자ID", "*비밀번호", "*비밀번호 확인"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(qt(labels[i]), this);
        label->setGeometry(18, 30 + i * 30, 96, 22);
    }
    for (const EditSpec& spec : kEdits) {
        auto* e = new QLineEdit(this);
        // The decimal id is the object name by which edit() and button() find the control, so it
        // has to be unique among the children.
        e->setObjectName(QString::number(spec.id));
        // Qt counts UTF-16 units here while the limit is in bytes. Thirteen Hangul syllables fit
        // the name edit but take 26 bytes in code page 949, so readEdit measures the converted
        // text again.
        e->setMaxLength(static_cast<int>(spec.limit));
        if (spec.password)
            e->setEchoMode(QLineEdit::Password);
        // The ids are consecutive: 1001 to 1003 give rows 0 to 2 at y 30, 60 and 90, beside their
        // labels. IDC_NAME gives row 3, the first hidden edit.
        int row = spec.id - IDC_ID;
        if (row < 3)
            e->setGeometry(118, 30 + row * 30, 110, 22);
        else
            e->hide();  // filled by the launch or the portal, read back at OK
    }
    auto* check = new QPushButton(qt("ID 존재 여부 확인"), this);
    check->setObjectName(QString::number(IDC_ID_CHECK));
    check->setGeometry(150, 138, 142, 28);
    connect(check, &QPushButton::clicked, this, [this] { onIdCheck(); });
    auto* ok = new QPushButton(qt("등록"), this);
    ok->setObjectName("1");
    ok->setGeometry(234, 28, 52, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(qt("취소"), this);
    cancel->setObjectName("2");
    cancel->setGeometry(234, 60, 52, 26);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The child edits still exist here, because QDialog's base destructor deletes them only after this
// body; endRun can still empty them.
CNewUserDlg::~CNewUserDlg() { endRun(); }

void CNewUserDlg::reuse(plat::HWND owner, std::string portalHost, std::string sponsorGameHost)
{
    // The old run is ended first, so that its cursor and values are gone before the new arguments
    // come in.
    endRun();
    owner_ = owner;
    portalHost_ = std::move(portalHost);
    sponsorGameHost_ = std::move(sponsorGameHost);
    newUserMode = 1;
    focusedItem = 0;
    setResult(0);
    // Nor anything of the last run's window: the caret starts where a new
    // dialog's does (the first control that takes it), and the dialog is
    // placed over its owner as a new one is, wherever it was moved to.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    setAttribute(Qt::WA_Moved, false);
}

void CNewUserDlg::endRun()
{
    // Qt stacks override cursors, so each set needs exactly one restore. waitCursor_ records that
    // this dialog's own is on the stack, which makes a second call harmless.
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    clearFields();
}

QLineEdit* CNewUserDlg::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

QPushButton* CNewUserDlg::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

bool CNewUserDlg::OnInitDialog()
{
    setEditText(edit(IDC_ID), fromCp949(userId));
    setEditText(edit(IDC_PASSWORD), fromCp949(password));
    setEditText(edit(IDC_FIELD_20), fromCp949(field20));
    setEditText(edit(IDC_FIELD_30), fromCp949(field30));
    setEditText(edit(IDC_FIELD_60), fromCp949(field60));
    // The ID can be typed only in mode 1; in another mode it shows the value given before the run.
    edit(IDC_ID)->setEnabled(newUserMode == 1);
    // A joined number wins over the two separate parts. From the 14 characters AAAAAA-BBBBBBB the
    // first six and the last seven are taken, which drops the dash; a value of seven bytes or
    // fewer goes whole into the second edit.
    if (!residentNumber.empty()) {
        setEditText(edit(IDC_RESIDENT_1), fromCp949(residentNumber.substr(0, 6)));
        setEditText(edit(IDC_RESIDENT_2),
                    fromCp949(residentNumber.size() > 7 ? residentNumber.substr(residentNumber.size() - 7) : residentNumber));
    } else {
        setEditText(edit(IDC_RESIDENT_1), fromCp949(residentPart1));
        setEditText(edit(IDC_RESIDENT_2), fromCp949(residentPart2));
    }
    // The confirmation starts equal to the password.
    setEditText(edit(IDC_CONFIRMATION), fromCp949(password));
    setEditText(edit(IDC_NAME), fromCp949(name));
    // Set on every run, which also turns the button on again after connectionLost turned it off.
    // An empty sponsor host leaves it on whatever the portal host is.
    button(IDC_ID_CHECK)->setEnabled(sponsorGameHost_.empty() || portalHost_ != sponsorGameHost_);
    return true;
}

int CNewUserDlg::DoModal()
{
    // The edits have to be filled before the run, since a modal driver works on them as soon as
    // runModal calls it.
    OnInitDialog();
    return runModal(*this, kTemplate);
}

// Only shows the box. The dialog stays open because the caller returns without reaching accept().
void CNewUserDlg::refuse(int stringId)
{
    plat::messageBox(0, launcherText(stringId), plat::cp949("Orvanta"), plat::MB_OK | plat::MB_ICONWARNING);
}

// On text over the limit the member keeps its old value and the whole text is selected for
// retyping; the member is written only when the size fits.
bool CNewUserDlg::readEdit(int id, std::string& member, size_t limit)
{
    std::string value = toCp949(edit(id)->text());
    if (value.size() > limit) {
        plat::messageBox(0, plat::cp949(insertTexts("%d자 이내로 입력하여 주십시요.", {std::to_string(limit)})),
                         plat::cp949("Orvanta"), plat::MB_OK | plat::MB_ICONWARNING);
        edit(id)->setFocus();
        edit(id)->selectAll();
        return false;
    }
    member = std::move(value);
    return true;
}

void CNewUserDlg::OnOK()
{
    // The checks read the edits, not the members, and the first failure ends the attempt. An empty
    // ID and an empty password share text 107.
    const std::string id = toCp949(edit(IDC_ID)->text());
    if (id.empty())
        return refuse(107);
    if (hasBlank(id))
        return refuse(137);
    const std::string typed = toCp949(edit(IDC_PASSWORD)->text());
    if (typed.empty())
        return refuse(107);
    if (typed != toCp949(edit(IDC_CONFIRMATION)->text()))
        return refuse(136);
    if (toCp949(edit(IDC_NAME)->text()).empty())
        return refuse(139);
    const std::string part1 = toCp949(edit(IDC_RESIDENT_1)->text());
    const std::string part2 = toCp949(edit(IDC_RESIDENT_2)->text());
    if (!validResidentNumber(part1, part2, currentLocalYear()))
        return refuse(138);
    residentNumber = part1 + "-" + part2;
    // Every control into its member, within its limit.
    struct Binding {
        int id;
        std::string* member;
    };
    const Binding bindings[] = {{IDC_ID, &userId},           {IDC_PASSWORD, &password},
                                {IDC_CONFIRMATION, &confirmation}, {IDC_RESIDENT_1, &residentPart1},
                                {IDC_RESIDENT_2, &residentPart2},  {IDC_FIELD_20, &field20},
                                {IDC_NAME, &name},                 {IDC_FIELD_30, &field30},
                                {IDC_FIELD_60, &field60}};
    // The table's order decides which overlong edit is reported first. Members bound before it are
    // already written by then, but the dialog stays open and the next OK writes them again.
    for (const Binding& b : bindings)
        if (!readEdit(b.id, *b.member, limitOf(b.id)))
            return;
    accept();
}

void CNewUserDlg::onIdCheck()
{
    const std::string id = toCp949(edit(IDC_ID)->text());
    if (id.empty()) {
        plat::messageBox(0, launcherText(180), plat::cp949("Orvanta"), plat::MB_OK | plat::MB_ICONERROR);
        return;
    }
    // A further click during a wait sends another check but must not push a second cursor, as the
    // answer restores just one.
    if (!waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
    // The packet is a local whose address travels in wParam, so the owner has to be done with it
    // before sendMessage returns.
    CPortalPacket check = writeIdCheck(id);
    // Sent, not posted: the check is on the wire before this returns, or
    // refused at once when the connection is gone (no answer would come).
    if (plat::sendMessage(owner_, WM_SEND_PACKET, reinterpret_cast<plat::WPARAM>(&check), 0) == 0)
        connectionLost();
}

void CNewUserDlg::connectionLost()
{
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    if (QPushButton* check = button(IDC_ID_CHECK))
        check->setEnabled(false);
}

void CNewUserDlg::showIdCheckResult(int value)
{
    // The cursor is restored before the box opens, so the box does not run under the wait cursor,
    // and checkingId() is already false while it is up.
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    // Zero means the ID is free: text 181 is shown and the caret moves on to the password. Any
    // other value shows 179 and returns to the ID.
    const bool taken = value != 0;
    plat::messageBox(0, launcherText(taken ? 179 : 181), plat::cp949("Orvanta"),
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    focusedItem = taken ? IDC_ID : IDC_PASSWORD;
    QLineEdit* next = edit(focusedItem);
    next->setFocus();
    next->selectAll();
}

void CNewUserDlg::clearFields()
{
    // Only values are forgotten here; newUserMode and focusedItem stay until reuse resets them.
    for (std::string* s : {&residentNumber, &userId, &password, &confirmation, &residentPart1, &residentPart2, &field20,
                           &name, &field30, &field60})
        wipe(*s);
    for (const EditSpec& spec : kEdits)
        if (QLineEdit* e = edit(spec.id))
            setEditText(e, QString());
}

} // namespace launcher
