#include "framework2d/login/login_messages.h"
#include "framework2d/login/login_screen.h"

#include "framework2d/net/messages_login.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/time/clock.h"

namespace fw2d {
namespace {

void stopWaiting(LoginScreen& screen) { screen.waiting = 0; }

// Sends the sequence on the first tick that sees the connection up while
// the login still waits for it: with the connecting page up, or with no page
// at all because the quit question was answered no meanwhile (the login goes
// on without its waiting page).
void sendSequenceWhenDue(LoginScreen& screen, NetSession& net, Popup& popup)
{
    if (screen.sequenceSent || !screen.waiting || !net.socket.connected)
        return;
    if (popup.currentKey != LoginPageConnecting && popup.currentKey != LoginPageNone)
        return;
    const LaunchArguments& launch = launchArguments();
    loginSendSequence(net, launch.userId, launch.password, appResources().clientVersion);
    screen.sequenceSent = 1;
    screen.waitStart = plat::timeGetTime();
    screen.waitLimit = loginAnswerTimeOutMs;
    popupShow(popup, LoginPageLoggingIn);
}

// The waiting pages time out to the no-answer page. When the quit question
// took the waiting page away and was answered no, the screen's own deadline
// stands in for the page's, so a silent server still ends in that page.
void watchTimeOuts(LoginScreen& screen, Popup& popup)
{
    uint32_t timedOut = popupTimedOut(popup);
    bool pageTimedOut = timedOut == LoginPageLoggingIn || timedOut == LoginPageConnecting;
    bool ownTimedOut = screen.waiting && popup.currentKey == LoginPageNone &&
                       plat::timeGetTime() - screen.waitStart >= screen.waitLimit;
    if (pageTimedOut || ownTimedOut) {
        stopWaiting(screen);
        popupGoTo(popup, LoginPageNoAnswer);
    }
}

bool isWaitingPage(uint32_t key) { return key == LoginPageLoggingIn || key == LoginPageConnecting; }

} // namespace

void loginRun()
{
    LoginContext& context = loginContext();
    if (!context.screen)
        return;
    LoginScreen& screen = *context.screen;
    const LoginVariant& variant = *context.variant;
    NetSession& net = netSession();
    Popup& popup = mainPopup();

    sendSequenceWhenDue(screen, net, popup);
    watchTimeOuts(screen, popup);

    while (const uint8_t* m = packetNext(net)) {
        MessageReader message(m, net.receive.fill);
        uint16_t code = message.code();
        // A message shorter than its layout counts as one the screen does not know.
        if ((code == MsgLoginRefused && message.length() < LoginRefusedLayout::minLength) ||
            (code == MsgLoginAccepted && message.length() < LoginAcceptedLayout::length))
            code = 0;

        switch (code) {
        case MsgLoginRefused: {
            uint16_t reason = message.u16(LoginRefusedLayout::reason);
            uint32_t page = reason < variant.refusalPages.size() ? variant.refusalPages[reason] : popupNoPage;
            if (page != popupNoPage) {
                stopWaiting(screen);
                popupGoTo(popup, page);
            }
            packetConsume(net);
            break;
        }
        case MsgLoginAccepted:
            if (PlayerRecord* record = playerRecord())
                loginFillPlayer(message, *record, variant.takesEventResult);
            switchScreen(screenNumbers().channel);
            screenSubStates().channel = 0;
            packetConsume(net);
            return;
        case MsgServerFull:
            stopWaiting(screen);
            popupGoTo(popup, LoginPageServerFull);
            packetConsume(net);
            break;
        case MsgDisconnect:
            // A connect that failed or a send that broke comes here while
            // a waiting page is up: the server never answered.
            stopWaiting(screen);
            popupGoTo(popup, isWaitingPage(popup.currentKey) ? LoginPageNoAnswer : LoginPageConnectionEnded);
            packetConsume(net);
            return;
        default:
            stopWaiting(screen);
            popupGoTo(popup, LoginPageConnectionEnded);
            packetConsume(net);
            return;
        }
    }
}

} // namespace fw2d
