// Which handler takes which portal message. Ids without a row are consumed
// and ignored; a subject that handles more messages adds its rows here.
// A message whose payload ends before its fixed part (the bytes and
// numbers every such message has, after the texts that lead it) is no such
// message: it is ignored like an unknown id.
#include "launcher/dialog/dispatch_table.h"

#include "launcher/dialog/launcher_dialog.h"
#include "launcher/protocol/portal_catalogue.h"

#include <cstring>

namespace launcher {
namespace {

struct Row {
    uint16_t id;
    PortalHandler handler;
    // The fixed part: this many bytes after `leadingTexts` zero-ended texts.
    size_t minPayload = 0;
    size_t leadingTexts = 0;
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
    // The name, then its u32 size and u8 compressed flag.
    {SV_UPGRADE_FILE, &CLauncherDlg::onUpgradeFile, 5, 1},
    {SV_UPGRADE_END, &CLauncherDlg::onUpgradeEnd},
    {SV_UPGRADE_DATA, &CLauncherDlg::onUpgradeData},
    {SV_UPGRADE_FTP, &CLauncherDlg::onUpgradeFtp},
};

// True when the payload holds the row's leading texts with their zero
// bytes and the fixed part after them.
bool holdsFixedPart(const Row& row, const uint8_t* payload, size_t n)
{
    size_t at = 0;
    for (size_t text = 0; text < row.leadingTexts; ++text) {
        const void* end = at < n ? std::memchr(payload + at, 0, n - at) : nullptr;
        if (!end)
            return false;
        at = static_cast<size_t>(static_cast<const uint8_t*>(end) - payload) + 1;
    }
    return n - at >= row.minPayload;
}

} // namespace

PortalHandler portalHandler(uint16_t id, const uint8_t* payload, size_t payloadLength)
{
    for (const Row& row : dispatchTable)
        if (row.id == id)
            return holdsFixedPart(row, payload, payloadLength) ? row.handler : nullptr;
    return nullptr;
}

void CLauncherDlg::dispatchPortalMessage(CPortalPacket& message)
{
    if (PortalHandler handler = portalHandler(message.messageId(), message.payload(), message.payloadLength()))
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
