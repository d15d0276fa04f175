/*
 * Runs the modal form for a two-part billing number and its password. DoModal copies part1 and
 * part2 into the edits before the run, so a caller can preset them, and the text handlers pass the
 * caret along as a part fills. OK checks the three texts and stores them in the public members for
 * the caller to read; cancel leaves the members as they were. The destructor wipes members and
 * edits, so values must be taken while the object lives.
 */
#include "launcher/dialog/billing_number_dialog.h"

#include "launcher/dialog/modal_run.h"
#include "launcher/dialog/wipe_text.h"
#include "launcher/launch/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace launcher {
namespace {

using plat::qt;

} // namespace

CBillingNumberDlg::CBillingNumberDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt("과금번호 등록"));
    setFont(QFont("NanumGothic", 8));
    setFixedSize(330, 190);
    auto* note = new QLabel(qt("과금번호와 비밀번호를 입력하여 주십시요.\n처음 등록하시는 사용자는 앞으로 사용하실 비밀번호를\n"
                               "입력하십시요. 과금번호와 비밀번호는 서비스 지원에\n꼭 필요하므로 잊어버리지 않도록 "
                               "주의하여 주십시요. "),
                            this);
    note->setGeometry(10, 8, 310, 72);
    auto* numberLabel = new QLabel(qt("과금번호"), this);
    numberLabel->setGeometry(10, 92, 70, 22);
    // The id in decimal becomes the object name, which edit() searches for. The length limit here
    // counts characters, not code page 949 bytes.
    auto addEdit = [this](int id, int maxLength, QRect where) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        e->setMaxLength(maxLength);
        e->setGeometry(where);
        return e;
    };
    QLineEdit* first = addEdit(IDC_PART_1, 6, {84, 92, 80, 22});
    auto* dash = new QLabel("-", this);
    dash->setGeometry(170, 92, 10, 22);
    QLineEdit* second = addEdit(IDC_PART_2, 7, {184, 92, 90, 22});
    auto* passwordLabel = new QLabel(qt("비밀번호"), this);
    passwordLabel->setGeometry(10, 124, 70, 22);
    QLineEdit* pw = addEdit(IDC_PASSWORD, 10, {84, 124, 120, 22});
    pw->setEchoMode(QLineEdit::Password);
    connect(first, &QLineEdit::textChanged, this, [this] { onPart1Changed(); });
    connect(second, &QLineEdit::textChanged, this, [this] { onPart2Changed(); });
    auto* ok = new QPushButton(qt("확인"), this);
    ok->setGeometry(158, 156, 78, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(qt("취소"), this);
    cancel->setGeometry(244, 156, 78, 26);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Runs while the child edits still exist; the base class deletes them only after this body.
CBillingNumberDlg::~CBillingNumberDlg() { clearFields(); }

QLineEdit* CBillingNumberDlg::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

bool CBillingNumberDlg::OnInitDialog()
{
    edit(IDC_PART_1)->setText(plat::fromCp949(part1));
    edit(IDC_PART_2)->setText(plat::fromCp949(part2));
    edit(IDC_PASSWORD)->setEnabled(passwordDisabled != 1);
    // Must follow the setText calls: a preset full part fires textChanged and would leave the
    // caret further on.
    moveFocus(IDC_PART_1);
    return true;
}

int CBillingNumberDlg::DoModal()
{
    OnInitDialog();
    return runModal(*this, kTemplate);
}

void CBillingNumberDlg::moveFocus(int id)
{
    focusedItem = id;
    edit(id)->setFocus();
}

// A full part hands the caret on.
void CBillingNumberDlg::onPart1Changed()
{
    // Five characters stay, the sixth moves on; a pasted full part does too.
    if (edit(IDC_PART_1)->text().size() > 5)
        moveFocus(IDC_PART_2);
}

void CBillingNumberDlg::onPart2Changed()
{
    if (edit(IDC_PART_2)->text().size() > 6)
        moveFocus(IDC_PASSWORD);
}

void CBillingNumberDlg::OnOK()
{
    struct Binding {
        int id;
        std::string* member;
        size_t limit;
    };
    // Limits are in code page 949 bytes: six Hangul syllables fit the first edit but make 12 bytes
    // and are refused. The password is checked first, and values that passed before a refusal stay
    // stored until the next OK overwrites them.
    const Binding bindings[] = {{IDC_PASSWORD, &password, 10}, {IDC_PART_1, &part1, 6}, {IDC_PART_2, &part2, 7}};
    for (const Binding& b : bindings) {
        std::string value = plat::toCp949(edit(b.id)->text());
        if (value.size() > b.limit) {
            plat::messageBox(0, plat::cp949(insertTexts("%d자 이내로 입력하여 주십시요.", {std::to_string(b.limit)})),
                             plat::cp949("Orvanta"), plat::MB_OK | plat::MB_ICONWARNING);
            edit(b.id)->setFocus();
            return;
        }
        *b.member = std::move(value);
    }
    accept();
}

void CBillingNumberDlg::clearFields()
{
    for (std::string* s : {&password, &part1, &part2})
        wipe(*s);
    // Clearing fires textChanged as well, but at length 0 the handlers leave the caret alone.
    for (int id : {IDC_PASSWORD, IDC_PART_1, IDC_PART_2})
        if (QLineEdit* e = edit(id))
            e->clear();
}

} // namespace launcher
