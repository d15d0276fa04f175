// The game's side of the pipe handshake on real pipes, and the one
// WM_PIPE_CLOSED the launcher gets when the frame goes.
#include "billiards/frame/tests/frame_fixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace billiards::testing {
namespace {

using HandshakeTest = FrameTest;

// Traces one good handshake from both ends: the launcher thread sees a nonzero game window, and
// the frame ends up with the launcher's window and the words of its launch line.
TEST_F(HandshakeTest, TheFrameWritesFirstThenTakesTheLaunchersWindow)
{
    LauncherPipes pipes;
    makeFrame(LaunchLine{"INET", "alice", "DUMMY", pipes.toGame.readEnd, pipes.fromGame.writeEnd, 0, "h", 7110});
    // The value uses four different bytes with the top bit set, so swapped bytes or a lost sign
    // would show. The thread must run before create(), which has the handshake's result by the
    // time it returns.
    std::thread launcher = pipes.answer(0xABCD1234);
    ASSERT_NE(frame->create(), 0u);
    // The thread stores gameWindow without a lock, so it may be read only after the join.
    launcher.join();
    EXPECT_EQ(frame->frameHandshakeDone(), 1);
    EXPECT_EQ(frame->launcherWindow(), 0xABCD1234u);
    EXPECT_NE(pipes.gameWindow, 0u);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(frame->frameUserId(), "alice");
    EXPECT_EQ(frame->frameServerPort(), 7110);
}

// The text with one exclamation mark belongs to the failed write, the one with two to the failed
// read in the next test.
TEST_F(HandshakeTest, DescriptorsThatAreNoPipeFailTheWrite)
{
    int file = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    LauncherPipes pipes;
    // The read end is a real pipe in each round, so only the write descriptor can make the
    // handshake fail.
    for (int fd : {0, 1, 2, file, 1000}) {
        boxes.clear();
        quits.clear();
        makeFrame(LaunchLine{"INET", "a", "b", pipes.toGame.readEnd, fd, 0, "h", 7110});
        plat::HWND hwnd = frame->create();
        ASSERT_NE(hwnd, 0u);
        EXPECT_EQ(frame->frameHandshakeDone(), 0) << fd;
        ASSERT_EQ(boxes.boxes().size(), 1u) << fd;
        EXPECT_EQ(boxes.boxes()[0].text, k("메뉴에서 실행시켜 주십시요!")) << fd;
        EXPECT_EQ(boxes.boxes()[0].caption, "Tovacue");
        // The frame closes itself.
        EXPECT_TRUE(pumpUntil([&] { return !plat::isWindow(hwnd); })) << fd;
        // The view's quit and the frame's quit record into the same vector, so a single 0 means
        // that just one of them fired, once.
        EXPECT_EQ(quits, std::vector<int32_t>{0}) << fd;
    }
    ::close(file);
}

TEST_F(HandshakeTest, ALauncherThatClosesOrNeverAnswersFailsTheRead)
{
    struct Case {
        const char* what;
        bool closeInstead;
        bool silent;
    };
    // A closed pipe ends the read early, while a silent launcher leaves it to run into the
    // timeout.
    for (Case c : {Case{"closed before writing", true, false}, Case{"never answers", false, true}}) {
        boxes.clear();
        LauncherPipes pipes;
        // 150 ms replaces the fixture's 2000 so that the silent round ends soon.
        makeFrame(LaunchLine{"INET", "a", "b", pipes.toGame.readEnd, pipes.fromGame.writeEnd, 0, "h", 7110}, 150);
        std::thread launcher = pipes.answer(0x55, c.closeInstead, c.silent);
        plat::HWND hwnd = frame->create();
        launcher.join();
        ASSERT_NE(hwnd, 0u);
        EXPECT_EQ(frame->frameHandshakeDone(), 0) << c.what;
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes.boxes()[0].text, k("메뉴에서 실행시켜 주십시요!!")) << c.what;
        // The frame goes while this round's pipes still exist; they are closed at the end of the
        // loop body.
        frame->destroy();
    }
}

TEST_F(HandshakeTest, AFirstWordOfNoFormFailsOnTheZeroHandles)
{
    makeFrame(LaunchLine{"inet", "", "", 0, 0, 0, "", 0});
    frame->create();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, k("메뉴에서 실행시켜 주십시요!"));
}

TEST_F(HandshakeTest, TheLauncherHearsOnceWhenTheFrameGoes)
{
    std::vector<plat::CrossProcessMessage> heard;
    // A real receiver is needed here, since its handle is what the launcher thread sends as its
    // window.
    plat::CrossProcessReceiver launcherWindow([&](const plat::CrossProcessMessage& m) { heard.push_back(m); });
    ASSERT_NE(launcherWindow.handle(), 0u);

    LauncherPipes pipes;
    makeFrame(LaunchLine{"INET", "a", "b", pipes.toGame.readEnd, pipes.fromGame.writeEnd, 0, "h", 7110});
    std::thread launcher = pipes.answer(launcherWindow.handle());
    ASSERT_NE(frame->create(), 0u);
    launcher.join();
    frame->destroy();
    // The second destroy must not post the message again.
    frame->destroy();
    ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
    // This condition never holds, so the loop runs its full 100 ms and a second message would have
    // time to arrive.
    pumpUntil([] { return false; }, 100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].msg, plat::WM_PIPE_CLOSED);
    EXPECT_EQ(heard[0].wParam, 0u);
    EXPECT_EQ(heard[0].lParam, 0);

    // Without a handshake the launcher hears nothing.
    heard.clear();
    // Descriptor 2 makes the write fail, so this new frame never learns a launcher window to post
    // to.
    makeFrame(LaunchLine{"INET", "a", "b", pipes.toGame.readEnd, 2, 0, "h", 7110});
    frame->create();
    frame->destroy();
    pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(heard.empty());
}

TEST_F(HandshakeTest, TheLaunchersOwnMessagesGetDefaultHandling)
{
    makeShakenFrame();
    // The handshake may already have left calls in the view, so the test compares counts instead
    // of expecting none.
    const size_t before = view->calls.size();
    plat::sendMessage(frame->frameWindow(), plat::WM_PIPE_DATA, 0, 12);
    plat::sendMessage(frame->frameWindow(), plat::WM_PIPE_CLOSED, 0, 0);
    EXPECT_TRUE(plat::isWindow(frame->frameWindow()));
    EXPECT_EQ(view->calls.size(), before);
    EXPECT_TRUE(quits.empty());
}

} // namespace
} // namespace billiards::testing
