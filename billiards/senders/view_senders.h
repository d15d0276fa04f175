#pragma once
// The view's senders: one per client message. Each builds its block from the
// view's state through the codec and hands it to the frame, which drops it
// when there is no connection. The view and the recording double both send
// through these.
#include "billiards/services/view_services.h"

#include <cstdint>
#include <string>

namespace billiards {

class CScorePanel;

class ViewSenders {
public:
    ViewSenders(ViewFields& view, FrameServices& frame, const CScorePanel& panel)
        : view_(view), frame_(frame), panel_(panel)
    {
    }

    void viewSendLogin();
    void viewSendQuit();
    // The password goes only when it is not empty.
    void viewSendJoinRoom(int32_t room, const std::string& password);
    void viewSendLeave();
    void viewSendChat(const std::string& text);
    void viewSendRoomInfo(int32_t room);
    void viewSendCreateRoom(const std::string& title, const std::string& password, int32_t room, int32_t unused,
                            int32_t maxPlayers, int32_t passwordFlag);
    void viewSendUserInfo(const std::string& name);
    void viewSendRoomOption(int32_t value);
    void viewSendTeam1();
    void viewSendTeam0();
    void viewSendGameRequest();
    void viewSendGameCancel();
    void viewSendGameStart();
    void viewSendAim();
    // The balls before the shot go with it: all 16, positions as floats.
    void viewSendShot(float aimX, float aimY, int32_t power, float sideAngle, float verticalAngle);
    // The finished shot: in the fifteen-ball game one pocket text per
    // pocketed ball first, in ascending order, then CM_SHOT_END with the
    // result and the balls in use (a pocketed ball as -1, -1, 0).
    void viewSendShotEnd();
    // The ball's own position; a number outside 0..15 sends nothing.
    void viewSendBallFix(int32_t ball);
    // The panel's time limit in minutes, sent in seconds.
    void viewSendTimeLimit();
    // Asks for the opposite of the present give-up mode without changing it.
    void viewSendGiveupMode();
    void viewSendGiveup();
    // Flips the leave reservation first and sends the new value.
    void viewSendLeaveReserve();
    void viewSendKeepAlive();
    void viewSendPocketText(int32_t ball);

private:
    const std::string& uid() const { return view_.m_userRecord.userId; }

    ViewFields& view_;
    FrameServices& frame_;
    const CScorePanel& panel_;
};

} // namespace billiards
