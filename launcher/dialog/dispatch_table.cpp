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
    {SV_NEW_USER_RESULT, &CLauncherDlg::onNewUserResult},
    {SV_USER_INFO, &CLauncherDlg::onUserInfo},
    {SV_USER_INFO_RESULT, &CLauncherDlg::onUserInfoResult},
    {SV_PAID_REGISTER_RESULT, &CLauncherDlg::onPaidRegisterResult},
    {SV_VERSION_VERDICT, &CLauncherDlg::onVersionVerdict},
    {SV_START_PIPE, &CLauncherDlg::startGamePipe},
    {SV_GAME_INFO, &CLauncherDlg::onGameInfo},
    {SV_BLACKLIST, &CLauncherDlg::onBlacklist},
    {SV_DUPLICATE_LOGIN, &CLauncherDlg::onDuplicateLogin},
    {SV_START_INET, &CLauncherDlg::startGameInet},
    {SV_UPGRADE_LIST, &CLauncherDlg::onUpgradeList},
    {SV_UPGRADE_FILE, &CLauncherDlg::onUpgradeFile},
    {SV_UPGRADE_END, &CLauncherDlg::onUpgradeEnd},
    {SV_UPGRADE_DATA, &CLauncherDlg::onUpgradeData},
    {SV_UPGRADE_FTP, &CLauncherDlg::onUpgradeFtp},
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

void CLauncherDlg::preDispatchPortalMessage(CPortalPacket& message)
{
    // While the registration dialog runs only its ID check's answer is
    // taken; every other message is dropped.
    if (message.messageId() == SV_ID_CHECK_RESULT)
        onIdCheckResult(message);
}

} // namespace launcher
