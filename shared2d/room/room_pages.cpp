/*
 * Builds the table of the room's fourteen popup pages and adds them in one call. Pages that differ
 * from the stock question, notice or waiting form are made first and adjusted, then placed in the
 * table by key. Other room code refers to pages by these keys, so a key and its meaning must stay
 * together.
 */
#include "framework2d/login/screen_pages.h"
#include "platform/window/virtual_keys.h"
#include "shared2d/room/room_functions.h"

namespace shared2d {

int roomAddPages(fw2d::Popup& popup, const char* receivingGameUtf8, const char* leaveQuestionUtf8)
{
    constexpr int32_t votePageIcon = 8;
    constexpr int32_t systemPageIcon = 6;
    fw2d::ScreenPage leave = fw2d::questionPage(3, 20, 5, 3, 1);
    leave.textUtf8 = leaveQuestionUtf8;
    fw2d::ScreenPage reserve = fw2d::questionPage(4, 20, 5, 3, 1);
    reserve.textUtf8 = "나가기 예약을 하시겠습니까?";
    fw2d::ScreenPage system = fw2d::noticePage(10, 30, 15, 1, systemPageIcon, "시스템 메시지 입니다.");
    // Esc takes the first slot of the page's first key set, in place of what noticePage put there.
    system.keysA[0] = plat::VK_ESCAPE;
    fw2d::ScreenPage vote = fw2d::questionPage(12, 20, 11, 1, votePageIcon);
    vote.keysB[0] = 0;
    // The flags are replaced as a whole, so whatever questionPage set is lost unless it is named
    // here.
    vote.flags = uint32_t(fw2d::PageShown) | uint32_t(fw2d::PopupPicture);
    fw2d::ScreenPage expelled = fw2d::noticePage(13, 20, 5, 1, votePageIcon, "추방 투표 중입니다.");
    // With no buttons and its first key cleared, the page is a plain display and asks for no
    // answer.
    expelled.buttons = fw2d::PopupNoButtons;
    expelled.keysA[0] = 0;
    const fw2d::ScreenPage pages[] = {
        fw2d::hiddenPage(0),
        fw2d::waitingPage(1, 20, 5, receivingGameUtf8, 10000),
        fw2d::noticePage(2, 20, 5, 2, 2, "서버에서 응답이 없습니다."),
        leave,
        reserve,
        fw2d::noticePage(5, 20, 5, 2, 2, "방을 찾을 수 없습니다."),
        fw2d::noticePage(6, 20, 5, 2, 2, "방의 인원이 꽉 찾습니다."),
        fw2d::noticePage(7, 20, 5, 1, 0, "서버와의 접속이 종료 됐습니다."),
        fw2d::noticePage(8, 20, 5, 3, 0, "이미 나가기 예약이 돼있습니다."),
        fw2d::waitingPage(9, 20, 5, "서버 정보를 받고 있습니다.", 10000),
        system,
        fw2d::waitingPage(11, 20, 5, "플레이어 정보를 받는 중입니다.", 20000),
        vote,
        expelled,
    };
    return fw2d::addScreenPages(popup, pages, sizeof pages / sizeof pages[0]);
}

} // namespace shared2d
