// A replayed stroke on the view's table: the frames drawn while it plays
// show its hit point, and its cue ball is the one the camera turns to; a
// game that starts while it plays takes the table back for the player.
#include "billiards/handlers/game_handlers.h"
#include "billiards/protocol/server_records.h"
#include "billiards/view/tests/view_fixture.h"

namespace billiards::testing {
namespace {

class ViewReplayTest : public ViewTest {
protected:
    // A stroke of ball 1 with side spin and draw, by a shooter of level 30
    // (side factor 0.4, vertical factor 0.3).
    static ShotRecord spunStroke()
    {
        ShotRecord r;
        r.gameType = 0;
        r.power = 300;
        r.cueBall = 1;
        r.x = {200, 350, 500};
        r.y = {250, 250, 250};
        r.inPlay = {1, 1, 1};
        r.sideAngle = 0.2f;
        r.verticalAngle = 0.1f;
        r.aimX = 800.0f;
        r.aimY = 400.0f;
        r.shooterIndex = 0;
        r.handicaps = {30, 150, 150, 150};
        return r;
    }
};

TEST_F(ViewReplayTest, TheFramesOfAReplayedStrokeShowItsHitPoint)
{
    CMorvellView& v = started(7100);
    v.viewEnterTable();
    v.m_recorder.shotRecorderAppend(spunStroke());
    v.replayPlayStep();
    ASSERT_EQ(f().m_replayPlaying, 1);
    ASSERT_EQ(f().m_spinOffsetX, -22);
    ASSERT_EQ(f().m_spinOffsetY, 32);
    for (int frame = 0; frame < 3; ++frame) {
        v.viewRenderFrame();
        EXPECT_EQ(f().m_spinOffsetX, -22) << "frame " << frame;
        EXPECT_EQ(f().m_spinOffsetY, 32) << "frame " << frame;
    }
    EXPECT_EQ(f().m_currentBall, 1);
    // The camera turned to the record's cue ball (scene units: x 0.625).
    EXPECT_NEAR(f().m_lookAt.x, 350.0 * 0.625, 20.0);
}

TEST_F(ViewReplayTest, OutsideAReplayTheNextBallsHitPointStartsAtTheCentre)
{
    CMorvellView& v = started(7100);
    v.viewEnterTable();
    f().m_spinOffsetX = 12;
    f().m_spinOffsetY = -7;
    v.viewSelectBall(1);
    v.viewRenderFrame();
    EXPECT_EQ(f().m_spinOffsetX, 0);
    EXPECT_EQ(f().m_spinOffsetY, 0);
}

// The server starts a game (the player shoots first) while a practice
// replay still plays: from the first frames of the game the player's mouse
// turns the aim.
TEST_F(ViewReplayTest, AGameThatStartsDuringAReplayLeavesThePlayerAiming)
{
    CMorvellView& v = started(7100);
    v.viewEnterTable();
    v.viewStartPractice();
    v.m_recorder.shotRecorderAppend(spunStroke());
    v.replayPlayStep();
    v.viewRenderFrame();
    ASSERT_EQ(f().m_replayPlaying, 1);

    GameHandlers handlers(v, frame);
    const std::string me = f().m_userId;
    RoomStateMessage room;
    room.room = 1;
    room.title = "table";
    room.inGame = 1;
    for (const std::string& name : {me, std::string("robot")}) {
        RoomMember member;
        member.name = name;
        member.inGameValue = 1;
        room.members.push_back(member);
    }
    handlers.frameDispatchMessage(encode(room));
    GameStartMessage start;
    start.status = 1;
    start.firstShooter = me;
    start.x = {200.0f, 750.0f, 500.0f};
    start.y = {250.0f, 250.0f, 250.0f};
    start.cueBall = 0;
    handlers.frameDispatchMessage(encode(start));
    v.viewRenderFrame();
    v.viewRenderFrame();
    EXPECT_EQ(f().m_replayPlaying, 0);
    EXPECT_EQ(f().m_ownTurn, 1);

    const float aimX = f().m_aimX, aimY = f().m_aimY;
    v.OnMouseMove(0, 460, 400);  // a move to the right turns the camera
    v.viewRenderFrame();
    EXPECT_TRUE(f().m_aimX != aimX || f().m_aimY != aimY) << "the aim did not follow the mouse";
    EXPECT_EQ(v.m_timers.count(10), 0u) << "no replayed shot is due in the game";
}

} // namespace
} // namespace billiards::testing
