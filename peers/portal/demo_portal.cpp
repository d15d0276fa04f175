#include "peers/portal/demo_portal.h"

#include "launcher/protocol/portal_messages.h"
#include "platform/encoding/cp949.h"

namespace peer {

void serveDemoPortal(PortalServer& server, const DemoPortalOptions& options)
{
    launcher::GameInfoMessage info;
    info.title = plat::cp949(options.title);
    info.paidFlag = options.paidFlag;
    info.gameCode = options.gameCode;
    info.currentVersion = options.version;
    server.handle(launcher::CL_HELLO, [info](const RecordedPortalMessage&, PortalReplies& replies) {
        replies.send(launcher::writeGameInfo(info));
    });
    // The password value must be one of the launcher's.
    const launcher::LauncherSettings settings = options.settings;
    server.handle(launcher::CL_LOGIN, [settings](const RecordedPortalMessage& m, PortalReplies& replies) {
        launcher::CPortalPacket p = m.packet();
        launcher::LoginMessage login = launcher::readLogin(p);
        bool known = !login.passwordValue.empty() &&
                     (login.passwordValue == settings.passwordValueA || login.passwordValue == settings.passwordValueB);
        replies.send(launcher::writeLoginResult({static_cast<uint8_t>(known ? 0 : 2), 0}));
    });
    // Going on starts the game against the demo's game server.
    launcher::StartInetMessage start{"", 1, options.gameHost, options.gamePort};
    server.handle(launcher::CL_PROCEED, [start](const RecordedPortalMessage& m, PortalReplies& replies) {
        launcher::CPortalPacket p = m.packet();
        if (launcher::readByte(p, 0) == 1)
            replies.send(launcher::writeStartInet(start));
    });
}

} // namespace peer
