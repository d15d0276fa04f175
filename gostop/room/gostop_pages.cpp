// The room's popup pages.
#include "framework2d/login/screen_pages.h"
#include "gostop/room/gostop_room.h"
#include "platform/window/virtual_keys.h"

namespace gostop {

// Builds the table of popup pages the room can show and hands it to the shared popup, returning
// what addScreenPages returns. Handlers later select a page by its key.
int gsRoomAddPages(fw2d::Popup& popup)
{
    using fw2d::ScreenPage;
    ScreenPage leave = fw2d::questionPage(GostopPageLeaveQuestion, 20, 5, 3, 0);
    leave.textUtf8 = "고스톱 게임에서 나가시겠습니까?";
    ScreenPage reserve = fw2d::questionPage(GostopPageReserveQuestion, 20, 5, 3, 0);
    reserve.textUtf8 = "나가기 예약을 하시겠습니까?";
    ScreenPage system = fw2d::noticePage(GostopPageSystem, 30, 15, 1, 6, "시스템 메시지 입니다.");
    system.keysA[0] = plat::VK_ESCAPE;
    // The last argument of a waiting page is its time limit. When one of the three runs out,
    // gsDispatchMessages switches to GostopPageNoAnswer, so a new waiting page has to be added to
    // that test as well.
    const ScreenPage pages[] = {
        fw2d::hiddenPage(GostopPageNone),
        fw2d::waitingPage(GostopPageReceivingGame, 20, 5, "고스톱 게임 정보를 받고 있습니다.", 10000),
        fw2d::noticePage(GostopPageNoAnswer, 20, 5, 2, 0, "서버에서 응답이 없습니다."),
        leave,
        reserve,
        fw2d::noticePage(GostopPageNoRoom, 20, 5, 2, 0, "방을 찾을 수 없습니다."),
        fw2d::noticePage(GostopPageRoomFull, 20, 5, 2, 0, "방의 인원이 꽉 찾습니다."),
        fw2d::noticePage(GostopPageConnectionEnded, 20, 5, 1, 0, "서버와의 접속이 종료 됐습니다."),
        fw2d::noticePage(GostopPageAlreadyReserved, 20, 5, 3, 0, "이미 나가기 예약이 돼있습니다."),
        fw2d::waitingPage(GostopPageReceivingServer, 20, 5, "서버 정보를 받고 있습니다.", 10000),
        system,
        fw2d::waitingPage(GostopPageReceivingPlayer, 20, 5, "플레이어 정보를 받는 중입니다.", 20000),
    };
    // The count comes from the array, so a new page needs only its entry above.
    return fw2d::addScreenPages(popup, pages, sizeof pages / sizeof pages[0]);
}

} // namespace gostop
