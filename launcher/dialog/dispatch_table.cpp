// Which handler takes which portal message. Ids without a row are consumed
// and ignored; a subject that handles more messages adds its rows here.
// A message whose payload is shorter than its fixed part (the bytes and
// numbers every such message has) is no such message: it is ignored like
// an unknown id.
#include "launcher/dialog/dispatch_table.h"

#include "launcher/dialog/launcher_dialog.h"
#include "launcher/protocol/portal_catalogue.h"

namespace launcher {
namespace {

struct Row {
    uint16_t id;
    PortalHandler handler;
    size_t minPayload = 0;
};

constexpr Row dispatchTable[] = {
    {SV_LOGIN_RESULT, &CLauncherDlg::onLoginResult, 2},
    {SV_NEW_USER_RESULT, &CLauncherDlg::onNewUserResult, 1},
    {SV_USER_INFO, &CLauncherDlg::onUserInfo},
    {SV_USER_INFO_RESULT, &CLauncherDlg::onUserInfoResult, 1},
    {SV_PAID_REGISTER_RESULT, &CLauncherDlg::onPaidRegisterResult, 1},
    {SV_VERSION_VERDICT, &CLauncherDlg::onVersionVerdict, 1},
    {SV_START_PIPE, &CLauncherDlg::startGamePipe, 1},
    {SV_GAME_INFO, &CLauncherDlg::onGameInfo},
    {SV_BLACKLIST, &CLauncherDlg::onBlacklist},
    // No minimum: its handler takes a missing byte as 2.
    {SV_DUPLICATE_LOGIN, &CLauncherDlg::onDuplicateLogin},
    {SV_START_INET, &CLauncherDlg::startGameInet},
    {SV_UPGRADE_LIST, &CLauncherDlg::onUpgradeList, 8},
    {SV_UPGRADE_FILE, &CLauncherDlg::onUpgradeFile},
    {SV_UPGRADE_END, &CLauncherDlg::onUpgradeEnd},
    {SV_UPGRADE_DATA, &CLauncherDlg::onUpgradeData},
    {SV_UPGRADE_FTP, &CLauncherDlg::onUpgradeFtp},
};

} // namespace

PortalHandler portalHandler(uint16_t id, size_t payloadLength)
{
    for (const Row& row : dispatchTable)
        if (row.id == id)
            return payloadLength >= row.minPayload ? row.handler : nullptr;
    return nullptr;
}

void CLauncherDlg::dispatchPortalMessage(CPortalPacket& message)
{
    if (PortalHandler handler = portalHandler(message.messageId(), message.payloadLength()))
        (this->*handler)(message);
}

void CLauncherDlg::preDispatchPortalMessage(CPortalPacket& message)
{
    // While the registration dialog runs only its ID check's answer is
    // taken (its byte must be there); every other message is dropped.
    if (message.messageId() == SV_ID_CHECK_RESULT && message.payloadLength() >= 1)
        onIdCheckResult(message);
}

} // namespace launcher
