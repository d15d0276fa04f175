/*
 * Builds the yes/no window by hand and turns its outcome into IDYES or IDNO plus the keepStartPage
 * flag. A run shows the question first, then takes the answer from the first source present: the
 * installed answerer, the automatic answer of the environment, or the window itself. The answerer
 * sits in one slot shared by the dialogs of the process, so whoever installs one should put the
 * returned one back.
 */
#include "launcher/dialog/start_page_dialog.h"

#include "launcher/dialog/modal_run.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace launcher {
namespace {

CStartPageDlg::Answerer& answerer()
{
    static CStartPageDlg::Answerer current;
    return current;
}

} // namespace

CStartPageDlg::CStartPageDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("ORVANTA");
    setFixedSize(340, 150);
    question_ = new QLabel(this);
    question_->setGeometry(12, 10, 316, 70);
    question_->setWordWrap(true);
    keepBox_ = new QCheckBox(QString::fromUtf8("orvanta을 시작 페이지로 등록"), this);
    keepBox_->setGeometry(12, 84, 316, 20);
    auto* yes = new QPushButton(QString::fromUtf8("예"), this);
    yes->setGeometry(160, 114, 80, 26);
    yes->setDefault(true);
    auto* no = new QPushButton(QString::fromUtf8("아니오"), this);
    no->setGeometry(248, 114, 80, 26);
    connect(yes, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(no, &QPushButton::clicked, this, [this] { reject(); });
}

bool CStartPageDlg::OnInitDialog()
{
    question_->setText(plat::fromCp949(questionText));
    keepBox_->setChecked(true);
    return true;
}

void CStartPageDlg::OnOK()
{
    // Stored before accept(), so that it is set when exec() returns; "아니오" goes straight to
    // reject() and leaves it alone.
    keepStartPage = keepBox_->isChecked() ? 1 : 0;
    accept();
}

int CStartPageDlg::DoModal()
{
    DialogRunScope run;
    OnInitDialog();
    if (answerer()) {
        bool ticked = true;
        int answer = answerer()(questionText, ticked);
        // The tick counts only together with IDYES: IDNO with the box ticked gives 0.
        keepStartPage = answer == plat::IDYES && ticked ? 1 : 0;
        return answer;
    }
    if (std::optional<plat::AutoAnswer> automatic = plat::autoAnswerFromEnvironment()) {
        bool yes = *automatic == plat::AutoAnswer::Ok || *automatic == plat::AutoAnswer::Yes;
        std::fprintf(stderr, "[ORVANTA] %s -> %s\n", plat::cp949ToUtf8(questionText).c_str(), yes ? "yes" : "no");
        keepStartPage = yes ? 1 : 0;
        return yes ? plat::IDYES : plat::IDNO;
    }
    return exec() == QDialog::Accepted ? plat::IDYES : plat::IDNO;
}

CStartPageDlg::Answerer CStartPageDlg::setAnswerer(Answerer next)
{
    Answerer previous = std::move(answerer());
    answerer() = std::move(next);
    return previous;
}

} // namespace launcher
