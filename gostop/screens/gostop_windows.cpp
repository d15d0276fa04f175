#include "gostop/screens/gostop_screens.h"

#include "framework2d/player/player_context.h"
#include "framework2d/windows/user_actions.h"
#include "shared2d/screens/my_info_panel.h"

namespace gostop {

fw2d::GameLobbyVariant goStopGameLobbyVariant()
{
    fw2d::GameLobbyVariant v;
    // One file under the names the window gives it in different places.
    v.startBoardFile = "Image\\gostopLobyboard.img";
    v.boardFile = "Image\\gostopLobyboard.img";
    v.wideBoardFile = "Image\\gostopLobyWideBoard.img";
    v.captureBoardFile = "Image\\gostopLobyBoard.img";
    v.startFailTextUtf8 = "Image\\gostopLobyboard.img 데이터파일이 없거나 손상 돼었습니다.";
    v.boardFailTextUtf8 = "Image\\gostoplobyboard.img 데이터파일이 없거나 손상 돼었습니다.";
    v.wideBoardFailTextUtf8 = "Image\\gostopLobyWideBoard.img 데이터파일이 없거나 손상 돼었습니다.";
    v.layoutButton = {514, 548, 527, 561};
    v.refreshWaitingOnMove = true;
    v.drawMyInfo = [] { shared2d::gsGameLobbyDrawMyInfo(fw2d::goStopMoneyClasses(), shared2d::gameLobbyMyInfoPanel()); };
    v.invite = gsInviteUser;
    return v;
}

fw2d::UserInfoVariant goStopUserInfoVariant()
{
    fw2d::UserInfoVariant v;
    v.expelVote = false;
    v.otherMoneyTop = 137;
    v.otherRecordTop = 158;
    return v;
}

void gsInviteUser()
{
    const fw2d::PlayerRecord* record = fw2d::playerRecord();
    // The waiting users' list asks for a choice first; the room's fullness
    // only then.
    if (record && record->waitingOnly == 1 && fw2d::selectedShownRow() < 0)
        return;
    fw2d::inviteIntoRoom(3, fw2d::RoomSeatTable{});
}

} // namespace gostop
