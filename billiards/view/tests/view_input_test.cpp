// The view's mouse and keys on both screens: buttons clicked through their
// paint, inert on the table while the cursor is captured; the waiting room's
// rooms, users and buttons; the exit question's answers; the hot keys and
// the stroke reaching the table input; recording and the replay panel's
// saved shots through the view's timers.
#include "billiards/view/tests/view_fixture.h"

#include "billiards/replay/shot_save_file.h"
#include "platform/window/input_state.h"
#include "platform/window/messages.h"
#include "platform/window/save_dialog.h"
#include "platform/window/virtual_keys.h"

namespace billiards::testing {
namespace {

class ViewInputTest : public ViewTest {
protected:
    // The gamble's table: its give-up buttons start disabled, so that each
    // place shows one button.
    CMorvellView& onTable()
    {
        CMorvellView& v = started(7000);
        v.viewEnterTable();
        frame.sent.clear();
        v.m_soundLog.clear();
        return v;
    }
    void click(int32_t x, int32_t y)
    {
        view->OnLButtonDown(plat::MK_LBUTTON, x, y);
        view->OnLButtonUp(0, x, y);
    }
    void key(uint32_t vk, plat::UINT msg = plat::WM_KEYDOWN) { view->PreTranslateMessage(msg, vk, 0); }
    bool played(int32_t index, int32_t volume = 100) const
    {
        for (const auto& s : view->m_soundLog)
            if (s.first == index && s.second == volume)
                return true;
        return false;
    }
};

TEST_F(ViewInputTest, TableButtonsAreInertWhileTheCursorIsCapturedAndEscFreesIt)
{
    CMorvellView& v = onTable();
    ASSERT_EQ(f().m_freeCursor, 0) << "the table captures the cursor";
    click(760, 575);  // leave (button 3)
    EXPECT_TRUE(sentCodes().empty());
    EXPECT_FALSE(played(10));

    key(plat::VK_ESCAPE);
    EXPECT_EQ(f().m_freeCursor, 1);
    click(760, 575);
    EXPECT_EQ(sentCodes(), std::vector<int32_t>{CM_LEAVE});
    EXPECT_TRUE(played(10));

    key(plat::VK_ESCAPE);
    EXPECT_EQ(v.fields().m_freeCursor, 0);
}

// Aiming turns by the move from the centre, the first move after the cursor
// is captured too (entering the table, or Esc again), wherever the free
// cursor was.
TEST_F(ViewInputTest, TheFirstAimingMoveAfterACaptureCountsFromTheCentre)
{
    started(7000);
    view->OnMouseMove(0, 718, 497);  // last seen on the waiting room
    view->viewEnterTable();
    view->OnMouseMove(0, 403, 400);
    EXPECT_EQ(f().m_mouseDX, -3);
    EXPECT_EQ(f().m_mouseDY, 0);

    key(plat::VK_ESCAPE);  // free, moved about, captured again
    view->OnMouseMove(0, 100, 50);
    key(plat::VK_ESCAPE);
    view->OnMouseMove(0, 399, 401);
    EXPECT_EQ(f().m_mouseDX, 1);
    EXPECT_EQ(f().m_mouseDY, -1);
}

TEST_F(ViewInputTest, TheTableButtonsActions)
{
    struct Case {
        const char* what;
        int32_t x, y;
        std::vector<int32_t> codes;
    };
    CMorvellView& v = onTable();
    key(plat::VK_ESCAPE);
    // The room messages enable these in a room; here by hand.
    for (int32_t i : {5, 8, 9})
        v.tableButtonEnable(i, 1);
    v.m_scorePanel.scorePanelSetTimeLimit(30);
    const Case cases[] = {
        {"game request", 760, 540, {CM_GAME_REQUEST}},
        {"time limit down: 30 to 15", 10, 540, {CM_TIME_LIMIT}},
        {"room option on", 580, 575, {CM_ROOM_OPTION}},
        {"team 0", 700, 575, {CM_TEAM}},
    };
    for (const Case& c : cases) {
        frame.sent.clear();
        click(c.x, c.y);
        EXPECT_EQ(sentCodes(), c.codes) << c.what;
    }
    EXPECT_EQ(v.m_scorePanel.scorePanelGetTimeLimit(), 15);
    // Whisper, then chat to all, in one place.
    click(400, 580);
    EXPECT_EQ(f().m_chatMode, 1);
    click(400, 580);
    EXPECT_EQ(f().m_chatMode, 0);
}

TEST_F(ViewInputTest, AModalBoxFreesACapturedCursorFirst)
{
    onTable();
    f().m_userRecord.inGame = 1;
    view->viewStartPractice();
    EXPECT_EQ(f().m_freeCursor, 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"지금은 연습게임을 하실 수 없습니다."});
}

TEST_F(ViewInputTest, WaitingRoomButtonsAndTheExitQuestion)
{
    CMorvellView& v = started(7100);
    frame.sent.clear();
    click(510, 570);  // whisper (11), shown in chat-to-all mode
    EXPECT_EQ(f().m_chatMode, 1);
    EXPECT_TRUE(played(11));
    click(510, 570);  // chat to all (10) in its place
    EXPECT_EQ(f().m_chatMode, 0);

    click(760, 560);  // exit: connected, the question
    ASSERT_TRUE(v.m_msgBox.msgBoxIsVisible());
    EXPECT_EQ(v.m_msgBox.tag(), 1);
    v.OnMouseMove(0, 10, 30);  // the box drawn once places its buttons
    const CImageButton* yes = v.m_msgBox.buttons().button(0);
    ASSERT_NE(yes, nullptr);
    click(yes->x + yes->w / 2, yes->y + yes->h / 2);
    EXPECT_FALSE(v.m_msgBox.msgBoxIsVisible());
    EXPECT_EQ(sentCodes(), std::vector<int32_t>{CM_QUIT});
    EXPECT_EQ(frame.quitAnswersAwaited, 1) << "a server that never answers cannot keep the program";
}

TEST_F(ViewInputTest, RoomsAndUsersOfTheWaitingRoom)
{
    CMorvellView& v = started(7100);
    v.waitRoomGridSetRoom(0, "open", 0);
    v.waitRoomGridSetPlayers(0, 1, 4);
    v.waitRoomGridSetState(0, 2);
    v.userListAdd("amy", 0, 30, 0, 0, 100);
    v.userListAdd("bob", 0, 30, 0, 0, 100);
    frame.sent.clear();

    click(60, 80);  // room 1, waiting, no password
    ASSERT_EQ(sentCodes(), std::vector<int32_t>{CM_JOIN_ROOM});
    frame.sent.clear();
    v.OnRButtonDown(plat::MK_RBUTTON, 60, 80);
    EXPECT_EQ(sentCodes(), std::vector<int32_t>{CM_ROOM_INFO});

    // The second row: a right click names it, a left click asks about it.
    v.OnRButtonDown(plat::MK_RBUTTON, 600, 66 + 12 + 3);
    EXPECT_EQ(f().m_whisperTarget, "bob");
    frame.sent.clear();
    click(600, 66 + 3);
    ASSERT_EQ(sentCodes(), std::vector<int32_t>{CM_USER_INFO});
    UserInfoRequest r;
    decode(frame.sent[0], r);
    EXPECT_EQ(r.name, "amy");
}

// A row asks about its user once per press, at the press, whatever the
// mouse does before the release; a press on the scroll bar asks about nobody.
TEST_F(ViewInputTest, AUserRowAsksOncePerPressAndTheScrollBarNever)
{
    CMorvellView& v = started(7100);
    for (int i = 0; i < 25; ++i)
        v.userListAdd("user" + std::to_string(i), 0, 30, 0, 0, 100);
    frame.sent.clear();
    auto askedAbout = [&] {
        std::vector<std::string> names;
        for (const GameBlock& b : frame.sent) {
            if (blockCode(b) != CM_USER_INFO)
                continue;
            UserInfoRequest r;
            decode(b, r);
            names.push_back(r.name);
        }
        return names;
    };
    const int32_t rowY = 66 + 3;  // the first row
    v.OnMouseMove(0, 600, rowY);
    v.OnLButtonDown(plat::MK_LBUTTON, 600, rowY);
    EXPECT_EQ(askedAbout(), std::vector<std::string>{"user0"}) << "the press asks";
    v.OnMouseMove(plat::MK_LBUTTON, 600, rowY + 12);  // held over the next row
    v.OnMouseMove(plat::MK_LBUTTON, 600, rowY);
    v.OnLButtonUp(0, 600, rowY + 12);
    EXPECT_EQ(askedAbout(), std::vector<std::string>{"user0"}) << "once per press";
    v.OnLButtonDown(plat::MK_LBUTTON, 600, rowY + 12);
    v.OnLButtonUp(0, 600, rowY + 12);
    EXPECT_EQ(askedAbout(), (std::vector<std::string>{"user0", "user1"}));

    // The thumb (x 745 .. 762) overlaps the rows' right end (up to 750).
    frame.sent.clear();
    const int32_t thumbX = 747;
    ASSERT_GE(v.m_userList.userListRowAt(thumbX, 100), 0) << "a row lies under the thumb too";
    v.OnMouseMove(0, thumbX, 100);
    v.OnLButtonDown(plat::MK_LBUTTON, thumbX, 100);
    v.OnMouseMove(plat::MK_LBUTTON, thumbX, 150);  // a fifth of the way down, over a row
    v.OnLButtonUp(0, thumbX, 150);
    EXPECT_TRUE(askedAbout().empty());
    EXPECT_EQ(v.m_userList.userListGetFirst(), 4) << "the thumb scrolled the list";
    // A press on the thumb that does not move it is no row's click either.
    v.OnLButtonDown(plat::MK_LBUTTON, thumbX, 150);
    v.OnLButtonUp(0, thumbX, 150);
    EXPECT_TRUE(askedAbout().empty());
}

// A button lit under the free pointer goes out when the pointer leaves the
// view's own area for a control beside it (the chat line, the name box) or a
// window over it, as the window layer tells it (WM_MOUSELEAVE); it is lit
// again when the pointer comes back. A captured cursor is the table's
// aiming: a leave changes nothing of it.
TEST_F(ViewInputTest, AButtonLitUnderThePointerGoesOutWhenThePointerLeavesTheViewsArea)
{
    started(7100);
    plat::inputState() = {};
    const auto whisper = [&] { return view->m_waitButtons.button(11)->state; };
    const auto leave = [&] { view->windowProc(view->m_hwnd, plat::WM_MOUSELEAVE, 0, 0); };
    view->OnMouseMove(0, 515, 573);
    view->OnDraw();
    ASSERT_EQ(whisper(), CImageButton::StateOver);
    view->OnDraw();
    EXPECT_EQ(whisper(), CImageButton::StateOver) << "the pointer rests on the button";

    // Into the chat line beside it.
    int32_t before = view->m_invalidations;
    leave();
    EXPECT_GT(view->m_invalidations, before) << "the view was not painted again";
    view->OnDraw();
    EXPECT_EQ(whisper(), CImageButton::StateNormal) << "the button stays lit after the pointer left it";

    // Back on the view: lit again under it.
    view->OnMouseMove(0, 516, 574);
    view->OnDraw();
    EXPECT_EQ(whisper(), CImageButton::StateOver);

    // At the table with the cursor captured the pointer is the aiming's.
    view->viewEnterTable();
    ASSERT_EQ(f().m_freeCursor, 0);
    view->OnMouseMove(0, 400, 400);
    const float aimX = f().m_aimX, aimY = f().m_aimY;
    before = view->m_invalidations;
    leave();
    EXPECT_EQ(view->m_invalidations, before) << "a leave repainted the captured table";
    EXPECT_FALSE(view->m_pointerAway) << "a leave took the captured pointer for gone";
    EXPECT_EQ(f().m_aimX, aimX);
    EXPECT_EQ(f().m_aimY, aimY);
    view->OnDraw();
    plat::inputState() = {};
}

TEST_F(ViewInputTest, AButtonLitUnderThePointerGoesOutWhenThePointerMovesOntoTheCaption)
{
    started(7100);
    plat::inputState() = {};
    const auto whisper = [&] { return view->m_waitButtons.button(11)->state; };
    view->OnMouseMove(0, 515, 573);
    view->OnDraw();
    ASSERT_EQ(whisper(), CImageButton::StateOver);

    // Straight up onto the caption strip, as a quick hand goes to its close box.
    const int32_t before = view->m_invalidations;
    view->OnMouseMove(0, 770, 10);
    EXPECT_GT(view->m_invalidations, before);
    view->OnDraw();
    EXPECT_EQ(whisper(), CImageButton::StateNormal) << "the button stays lit under the caption's pointer";
    plat::inputState() = {};
}

// At the table a button the freed pointer comes onto lights on the screen
// at once, and goes out when the pointer leaves it; a move that changes no
// button's look repaints nothing.
TEST_F(ViewInputTest, ATableButtonLitOrGoingOutUnderThePointerIsRepaintedAtOnce)
{
    onTable();
    key(plat::VK_ESCAPE);
    ASSERT_EQ(f().m_freeCursor, 1);
    const auto leaveButton = [&] { return view->m_tableButtons.button(3)->state; };
    view->OnMouseMove(0, 300, 530);
    view->OnDraw();
    int32_t before = view->m_invalidations;
    view->OnMouseMove(0, 765, 580);  // onto the leave button
    EXPECT_EQ(leaveButton(), CImageButton::StateOver);
    EXPECT_GT(view->m_invalidations, before) << "the lit button waits for another paint";
    before = view->m_invalidations;
    view->OnMouseMove(0, 766, 581);
    EXPECT_EQ(view->m_invalidations, before) << "a move on the same button";
    view->OnMouseMove(0, 300, 530);
    EXPECT_EQ(leaveButton(), CImageButton::StateNormal);
    EXPECT_GT(view->m_invalidations, before) << "the button stays lit on the screen";
}

TEST_F(ViewInputTest, AMouseMoveWithMoreThanTheLeftButtonLetsItGo)
{
    onTable();
    view->OnLButtonDown(plat::MK_LBUTTON, 300, 300);
    view->OnMouseMove(plat::MK_LBUTTON, 310, 300);
    EXPECT_EQ(f().m_leftDown, 1);
    view->OnMouseMove(plat::MK_LBUTTON | plat::MK_CONTROL, 320, 300);
    EXPECT_EQ(f().m_leftDown, 0);
}

// Ctrl let go while another program has the keyboard is never heard here:
// going to the background ends the stroke as Ctrl's release does, so that
// the gauge is down on the way back. Coming back changes nothing.
TEST_F(ViewInputTest, GoingToTheBackgroundLetsTheStrokeGo)
{
    onTable();
    f().m_ownTurn = 1;
    key(plat::VK_CONTROL);
    view->OnMouseMove(plat::MK_CONTROL, 400, 420);
    ASSERT_EQ(f().m_ctrlHeld, 1);
    view->windowProc(0, plat::WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(f().m_ctrlHeld, 0) << "the power gauge stays up";
    EXPECT_EQ(f().m_pull, 0);
    EXPECT_EQ(f().m_pullDraw, 0);
    view->windowProc(0, plat::WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(f().m_ctrlHeld, 0);
}

TEST_F(ViewInputTest, TheCameraAnswersTheWheelAndTheRightDrag)
{
    onTable();
    EXPECT_EQ(f().m_cameraDistance, 937);
    view->OnMouseWheel(0, 120, 0, 0);
    EXPECT_EQ(f().m_cameraDistance, 999);
    f().m_lastMouseY = 400;
    view->OnMouseMove(plat::MK_RBUTTON, 400, 410);
    EXPECT_EQ(f().m_cameraDistance, 968);
}

// In practice with F12 on, a stroke is recorded; F11 shows the panel, whose
// save button writes the list from the view's timer 8 and whose load button
// reads it back from timer 9.
TEST_F(ViewInputTest, PracticeStrokesAreRecordedAndTheirFileComesBack)
{
    CMorvellView& v = onTable();
    ASSERT_EQ(f().m_practice, 1);
    key(plat::VK_F1 + 11);  // F12
    EXPECT_EQ(f().m_recording, 1);
    f().m_lastMouseX = f().m_lastMouseY = 400;
    for (int32_t y : {405, 440, 400, 380})
        v.OnMouseMove(plat::MK_CONTROL, 400, y);
    ASSERT_EQ(v.m_recorder.shotRecorderCount(), 1);
    EXPECT_EQ(f().m_mayShoot, 0);
    EXPECT_TRUE(played(0, 20)) << "a stroke of power 200";

    // Only while the cursor is free does the panel take clicks.
    key(plat::VK_ESCAPE);
    key(plat::VK_F1 + 10);  // F11
    ASSERT_EQ(f().m_replayPanel, 1);
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("view-input-" + std::to_string(::getpid()) + ".sav"))
                                 .string();
    plat::SaveDialogRecorder dialogs(file);
    plat::Picture overlay;
    overlay.create(CMorvellView::kRenderW, CMorvellView::kRenderH);
    auto clickPanel = [&](int32_t x, int32_t y) {
        v.OnLButtonDown(plat::MK_LBUTTON, x, y + 22);
        v.viewDrawOverlayOn(overlay.view());
        v.OnLButtonUp(0, x, y + 22);
        v.viewDrawOverlayOn(overlay.view());
    };
    clickPanel(210, 10);  // save
    ASSERT_EQ(v.m_timers.count(8), 1u);
    v.OnTimer(8);
    const ShotRecord saved = [&] {
        ShotRecord r;
        v.m_recorder.shotRecorderSetCursor(0);
        v.m_recorder.shotRecorderRead(r);
        return r;
    }();
    v.m_recorder.shotRecorderClear();
    clickPanel(250, 10);  // load
    ASSERT_EQ(v.m_timers.count(9), 1u);
    v.OnTimer(9);
    ASSERT_EQ(v.m_recorder.shotRecorderCount(), 1);
    ShotRecord loaded;
    v.m_recorder.shotRecorderRead(loaded);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loaded.gameShot, 0);
    EXPECT_EQ(loaded.names[0], f().m_userId);
    std::filesystem::remove(file);

    // F12 again ends the recording; on, it empties the list.
    key(plat::VK_F1 + 11);
    key(plat::VK_F1 + 11);
    EXPECT_EQ(v.m_recorder.shotRecorderCount(), 0);
}

} // namespace
} // namespace billiards::testing
