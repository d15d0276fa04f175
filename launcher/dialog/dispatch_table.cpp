// Which handler takes which portal message. Ids without a row are consumed
// and ignored; a subject that handles more messages adds its rows here.
#include "launcher/dialog/dispatch_table.h"

#include "launcher/dialog/launcher_dialog.h"
#include "launcher/protocol/portal_catalogue.h"

namespace launcher {
namespace {

struct Row {
    uint16_t id;
    PortalHandler handler;
};

constexpr Row dispatchTable[] = {
    {SV_LOGIN_RESULT, &CLauncherDlg::onLoginResult},
    {SV_VERSION_VERDICT, &CLauncherDlg::onVersionVerdict},
    {SV_START_PIPE, &CLauncherDlg::startGamePipe},
    {SV_GAME_INFO, &CLauncherDlg::onGameInfo},
    {SV_BLACKLIST, &CLauncherDlg::onBlacklist},
    {SV_DUPLICATE_LOGIN, &CLauncherDlg::onDuplicateLogin},
    {SV_START_INET, &CLauncherDlg::startGameInet},
};

} // namespace

PortalHandler portalHandler(uint16_t id)
{
    for (const Row& row : dispatchTable)
        if (row.id == id)
            return row.handler;
    return nullptr;
}

void CLauncherDlg::dispatchPortalMessage(CPortalPacket& message)
{
    if (PortalHandler handler = portalHandler(message.messageId()))
        (this->*handler)(message);
}

void CLauncherDlg::preDispatchPortalMessage(CPortalPacket&)
{
    // While the registration dialog runs only its ID check's answer is
    // taken (by that dialog's subject); every other message is dropped.
}

} // namespace launcher
