/*
 * Gives the server one handler for each launcher message that the demo answers. The replies come
 * from the options or are fixed, and no handler looks at what an earlier message brought:
 * CL_PROCEED is answered the same with or without a login. The handlers hold copies of what they
 * need, so `options` may go once serveDemoPortal() returns.
 */
#include "peers/portal/demo_portal.h"

#include "launcher/protocol/account_messages.h"
#include "launcher/protocol/portal_messages.h"
#include "platform/encoding/cp949.h"

namespace peer {

void serveDemoPortal(PortalServer& server, const DemoPortalOptions& options)
{
    launcher::GameInfoMessage info;
    // The title is converted once, here; every hello then gets the same record.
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
        // Without the check for an empty value, a login that carries none would match a setting
        // that was left empty. The login's other fields play no part in the answer.
        bool known = !login.passwordValue.empty() &&
                     (login.passwordValue == settings.passwordValueA || login.passwordValue == settings.passwordValueB);
        replies.send(launcher::writeLoginResult({static_cast<uint8_t>(known ? 0 : 2), 0}));
    });
    // The account messages: every ID but "taken" is free and registers, the
    // registration information is a fixed record, a billing number gets a
    // year from 2000-01-01.
    server.handle(launcher::CL_ID_CHECK, [](const RecordedPortalMessage& m, PortalReplies& replies) {
        launcher::CPortalPacket p = m.packet();
        replies.send(launcher::writeByte(launcher::SV_ID_CHECK_RESULT, launcher::readIdCheck(p) == "taken" ? 1 : 0));
    });
    server.handle(launcher::CL_NEW_USER, [](const RecordedPortalMessage& m, PortalReplies& replies) {
        launcher::CPortalPacket p = m.packet();
        // The two answers run opposite ways: for "taken" the ID check sends 1 and the registration
        // sends 0.
        replies.send(launcher::writeByte(launcher::SV_NEW_USER_RESULT, launcher::readNewUser(p).userId == "taken" ? 0 : 1));
    });
    server.handle(launcher::CL_USER_INFO_REQUEST, [](const RecordedPortalMessage&, PortalReplies& replies) {
        replies.send(launcher::writeUserInfo(launcher::SV_USER_INFO,
                                             {"demo", plat::cp949("홍길동"), "800101-1234567", "", "", ""}));
    });
    // The change is acknowledged with 1 but kept nowhere, so a later CL_USER_INFO_REQUEST still
    // gets the fixed record.
    server.handle(launcher::CL_USER_INFO_CHANGE, [](const RecordedPortalMessage&, PortalReplies& replies) {
        replies.send(launcher::writeByte(launcher::SV_USER_INFO_RESULT, 1));
    });
    server.handle(launcher::CL_PAID_REGISTER, [](const RecordedPortalMessage&, PortalReplies& replies) {
        // Both times are seconds since 1970 in UTC: 946684800 is 2000-01-01 and 978307200 is
        // 2001-01-01, which is 366 days of 86400 seconds later, 2000 being a leap year.
        replies.send(launcher::writePaidRegisterResult({0, 946684800u, 978307200u}));
    });
    // Going on starts the game against the demo's game server.
    launcher::StartInetMessage start{"", 1, options.gameHost, options.gamePort};
    server.handle(launcher::CL_PROCEED, [start](const RecordedPortalMessage& m, PortalReplies& replies) {
        launcher::CPortalPacket p = m.packet();
        // A byte other than 1 gets no reply at all.
        if (launcher::readByte(p, 0) == 1)
            replies.send(launcher::writeStartInet(start));
    });
}

} // namespace peer
