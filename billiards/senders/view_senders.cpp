/*
 * Turns the view's current state into client messages: each sender fills one request, encodes it
 * and passes the block to the frame at once. Nothing is queued or kept here, so a message carries
 * the values of the moment of the call. Most messages name the user by uid(), read from the user
 * record, so that record must be filled before they go out. Only the leave reservation writes to
 * the view; the other senders just read it and the score panel.
 */
#include "billiards/senders/view_senders.h"

#include "billiards/panel/score_panel.h"
#include "billiards/physics/shot_rules.h"
#include "billiards/protocol/client_records.h"

#include <algorithm>

namespace billiards {

// Login takes the id from m_userId, not from the user record that uid() reads.
void ViewSenders::viewSendLogin() { frame_.frameSendMessage(encode(LoginRequest{view_.m_userId, view_.m_gameType})); }
void ViewSenders::viewSendQuit() { frame_.frameSendMessage(encode(QuitRequest{uid()})); }

void ViewSenders::viewSendJoinRoom(int32_t room, const std::string& password)
{
    frame_.frameSendMessage(encode(JoinRoomRequest{room, password}));
}

void ViewSenders::viewSendLeave() { frame_.frameSendMessage(encode(LeaveRequest{uid()})); }
void ViewSenders::viewSendChat(const std::string& text) { frame_.frameSendMessage(encode(ChatRequest{uid(), text})); }
void ViewSenders::viewSendRoomInfo(int32_t room) { frame_.frameSendMessage(encode(RoomInfoRequest{room})); }

void ViewSenders::viewSendCreateRoom(const std::string& title, const std::string& password, int32_t room,
                                     int32_t /*unused*/, int32_t maxPlayers, int32_t passwordFlag)
{
    // The request takes the room number first, unlike the parameters, and any nonzero passwordFlag
    // goes out as 1.
    frame_.frameSendMessage(
        encode(CreateRoomRequest{room, title, password, maxPlayers, passwordFlag ? 1 : 0, view_.m_gameType}));
}

void ViewSenders::viewSendUserInfo(const std::string& name)
{
    frame_.frameSendMessage(encode(UserInfoRequest{uid(), name}));
}

void ViewSenders::viewSendRoomOption(int32_t value) { frame_.frameSendMessage(encode(RoomOptionRequest{uid(), value})); }
void ViewSenders::viewSendTeam1() { frame_.frameSendMessage(encode(TeamRequest{uid(), 1})); }
void ViewSenders::viewSendTeam0() { frame_.frameSendMessage(encode(TeamRequest{uid(), 0})); }
void ViewSenders::viewSendGameRequest() { frame_.frameSendMessage(encode(GameRequestRequest{uid(), 1})); }
void ViewSenders::viewSendGameCancel() { frame_.frameSendMessage(encode(GameRequestRequest{uid(), 0})); }
void ViewSenders::viewSendGameStart() { frame_.frameSendMessage(encodeCodeOnly(CM_GAME_START)); }

void ViewSenders::viewSendAim() { frame_.frameSendMessage(encode(AimRequest{uid(), view_.m_aimX, view_.m_aimY})); }

void ViewSenders::viewSendShot(float aimX, float aimY, int32_t power, float sideAngle, float verticalAngle)
{
    ShotMessage s;
    s.valid = 1;
    s.shooter = uid();
    s.aimX = aimX;
    s.aimY = aimY;
    s.power = power;
    s.sideAngle = sideAngle;
    s.verticalAngle = verticalAngle;
    // Every slot is copied whatever m_ballCount says; inPlay tells the receiver which positions
    // count.
    for (int i = 0; i < kBallSlots; ++i) {
        s.x[i] = static_cast<float>(view_.m_balls[i].x);
        s.y[i] = static_cast<float>(view_.m_balls[i].y);
        s.inPlay[i] = view_.m_balls[i].inPlay;
    }
    frame_.frameSendMessage(encode(s));
}

void ViewSenders::viewSendShotEnd()
{
    ShotResult result = viewShotResult(view_);
    if (view_.m_gameType == GameFifteen) {
        std::vector<int32_t> balls = result.pocketTexts;
        // Sorts a copy, so pockets made in the order 9, 2, 5 go out as 2, 5, 9 while the result
        // keeps its own order.
        std::sort(balls.begin(), balls.end());
        for (int32_t ball : balls)
            viewSendPocketText(ball);
    }
    ShotEndReport r;
    r.userId = uid();
    r.result = result.result;
    // The clamp keeps the index inside the ball arrays. With a count of 3, slots 0 to 2 are
    // written and the rest keep the report's initial values.
    int count = std::clamp(view_.m_ballCount, 0, kBallSlots);
    for (int i = 0; i < count; ++i) {
        const CBall& b = view_.m_balls[i];
        if (b.inPlay) {
            r.x[i] = static_cast<float>(b.x);
            r.y[i] = static_cast<float>(b.y);
            r.state[i] = 1;
        } else {
            r.x[i] = -1.0f;
            r.y[i] = -1.0f;
            r.state[i] = 0;
        }
    }
    frame_.frameSendMessage(encode(r));
}

void ViewSenders::viewSendBallFix(int32_t ball)
{
    // The check must come before the reference below, which would otherwise index outside m_balls.
    if (ball < 0 || ball >= kBallSlots)
        return;
    const CBall& b = view_.m_balls[ball];
    frame_.frameSendMessage(encode(BallFixRequest{uid(), ball, static_cast<float>(b.x), static_cast<float>(b.y)}));
}

void ViewSenders::viewSendTimeLimit()
{
    frame_.frameSendMessage(encode(TimeLimitRequest{panel_.scorePanelGetTimeLimit() * 60}));
}

void ViewSenders::viewSendGiveupMode()
{
    // A mode of 0 asks for 1 and any other value asks for 0. Until the field changes, repeated
    // calls send the same request.
    frame_.frameSendMessage(encode(GiveupModeRequest{uid(), view_.m_giveupAllowed == 0 ? 1 : 0}));
}

void ViewSenders::viewSendGiveup() { frame_.frameSendMessage(encode(GiveupRequest{uid()})); }

void ViewSenders::viewSendLeaveReserve()
{
    // The flip stays in the view even if the frame drops the block, so two calls in a row carry
    // opposite values.
    view_.m_leaveReserved = view_.m_leaveReserved ? 0 : 1;
    frame_.frameSendMessage(encode(LeaveReserveRequest{view_.m_leaveReserved, uid()}));
}

void ViewSenders::viewSendKeepAlive() { frame_.frameSendMessage(encodeCodeOnly(CM_KEEPALIVE)); }
void ViewSenders::viewSendPocketText(int32_t ball) { frame_.frameSendMessage(encode(PocketText{uid(), ball})); }

} // namespace billiards
