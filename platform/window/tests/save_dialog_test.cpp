// The save dialog's handler: a recorder sees the request and answers; a path
// longer than the caller takes counts as cancelled; without a display the
// default answers as a cancelled dialog instead of waiting for a user.
#include "platform/window/save_dialog.h"
#include "platform/window/tests/window_fixture.h"
#include "platform/window/window.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(SaveDialog, TheRecorderSeesTheRequestAndGivesItsAnswer)
{
    SaveDialogRecorder recorder(std::string("/tmp/a.zcf"));
    SaveDialogRequest request;
    request.title = "t";
    request.pattern = "*.zcf";
    EXPECT_EQ(saveFileDialog(request), std::optional<std::string>("/tmp/a.zcf"));
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].pattern, "*.zcf");
    recorder.setAnswer(std::nullopt);
    EXPECT_FALSE(saveFileDialog(request));
}

TEST(SaveDialog, APathLongerThanTheCallerTakesIsACancel)
{
    SaveDialogRecorder recorder(std::string(20, 'a'));
    SaveDialogRequest request;
    request.maxPathBytes = 19;
    EXPECT_FALSE(saveFileDialog(request));
    request.maxPathBytes = 20;
    EXPECT_TRUE(saveFileDialog(request));
}

TEST(SaveDialog, WithoutADisplayTheDefaultAnswersAsCancelled)
{
    ASSERT_TRUE(applicationInit());
    SaveDialogHandler earlier = setSaveDialogHandler({});
    EXPECT_FALSE(saveFileDialog(SaveDialogRequest{}));
    setSaveDialogHandler(std::move(earlier));
}

// The dialog belongs to its owner window while it is up: when the window
// goes meanwhile, the dialog goes with it, once, and counts as cancelled.
using SaveDialogOwnerTest = testing::WindowFixture;

TEST_F(SaveDialogOwnerTest, TheOwnerGoingWhileTheDialogIsUpEndsItAsCancelled)
{
    SaveDialogRequest request;
    request.owner = hwnd;
    request.title = "t";
    request.pattern = "*.zcf";
    bool dialogWasUp = false;
    QTimer::singleShot(0, [&] {
        dialogWasUp = QApplication::activeModalWidget() != nullptr;
        destroyWindow(hwnd);
    });
    EXPECT_FALSE(toolkitSaveFileDialog(request));
    EXPECT_TRUE(dialogWasUp);
    EXPECT_FALSE(isWindow(hwnd));
    processPendingMessages();

    // Without an owner the dialog is the caller's alone; closing it cancels.
    request.owner = 0;
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    EXPECT_FALSE(toolkitSaveFileDialog(request));
}

// The open form asks for an existing file: its dialog accepts for opening.
TEST_F(SaveDialogOwnerTest, TheOpenFormShowsADialogForAnExistingFile)
{
    SaveDialogRequest request;
    request.owner = hwnd;
    request.pattern = "*.sav";
    request.openExisting = true;
    int acceptMode = -1, fileMode = -1;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            acceptMode = dialog->acceptMode();
            fileMode = dialog->fileMode();
            dialog->close();
        }
    });
    EXPECT_FALSE(toolkitSaveFileDialog(request));
    EXPECT_EQ(acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
}

} // namespace
} // namespace plat
