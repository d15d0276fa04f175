/*
 * Lays out two fixed-size modal dialogs in code and moves values between their public fields and
 * the widgets. A caller sets the fields and calls DoModal, which fills the widgets through
 * OnInitDialog and then runs the dialog, so a field set later does not reach the screen. Fields
 * hold code page 949 bytes and widgets hold Qt strings, so text is converted in both directions.
 * OK copies the controls back into the fields before the dialog closes, while the emulator path is
 * stored as soon as a file is chosen.
 */
#include "launcher/dialog/dial_dialogs.h"

#include "launcher/dialog/modal_run.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace launcher {
namespace {

using plat::qt;

} // namespace

// The header's extern declaration repeats the count 23 and gives this const array external
// linkage, so both places change together. With fewer strings than the count, the remaining
// entries would be null pointers.
const char* const kDialHelpLines[23] = {
    "*** 전화 접속시의 장점 ***",
    "PC통신 서비스에 가입하지 않아도 이용할 수 있습니다.",
    "이용 요금은 전화 요금과 함께 분 단위로 청구됩니다.",
    "바둑은 분당 10원, 그 밖의 게임은 분당 20원입니다.",
    "PC통신에 가입하지 않으신 분은",
    "전화 접속을 선택하시기 바랍니다.",
    "",
    "*** 전화 요금 할인 안내 ***",
    "접속 번호로 거시면 전화 요금이 할인됩니다.",
    "일반 요금: 180초당 45원 (예)",
    "주간 할인: 30%, 180초당 31.5원",
    "야간 및 공휴일 할인: 50%, 180초당 22.5원",
    "야간 정액제 1: 월 10,000원 (밤 11시 ~ 아침 8시)",
    "야간 정액제 2: 월 15,000원 (밤 9시 ~ 아침 8시)",
    "위 요금은 전화 회사의 안내에 따른 것입니다.",
    "",
    "*** 정보 이용료 안내 ***",
    "인터넷: 분당 20원",
    "전자우편: 분당 20원",
    "기타 게임: 분당 20원",
    "바둑: 분당 10원",
    "정보 이용료는 전화 요금과 별도로 청구됩니다.",
    "자세한 내용은 고객센터로 문의하여 주십시요.",
};

CPhoneSettingsDlg::CPhoneSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt("전화 설정"));
    setFont(QFont("NanumGothic", 9));
    setFixedSize(320, 220);
    auto* speedLabel = new QLabel(qt("모뎀 속도"), this);
    speedLabel->setGeometry(12, 10, 100, 20);
    // The position in this array is the value of the speed field, so the order must stay in step
    // with ids, OnInitDialog and readControls.
    const char* speeds[3] = {"LOW", "HIGH", "HIGH56K"};
    const int ids[3] = {IDC_SPEED_LOW, IDC_SPEED_HIGH, IDC_SPEED_56K};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        speedButtons_[i] = new QRadioButton(qt(speeds[i]), this);
        // The object name carries the control number as text, for example "1026" for the third
        // button, whose number does not follow the other two.
        speedButtons_[i]->setObjectName(QString::number(ids[i]));
        speedButtons_[i]->setGeometry(20 + i * 90, 32, 86, 20);
        group->addButton(speedButtons_[i], i);
    }
    innerLine_ = new QCheckBox(qt("외부 전화 번호 사용"), this);
    innerLine_->setGeometry(12, 64, 160, 20);
    // clicked fires for a user's click but not for setChecked. OnInitDialog relies on this: a
    // handler run by its setChecked would read the prefix edit before it is filled and overwrite
    // innerPrefix.
    connect(innerLine_, &QCheckBox::clicked, this, [this] { onInnerLineClicked(); });
    innerPrefix_ = new QLineEdit(this);
    innerPrefix_->setMaxLength(9);
    innerPrefix_->setGeometry(180, 62, 60, 22);
    auto* emulatorLabel = new QLabel(qt("에뮬레이터"), this);
    emulatorLabel->setGeometry(12, 98, 100, 20);
    emulator_ = new QLineEdit(this);
    emulator_->setReadOnly(true);
    emulator_->setGeometry(12, 120, 220, 22);
    auto* choose = new QPushButton(qt("찾기..."), this);
    choose->setGeometry(238, 118, 70, 26);
    connect(choose, &QPushButton::clicked, this, [this] { onChooseEmulator(); });
    // Buttons 1012, 1025 and help: present, without an action.
    auto* b1012 = new QPushButton(qt("고급"), this);
    b1012->setGeometry(12, 184, 60, 26);
    auto* b1025 = new QPushButton(qt("도움말"), this);
    b1025->setGeometry(78, 184, 60, 26);
    auto* ok = new QPushButton(qt("확인"), this);
    ok->setGeometry(164, 184, 68, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(qt("취소"), this);
    cancel->setGeometry(240, 184, 68, 26);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool CPhoneSettingsDlg::OnInitDialog()
{
    // Centred over the main dialog, 25 pixels below its top.
    if (QWidget* owner = parentWidget()) {
        // An owner frame 354 wide at x = 100 puts this 320 wide dialog at 100 + (354 - 320) / 2 =
        // 117.
        QRect o = owner->frameGeometry();
        move(o.x() + (o.width() - width()) / 2, o.y() + 25);
    }
    for (int i = 0; i < 3; ++i)
        speedButtons_[i]->setChecked(i == (speed >= 0 && speed <= 2 ? speed : 0));
    innerLine_->setChecked(innerLine == 1);
    innerPrefix_->setText(plat::fromCp949(innerPrefix));
    innerPrefix_->setEnabled(innerLine == 1);
    emulator_->setText(plat::fromCp949(emulatorPath));
    return true;
}

int CPhoneSettingsDlg::DoModal()
{
    OnInitDialog();
    return runModal(*this, kTemplate);
}

void CPhoneSettingsDlg::readControls()
{
    innerLine = innerLine_->isChecked() ? 1 : 0;
    innerPrefix = plat::toCp949(innerPrefix_->text());
    speed = speedButtons_[0]->isChecked() ? 0 : speedButtons_[1]->isChecked() ? 1 : 2;
}

// The box has already changed state when this runs. The fields are updated here, before any OK, so
// a caller must look at DoModal's result before using them.
void CPhoneSettingsDlg::onInnerLineClicked()
{
    readControls();
    innerPrefix_->setEnabled(innerLine == 1);
}

void CPhoneSettingsDlg::onChooseEmulator()
{
    // Programs here have no extension of their own: every file is listed.
    QString file = QFileDialog::getOpenFileName(this, qt("에뮬레이터 지정"), QString(), qt("모든 파일 (*)"));
    // An empty name means the file dialog was cancelled; the earlier path stays in both the edit
    // and the field.
    if (file.isEmpty())
        return;
    emulator_->setText(file);
    emulatorPath = plat::toCp949(file);
}

void CPhoneSettingsDlg::OnOK()
{
    readControls();
    accept();
}

CDialHelpDlg::CDialHelpDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt("도움말"));
    setFont(QFont("NanumGothic", 9));
    setFixedSize(360, 420);
    list_ = new QListWidget(this);
    list_->setGeometry(10, 10, 340, 362);
    auto* ok = new QPushButton(qt("확인"), this);
    ok->setGeometry(140, 382, 80, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
}

bool CDialHelpDlg::OnInitDialog()
{
    // DoModal fills the list on every run, so without clearing it a second run would show the
    // lines twice.
    list_->clear();
    for (const char* line : kDialHelpLines)
        list_->addItem(qt(line));
    return true;
}

int CDialHelpDlg::DoModal()
{
    OnInitDialog();
    return runModal(*this, kTemplate);
}

} // namespace launcher
