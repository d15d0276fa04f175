/*
 * Builds the popup pages of the channel screen and offers them as two variants, one with the pages
 * of the all-in event and one without. When the screen is set up, the variant's pages go into the
 * main popup, and the message handling then switches between them by key. The page arrays live as
 * long as the program.
 */
#include "framework2d/channel/channel_screen.h"

#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

#include <vector>

namespace fw2d {
namespace {

// The text here stands in only until a chat notice comes: channelHandleMessages sets the server's
// text before it brings the page up.
ScreenPage systemPage()
{
    ScreenPage p = noticePage(ChannelPageSystem, 30, 15, 2, 6, "시스템 메시지 입니다.");
    p.keysA[0] = plat::VK_ESCAPE;
    return p;
}

ScreenPage eventDrawPage()
{
    // Without a button the page waits for revealEventPrize, which acts only while this page is
    // current and replaces it after 1500 ms.
    ScreenPage p = noticePage(ChannelPageEventDraw, 20, 5, 2, 0, "올인 이벤트 추첨 중입니다.");
    p.buttons = PopupNoButtons;
    return p;
}

std::vector<ScreenPage> channelPages(bool allInEvent)
{
    // When one of the two waiting pages times out, channelHandleMessages moves on to its no-answer
    // page.
    std::vector<ScreenPage> pages = {
        hiddenPage(ChannelPageNone),
        waitingPage(ChannelPageReceiving, 20, 5, "채널 정보를 받는 중입니다.", channelWaitTimeOutMs),
        noticePage(ChannelPageNoAnswer, 20, 5, 2, 2, "서버에서 응답이 없습니다."),
        questionPage(ChannelPageQuit, 20, 5, 3, 1),
        noticePage(ChannelPageConnectionEnded, 20, 5, 1, 0, "서버와의 접속이 종료 됐습니다."),
        noticePage(ChannelPageFull, 20, 5, 2, 2, "채널의 최대 인원을 초과 했습니다.", plat::VK_ESCAPE),
        waitingPage(ChannelPageEntering, 20, 5, "로비 정보를 받는 중입니다.", channelWaitTimeOutMs),
        noticePage(ChannelPageEnterNoAnswer, 20, 5, 2, 2, "서버에서 응답이 없습니다."),
        systemPage(),
        noticePage(ChannelPageNoChannel, 26, 6, 2, 6,
                   "게임에 참가 할수 있는 채널이 없습니다.\r\n홈페이지에서 본인에 맞는 채널을 선택하세요."),
    };
    if (!allInEvent)
        return pages;
    // The texts give won, the prize constants units of 100 won: 500만원 is 5,000,000 won, so
    // eventPrize500 is 50000. Change both together.
    pages.push_back(eventDrawPage());
    pages.push_back(noticePage(ChannelPagePrize500, 26, 7, 2, 0,
                               "축하합니다.\r\n+500만원에 당첨 되었습니다.\r\n당신의 금액이 500만원 늘었습니다."));
    pages.push_back(noticePage(ChannelPageNoPrize, 20, 5, 2, 0, "꽝 입니다. 다음 기회를"));
    pages.push_back(noticePage(ChannelPagePrize100, 26, 7, 2, 0,
                               "축하합니다.\r\n+100만원에 당첨 되었습니다.\r\n당신의 금액이 100만원 늘었습니다."));
    pages.push_back(noticePage(ChannelPagePrize1000, 26, 7, 2, 0,
                               "축하합니다.\r\n+1000만원에 당첨 되었습니다.\r\n당신의 금액이 1000만원 늘었습니다."));
    return pages;
}

} // namespace

const ChannelVariant& frameworkChannelVariant()
{
    // The variant keeps a bare pointer into this vector, so the vector must be built first and
    // never grow afterwards.
    static const std::vector<ScreenPage> pages = channelPages(true);
    static const ChannelVariant variant{pages.data(), pages.size(), true};
    return variant;
}

const ChannelVariant& noEventChannelVariant()
{
    static const std::vector<ScreenPage> pages = channelPages(false);
    static const ChannelVariant variant{pages.data(), pages.size(), false};
    return variant;
}

int channelAddPages(Popup& popup, const ChannelVariant& variant)
{
    int all = addScreenPages(popup, variant.pages, variant.pageCount);
    // The profile holds UTF-8 while the popup takes CP949; without a profile the page keeps the
    // text questionPage gave it.
    if (shell().profile)
        popupSetPlainText(popup, ChannelPageQuit, 1, 0, 0, 0, plat::cp949(clientProfile().quitQuestionUtf8).c_str());
    return all;
}

bool channelNoPage()
{
    uint32_t key = mainPopup().currentKey;
    return key == ChannelPageNone || key == popupNoPage;
}

void channelHidePopup() { popupShow(mainPopup(), ChannelPageNone); }

} // namespace fw2d
