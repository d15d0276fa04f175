// The table's render loop: which ticks draw a frame. A frame is drawn when
// something happened that may change the table, for every tick while the
// table changes by itself, and when a chat line or the box on the table
// times out; a tick that would show the same table draws nothing but still
// counts for the physics' frame rate.
#include "billiards/view/tests/view_fixture.h"

#include "billiards/physics/game_type.h"
#include "billiards/replay/replay_panel.h"
#include "platform/window/virtual_keys.h"

#include <cmath>
#include <utility>

namespace billiards::testing {
namespace {

class ViewFramesTest : public ViewTest {
protected:
    // On a practice table with the balls at rest, after the frames its entry asked for.
    void SetUp() override
    {
        ViewTest::SetUp();
        started(7100);
        view->viewEnterTable();
        view->m_render.lastFpsTime = clock.now();
        settle();
        // Half a second of the loop at rest measures its rate.
        for (int i = 0; i < 40; ++i)
            tick();
        ASSERT_NEAR(f().m_fps, 62.5f, 0.5f);
    }
    // Ticks until one draws nothing; how many drew.
    int settle()
    {
        int drawn = 0;
        while (tick() && drawn < 1000)
            ++drawn;
        return drawn;
    }
    // One tick of the loop, 16 ms after the last; true when it drew.
    bool tick()
    {
        clock.advance(16);
        const int shown = log3d->framesShown;
        const bool drew = view->viewLoopTick();
        EXPECT_EQ(log3d->framesShown - shown, drew ? 1 : 0);
        return drew;
    }
    // A firm stroke of the cue ball along the table.
    void strike(CBall& ball)
    {
        ball.ballStrike(float(ball.x + 600), float(ball.y + 40), 300, 0, 0);
        f().m_mayShoot = 0;
    }
};

TEST_F(ViewFramesTest, ATableAtRestIsDrawnOnlyAfterSomethingHappened)
{
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(tick()) << i;
    view->viewWantFrame();
    EXPECT_TRUE(tick());
    EXPECT_FALSE(tick());
    // Several asks before a tick make one frame.
    view->viewWantFrame();
    view->viewWantFrame();
    EXPECT_TRUE(tick());
    EXPECT_FALSE(tick());
}

TEST_F(ViewFramesTest, EveryTickDrawsTheRollingBallsWhereTheFrameMovedThem)
{
    const auto positions = [&] {
        std::vector<double> at;
        for (int i = 0; i < f().m_ballCount; ++i) {
            at.push_back(f().m_balls[i].x);
            at.push_back(f().m_balls[i].y);
        }
        return at;
    };
    strike(f().m_balls[0]);
    std::vector<double> last = positions();
    int frames = 0;
    while (f().m_mayShoot == 0) {
        ASSERT_LT(frames, 5000);
        ASSERT_TRUE(tick()) << "no frame at tick " << frames << " while the balls roll";
        ++frames;
        // Each drawn frame ran its physics steps: some ball has moved.
        const std::vector<double> now = positions();
        EXPECT_NE(now, last) << frames;
        last = now;
    }
    EXPECT_GT(frames, 10);
    // The frame that stopped the last ball drew it at rest; nothing follows.
    EXPECT_FALSE(tick());
}

TEST_F(ViewFramesTest, UndrawnTicksCountForTheFrameRateThePhysicsStepsBy)
{
    // 30 ticks over 600 ms, one of them drawn: 50 frames a second.
    f().m_fps = 7.0f;
    view->m_render.lastFpsTime = clock.now();
    view->m_render.frameCount = 0;
    view->viewWantFrame();
    for (int i = 1; i <= 30; ++i) {
        clock.advance(i < 30 ? 15 : 600 - 15 * 29);
        view->viewLoopTick();
        if (i < 30) {
            EXPECT_EQ(f().m_fps, 7.0f) << i;
        }
    }
    EXPECT_EQ(f().m_fps, 50.0f);
}

TEST_F(ViewFramesTest, AChatLineOrTheBoxTimingOutIsDrawnWhenItGoes)
{
    // The table's chat lines go one by one, 6 s after the last change.
    view->chatLogAddLine(0xFFFFFF, "first");
    view->chatLogAddLine(0xFFFFFF, "second");
    view->viewWantFrame();
    EXPECT_TRUE(tick());
    EXPECT_EQ(settle(), 0);
    clock.advance(6000);
    EXPECT_TRUE(tick());
    EXPECT_EQ(view->m_chatLog.count(), 1);
    EXPECT_FALSE(tick());
    clock.advance(6000);
    EXPECT_TRUE(tick());
    EXPECT_EQ(view->m_chatLog.count(), 0);
    // An empty log asks for nothing more.
    clock.advance(60000);
    EXPECT_FALSE(tick());

    // A box on the table with a time-out: drawn once more when it goes.
    view->msgBoxShow(290, 210, 265, 117, 0, k("서버 접속 해제"), "msgbox2.pvk");
    view->msgBoxSetTimeout(4000, clock.now());
    view->viewWantFrame();
    EXPECT_TRUE(tick());
    EXPECT_FALSE(tick());
    clock.advance(4000);
    EXPECT_TRUE(tick());
    EXPECT_FALSE(view->m_msgBox.msgBoxIsVisible());
    EXPECT_FALSE(tick());
    // Hidden by F4, the chat log's lines wait for the next frame.
    f().m_chatOnTable = 0;
    view->chatLogAddLine(0xFFFFFF, "hidden");
    clock.advance(7000);
    EXPECT_FALSE(tick());
}

TEST_F(ViewFramesTest, TheComboGrowsThroughItsFramesAndThenRests)
{
    ASSERT_EQ(f().m_gameType, GameThreeBall);
    f().m_combo = 3;
    f().m_comboDisplay = 22.0f;
    EXPECT_EQ(settle(), 22);
    EXPECT_EQ(f().m_comboDisplay, 0.0f);
    // Below two the count is not drawn and asks for no frame.
    f().m_combo = 1;
    f().m_comboDisplay = 22.0f;
    EXPECT_FALSE(tick());
}

TEST_F(ViewFramesTest, AClickTheOverlayAnswersShowsInTheFrameAfterIt)
{
    // A box with its button on the table (one that its button closes).
    view->msgBoxShow(290, 210, 265, 117, 1, k("서버 접속 해제"), "msgbox2.pvk", 2);
    view->viewWantFrame();
    ASSERT_TRUE(tick());  // drawn once, its button placed
    ASSERT_FALSE(tick());
    const CImageButton* ok = view->m_msgBox.buttons().button(0);
    ASSERT_NE(ok, nullptr);
    // The overlay has the render window's origin: 22 pixels down the view.
    const int32_t x = ok->x + ok->w / 2, y = ok->y + ok->h / 2 + CMorvellView::kRenderY;
    // The press and the release, each a message that asks for a frame.
    view->windowProc(0, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(x, y));
    view->viewWantFrame();
    EXPECT_TRUE(tick());
    view->windowProc(0, plat::WM_LBUTTONUP, 0, plat::makeLParam(x, y));
    view->viewWantFrame();
    EXPECT_TRUE(tick());
    // That frame's overlay took the click and hid the box: one more frame
    // shows the table without it.
    EXPECT_FALSE(view->m_msgBox.msgBoxIsVisible());
    EXPECT_TRUE(tick());
    EXPECT_FALSE(tick());
}

// A click on a widget of the overlay (the painted box, the replay panel) acts
// once, however long the press and however the frames fall: a press and a
// release that come together between two frames (a touchpad's tap) as much
// as a press held over many frames.
class OverlayClickTest : public ViewFramesTest {
protected:
    // A click at a point of the view: the pointer there, the press, `heldTicks`
    // ticks of the loop, the release, then the frames until the table rests.
    void click(int32_t x, int32_t y, int heldTicks)
    {
        message(plat::WM_MOUSEMOVE, 0, x, y);
        settle();
        message(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, x, y);
        for (int i = 0; i < heldTicks; ++i) {
            tick();
            clock.advance(40);
        }
        message(plat::WM_LBUTTONUP, 0, x, y);
        settle();
    }
    // A mouse message, which asks for a frame as every message to the window does.
    void message(plat::UINT msg, uint32_t flags, int32_t x, int32_t y)
    {
        view->windowProc(0, msg, flags, plat::makeLParam(x, y));
        view->viewWantFrame();
    }
    // The exit question, drawn once so that its buttons have their places.
    const CImageButton& exitQuestionNo(int32_t x = 270, int32_t y = 190)
    {
        view->msgBoxShowStyled(x, y, 265, 117, 1, k("게임을 종료 하시겠습니까?"), 18, 18, 0, "msgbox2.pvk", 2, 1,
                               CScreenMsgBox::StyleFramed, 1);
        view->viewWantFrame();
        settle();
        return *view->m_msgBox.buttons().button(1);
    }
    // The replay panel over a practice table with two recorded shots, the cursor free.
    void replayPanelWithTwoShots()
    {
        view->viewSetCapture(1);
        f().m_replayPanel = 1;
        view->m_recorder.shotRecorderClear();
        for (int i = 0; i < 2; ++i)
            view->m_recorder.shotRecorderAppend(practiceShotRecord(f(), view->m_scorePanel, 120, 0, 0));
        view->viewWantFrame();
        settle();
    }
    // The middle of ▶ of the replay panel, in view coordinates.
    static constexpr int32_t kPlayX = 131 + 11, kPlayY = 4 + 11 + CMorvellView::kRenderY;
};

TEST_F(OverlayClickTest, TheBoxsButtonTakesEveryClickOnceWhateverItsLength)
{
    for (const int heldTicks : {0, 1, 6}) {
        SCOPED_TRACE(::testing::Message() << "the press held over " << heldTicks << " ticks");
        const CImageButton& no = exitQuestionNo();
        ASSERT_TRUE(view->m_msgBox.msgBoxIsVisible());
        click(no.x + no.w / 2, no.y + no.h / 2 + CMorvellView::kRenderY, heldTicks);
        EXPECT_FALSE(view->m_msgBox.msgBoxIsVisible()) << "\"아니오\" did not close the question";
        EXPECT_TRUE(sentCodes().empty());
    }
}

TEST_F(OverlayClickTest, PlayTakesEveryClickOnceWhateverItsLength)
{
    for (const int heldTicks : {0, 1, 6}) {
        SCOPED_TRACE(::testing::Message() << "the press held over " << heldTicks << " ticks");
        replayPanelWithTwoShots();
        view->m_replay.replayFirst();
        click(kPlayX, kPlayY, heldTicks);
        // One shot played, to its rest: the cursor has passed the first
        // record only.
        EXPECT_EQ(view->m_recorder.shotRecorderGetCursor(), 1);
        EXPECT_EQ(f().m_mayShoot, 1);
        view->m_replay.replayStop();
    }
}

TEST_F(OverlayClickTest, APressTheBoxTookIsNoClickOfThePanelBeneathIt)
{
    replayPanelWithTwoShots();
    view->m_replay.replayFirst();
    // The question placed so that its "아니오" lies over ▶.
    const CImageButton& no = exitQuestionNo(3, -61);
    ASSERT_TRUE(no.x <= kPlayX && kPlayX <= no.x + no.w) << no.x;
    ASSERT_TRUE(no.y <= kPlayY - CMorvellView::kRenderY && kPlayY - CMorvellView::kRenderY <= no.y + no.h) << no.y;
    for (const int heldTicks : {0, 6}) {
        SCOPED_TRACE(::testing::Message() << "the press held over " << heldTicks << " ticks");
        click(kPlayX, kPlayY, heldTicks);
        EXPECT_FALSE(view->m_msgBox.msgBoxIsVisible());
        EXPECT_EQ(view->m_recorder.shotRecorderGetCursor(), 0) << "▶ beneath the box played";
        exitQuestionNo(3, -61);
    }
}

// The wheel brings the camera closer or farther at once: the next frame
// shows it, with no mouse move needed.
TEST_F(ViewFramesTest, TheWheelsZoomIsDrawnInTheNextFrame)
{
    // The eye orbits the cue ball's place on the cloth at the camera's distance.
    const auto eyeDistance = [&] {
        const float dx = f().m_eye.x - f().m_lookAt.x, dy = f().m_eye.y, dz = f().m_eye.z - f().m_lookAt.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    ASSERT_NEAR(eyeDistance(), 937.0f, 0.5f);
    const float yaw = f().m_cameraYaw;
    view->OnMouseWheel(0, 120, 0, 0);
    view->viewWantFrame();  // as every message to the program's window does
    EXPECT_TRUE(tick());
    EXPECT_NEAR(eyeDistance(), 999.0f, 0.5f) << "the zoom waits for a mouse move";
    EXPECT_EQ(f().m_cameraYaw, yaw) << "the wheel turns nothing";
    view->OnMouseWheel(0, static_cast<uint32_t>(-120), 0, 0);
    view->viewWantFrame();
    EXPECT_TRUE(tick());
    EXPECT_NEAR(eyeDistance(), 937.0f, 0.5f);
}

// A move with Ctrl while no stroke may go (the balls roll) turns nothing but
// leaves the pointer at the centre, as every held move does: the next move
// after the balls stop turns the camera by that move alone.
TEST_F(ViewFramesTest, ACtrlMoveWhileTheBallsRollLeavesTheNextMoveItsOwn)
{
    ASSERT_EQ(f().m_freeCursor, 0) << "the table holds the pointer";
    strike(f().m_balls[f().m_currentBall]);
    ASSERT_TRUE(tick());
    const float yaw = f().m_cameraYaw, pitch = f().m_cameraPitch;
    view->OnMouseMove(plat::MK_CONTROL, 450, 430);
    tick();
    EXPECT_EQ(f().m_cameraYaw, yaw);
    EXPECT_EQ(f().m_cameraPitch, pitch);
    EXPECT_EQ((std::pair{view->m_mouseX, view->m_mouseY}), (std::pair{400, 400}))
        << "the pointer stays where the Ctrl move left it";
    while (f().m_mayShoot == 0)
        ASSERT_TRUE(tick());
    // The hand moves 3 pixels right from wherever the pointer is.
    view->OnMouseMove(0, view->m_mouseX + 3, view->m_mouseY);
    EXPECT_EQ(f().m_mouseDX, -3);
    EXPECT_EQ(f().m_mouseDY, 0);
}

} // namespace
} // namespace billiards::testing
