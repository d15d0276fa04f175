/*
 * Describes the lobby's popup pages and adds them to a popup. lobbyPages builds the table of text
 * pages from small helpers that fill in the common values, and frameworkLobbyVariant keeps that
 * table for the whole run. lobbyAddPages adds a variant's table first, then the two form pages,
 * and last the quit question from the client profile. The form pages get their pictures later from
 * lobbyScreenInit, so that step must follow this one.
 */
#include "framework2d/lobby/lobby_screen.h"

#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

#include <vector>

namespace fw2d {
namespace {

// A notice has one button; with escToo set, Esc is passed as an extra key for it, and 0 means no
// extra key.
ScreenPage notice(uint32_t key, int32_t columns, int32_t rows, int32_t priority, int32_t icon, const char* text,
                  bool escToo)
{
    return noticePage(key, columns, rows, priority, icon, text, escToo ? uint16_t(plat::VK_ESCAPE) : uint16_t(0));
}

// Wait pages share one size and one time-out. When it runs out, lobbyHandleMessages replaces the
// page with the no-answer notice.
ScreenPage waiting(uint32_t key, const char* text, uint32_t delayMs)
{
    ScreenPage p = waitingPage(key, 20, 5, text, lobbyWaitTimeOutMs);
    p.delayMs = delayMs;
    return p;
}

ScreenPage question(uint32_t key, int32_t columns, int32_t rows, int32_t priority, int32_t icon, const char* text)
{
    ScreenPage p = questionPage(key, columns, rows, priority, icon);
    p.textUtf8 = text;
    return p;
}

ScreenPage systemPage()
{
    // The text here is only a default: onChatNotice writes the server's text into the page before
    // showing it.
    ScreenPage p = noticePage(LobbyPageSystem, 30, 15, 5, 6, "시스템 메시지 입니다.");
    p.keysA[0] = plat::VK_ESCAPE;
    return p;
}

ScreenPage invitationPage()
{
    // Esc is the first button's key: it accepts.
    ScreenPage p = question(LobbyPageInvitation, 26, 7, 7, 7, "초대 메시지 입니다.");
    p.keysA[0] = plat::VK_ESCAPE;
    // The second button loses its first key, so Esc is not bound to both answers at once.
    p.keysB[0] = 0;
    return p;
}

std::vector<ScreenPage> lobbyPages()
{
    // The quit question has no text here because it comes from the client profile, and the two
    // form pages are missing because addFormPage builds them. Esc is an extra key for refusals the
    // player can simply dismiss, such as a full room or a wrong password, but not for no answer,
    // connection ended, no money or expelled.
    return {
        hiddenPage(LobbyPageNone),
        waiting(LobbyPageReceiving, "대기실 정보를 받는 중입니다.", 1000),
        notice(LobbyPageNoAnswer, 20, 5, 2, 2, "서버에서 응답이 없습니다.", false),
        questionPage(LobbyPageQuit, 20, 5, 3, 1),
        notice(LobbyPageConnectionEnded, 20, 5, 1, 0, "서버와의 접속이 종료 됐습니다.", false),
        waiting(LobbyPageRoomWait, "방 정보를 받는 중입니다.", 500),
        notice(LobbyPageRoomFull, 20, 5, 2, 2, "방의 최대 인원을 초과 했습니다.", true),
        notice(LobbyPageCannotMake, 18, 5, 2, 2, "방을 만들 수 없습니다.", true),
        question(LobbyPageBackToChannel, 20, 5, 3, 1, "이전 메뉴로 가시겠습니까?"),
        notice(LobbyPageSecretLimit, 20, 5, 2, 2, "비밀방을 더이상 만들 수 없습니다.", true),
        notice(LobbyPageCannotEnter, 20, 5, 2, 2, "방에 들어갈 수 없습니다.", true),
        notice(LobbyPageWrongPassword, 20, 5, 2, 2, "비밀번호가 틀립니다.", true),
        notice(LobbyPageNoMoney, 20, 6, 1, 2, "게임을 하기에 돈이 모자랍니다.\r\n홈페이지에서 충전을 하세요", false),
        systemPage(),
        waiting(LobbyPageChannelWait, "채널 정보를 받는 중입니다.", 500),
        waiting(LobbyPagePlayerWait, "플레이어 정보를 받는 중입니다.", 500),
        notice(LobbyPageExpelled, 20, 5, 1, 2, "방장에 의해 퇴장 당하였습니다.", false),
        invitationPage(),
        notice(LobbyPageExpelledRoom, 26, 5, 2, 2, "마지막으로 퇴장당한 방은 들어 갈 수 없습니다.", true),
        notice(LobbyPageTooRich, 26, 7, 2, 2,
               "채널 입장 최대 금액보다\r\n 회원 님의 금액이 2배 이상입니다.\r\n자신에게 맞는 채널을 이용 하여 주세요",
               true),
    };
}

// The two form pages: a picture of the screen's sprite (set when the
// screen is built) and two buttons of their own kinds.
struct FormPage {
    uint32_t key;
    int32_t rows;
    int32_t kindA;
    int32_t kindB;
    int32_t icon;
};

// Returns 0 when the page cannot be added, before any of its settings are touched. Otherwise Enter
// is the key of the first button and Esc that of the second.
int addFormPage(Popup& popup, const FormPage& f)
{
    if (!popupAddPage(popup, f.key, PopupVisible | PopupPicture))
        return 0;
    popupLayoutPage(popup, f.key, -1, -1, 20, f.rows, f.kindA, f.kindB, 3);
    popupSetIcon(popup, f.key, f.icon);
    popupSetKeys1(popup, f.key, plat::VK_RETURN, 0, 0);
    popupSetKeys2(popup, f.key, plat::VK_ESCAPE, 0, 0);
    return 1;
}

} // namespace

const LobbyVariant& frameworkLobbyVariant()
{
    // The variant keeps a pointer into this vector, so the vector is static too, is built first
    // and must not change afterwards.
    static const std::vector<ScreenPage> pages = lobbyPages();
    static const LobbyVariant variant{pages.data(), pages.size()};
    return variant;
}

int lobbyAddPages(Popup& popup, const LobbyVariant& variant)
{
    int all = addScreenPages(popup, variant.pages, variant.pageCount);
    // The `&=` form still adds the later pages after a failure, while a single 0 makes the final
    // result 0.
    all &= addFormPage(popup, {LobbyPageMakeRoom, variant.makeFormRows, 3, 4, 4});
    // The password form's second button cancels: it is the cancel button of
    // the make-room form (kind 3 is that form's confirm button).
    all &= addFormPage(popup, {LobbyPageSecretPassword, 7, 5, 4, 5});
    // The text can be set only after the table has added the quit page. Without a profile the page
    // keeps no question of its own.
    if (shell().profile)
        popupSetPlainText(popup, LobbyPageQuit, 1, 0, 0, 0, plat::cp949(clientProfile().quitQuestionUtf8).c_str());
    return all;
}

} // namespace fw2d
