/*
 * Runs messageBox against real Qt boxes through the handler that installDialogs sets. The call
 * blocks until the box is closed, so a test that expects a box first arms whenBoxShows and then
 * calls messageBox. The poll timer ticks inside the box's loop, reads the box and closes it, and
 * the test checks the answer once the call returns. The last test instead takes its answer from
 * the environment and arms nothing.
 */
#include "platform/window/install_dialogs.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/tests/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace plat {
namespace {

struct DialogFixture : testing::WindowFixture {
    MessageBoxHandler previous;
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Keep the earlier handler before installDialogs puts in its own, so that TearDown
        // restores the one from before the test.
        previous = setMessageBoxHandler(nullptr);
        ASSERT_TRUE(installDialogs());
    }
    void TearDown() override
    {
        setMessageBoxHandler(previous);
        WindowFixture::TearDown();
    }

    // Waits (through the box's own loop) until the box is up, then acts on it.
    static void whenBoxShows(std::function<void(QMessageBox*)> act)
    {
        // The timer outlives this call, which returns before the box exists, so the lambda holds
        // its own copies of the pointer and of act.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Stop before acting, so that act runs once even if it lets events run. Deletion
                // is deferred because the timer is still inside its own timeout signal.
                poll->stop();
                poll->deleteLater();
                act(box);
            }
        });
        poll->start(5);
    }
};

struct AnswerCase {
    unsigned flags;
    QMessageBox::StandardButton press;  // NoButton: closed with Escape
    int answer;
};

TEST_F(DialogFixture, ButtonsAndAnswersAreMapped)
{
    // Closing without a button gives OK for a lone OK, No for yes/no and Cancel for the other two
    // sets. The rows with an icon flag check that it does not disturb the buttons.
    const AnswerCase cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK},
        {MB_OK, QMessageBox::NoButton, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_OKCANCEL, QMessageBox::NoButton, IDCANCEL},
        {MB_YESNO, QMessageBox::Yes, IDYES},
        {MB_YESNO | MB_ICONWARNING, QMessageBox::No, IDNO},
        {MB_YESNO, QMessageBox::NoButton, IDNO},
        {MB_RETRYCANCEL | MB_ICONWARNING, QMessageBox::Retry, IDRETRY},
        {MB_RETRYCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_RETRYCANCEL, QMessageBox::NoButton, IDCANCEL},
    };
    for (const AnswerCase& c : cases) {
        QMessageBox::StandardButtons shown;
        QString text, title;
        // The callback fills these locals by reference, which works because they live until
        // messageBox has returned.
        whenBoxShows([&](QMessageBox* box) {
            shown = box->standardButtons();
            text = box->text();
            title = box->windowTitle();
            if (c.press == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.press)->click();
        });
        int answer = messageBox(hwnd, cp949("Velkor 게임이 이미 실행 중입니다"), cp949("경고"), c.flags);
        EXPECT_EQ(answer, c.answer) << c.flags << " " << c.press;
        EXPECT_EQ(text, QString::fromUtf8("Velkor 게임이 이미 실행 중입니다"));
        EXPECT_EQ(title, QString::fromUtf8("경고"));
        // The mask drops the icon bits, so MB_YESNO | MB_ICONWARNING is compared as plain
        // MB_YESNO.
        if ((c.flags & 0xF) == MB_YESNO)
            EXPECT_EQ(shown, QMessageBox::Yes | QMessageBox::No);
        else if ((c.flags & 0xF) == MB_OKCANCEL)
            EXPECT_EQ(shown, QMessageBox::Ok | QMessageBox::Cancel);
        else if ((c.flags & 0xF) == MB_RETRYCANCEL)
            EXPECT_EQ(shown, QMessageBox::Retry | QMessageBox::Cancel);
        else
            EXPECT_EQ(shown, QMessageBox::Ok);
    }
}

// Every box's standard buttons read Korean, as the texts above them do.
TEST_F(DialogFixture, TheStandardButtonsReadKorean)
{
    struct Case {
        unsigned flags;
        std::vector<std::pair<QMessageBox::StandardButton, const char*>> buttons;
    };
    const Case cases[] = {
        {MB_OK, {{QMessageBox::Ok, "확인"}}},
        {MB_OKCANCEL, {{QMessageBox::Ok, "확인"}, {QMessageBox::Cancel, "취소"}}},
        {MB_YESNO, {{QMessageBox::Yes, "예"}, {QMessageBox::No, "아니요"}}},
        {MB_RETRYCANCEL, {{QMessageBox::Retry, "다시 시도"}, {QMessageBox::Cancel, "취소"}}},
    };
    for (const Case& c : cases) {
        std::vector<QString> texts;
        whenBoxShows([&](QMessageBox* box) {
            // A missing button adds an empty string, so the count still matches and the failure
            // names the label. The mnemonic mark is removed before comparing.
            for (const auto& [button, korean] : c.buttons)
                texts.push_back(box->button(button) ? box->button(button)->text().remove('&') : QString());
            box->reject();
        });
        messageBox(hwnd, cp949("확인해 주십시오"), cp949("알림"), c.flags);
        // If the callback never ran, texts is empty and the test ends here.
        ASSERT_EQ(texts.size(), c.buttons.size());
        // Only the start is compared, so a label may carry a mnemonic after the Korean, as "확인(O)"
        // would.
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].startsWith(QString::fromUtf8(c.buttons[i].second)))
                << c.flags << ": " << texts[i].toStdString();
    }
}

TEST_F(DialogFixture, PostedMessagesArriveWhileTheBoxIsOpen)
{
    // The box runs its own loop, as the programs' re-entry guards expect.
    postMessage(hwnd, WM_USER + 7, 0, 0);
    // Sampled inside the callback, because a check after messageBox returns could not tell when
    // the message arrived.
    bool arrivedInside = false;
    whenBoxShows([&](QMessageBox* box) {
        arrivedInside = !only({WM_USER + 7}).empty();
        box->button(QMessageBox::Ok)->click();
    });
    messageBox(0, "x", "y", MB_OK);
    EXPECT_TRUE(arrivedInside);
}

TEST_F(DialogFixture, AnAutomaticAnswerShowsNoBox)
{
    // SetUp installed the dialogs without this variable, so they are installed again once it is
    // set.
    setenv("SUITE_AUTO_ANSWER", "no", 1);
    ASSERT_TRUE(installDialogs());
    // "no" picks No or Cancel where there is a choice, and a lone OK still answers OK.
    EXPECT_EQ(messageBox(hwnd, "x", "y", MB_YESNO), IDNO);
    EXPECT_EQ(messageBox(hwnd, "x", "y", MB_RETRYCANCEL), IDCANCEL);
    EXPECT_EQ(messageBox(hwnd, "x", "y", MB_OK), IDOK);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    unsetenv("SUITE_AUTO_ANSWER");
}

} // namespace
} // namespace plat
