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
}

} // namespace peer
