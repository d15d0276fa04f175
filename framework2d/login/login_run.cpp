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

// Sends the sequence on the first tick that sees the connection up while
// the connecting page is current, then waits for the answer on its page.
void sendSequenceWhenDue(LoginScreen& screen, NetSession& net, Popup& popup)
{
    if (screen.sequenceSent || !net.socket.connected || popup.currentKey != LoginPageConnecting)
        return;
    LaunchArguments& launch = launchArguments();
    loginSendSequence(net, launch.userId, launch.password, appResources().clientVersion);
    // The password served its one purpose.
    forgetLaunchPassword(launch);
    screen.sequenceSent = 1;
    popupShow(popup, LoginPageLoggingIn);
}

// The waiting pages time out to the no-answer page.
void watchTimeOuts(Popup& popup)
{
    uint32_t timedOut = popupTimedOut(popup);
    if (timedOut == LoginPageLoggingIn || timedOut == LoginPageConnecting)
        popupGoTo(popup, LoginPageNoAnswer);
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
    watchTimeOuts(popup);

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
            if (page != popupNoPage)
                popupGoTo(popup, page);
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
            popupGoTo(popup, LoginPageServerFull);
            packetConsume(net);
            break;
        case MsgDisconnect:
            // A connect that failed or a send that broke comes here while
            // a waiting page is up: the server never answered.
            popupGoTo(popup, isWaitingPage(popup.currentKey) ? LoginPageNoAnswer : LoginPageConnectionEnded);
            packetConsume(net);
            return;
        default:
            popupGoTo(popup, LoginPageConnectionEnded);
            packetConsume(net);
            return;
        }
    }
}

} // namespace fw2d
