// The caption bar: its picture, buttons, close rules, room texts and drag.
#include "billiards/double/recording_frame.h"
#include "billiards/double/recording_view.h"
#include "billiards/widgets/tests/widget_fixture.h"
#include "billiards/widgets/title_bar.h"
#include "platform/window/window.h"

namespace billiards::testing {
namespace {

// Puts a bar on a recording view whose frame is a real window, so a posted system command goes
// through the message queue to spec.proc and lands in posted. Quit codes land in quits instead of
// ending the message loop.
class TitleBarTest : public WidgetTest {
protected:
    RecordingFrame frame;
    // Built from frame, so frame has to stay declared above it; the bar keeps a pointer to this
    // view and, declared below, is destroyed first.
    RecordingView view{frame};
    CTitleBarDlg bar;
    std::vector<std::pair<plat::UINT, plat::WPARAM>> posted;
    std::vector<int32_t> quits;
    plat::HWND frameWindow = 0;

    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(plat::applicationInit());
        // The flag is a static inside the function and outlives each bar, so a test that ended
        // maximised would otherwise reverse the first toggle of the next one.
        CTitleBarDlg::programMaximized() = false;
        // The upper 22 rows are the caption in one colour. The lower 22 hold six labels of 136
        // pixels, each in its own colour: x = 272 gives 272 / 136 = 2, so colour 102.
        putPicture("title.pvk", 816, 44, [](int x, int y) { return y < 22 ? blockColour(90) : blockColour(100 + x / 136); });
        // Three columns by five rows, one row of 22 for each button, to match the 22 * i that
        // OnInitDialog passes.
        putBlocks("titlebtn.pvk", 75, 110, 25, 22);
        putPicture("rec.pvk", 77, 22, [](int, int) { return blockColour(120); });
        plat::WindowSpec spec;
        spec.proc = [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
            // The commands are noted and still handed to defWindowProc, so the window also gets
            // its default handling.
            if (m == plat::WM_SYSCOMMAND || m == plat::WM_NCLBUTTONDBLCLK)
                posted.push_back({m, w});
            return plat::defWindowProc(h, m, w, l);
        };
        spec.clientWidth = 800;
        spec.clientHeight = 600;
        spec.frameless = true;
        spec.centred = false;
        spec.x = 50;
        spec.y = 40;
        frameWindow = plat::createWindow(spec);
        frame.window = frameWindow;
        frame.connected = false;
        bar.titleBarSetView(&view);
        bar.quit = [this](int32_t code) { quits.push_back(code); };
        // Comes after the view and the pictures are in place, because it reads tnVariant through
        // the view and loads the files from the current folder.
        ASSERT_EQ(bar.OnInitDialog(), 1);
    }
    void TearDown() override
    {
        // The window's procedure captures this fixture, so the window goes while the fixture still
        // exists.
        plat::destroyWindow(frameWindow);
        WidgetTest::TearDown();
    }
    // Takes a button's left edge and presses 5 pixels inside it. The release is what completes the
    // click, and the posted command reaches posted only once the pending messages are processed.
    void click(int x)
    {
        bar.OnLButtonDown(x + 5, 5, 0, 0);
        bar.OnLButtonUp(x + 5, 5);
        plat::processPendingMessages();
    }
    uint32_t shown(int x, int y) const { return bar.surface().view().at(x, y); }
};

TEST_F(TitleBarTest, ButtonsBecomeTheFramesSystemCommands)
{
    click(700);
    click(730);
    // Maximise and restore share x = 730 and just one of them is enabled at a time, state 4 being
    // the disabled one. That is why the same click position gives the opposite command next.
    EXPECT_TRUE(bar.titleBarIsMaximized());
    EXPECT_EQ(bar.buttons().button(CTitleBarDlg::ButtonMaximize)->state, 4);
    EXPECT_EQ(bar.buttons().button(CTitleBarDlg::ButtonRestore)->state, 0);
    click(730);  // the restore button now
    EXPECT_FALSE(bar.titleBarIsMaximized());
    const std::vector<std::pair<plat::UINT, plat::WPARAM>> want = {
        {plat::WM_SYSCOMMAND, plat::SC_MINIMIZE}, {plat::WM_SYSCOMMAND, plat::SC_MAXIMIZE}, {plat::WM_SYSCOMMAND, plat::SC_RESTORE}};
    EXPECT_EQ(posted, want);
}

// Two presses off the buttons, soon and near each other, toggle full screen
// through the same operation as the buttons: the bar's flags follow.
TEST_F(TitleBarTest, ADoubleClickOnTheStripTogglesFullScreenAsTheButtonsDo)
{
    // Advances the test clock first, so after is the time since the previous press, and ends with
    // a release and a run of the queue.
    auto press = [&](int x, int y, uint32_t after) {
        clock.advance(after);
        bar.OnLButtonDown(x, y, x, y);
        bar.OnLButtonUp(x, y);
        plat::processPendingMessages();
    };
    press(300, 10, 0);
    // 200 ms later and 2 and 1 pixels away, within the limits of 500 ms and less than 4 pixels on
    // each axis.
    press(302, 11, 200);
    EXPECT_TRUE(bar.titleBarIsMaximized());
    EXPECT_TRUE(CTitleBarDlg::programMaximized());
    EXPECT_EQ(bar.buttons().button(CTitleBarDlg::ButtonMaximize)->state, 4);
    EXPECT_EQ(bar.buttons().button(CTitleBarDlg::ButtonRestore)->state, 0);
    EXPECT_FALSE(bar.hasCapture()) << "the second press starts no drag";
    // A third press is the first of a new pair; the next one restores.
    press(302, 11, 100);
    EXPECT_TRUE(bar.titleBarIsMaximized());
    press(302, 11, 100);
    EXPECT_FALSE(bar.titleBarIsMaximized());
    EXPECT_EQ(bar.buttons().button(CTitleBarDlg::ButtonMaximize)->state, 0);
    // Too slow, too far, or on a button: no double click.
    press(300, 10, 1000);
    // 600 ms is past the 500 ms limit, so this press only becomes the first of another possible
    // pair.
    press(300, 10, 600);
    press(300, 10, 1000);
    // Soon enough at 100 ms, but 10 pixels away.
    press(310, 10, 100);
    // x = 705 lies on the minimise button, so both presses are ordinary clicks and each posts its
    // own SC_MINIMIZE.
    press(705, 10, 1000);
    press(705, 10, 100);
    EXPECT_FALSE(bar.titleBarIsMaximized());
    const std::vector<std::pair<plat::UINT, plat::WPARAM>> want = {
        {plat::WM_SYSCOMMAND, plat::SC_MAXIMIZE}, {plat::WM_SYSCOMMAND, plat::SC_RESTORE},
        {plat::WM_SYSCOMMAND, plat::SC_MINIMIZE}, {plat::WM_SYSCOMMAND, plat::SC_MINIMIZE}};
    EXPECT_EQ(posted, want);
}

TEST_F(TitleBarTest, AButtonLitByTheMouseGoesOutWhenTheMouseLeavesTheBar)
{
    bar.OnMouseMove(765, 5, 765, 5);
    // Painting redraws the buttons with the mouse position the bar stored, so the lit state has to
    // survive a repaint, and after the leave it must not come back.
    bar.OnPaint();
    EXPECT_EQ(bar.buttons().button(CTitleBarDlg::ButtonClose)->state, 1);
    bar.OnMouseLeave();
    bar.OnPaint();
    EXPECT_EQ(bar.buttons().button(CTitleBarDlg::ButtonClose)->state, 0);
}

TEST_F(TitleBarTest, TheHelpButtonFlipsTheFlagAndShowsHelpOnlyOnTheWaitingRoom)
{
    view.fields().m_helpOverlay = 1;
    view.fields().m_screen = 1;
    click(670);
    EXPECT_EQ(view.fields().m_helpOverlay, 0);
    EXPECT_EQ(view.helpShown, 0) << "the table only flips the flag";
    view.fields().m_screen = 0;
    click(670);
    EXPECT_EQ(view.fields().m_helpOverlay, 1);
    EXPECT_EQ(view.helpShown, 1);
}

// The flag starts set (the table shows its help panel) while the waiting
// room's help window starts hidden: the first press shows the window, the
// next hides it, whatever the table did with the flag in between.
TEST_F(TitleBarTest, OnTheWaitingRoomEachPressShowsOrHidesTheHelpWindowAsItIsSeen)
{
    view.fields().m_helpOverlay = 1;
    view.fields().m_screen = 0;
    view.helpShown = 0;
    click(670);
    EXPECT_EQ(view.helpShown, 1) << "the first press shows the help window";
    EXPECT_EQ(view.fields().m_helpOverlay, 1);
    click(670);
    EXPECT_EQ(view.helpShown, 0);
    EXPECT_EQ(view.fields().m_helpOverlay, 0);

    // The table flips the flag from 0 to 1 while the help window stays hidden. Back on the waiting
    // room a plain flip would give 0, but the press asks whether the window is shown, so it gives
    // 1 and shows it.
    view.fields().m_screen = 1;
    click(670);
    EXPECT_EQ(view.fields().m_helpOverlay, 1) << "the table's panel";
    view.fields().m_screen = 0;
    click(670);
    EXPECT_EQ(view.helpShown, 1) << "a hidden window shows at the next press";
}

TEST_F(TitleBarTest, CloseRules)
{
    // In a game and connected: nothing.
    frame.connected = true;
    view.fields().m_userRecord.inGame = 1;
    click(760);
    EXPECT_FALSE(view.msgBox.visible);
    EXPECT_TRUE(quits.empty());
    // Connected: the question.
    view.fields().m_userRecord.inGame = 0;
    click(760);
    EXPECT_TRUE(view.msgBox.visible);
    EXPECT_EQ(view.msgBox.text, k("게임을 종료 하시겠습니까?"));
    EXPECT_EQ(view.msgBox.x, 270);
    EXPECT_EQ(view.msgBox.y, 190);
    EXPECT_EQ(view.msgBox.buttons, 2);
    EXPECT_EQ(view.msgBox.tag, 1);
    EXPECT_EQ(view.msgBox.style, 0);
    EXPECT_EQ(view.msgBox.textX, 18);
    EXPECT_TRUE(quits.empty());
    // Not connected: the end at once, out of full screen first.
    frame.connected = false;
    // Makes the bar maximised, so that closing has a full screen to leave before the shutdown and
    // the quit with code 1.
    bar.titleBarToggleMaximize();
    click(760);
    EXPECT_EQ(view.shutdowns, 1);
    EXPECT_EQ(quits, std::vector<int32_t>{1});
    EXPECT_FALSE(bar.titleBarIsMaximized());
}

TEST_F(TitleBarTest, TheDragMovesTheFrameFromThePointPressedButNotWhenMaximised)
{
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(plat::getClientOrigin(frameWindow, &x0, &y0));
    // Leaves the shared last cursor position at (500, 400). If the press did not replace it, the
    // first drag step would be 130 - 500 = -370 instead of 130 - 100 = 30.
    bar.OnMouseMove(5, 5, 500, 400);  // a move long before, without the button
    bar.OnLButtonDown(100, 10, 100, 100);
    bar.OnMouseMove(130, 20, 130, 110);
    bar.OnLButtonUp(130, 20);
    int x1 = 0, y1 = 0;
    plat::getClientOrigin(frameWindow, &x1, &y1);
    EXPECT_EQ(x1 - x0, 30);
    EXPECT_EQ(y1 - y0, 10);
    bar.OnMouseMove(5, 5, 300, 300);  // no button held: no drag
    // The command is only posted and this test never runs the queue, so it is the bar's own flag
    // that must hold the drag back below.
    bar.titleBarToggleMaximize();
    clock.advance(1000);  // not a double click
    bar.OnLButtonDown(100, 10, 100, 100);
    bar.OnMouseMove(150, 10, 150, 100);
    bar.OnLButtonUp(150, 10);
    int x2 = 0, y2 = 0;
    plat::getClientOrigin(frameWindow, &x2, &y2);
    EXPECT_EQ(x2, x1);
    EXPECT_EQ(y2, y1);
}

TEST_F(TitleBarTest, TheRoomTextsAndTheRecordingMarkGoWithRoomZero)
{
    view.fields().m_gameType = 2;
    view.fields().m_recording = 1;
    bar.titleBarSetRoom(3, "fun");
    bar.OnPaint();
    EXPECT_EQ(shown(0, 0), blockColour(90));
    // Game type 2 is copied from x = 2 * 136 = 272 in the lower half of the caption picture, which
    // is block colour 102.
    EXPECT_EQ(shown(329 + 5, 5), blockColour(102)) << "the game type's label";
    EXPECT_EQ(shown(579 + 5, 5), blockColour(120)) << "the recording mark";
    auto number = texts.find(k("<3번방>"));
    // Each text is drawn twice: white at (61, 7), then black over it at (60, 6).
    ASSERT_EQ(number.size(), 2u);
    EXPECT_EQ(number[0].x, 61);
    EXPECT_EQ(number[0].colour, plat::RGB(255, 255, 255));
    EXPECT_EQ(number[1].x, 60);
    EXPECT_EQ(number[1].colour, plat::RGB(0, 0, 0));
    EXPECT_EQ(texts.find("fun").size(), 2u);

    bar.titleBarSetRoom(0, "ignored");
    EXPECT_TRUE(bar.noRoom());
    EXPECT_EQ(bar.roomTitle(), "");
    texts.clear();
    bar.OnPaint();
    EXPECT_TRUE(texts.calls().empty());
    // Each paint starts by copying the whole caption, so the mark of the earlier paint is covered
    // by caption colour 90 again.
    EXPECT_EQ(shown(579 + 5, 5), blockColour(90)) << "no mark without a room";
}

TEST_F(TitleBarTest, MissingPicturesAreSaidOnceEach)
{
    std::filesystem::remove("title.pvk");
    std::filesystem::remove("rec.pvk");
    CTitleBarDlg other;
    other.titleBarSetView(&view);
    boxes.clear();
    other.OnInitDialog();
    // The title file is loaded into both caption pictures and so gives two boxes; the one for
    // rec.pvk is third, at index 2.
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, k("title 파일 로드 실패"));
    EXPECT_EQ(boxes.boxes()[2].text, k("rec 파일 로드 실패"));
    // No title_tn.pvk was ever put in the folder, so the variant's load fails and the box names
    // that file.
    view.fields().tnVariant = 1;
    boxes.clear();
    other.OnInitDialog();
    EXPECT_EQ(boxes.boxes()[0].text, k("title_tn 파일 로드 실패"));
}

} // namespace
} // namespace billiards::testing
