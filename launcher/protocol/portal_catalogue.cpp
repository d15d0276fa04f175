/*
 * Finds the printable name of a message from its id and its direction. The names sit in one
 * constant table that is searched from the front. The id alone is not enough as a key, because the
 * two sides use 0x8107 for different messages.
 */
#include "launcher/protocol/portal_catalogue.h"

namespace launcher {
namespace {

// One row of the table; id and direction together are the key.
struct Entry {
    uint16_t id;
    PortalDirection direction;
    const char* name;
};

constexpr PortalDirection up = PortalDirection::toServer;
constexpr PortalDirection down = PortalDirection::toLauncher;

// The pairs are unique, so the order of the rows does not matter. An id added to the enum needs a
// row here too, or it is logged as "unknown".
constexpr Entry catalogue[] = {
    {CL_LOGIN, up, "CL_LOGIN"},
    {SV_LOGIN_RESULT, down, "SV_LOGIN_RESULT"},
    {CL_NEW_USER, up, "CL_NEW_USER"},
    {SV_NEW_USER_RESULT, down, "SV_NEW_USER_RESULT"},
    {CL_USER_INFO_REQUEST, up, "CL_USER_INFO_REQUEST"},
    {SV_USER_INFO, down, "SV_USER_INFO"},
    {CL_USER_INFO_CHANGE, up, "CL_USER_INFO_CHANGE"},
    {SV_USER_INFO_RESULT, down, "SV_USER_INFO_RESULT"},
    {CL_PAID_REGISTER, up, "CL_PAID_REGISTER"},
    {SV_PAID_REGISTER_RESULT, down, "SV_PAID_REGISTER_RESULT"},
    {CL_INSTALL_DECIDED, up, "CL_INSTALL_DECIDED"},
    {SV_VERSION_VERDICT, down, "SV_VERSION_VERDICT"},
    {CL_PROCEED, up, "CL_PROCEED"},
    {SV_START_PIPE, down, "SV_START_PIPE"},
    {CL_HELLO, up, "CL_HELLO"},
    {SV_GAME_INFO, down, "SV_GAME_INFO"},
    {SV_BLACKLIST, down, "SV_BLACKLIST"},
    {CL_ID_CHECK, up, "CL_ID_CHECK"},
    {SV_ID_CHECK_RESULT, down, "SV_ID_CHECK_RESULT"},
    {SV_DUPLICATE_LOGIN, down, "SV_DUPLICATE_LOGIN"},
    {SV_START_INET, down, "SV_START_INET"},
    {CL_GAME_LEFT, up, "CL_GAME_LEFT"},
    {CL_UPGRADE_START, up, "CL_UPGRADE_START"},
    {SV_UPGRADE_LIST, down, "SV_UPGRADE_LIST"},
    {CL_UPGRADE_NEXT, up, "CL_UPGRADE_NEXT"},
    {SV_UPGRADE_FILE, down, "SV_UPGRADE_FILE"},
    {CL_UPGRADE_STOP, up, "CL_UPGRADE_STOP"},
    {SV_UPGRADE_END, down, "SV_UPGRADE_END"},
    {CL_UPGRADE_DATA_REQ, up, "CL_UPGRADE_DATA_REQ"},
    {SV_UPGRADE_DATA, down, "SV_UPGRADE_DATA"},
    {CL_UPGRADE_ACK, up, "CL_UPGRADE_ACK"},
    {CL_UPGRADE_FTP_REQ, up, "CL_UPGRADE_FTP_REQ"},
    {SV_UPGRADE_FTP, down, "SV_UPGRADE_FTP"},
    {CL_KEEPALIVE, up, "CL_KEEPALIVE"},
};

} // namespace

// Both parts must match: 0x8107 gives "SV_UPGRADE_DATA" toward the launcher and "CL_UPGRADE_ACK"
// toward the server, while 0x8000 toward the launcher gives "unknown". The result is a string
// literal, never null, and the caller must not free it.
const char* portalMessageName(uint16_t id, PortalDirection direction)
{
    for (const Entry& e : catalogue)
        if (e.id == id && e.direction == direction)
            return e.name;
    return "unknown";
}

} // namespace launcher
