// The dispatch table of the server's codes, and the view's senders: what
// each builds from the view's state.
#include "billiards/handlers/tests/handler_fixture.h"
#include "billiards/protocol/tests/golden_block.h"
#include "billiards/senders/view_senders.h"

#include <algorithm>
#include <set>
#include <vector>

namespace billiards::testing {
namespace {

TEST(DispatchTable, HandlesExactlyTheServersCodes)
{
    const std::set<int32_t> server = {SM_SERVER_READY, SM_LOGIN_RESULT, SM_SESSION_CLOSED, SM_USER_DROPPED,
                                      SM_ROOM_MOVE,    SM_USER_ENTERED, SM_ROOM_ENTRY,     SM_USER_LIST,
                                      SM_LEAVE_RESULT, SM_ROOM_STATE,   SM_USER_LEFT,      SM_USER_CHANGED,
                                      SM_CHAT,         SM_ROOM_INFO,    SM_USER_INFO,      SM_ROOM_OPTION,
                                      SM_TEAM_CHANGE,  SM_GAME_REQUEST, SM_GAME_START,     SM_AIM,
                                      SM_SHOT,         SM_TURN,         SM_BALL_FIX,       SM_MONEY,
                                      SM_TIME_LIMIT,   SM_WINNER,       SM_GIVEUP_MODE,    SM_GIVEUP,
                                      SM_IGNORED,      SM_LEAVE_RESERVE, SM_KEEPALIVE};
    const auto& table = GameHandlers::dispatchTable();
    // Codes 0 to 0xA1, which is 161, make 162 entries.
    ASSERT_EQ(table.size(), 162u);
    std::vector<GameHandlers::Handler> targets;
    for (int32_t code = 0; code <= kHighestServerCode; ++code) {
        // Checks both directions: each listed code has a handler, and each code not listed has a
        // null entry.
        EXPECT_EQ(table[code] != nullptr, server.count(code) == 1) << code;
        // Member function pointers compare for equality but have no order, so the distinct ones
        // are gathered by a linear search instead of a std::set.
        if (table[code] && std::find(targets.begin(), targets.end(), table[code]) == targets.end())
            targets.push_back(table[code]);
    }
    // As many targets as listed codes, so no two codes share a handler. Wiring one handler to two
    // codes by mistake fails here.
    EXPECT_EQ(targets.size(), 31u);
}

using DispatchTest = HandlerTest;

TEST_F(DispatchTest, CodeZeroAnswersZeroAndUnknownCodesAreIgnored)
{
    EXPECT_EQ(handlers.frameDispatchMessage(emptyBlock()), 0);
    // 0x27 and 0x66 lie inside the table with null entries, 0xA2 is the first code past its end,
    // and the negative ones must not be used as an index.
    for (int32_t code : std::initializer_list<int32_t>{0x27, 0x66, 0xA2, 0x5350, -1, INT32_MIN, CM_POCKET_TEXT}) {
        EXPECT_EQ(handlers.frameDispatchMessage(encodeCodeOnly(code)), 1) << code;
    }
    // The answer 1 is also given for handled codes, so these three checks are what show that
    // nothing ran.
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(view.chat.empty());
}

class SenderTest : public HandlerTest {};

TEST_F(SenderTest, TheShotEndOfThreeBallCaromCarriesThreeBalls)
{
    fields().m_userRecord.userId = "alice";
    fields().m_ballCount = 3;
    fields().m_balls[0].x = 200.0;
    fields().m_balls[0].y = 125.0;
    fields().m_balls[1].x = 300.0;
    fields().m_balls[1].y = 12.5;
    fields().m_balls[2].x = 700.0;
    fields().m_balls[2].y = 250.0;
    for (int i = 0; i < 16; ++i)
        fields().m_balls[i].inPlay = 1;  // the balls beyond the count say nothing
    view.viewSendShotEnd();
    ASSERT_EQ(frame.sent.size(), 1u);
    // A shot that touched nothing scores -1.
    GameBlock golden = goldenBlock("0: 5B 00 00 00 | 4: 'alice' | 28: FF FF FF FF | 32: 00 00 48 43 00 00 96 43 00 00 2F 44"
                                   " | 96: 00 00 FA 42 00 00 48 41 00 00 7A 43"
                                   " | 160: 01 00 00 00 01 00 00 00 01 00 00 00");
    EXPECT_EQ(frame.sent[0], golden) << blockDiff(frame.sent[0], golden);
}

TEST_F(SenderTest, PocketedBallsGoAsTextsInAscendingOrderBeforeTheShotEnd)
{
    fields().m_gameType = GameFifteen;
    fields().m_ballCount = 16;
    fields().m_userRecord.userId = "abcdefghijkl";
    for (int i = 0; i < 16; ++i)
        fields().m_balls[i].inPlay = 1;
    // Ball 12 drops in the first step and ball 7 in a later one. Sending 7 first therefore shows
    // that the order comes from the ball number, not from the time of pocketing, and that events
    // add up over the steps.
    StepResult step;
    step.hitBall[12] = 1;
    step.pocketed[12] = 1;
    view.viewCountShotEvent(step);
    StepResult later;
    later.pocketed[7] = 1;
    view.viewCountShotEvent(later);
    fields().m_balls[7].inPlay = 0;
    fields().m_balls[12].inPlay = 0;
    view.viewSendShotEnd();
    ASSERT_EQ(frame.sent.size(), 3u);
    // The text is "5350" and the user id, 16 characters, with the ball number written over it from
    // position 14. The one digit of 7 replaces only the k and leaves the l; 12 replaces both.
    EXPECT_EQ(frame.sent[0], goldenBlock("0-248: 20 | 0: '5350abcdefghij7l'"));
    EXPECT_EQ(frame.sent[1], goldenBlock("0-248: 20 | 0: '5350abcdefghij12'"));
    EXPECT_EQ(blockCode(frame.sent[2]), CM_SHOT_END);
    ShotEndReport end;
    ASSERT_TRUE(decode(frame.sent[2], end));
    // A ball out of play is reported at -1 with state 0, whatever position the view still holds.
    EXPECT_EQ(end.x[7], -1.0f);
    EXPECT_EQ(end.y[12], -1.0f);
    EXPECT_EQ(end.state[12], 0);
    EXPECT_EQ(end.state[15], 1);
}

TEST_F(SenderTest, TheTimeOutsShotCarriesTheFlagTheShooterAndTheBalls)
{
    fields().m_userRecord.userId = "alice";
    fields().m_balls[5].x = 12.5;
    fields().m_balls[5].inPlay = 0;
    view.viewSenders().viewSendShot(0, 0, 0, 0, 0);
    // at() throws when nothing was sent, so the test fails cleanly instead of reading past the
    // end.
    ShotMessage s;
    ASSERT_TRUE(decode(frame.sent.at(0), s));
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.shooter, "alice");
    EXPECT_EQ(s.power, 0);
    EXPECT_EQ(s.x[5], 12.5f);
    EXPECT_EQ(s.inPlay[5], 0);
}

TEST_F(SenderTest, SendersThatTakeTheViewsState)
{
    // The panel holds minutes and the request seconds: 30 goes out as 1800.
    view.scorePanel().scorePanelSetTimeLimit(30);
    view.viewSenders().viewSendTimeLimit();
    // The request asks for the opposite of the current mode, so 1 here sends 0.
    fields().m_giveupAllowed = 1;
    view.viewSenders().viewSendGiveupMode();
    // Two calls in a row show the toggle: the first asks for the reserve with 1, the second takes
    // it back with 0.
    view.viewSenders().viewSendLeaveReserve();
    view.viewSenders().viewSendLeaveReserve();
    fields().m_aimX = 1.5f;
    view.viewSenders().viewSendAim();
    view.viewSenders().viewSendCreateRoom("title", "12", -1, 99, 4, 7);
    view.viewSenders().viewSendBallFix(16);  // no such ball: nothing
    // Seven calls but six blocks, since ball 16 is one past the last index, 15.
    ASSERT_EQ(frame.sent.size(), 6u);
    TimeLimitRequest t;
    decode(frame.sent[0], t);
    EXPECT_EQ(t.seconds, 1800);
    GiveupModeRequest g;
    decode(frame.sent[1], g);
    EXPECT_EQ(g.mode, 0);
    EXPECT_EQ(fields().m_giveupAllowed, 1) << "the answer sets it, not the request";
    LeaveReserveRequest r1, r2;
    decode(frame.sent[2], r1);
    decode(frame.sent[3], r2);
    EXPECT_EQ(r1.reserve, 1);
    EXPECT_EQ(r2.reserve, 0);
    AimRequest a;
    ASSERT_TRUE(decode(frame.sent[4], a));
    EXPECT_EQ(a.aimX, 1.5f);
    CreateRoomRequest c;
    decode(frame.sent[5], c);
    // The 99 and the 7 do not reach the record as passed, and the game type comes from the view's
    // state, not from an argument.
    EXPECT_EQ(c, (CreateRoomRequest{-1, "title", "12", 4, 1, GameThreeBall}));
}

TEST_F(SenderTest, NothingGoesOutWithoutAConnection)
{
    // The senders are called as usual; the missing connection alone must keep both the chat line
    // and the quit message from going out.
    frame.connected = false;
    view.viewSenders().viewSendChat("hello");
    view.viewSenders().viewSendQuit();
    EXPECT_TRUE(frame.sent.empty());
}

} // namespace
} // namespace billiards::testing
