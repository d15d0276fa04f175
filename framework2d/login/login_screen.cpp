/*
 * Drives the login screen as a small state machine: build the screen and its popup pages, start
 * the connection, then draw and run the login on each tick. The sub-state in
 * screenSubStates().login names the next stage; init sets it to 1 and connect to 2, and the step
 * function reads it again after each. The variant, the pool-allocated record and the support
 * address are kept in the current login context, which a scoped object can replace. Clicks and
 * close requests come in through hooks that init installs, and both act on the shared main popup.
 */
#include "framework2d/login/login_screen.h"

#include "framework2d/gfx/display.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/core/utilities.h"
#include "framework2d/net/net_settings.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/time/clock.h"

#include <cstdio>
#include <vector>

namespace fw2d {
namespace {

// Returns a reference to the pointer itself, so that assigning it redirects every later
// loginContext() call; until then the static context is in use.
LoginContext*& currentLogin()
{
    static LoginContext program;
    static LoginContext* current = &program;
    return current;
}

// The support address of the suspended-ID page, from the settings file
// beside the program; empty when the file or the entry is missing.
void readSupportAddress(char* out, std::size_t size)
{
    out[0] = '\0';
    std::FILE* f = plat::openFile(kNetSettingsFile, "rb");
    if (!f)
        return;
    std::vector<char> text;
    char buf[4096];
    std::size_t n;
    // Full chunks of 4096 bytes reach the limit of 2^20 after 256 rounds; the chunk read next is
    // dropped and the parser gets the text up to there.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (1u << 20))
        text.insert(text.end(), buf, buf + n);
    std::fclose(f);
    parseSupportAddress(text.data(), text.size(), out, size);
}

} // namespace

LoginContext& loginContext() { return *currentLogin(); }

// The earlier pointer is saved in the initializer list, before the body redirects it. Nested
// scopes must end in reverse order, or a pointer to a destroyed context would be put back.
ScopedLoginContext::ScopedLoginContext() : mine_(std::make_unique<LoginContext>()), earlier_(currentLogin())
{
    currentLogin() = mine_.get();
}

ScopedLoginContext::~ScopedLoginContext() { currentLogin() = earlier_; }

// Keeps the address and not a copy, so the variant must live as long as the context uses it.
void loginSetVariant(const LoginVariant& variant) { loginContext().variant = &variant; }

int loginScreenStep()
{
    uint32_t& sub = screenSubStates().login;
    // Build and connect advance the sub-state, so that both and the first
    // run happen in one tick.
    for (;;) {
        switch (sub) {
        case 0:
            if (!loginScreenInit()) {
                screenLeaveToQuit();
                return 0;
            }
            // Leaves only the switch: the loop then reads the sub-state that the stage has just
            // advanced.
            break;
        case 1:
            if (!loginConnect()) {
                screenLeaveToQuit();
                return 0;
            }
            break;
        case 2:
            return loginScreenRun();
        default:
            screenLeaveToQuit();
            return 0;
        }
    }
}

int loginScreenInit()
{
    NetSession& net = netSession();
    if (!netCreateSocket(net.socket))
        return 0;
    const LaunchArguments& launch = launchArguments();
    netSetServer(net.socket, launch.host, launch.port);
    packetResetForConnection(net);

    WorkPools& pools = workPools();
    // Both pools are reset before anything is taken from them below; a later reset would take back
    // the memory of the record and the board.
    poolReset(pools.screen);
    poolReset(pools.image);
    LoginContext& context = loginContext();
    context.screen = poolAllocArray<LoginScreen>(pools.screen, 1);
    if (!context.screen) {
        errorBox(plat::cp949("메모리").c_str(), "%s", plat::cp949("이미지 작업용 메모리가 모자랍니다.").c_str());
        return 0;
    }
    if (!imageLoad(context.screen->board, loginBoardFile, &pools.image, 0)) {
        errorBox(plat::cp949("에러").c_str(), "%s",
                 plat::cp949("로그인용 이미지 데이터파일이 없거나 손상 돼었습니다.").c_str());
        return 0;
    }

    // Must come before loginAddPages, because page 12 is built with this address.
    readSupportAddress(context.supportAddress, sizeof context.supportAddress);
    Popup& popup = mainPopup();
    popupResetPages(popup);
    loginAddPages(popup, *context.variant);
    popupShow(popup, LoginPageNone);

    inputReset(mainMouse());
    // Reached only when every step above worked; a failure returns 0 with the sub-state unchanged,
    // and the step function leaves to quit.
    screenSubStates().login = 1;
    setClickHook(loginOnClick);
    setCloseHook(loginAskQuitOnClose);
    return 1;
}

int loginConnect()
{
    NetSession& net = netSession();
    if (!netResolveServer(net.socket))
        return 0;
    // Set before the connect is tried, so a failed connect also goes on to the running stage,
    // where the no-answer page is drawn and its button ends the program. loginOnClick ignores
    // clicks until this value is 2.
    screenSubStates().login = 2;
    if (netConnect(net.socket, shell().mainWindow, WM_SOCKET_NOTIFY))
        popupGoTo(mainPopup(), LoginPageConnecting);
    else
        popupGoTo(mainPopup(), LoginPageNoAnswer);
    return 1;
}

int loginScreenRun()
{
    loginScreenDraw();
    loginRun();
    return 1;
}

void loginScreenDraw()
{
    drawBegin();
    if (plat::TextPainter* dc = drawDC())
        dc->setBkMode(plat::TRANSPARENT);
    selectFont(appFonts().normal16);
    if (LoginScreen* screen = loginContext().screen)
        imageBlit(screen->board);
    popupDraw(mainPopup());
    drawEnd();
    presentFrame();
}

void loginOnClick()
{
    if (screenSubStates().login != 2 || !shell().appActive)
        return;
    Popup& popup = mainPopup();
    int button = popupClick(popup);
    if (button == 0)
        return;
    switch (popup.currentKey) {
    case LoginPageQuit:
        // Button 1 confirms the quit; the other answer only takes the question down.
        if (button == 1)
            screenLeaveToQuit();
        else
            popupShow(popup, LoginPageNone);
        break;
    case LoginPageNoAnswer:
    case LoginPageNoSuchId:
    case LoginPageWrongPassword:
    case LoginPageServerFailure:
    case LoginPageAlreadyIn:
    case LoginPageConnectionEnded:
    case LoginPageServerFull:
    case LoginPageNoMoney:
    case LoginPageSuspended:
    case LoginPageUnderAge:
    case LoginPageWrongVersion:
    case LoginPageNoChannel:
        // Every refusal ends the program.
        popupShow(popup, LoginPageNone);
        screenLeaveToQuit();
        break;
    default:
        break;
    }
}

void loginAskQuitOnClose()
{
    // With the popup's priorities: a waiting page stays, and so does its time-out.
    Popup& popup = mainPopup();
    if (popup.currentKey != LoginPageQuit)
        popupGoTo(popup, LoginPageQuit);
}

} // namespace fw2d
