#pragma once
// The ids of every PortalMessage between the launcher (CL_) and the portal
// server (SV_), and their names for logs. The launcher's handlers and the
// fake portal server share them; payload records are in portal_messages.h.
#include <cstdint>

namespace launcher {

enum PortalMessageId : uint16_t {
    CL_LOGIN = 0x8000,
    SV_LOGIN_RESULT = 0x8001,
    CL_NEW_USER = 0x8002,
    SV_NEW_USER_RESULT = 0x8003,
    CL_USER_INFO_REQUEST = 0x8004,
    SV_USER_INFO = 0x8005,
    CL_USER_INFO_CHANGE = 0x8006,
    SV_USER_INFO_RESULT = 0x8007,
    CL_PAID_REGISTER = 0x8008,
    SV_PAID_REGISTER_RESULT = 0x8009,
    CL_INSTALL_DECIDED = 0x800A,
    SV_VERSION_VERDICT = 0x800B,
    CL_PROCEED = 0x800C,
    SV_START_PIPE = 0x800D,
    CL_HELLO = 0x800E,
    SV_GAME_INFO = 0x800F,
    SV_BLACKLIST = 0x8012,
    CL_ID_CHECK = 0x8013,
    SV_ID_CHECK_RESULT = 0x8014,
    SV_DUPLICATE_LOGIN = 0x8032,
    SV_START_INET = 0x8064,
    CL_GAME_LEFT = 0x8066,
    CL_UPGRADE_START = 0x8100,
    SV_UPGRADE_LIST = 0x8101,
    CL_UPGRADE_NEXT = 0x8102,
    SV_UPGRADE_FILE = 0x8103,
    CL_UPGRADE_STOP = 0x8104,
    SV_UPGRADE_END = 0x8105,
    CL_UPGRADE_DATA_REQ = 0x8106,
    // One id, two meanings: the server's file bytes and the launcher's count.
    SV_UPGRADE_DATA = 0x8107,
    CL_UPGRADE_ACK = 0x8107,
    CL_UPGRADE_FTP_REQ = 0x8108,
    SV_UPGRADE_FTP = 0x8109,
    CL_KEEPALIVE = 0x83E7,
};

enum class PortalDirection { toServer, toLauncher };

// "CL_LOGIN" and so on; "unknown" for an id the catalogue does not hold in
// that direction.
const char* portalMessageName(uint16_t id, PortalDirection direction);

// The two raw answers of the duplicate-login question, sent without a header.
inline constexpr char kDuplicateAnswerYes[] = "~1";
inline constexpr char kDuplicateAnswerNo[] = "~0";

} // namespace launcher
