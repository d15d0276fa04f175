// The two screens, the paint with its latches, the table's overlay and the
// shot clock.
#include "billiards/view/tests/view_fixture.h"

#include "billiards/handlers/game_handlers.h"
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/server_records.h"
#include "platform/window/virtual_keys.h"
#include "tools/mkbilliards/billiards_catalogue.h"

#include <algorithm>

namespace billiards::testing {
namespace {

class ViewScreensTest : public ViewTest {
protected:
    CMorvellView& onTable(int32_t port = 7100)
    {
        CMorvellView& v = started(port);
        v.viewEnterTable();
        return v;
    }
    std::vector<int32_t> enabledTableButtons() const
    {
        std::vector<int32_t> on;
        for (int32_t i = 0; i < 16; ++i)
            if (view->m_tableButtons.button(i)->state != CImageButton::StateDisabled)
                on.push_back(i);
        return on;
    }
};

TEST_F(ViewScreensTest, EnteringATableOutsideAGameStartsPracticeWithTheMusic)
{
    const struct {
        int32_t port, balls;
    } cases[] = {{7100, 3}, {7200, 4}, {7300, 16}, {7010, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        TearDown();
        SetUp();
        onTable(c.port);
        EXPECT_EQ(f().m_screen, 1);
        EXPECT_EQ(f().m_freeCursor, 0);
        EXPECT_EQ(f().m_practice, 1);
        EXPECT_EQ(f().m_ownTurn, 1);
        EXPECT_EQ(f().m_ballCount, c.balls);
        EXPECT_EQ(f().m_shotClock, 30);
        EXPECT_EQ(f().m_cameraDistance, 937);
        for (int i = 0; i < c.balls; ++i)
            EXPECT_EQ(f().m_balls[i].inPlay, 1) << i;
        ASSERT_FALSE(view->m_soundLog.empty());
        EXPECT_EQ(view->m_soundLog.back(), std::make_pair(6, 100));
        // The 3D objects are started again for the table.
        EXPECT_EQ(log3d->frameworksCreated, 2);
        // The chat log of the table: origin (20, 20), rows of 15 pixels.
        EXPECT_EQ(view->m_chatLog.chatLogGetRect().left, 20);
    }
}

TEST_F(ViewScreensTest, TheTableButtonsOfAFreshTable)
{
    onTable(7100);
    EXPECT_EQ(enabledTableButtons(), (std::vector<int32_t>{1, 3, 11, 12, 13, 15}));
    TearDown();
    SetUp();
    onTable(7010);
    EXPECT_EQ(enabledTableButtons(), (std::vector<int32_t>{1, 3, 15}));
}

// Each button of the table and of the replay panel shows, in the
// placeholder pictures, what a click on it does; the buttons that share a
// place show the one the state needs (leave, or after a reservation its
// cancel).
TEST_F(ViewScreensTest, TheButtonsPicturesSayWhatAClickDoes)
{
    const auto labelAt = [](const std::string& file, int32_t stripY) {
        for (const mkbilliards::PictureSpec& p : mkbilliards::billiardsPictures())
            if (p.file == file)
                for (const mkbilliards::Piece& piece : p.pieces)
                    if (piece.x == 0 && piece.y == stripY)
                        return piece.frame.label;
        return std::string("(none)");
    };
    onTable(7000);
    const struct {
        int32_t id;
        const char* label;
    } table[] = {{0, "시작"},   {1, "신청"},      {2, "취소"},  {3, "나가기"}, {4, "예약 취소"}, {5, "◀"},
                 {6, "▶"},      {7, "옵션 끔"},   {8, "옵션 켬"}, {9, "A 편"},   {10, "B 편"},      {11, "포기 켬"},
                 {12, "포기 끔"}, {13, "포기"},     {14, "전체"},  {15, "귓말"}};
    for (const auto& b : table)
        EXPECT_EQ(labelAt("gamebtn.pvk", view->m_tableButtons.button(b.id)->stripY), b.label) << "table button " << b.id;
    const struct {
        int32_t id;
        const char* label;
    } replay[] = {{0, "|<"}, {1, "<"}, {2, "▶"}, {3, ">"}, {4, ">|"}, {5, "저장"}, {6, "열기"}, {7, "■"}};
    for (const auto& b : replay)
        EXPECT_EQ(labelAt("playbtn.pvk", view->m_replayButtons.button(b.id)->stripY), b.label) << "replay button " << b.id;

    // A fresh table shows leave at the place the two share.
    const auto shownAt = [&](int32_t x, int32_t y) {
        for (int32_t i = 0; i < 16; ++i) {
            const CImageButton* b = view->m_tableButtons.button(i);
            if (b->state != CImageButton::StateDisabled && b->contains(x, y))
                return i;
        }
        return -1;
    };
    EXPECT_EQ(shownAt(760, 575), 3);
}

// The server's answer to the player's leave reservation in a gamble game
// switches leave for its cancel ("예약 취소") and back: the lower panel is
// painted again at once, so that the next picture shows it with no other
// event (a mouse move) to bring a paint.
TEST_F(ViewScreensTest, TheReservationsAnswerShowsInTheNextPicture)
{
    CMorvellView& v = onTable(7000);
    GameHandlers handlers(v, frame);
    // Which of the two buttons at the place they share the picture shows.
    const auto shows = [&](int32_t id) {
        const CImageButton* b = v.m_tableButtons.button(id);
        const plat::PictureView screen = v.m_screenPicture.view(), strip = v.m_tableButtons.picture().view();
        for (int32_t y = 0; y < b->h; ++y)
            for (int32_t x = 0; x < b->w; ++x)
                if (screen.at(b->x + x, b->y + y) != strip.at(b->stripX + x, b->stripY + y))
                    return false;
        return true;
    };
    v.OnDraw();
    ASSERT_TRUE(shows(3));
    for (const int32_t reserved : {1, 0}) {
        SCOPED_TRACE(reserved ? "reserved" : "cancelled");
        const int32_t before = v.m_invalidations;
        handlers.frameDispatchMessage(encode(LeaveReserveMessage{f().m_userId, 1, reserved}));
        ASSERT_EQ(f().m_leaveReserved, reserved);
        EXPECT_GT(v.m_invalidations, before) << "the lower panel waits for another event";
        v.OnDraw();  // the paint the repaint brings
        EXPECT_TRUE(shows(reserved ? 4 : 3));
    }
}

TEST_F(ViewScreensTest, MusicOffEntersTheTableSilently)
{
    started();
    f().m_musicOn = 0;
    view->viewEnterTable();
    ASSERT_FALSE(view->m_soundLog.empty());
    EXPECT_EQ(view->m_soundLog.back(), std::make_pair(6, 0));
}

TEST_F(ViewScreensTest, BackInTheWaitingRoomTheClockStopsAndTheCursorIsFree)
{
    onTable();
    view->viewSetTimer(3, 1000);
    f().m_chatOnTable = 0;
    f().m_chatMode = 1;
    view->viewEnterWaitingRoom();
    EXPECT_EQ(f().m_screen, 0);
    EXPECT_EQ(f().m_freeCursor, 1);
    EXPECT_EQ(view->m_timers.count(3), 0u);
    EXPECT_EQ(f().m_ownTurn, 0);
    EXPECT_EQ(f().m_chatOnTable, 1);
    EXPECT_EQ(f().m_chatMode, 0);
    EXPECT_EQ(view->m_waitButtons.button(10)->state, CImageButton::StateDisabled);
    EXPECT_NE(view->m_waitButtons.button(11)->state, CImageButton::StateDisabled);
    EXPECT_EQ(view->m_chatLog.chatLogGetRect().left, 137);
}

// Back in the waiting room, however the server said so (a leave accepted
// names no room), the caption shows no room; a caption change is painted.
TEST_F(ViewScreensTest, BackInTheWaitingRoomTheCaptionShowsNoRoom)
{
    onTable();
    int32_t before = view->m_invalidations;
    view->titleBarSetRoom(3, "evening");
    EXPECT_GT(view->m_invalidations, before) << "the caption's room is painted";
    EXPECT_FALSE(view->m_titleBar.noRoom());
    view->viewEnterWaitingRoom();
    EXPECT_TRUE(view->m_titleBar.noRoom());
    EXPECT_EQ(view->m_titleBar.roomTitle(), "");
    EXPECT_EQ(view->m_titleBar.roomNumberText(), "");
}

// The first paint of each screen asks for one more whole paint; later paints
// of the same screen do not.
TEST_F(ViewScreensTest, EachScreensFirstPaintAsksForOneMore)
{
    started();
    int32_t before = view->m_invalidations;
    view->OnDraw();
    EXPECT_EQ(view->m_invalidations, before + 1);
    before = view->m_invalidations;
    view->OnDraw();
    EXPECT_EQ(view->m_invalidations, before);
    view->viewEnterTable();
    before = view->m_invalidations;
    view->OnDraw();
    EXPECT_EQ(view->m_invalidations, before + 1);
    view->viewEnterWaitingRoom();
    before = view->m_invalidations;
    view->OnDraw();
    EXPECT_EQ(view->m_invalidations, before + 1);
}

TEST_F(ViewScreensTest, TheWaitingRoomPaintShowsItsBackgroundAndTheCaptionBar)
{
    started();
    view->OnDraw();
    const plat::PictureView shown = view->m_screenPicture.view();
    // Below the caption bar: the waiting room's picture where no widget lies.
    EXPECT_EQ(shown.at(5, 300), view->m_pictures.waitmain.view().at(5, 300));
    EXPECT_EQ(shown.at(400, 10), view->m_titleBar.surface().view().at(400, 10));
}

// The login's notice with its minute: nothing the player does is needed for
// it to go; the view's own timer ends it and repaints where it was. A tick
// before the minute is up keeps it.
TEST_F(ViewScreensTest, ANoticeWhoseTimeIsUpGoesAwayByItselfAndItsPlaceIsRepainted)
{
    started();
    view->msgBoxShow(260, 88, 279, 324, 1, "", "notice.pvk");
    view->msgBoxSetTimeout(60000, plat::timeGetTime());
    view->OnDraw();
    // Between two room cells, inside the notice.
    const int32_t gapX = 379, gapY = 119;
    const uint32_t underneath = view->m_pictures.waitmain.view().at(gapX, gapY);
    ASSERT_NE(view->m_screenPicture.view().at(gapX, gapY), underneath) << "the notice is shown";
    ASSERT_EQ(view->m_timers.count(CMorvellView::kMsgBoxTimer), 1u) << "no timer ends the notice";

    clock.advance(30000);
    view->OnTimer(CMorvellView::kMsgBoxTimer);
    EXPECT_TRUE(view->m_msgBox.msgBoxIsVisible()) << "half the minute";
    EXPECT_EQ(view->m_timers.count(CMorvellView::kMsgBoxTimer), 1u);

    clock.advance(30001);
    const int32_t before = view->m_invalidations;
    view->OnTimer(CMorvellView::kMsgBoxTimer);
    EXPECT_FALSE(view->m_msgBox.msgBoxIsVisible());
    EXPECT_GT(view->m_invalidations, before);
    EXPECT_EQ(view->m_timers.count(CMorvellView::kMsgBoxTimer), 0u);
    view->OnDraw();
    EXPECT_EQ(view->m_screenPicture.view().at(gapX, gapY), underneath);

    // A box without a time-out stays until it is answered.
    view->msgBoxShow(270, 190, 265, 117, 2, k("게임을 종료 하시겠습니까?"), "msgbox2.pvk", 1);
    clock.advance(600000);
    view->OnTimer(CMorvellView::kMsgBoxTimer);
    EXPECT_TRUE(view->m_msgBox.msgBoxIsVisible());
}

// The gauge shows only on the own turn with Ctrl held and the balls at rest.
TEST_F(ViewScreensTest, ThePowerGaugeNeedsTheOwnTurnCtrlAndRest)
{
    onTable();
    f().m_helpOverlay = 0;
    f().m_chatOnTable = 0;
    f().m_maxPull = 50;
    const auto overlay = [&] {
        plat::Picture p;
        p.create(800, 496);
        view->viewDrawOverlayOn(p.view());
        return p;
    };
    const struct {
        int32_t ownTurn, ctrl, mayShoot;
        bool gauge;
    } cases[] = {{1, 1, 1, true}, {0, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false}};
    for (const auto& c : cases) {
        f().m_ownTurn = c.ownTurn;
        f().m_ctrlHeld = c.ctrl;
        f().m_mayShoot = c.mayShoot;
        const plat::Picture p = overlay();
        bool drawn = false;
        for (int y = 5; y < 495 && !drawn; ++y)
            for (int x = 750; x < 779 && !drawn; ++x)
                drawn = p.view().at(x, y) != 0 && !(y >= 491 && y < 496);
        EXPECT_EQ(drawn, c.gauge) << c.ownTurn << c.ctrl << c.mayShoot;
    }
}

TEST_F(ViewScreensTest, TheOverlayIsDrawnOnTheTableOnly)
{
    started();
    plat::Picture p;
    p.create(800, 496);
    view->viewDrawOverlayOn(p.view());
    for (int y = 0; y < 496; y += 7)
        for (int x = 0; x < 800; x += 7)
            ASSERT_EQ(p.view().at(x, y), 0u) << x << "," << y;
}

class ShotClockTest : public ViewScreensTest {
protected:
    void SetUp() override
    {
        ViewScreensTest::SetUp();
        onTable();
        f().m_practice = 0;
        f().m_userRecord.inGame = 1;
        frame.sent.clear();
        view->m_soundLog.clear();
        f().m_shotClock = 30;
        view->viewSetTimer(3, 1000);
    }
    void tick(uint32_t ms)
    {
        clock.advance(ms);
        view->OnTimer(3);
    }
};

TEST_F(ShotClockTest, TheClockCountsWholeSecondsOfRealTime)
{
    f().m_ownTurn = 0;
    tick(2500);
    EXPECT_EQ(f().m_shotClock, 28);
    EXPECT_EQ(view->m_timers.at(3), 1000u);
    // The half second the late tick left over counts with the next one.
    tick(999);
    EXPECT_EQ(f().m_shotClock, 27);
    tick(400);
    EXPECT_EQ(f().m_shotClock, 27);
    tick(101);  // four seconds in all
    EXPECT_EQ(f().m_shotClock, 26);
}

// Whatever the timer does (early, late, jittering), a turn ends after 30
// seconds of real time (within one tick), with one aim a second at most.
TEST_F(ShotClockTest, ATurnLastsThirtySecondsOfRealTimeWhateverTheTicks)
{
    const struct {
        const char* name;
        std::vector<uint32_t> ticks;  // repeated until the turn ends
    } cases[] = {
        {"on time", {1000}},
        {"early", {950}},
        {"late", {1050}},
        {"jitter", {950, 1050, 1000, 960, 1040, 990}},
        {"early and late", {950, 950, 1050, 1050}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f().m_ownTurn = 1;
        f().m_shotClock = 30;
        frame.sent.clear();
        view->viewSetTimer(3, 1000);
        uint32_t elapsed = 0;
        uint32_t lastTick = 0;
        for (size_t i = 0; view->m_timers.count(3) && elapsed < 60000; ++i) {
            lastTick = c.ticks[i % c.ticks.size()];
            elapsed += lastTick;
            tick(lastTick);
        }
        EXPECT_GE(elapsed, 30000u);
        EXPECT_LT(elapsed, 30000u + lastTick);
        const auto codes = sentCodes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), CM_SHOT);
        // An aim for each tick that counted a second (a late one may count two).
        EXPECT_LE(std::count(codes.begin(), codes.end(), CM_AIM), 29);
    }
}

TEST_F(ShotClockTest, EveryStartCountsFromNow)
{
    clock.advance(20000);
    view->viewSetTimer(3, 1000);
    tick(1000);
    EXPECT_EQ(f().m_shotClock, 29);
}

TEST_F(ShotClockTest, AimsGoOutAndTheWarningSoundsOnlyOnTheOwnTurn)
{
    for (int32_t own : {0, 1}) {
        SCOPED_TRACE(own);
        f().m_ownTurn = own;
        f().m_shotClock = 8;
        frame.sent.clear();
        view->m_soundLog.clear();
        view->viewSetTimer(3, 1000);
        tick(1000);
        tick(1000);
        EXPECT_EQ(f().m_shotClock, 6);
        const std::vector<int32_t> aims(own ? 2 : 0, CM_AIM);
        EXPECT_EQ(sentCodes(), aims);
        const std::vector<std::pair<int32_t, int32_t>> warning =
            own ? std::vector<std::pair<int32_t, int32_t>>{{15, 100}} : std::vector<std::pair<int32_t, int32_t>>{};
        EXPECT_EQ(view->m_soundLog, warning);
        EXPECT_EQ(view->m_timers.at(3), 1000u);
    }
}

TEST_F(ShotClockTest, TheOwnTimeOutSendsAnEmptyShotAndStopsAtThirty)
{
    f().m_ownTurn = 1;
    f().m_shotClock = 1;
    view->viewSetTimer(3, 1000);
    tick(1200);
    EXPECT_EQ(f().m_shotClock, 30);
    EXPECT_EQ(view->m_timers.count(3), 0u);
    EXPECT_EQ(sentCodes(), std::vector<int32_t>{CM_SHOT});
    ShotMessage shot;
    ASSERT_TRUE(decode(frame.sent.back(), shot));
    EXPECT_EQ(shot.aimX, 0.0f);
    EXPECT_EQ(shot.aimY, 0.0f);
    EXPECT_EQ(shot.power, 0);
    EXPECT_EQ(shot.sideAngle, 0.0f);
    EXPECT_EQ(shot.verticalAngle, 0.0f);
    ASSERT_FALSE(view->m_chatLog.count() == 0);
    EXPECT_EQ(view->m_chatLog.line(view->m_chatLog.count() - 1).text, k("샷 시간 초과"));
    // A stroke a moment too late sends no second shot for the turn.
    view->OnMouseMove(0, 400, 400);
    for (int32_t y : {405, 440, 400, 380})
        view->OnMouseMove(plat::MK_CONTROL, 400, y);
    EXPECT_EQ(sentCodes(), std::vector<int32_t>{CM_SHOT});
}

TEST_F(ShotClockTest, ATimeOutWithTheBallInHandFixesItFirst)
{
    const struct {
        int32_t port, ownTurn;
        std::vector<int32_t> codes;
    } cases[] = {{7300, 1, {CM_BALL_FIX, CM_SHOT}}, {7300, 0, {}}, {7100, 1, {CM_SHOT}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port * 10 + c.ownTurn);
        ViewScreensTest::TearDown();
        ViewScreensTest::SetUp();
        onTable(c.port);
        f().m_practice = 0;
        frame.sent.clear();
        f().m_ownTurn = c.ownTurn;
        f().m_ballMoveMode = 1;
        f().m_shotClock = 1;
        view->viewSetTimer(3, 1000);
        tick(1000);
        EXPECT_EQ(sentCodes(), c.codes);
        if (c.port == 7300) {
            EXPECT_EQ(f().m_ballMoveMode, 0);
        }
    }
}

TEST_F(ShotClockTest, WatchersTimeOutWithoutSending)
{
    f().m_ownTurn = 0;
    f().m_shotClock = 1;
    view->viewSetTimer(3, 1000);
    tick(1000);
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(f().m_shotClock, 30);
}

} // namespace
} // namespace billiards::testing
