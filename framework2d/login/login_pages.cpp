/*
 * Holds the framework's login popups and the mapping from the server's refusal reasons to them.
 * Table and mapping are joined in one LoginVariant, which loginRun reads to choose a page and
 * loginAddPages uses to put the pages into a popup. Two texts depend on the running client, so the
 * quit question and the suspended notice get theirs after the pages are added.
 */
#include "framework2d/login/login_screen.h"

#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"

#include <iterator>

namespace fw2d {
namespace {

ScreenPage notice(uint32_t key, int32_t columns, int32_t rows, int32_t priority, int32_t icon, const char* text)
{
    return noticePage(key, columns, rows, priority, icon, text);
}

// Page 12's text is made when the pages are added: it names the support
// address of the settings.
ScreenPage suspended() { return notice(LoginPageSuspended, 20, 6, 0, 3, ""); }

const ScreenPage kFrameworkPages[] = {
    hiddenPage(LoginPageNone),
    waitingPage(LoginPageLoggingIn, 18, 5, "로그인 중입니다.", loginAnswerTimeOutMs),
    notice(LoginPageNoAnswer, 20, 5, 2, 2, "서버에서 응답이 없습니다."),
    notice(LoginPageNoSuchId, 20, 5, 0, 3, "존재하지 않는 ID입니다."),
    notice(LoginPageWrongPassword, 20, 5, 0, 3, "비밀번호가 틀렸습니다."),
    notice(LoginPageServerFailure, 20, 6, 0, 3, "서버 접속 실패 입니다.\r\n잠시후에 다시 접속 하십시요."),
    notice(LoginPageAlreadyIn, 20, 5, 0, 2, "이미 로그인한 ID입니다."),
    questionPage(LoginPageQuit, 20, 5, 3, 1),
    notice(LoginPageConnectionEnded, 20, 5, 1, 0, "서버와의 접속이 종료 됐습니다."),
    notice(LoginPageServerFull, 18, 5, 0, 3, "사용자가 많습니다."),
    waitingPage(LoginPageConnecting, 20, 5, "서버에 연결 중입니다.", loginConnectTimeOutMs),
    notice(LoginPageNoMoney, 22, 5, 0, 2, "게임을 하기에 돈이 충분하지 않습니다."),
    suspended(),
    notice(LoginPageUnderAge, 20, 6, 0, 3, "만 19세 미만 미성년자는\r\n게임을 하실 수 없습니다."),
    notice(LoginPageWrongVersion, 26, 6, 0, 3, "게임 버전이 다릅니다.\r\n홈페이지에서 다시 로그인 하시고 실행 하세요."),
    notice(LoginPageNoChannel, 26, 6, 0, 3,
           "게임에 참가 할수 있는 채널이 없습니다.\r\n홈페이지에서 본인에 맞는 채널을 선택하세요."),
};

LoginVariant makeFrameworkVariant()
{
    LoginVariant v;
    v.pages = kFrameworkPages;
    v.pageCount = std::size(kFrameworkPages);
    // Filled first so that a reason not set below, such as 4, shows no popup: loginRun then just
    // consumes the message. The index is the reason the server sent, so reason 2 goes to
    // LoginPageAlreadyIn.
    v.refusalPages.fill(popupNoPage);
    v.refusalPages[0] = LoginPageNoSuchId;
    v.refusalPages[1] = LoginPageWrongPassword;
    v.refusalPages[2] = LoginPageAlreadyIn;
    v.refusalPages[3] = LoginPageServerFailure;
    v.refusalPages[5] = LoginPageNoMoney;
    v.refusalPages[6] = LoginPageSuspended;
    v.refusalPages[7] = LoginPageUnderAge;
    v.refusalPages[8] = LoginPageWrongVersion;
    v.refusalPages[9] = LoginPageNoChannel;
    v.takesEventResult = true;
    return v;
}

} // namespace

const LoginVariant& frameworkLoginVariant()
{
    // Built once, on the first call; later calls return the same object, so callers may keep a
    // pointer to it.
    static const LoginVariant variant = makeFrameworkVariant();
    return variant;
}

int loginAddPages(Popup& popup, const LoginVariant& variant)
{
    int all = addScreenPages(popup, variant.pages, variant.pageCount);
    // Without a profile the quit page stays as questionPage made it.
    if (shell().profile)
        popupSetPlainText(popup, LoginPageQuit, 1, 0, 0, 0, plat::cp949(clientProfile().quitQuestionUtf8).c_str());
    // The address comes from the settings file: an argument, never the format.
    const ScreenPage* page = findScreenPage(variant.pages, variant.pageCount, LoginPageSuspended);
    // An empty text marks the page as one to compose here; a variant with its own wording keeps
    // it, and one without the page is skipped. The text pointer must not be null, because its
    // first character is read.
    if (page && !page->textUtf8[0])
        popupSetText(popup, LoginPageSuspended, page->icon, 0, 0, 0, "%s\r\n%s%s",
                     plat::cp949("사용정지된 아이디 입니다.").c_str(), loginContext().supportAddress,
                     plat::cp949("로 문의해 주세요").c_str());
    // Carries the result of addScreenPages alone; the two text changes do not affect it.
    return all;
}

} // namespace fw2d
