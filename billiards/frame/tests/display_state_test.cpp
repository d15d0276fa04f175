// The display states: window, full screen and minimised, switched by the
// system commands and the caption's double click, with the display's
// failures and the 3D restart.
#include "billiards/frame/tests/frame_fixture.h"
#include "platform/window/qt_window.h"

#include <QThread>
#include <QWidget>

namespace billiards::testing {
namespace {

class DisplayStateTest : public FrameTest {
protected:
    std::vector<int> results;  // what the display answers, in turn (then success)
    std::vector<plat::DisplayMode> asked;

    void SetUp() override
    {
        plat::setDisplayModeHandler([this](plat::HWND, const plat::DisplayMode& mode) {
            asked.push_back(mode);
            if (results.empty())
                return static_cast<int>(plat::DISP_CHANGE_SUCCESSFUL);
            int r = results.front();
            results.erase(results.begin());
            return r;
        });
        makeShakenFrame();
    }
    void TearDown() override
    {
        plat::setDisplayModeHandler({});
        FrameTest::TearDown();
    }
    void command(uint32_t sc) { frame->OnSysCommand(sc, 0); }
    void state(int32_t s)
    {
        // Reach state s the way the program does.
        if (s == 2 || s == 3)
            command(plat::SC_MAXIMIZE);
        if (s == 0 || s == 3)
            command(plat::SC_MINIMIZE);
        ASSERT_EQ(frame->frameDisplayState(), s);
        boxes.clear();
        asked.clear();
        view->d3dCleanups = view->d3dRestarts = 0;
    }
};

struct Transition {
    int32_t before;
    uint32_t command;
    std::vector<int> results;
    int32_t after;
    int modeChanges;
};

TEST_F(DisplayStateTest, CommandsMoveBetweenTheStates)
{
    using plat::SC_MAXIMIZE;
    using plat::SC_MINIMIZE;
    using plat::SC_RESTORE;
    const Transition cases[] = {
        {1, SC_MINIMIZE, {}, 0, 0},
        {2, SC_MINIMIZE, {}, 3, 1},
        {2, SC_MINIMIZE, {plat::DISP_CHANGE_FAILED}, 2, 1},
        {0, SC_MINIMIZE, {}, 0, 0},
        {3, SC_MINIMIZE, {}, 3, 0},
        {1, SC_MAXIMIZE, {}, 2, 1},
        {0, SC_MAXIMIZE, {}, 2, 1},
        {3, SC_MAXIMIZE, {}, 2, 1},
        {1, SC_MAXIMIZE, {plat::DISP_CHANGE_BADMODE}, 1, 1},
        {2, SC_MAXIMIZE, {}, 2, 0},
        {0, SC_RESTORE, {}, 1, 0},
        {2, SC_RESTORE, {}, 1, 1},
        {2, SC_RESTORE, {plat::DISP_CHANGE_FAILED}, 2, 1},
        {3, SC_RESTORE, {}, 2, 1},
        {3, SC_RESTORE, {plat::DISP_CHANGE_RESTART}, 3, 1},
        {1, SC_RESTORE, {}, 1, 0},
    };
    for (const Transition& t : cases) {
        results.clear();
        state(t.before);
        results = t.results;
        command(t.command);
        EXPECT_EQ(frame->frameDisplayState(), t.after) << t.before << " " << std::hex << t.command;
        EXPECT_EQ(static_cast<int>(asked.size()), t.modeChanges) << t.before << " " << std::hex << t.command;
        // Reset to the window state for the next case.
        results.clear();
        if (frame->frameDisplayState() == 0)
            command(SC_RESTORE);
        if (frame->frameDisplayState() == 3)
            command(SC_RESTORE);
        if (frame->frameDisplayState() == 2)
            command(SC_RESTORE);
        ASSERT_EQ(frame->frameDisplayState(), 1);
    }
}

// The caption's maximise and restore buttons show the state the window is
// in after every command, whoever asked: the caption itself, the desktop, or
// a display change that failed and left the window as it was.
TEST_F(DisplayStateTest, TheCaptionFollowsTheStateTheCommandsLeave)
{
    const struct {
        int32_t before;
        uint32_t command;
        std::vector<int> results;
        bool captionFull;
    } cases[] = {
        {1, plat::SC_MAXIMIZE, {}, true},
        {1, plat::SC_MAXIMIZE, {plat::DISP_CHANGE_BADMODE}, false},
        {2, plat::SC_RESTORE, {}, false},
        {2, plat::SC_RESTORE, {plat::DISP_CHANGE_FAILED}, true},
        {2, plat::SC_MINIMIZE, {}, true},
        {3, plat::SC_RESTORE, {}, true},
        {0, plat::SC_RESTORE, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.before << ", command " << std::hex << c.command);
        results.clear();
        state(c.before);
        view->maximized = !c.captionFull;
        results = c.results;
        command(c.command);
        EXPECT_EQ(view->maximized, c.captionFull);
        results.clear();
        while (frame->frameDisplayState() != 1)
            command(plat::SC_RESTORE);
    }
}

TEST_F(DisplayStateTest, FullScreenAsksForTheFramesOwnSizeAndGivesTheDesktopItsModeBack)
{
    state(1);
    command(plat::SC_MAXIMIZE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].width, 800);
    EXPECT_EQ(asked[0].height, 600);
    EXPECT_EQ(asked[0].bitsPerPixel, 16);
    command(plat::SC_RESTORE);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], plat::currentDisplayMode());
    EXPECT_EQ(view->d3dCleanups, 2);
    EXPECT_EQ(view->d3dRestarts, 2);
}

TEST_F(DisplayStateTest, EachFailureHasItsText)
{
    struct Case {
        int result;
        const char* text;
    };
    const Case cases[] = {
        {plat::DISP_CHANGE_RESTART, "화면색상 변경 실패\n리부팅이 필요하므로 변경하지 않습니다."},
        {plat::DISP_CHANGE_BADFLAGS, "잘못된 플래그"},
        {plat::DISP_CHANGE_NOTUPDATED, "레지스트리 등록실패"},
        {plat::DISP_CHANGE_BADMODE, "화면모드 지원안됨"},
        {plat::DISP_CHANGE_FAILED, "화면조정 실패"},
    };
    for (const Case& c : cases) {
        state(1);
        results = {c.result};
        EXPECT_EQ(frame->frameSetDisplayMode(1), 0);
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.result;
        EXPECT_EQ(boxes.boxes()[0].text, k(c.text));
        EXPECT_EQ(boxes.boxes()[0].owner, frame->frameWindow());
        EXPECT_EQ(view->d3dCleanups, 1);
        EXPECT_EQ(view->d3dRestarts, 1) << "the table comes back in the unchanged mode";
    }
    // Any other answer counts as done, without a restart.
    state(1);
    results = {plat::DISP_CHANGE_BADPARAM};
    EXPECT_EQ(frame->frameSetDisplayMode(1), 1);
    EXPECT_EQ(view->d3dRestarts, 0);
    results.clear();
    frame->frameSetDisplayMode(0);
}

TEST_F(DisplayStateTest, A3DRestartThatFailsGoesBackAndReportsZero)
{
    state(1);
    view->d3dRestartResult = 0;
    command(plat::SC_MAXIMIZE);
    EXPECT_EQ(frame->frameDisplayState(), 1);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], plat::currentDisplayMode()) << "back to the desktop's mode";
    view->d3dRestartResult = 1;
}

TEST_F(DisplayStateTest, TheCaptionsDoubleClickTogglesFullScreen)
{
    state(1);
    frame->OnNcLButtonDblClk(plat::HTCAPTION, 0);
    EXPECT_EQ(frame->frameDisplayState(), 2);
    frame->OnNcLButtonDblClk(plat::HTCLIENT, 0);
    EXPECT_EQ(frame->frameDisplayState(), 2);
    frame->OnNcLButtonDblClk(plat::HTCAPTION, 0);
    EXPECT_EQ(frame->frameDisplayState(), 1);
}

TEST_F(DisplayStateTest, ClosingFromFullScreenGivesTheDesktopItsModeFirst)
{
    state(2);
    command(plat::SC_CLOSE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], plat::currentDisplayMode());
    EXPECT_EQ(frame->frameDisplayState(), 1);
    EXPECT_EQ(quits, std::vector<int32_t>{1});  // not connected: at once
}

// The states as the window shows them, with the display layer's own
// answer: full screen fills the screen, the window comes back at its place,
// and a minimised window stays minimised whichever state it left.
class WindowDisplayStateTest : public FrameTest {
protected:
    void SetUp() override
    {
        makeShakenFrame();
        plat::showWindow(frame->frameWindow(), plat::SW_SHOW);
    }
    void command(uint32_t sc)
    {
        frame->OnSysCommand(sc, 0);
        plat::processPendingMessages();
    }
    bool fullScreen() const { return plat::isWindowFullScreen(frame->frameWindow()); }
    bool minimised() const { return plat::isIconic(frame->frameWindow()); }
};

TEST_F(WindowDisplayStateTest, TheWindowShowsEachState)
{
    const plat::HWND w = frame->frameWindow();
    plat::moveWindow(w, 70, 40);
    command(plat::SC_MAXIMIZE);
    EXPECT_EQ(frame->frameDisplayState(), 2);
    EXPECT_TRUE(fullScreen());
    EXPECT_FALSE(minimised());

    command(plat::SC_MINIMIZE);
    EXPECT_EQ(frame->frameDisplayState(), 3);
    EXPECT_TRUE(minimised()) << "minimising from full screen minimises";
    EXPECT_FALSE(fullScreen());

    command(plat::SC_RESTORE);
    EXPECT_EQ(frame->frameDisplayState(), 2);
    EXPECT_TRUE(fullScreen());
    EXPECT_FALSE(minimised());

    command(plat::SC_RESTORE);
    EXPECT_EQ(frame->frameDisplayState(), 1);
    EXPECT_FALSE(fullScreen());
    int x = 0, y = 0;
    plat::getClientOrigin(w, &x, &y);
    EXPECT_EQ(x, 70) << "back at its place";
    EXPECT_EQ(y, 40);

    command(plat::SC_MINIMIZE);
    EXPECT_EQ(frame->frameDisplayState(), 0);
    EXPECT_TRUE(minimised());
    command(plat::SC_RESTORE);
    EXPECT_FALSE(minimised());
    EXPECT_FALSE(fullScreen());
}

// The desktop's own full screen (its window manager's key or menu) is the
// frame's full screen: the picture centred on black and the caption showing
// restore; the desktop's way back is the frame's restore.
TEST_F(WindowDisplayStateTest, TheDesktopsFullScreenIsTheFramesOwn)
{
    const plat::HWND w = frame->frameWindow();
    QWidget* widget = plat::widgetOf(w);
    const auto settle = [] {
        for (int i = 0; i < 40; ++i) {
            plat::processPendingMessages();
            QThread::msleep(10);
        }
    };
    plat::moveWindow(w, 70, 40);
    settle();
    widget->setWindowState(Qt::WindowFullScreen);  // by the desktop
    settle();
    EXPECT_EQ(frame->frameDisplayState(), 2);
    EXPECT_TRUE(fullScreen()) << "the frame's own full screen, its picture centred";
    EXPECT_TRUE(view->maximized) << "the caption shows restore";

    widget->setWindowState(Qt::WindowNoState);  // the desktop's way back
    settle();
    EXPECT_EQ(frame->frameDisplayState(), 1);
    EXPECT_FALSE(fullScreen());
    EXPECT_FALSE(view->maximized) << "the caption shows maximise";
    int x = 0, y = 0;
    plat::getClientOrigin(w, &x, &y);
    EXPECT_EQ(x, 70) << "back at its place";
    EXPECT_EQ(y, 40);
}

} // namespace
} // namespace billiards::testing
