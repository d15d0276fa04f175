/*
 * Drives the folder and progress dialogs without a person: buttons are clicked from code, and a
 * recorder answers the message boxes and keeps them for the checks. Both dialogs work on the
 * fixture's one InstallState, so a test reads the outcome there as well as in the dialog's result.
 * The headless cases choose their answer through SUITE_AUTO_ANSWER.
 */
#include "setup/app/folder_dialog.h"
#include "setup/app/progress_dialog.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include "setup/app/tests/qt_application.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace setup {
namespace {

// Each test starts with a fresh state and with SUITE_AUTO_ANSWER unset; a value left over would
// make the folder dialog answer itself. TearDown clears it again for the tests that follow in the
// same process.
class SetupDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        test::application();
        ::unsetenv("SUITE_AUTO_ANSWER");
        state.productName = plat::cp949("포커");
        state.versionText = "1.0";
        // The two %s take the name and the version and %% becomes a single percent sign, which the
        // first test reads back from the label.
        state.installText = plat::cp949("%s %s: 100%% 무료");
        state.installFolder = "/games/old";
    }
    void TearDown() override { ::unsetenv("SUITE_AUTO_ANSWER"); }

    InstallState state;
    // Answers Yes unless a test sets another answer, so a Cancel counts as confirmed by default.
    plat::MessageBoxRecorder boxes{plat::IDYES};
};

TEST_F(SetupDialogs, FolderDialogTakesTheTypedFolderWithoutItsTrailingSeparator)
{
    InstallFolderDialog dialog(state);
    EXPECT_EQ(dialog.description()->text(), QString::fromUtf8("포커 1.0: 100% 무료"));
    EXPECT_EQ(dialog.folderEdit()->text(), "/games/old");
    dialog.show();
    dialog.folderEdit()->setText(QString::fromUtf8("/게임/새 폴더/"));
    // click() runs onOk before it returns, so the result can be read without exec().
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(state.installFolder, plat::cp949("/게임/새 폴더"));
}

// A folder typed or chosen under a home whose name CP949 cannot spell is
// taken by "~" instead of a "?" spelling of another folder; one elsewhere
// that CP949 cannot spell is refused with a box and the dialog stays.
TEST_F(SetupDialogs, FolderDialogTakesAnAccentedHomeByTildeAndRefusesWhatNoTextNames)
{
    plat::test::TempHome home("josé");
    InstallFolderDialog dialog(state);
    dialog.show();
    struct Case { std::string typed; std::optional<std::string> taken; };
    // The first case ends in a separator, from the empty last part of the path, and loses it. In
    // the last case "~" covers the home's own "é", but the one in the folder's name remains, so no
    // text names it.
    for (const Case& c : {Case{(home.path() / "게임" / "").string(), "~/게임"}, Case{home.path().string(), "~"},
                          Case{"~/게임", "~/게임"}, Case{"/opt/données", std::nullopt},
                          Case{(home.path() / "données").string(), std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        // Put back for each case, so that a refused folder is seen to leave the state alone and no
        // case passes on the folder of the one before.
        state.installFolder = "/games/old";
        boxes.clear();
        dialog.folderEdit()->setText(QString::fromStdString(c.typed));
        dialog.okButton()->click();
        if (c.taken) {
            EXPECT_EQ(state.installFolder, plat::cp949(*c.taken));
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            EXPECT_EQ(state.installFolder, "/games/old");
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].caption, plat::cp949("설치 오류"));
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another folder";
        }
        // An accepted folder closes the dialog; it is opened again for the next case.
        dialog.show();
    }
}

TEST_F(SetupDialogs, FolderDialogCancelAsksAndNoKeepsItOpen)
{
    InstallFolderDialog dialog(state);
    dialog.show();
    // With No the question is recorded but the dialog must not close; the same button then ends it
    // with 2 once the answer is Yes.
    boxes.setAnswer(plat::IDNO);
    dialog.cancelButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, plat::cp949("설치를 중단하시겠습니까?"));
    EXPECT_EQ(boxes.boxes()[0].caption, plat::cp949("설치 중단"));
    boxes.setAnswer(plat::IDYES);
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(state.installFolder, "/games/old");
}

TEST_F(SetupDialogs, FolderDialogAnswersAtOnceInAHeadlessRun)
{
    struct Case { const char* answer; int result; };
    for (const Case& c : {Case{"ok", 1}, Case{"yes", 1}, Case{"no", 2}, Case{"cancel", 2}}) {
        ::setenv("SUITE_AUTO_ANSWER", c.answer, 1);
        // The variable is set before run(), which reads it and returns without showing the dialog.
        InstallFolderDialog dialog(state);
        EXPECT_EQ(dialog.run(), c.result) << c.answer;
        EXPECT_EQ(state.installFolder, "/games/old");
    }
}

TEST_F(SetupDialogs, AHeadlessOkTakesTheFolderByTheSameRulesAsAPerson)
{
    struct Case { const char* answer; const char* offered; const char* taken; };
    // A lone "/" is kept, as dropping it would leave no folder at all. With "no" the offered text
    // keeps its separator, because takeTypedFolder is never reached.
    for (const Case& c : {Case{"yes", "/games/new/", "/games/new"}, Case{"ok", "/게임/새 폴더/", "/게임/새 폴더"},
                          Case{"yes", "/", "/"}, Case{"no", "/games/new/", "/games/new/"}}) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.offered);
        ::setenv("SUITE_AUTO_ANSWER", c.answer, 1);
        state.installFolder = plat::cp949(c.offered);
        // The constructor puts the state's folder into the edit, which is where run() takes it
        // from.
        InstallFolderDialog dialog(state);
        dialog.run();
        EXPECT_EQ(state.installFolder, plat::cp949(c.taken));
    }
}

TEST_F(SetupDialogs, ProgressDialogRunsTheCopyAndEndsWithIt)
{
    InstallProgressDialog dialog(state);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("포커 1.0 파일 설치중"));
    // run() blocks in exec() here; the end of the copy is what closes the dialog, with 1.
    int result = dialog.run([](CopyProgress& progress) {
        progress.setRange(3);
        for (uint32_t i = 1; i <= 3; ++i) {
            progress.setPosition(i);
            progress.dispatchPending();
        }
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.bar()->maximum(), 3);
    EXPECT_EQ(dialog.bar()->value(), 3);
    // A copy that ends by itself asks nothing.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SetupDialogs, ProgressDialogCancelIsSeenBetweenFiles)
{
    InstallProgressDialog dialog(state);
    int copied = 0;
    int result = dialog.run([&](CopyProgress& progress) {
        for (int i = 1; i <= 5 && !state.cancelRequested; ++i) {
            ++copied;
            // The click waits in the event queue until dispatchPending below lets it through. The
            // question is then answered Yes, cancelRequested is set, and the loop stops before the
            // third file with `copied` at 2.
            if (i == 2)  // the user presses Cancel while the second file is copied
                QTimer::singleShot(0, dialog.cancelButton(), [&] { dialog.cancelButton()->click(); });
            progress.dispatchPending();
        }
    });
    // The copy's return after the Cancel must not turn the 2 into a 1.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(copied, 2);
    EXPECT_TRUE(state.cancelRequested);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

} // namespace
} // namespace setup
