#pragma once
// The payloads of the portal's account messages: a new user's
// registration, the user's registration information and its change, the
// registration of a billing number, and the check whether a user ID is
// taken. Records with one writer and one reader each, shared by the
// launcher and the fake portal server. Passwords and resident registration
// numbers travel in them and must never be logged.
#include "launcher/protocol/portal_catalogue.h"
#include "launcher/protocol/portal_packet.h"

#include <cstdint>
#include <string>

namespace launcher {

// SV_USER_INFO (server to launcher) and CL_USER_INFO_CHANGE (the edited
// values back): six strings in this order. The resident registration number
// is the joined form, 6 digits, "-", 7 digits. The 60-, 20- and
// 30-character fields are the portal's; the launcher only carries them.
struct UserInfoMessage {
    std::string password;
    std::string name;
    std::string residentNumber;
    std::string field60;
    std::string field20;
    std::string field30;
};

// CL_NEW_USER: the user ID, then the six values of UserInfoMessage.
struct NewUserMessage {
    std::string userId;
    UserInfoMessage info;
};

// CL_PAID_REGISTER: the billing number's two parts (6 and 7 digits) and the
// portal's fixed password value (the user's own password is never sent).
struct PaidRegisterMessage {
    std::string part1;
    std::string part2;
    std::string passwordValue;
};

// SV_PAID_REGISTER_RESULT: result 0 registered (then the paid period, in
// seconds since 1970), 1 no such number, 2 no more registrations, 3 wrong
// number or password, 4 the number's period is over.
struct PaidRegisterResultMessage {
    uint8_t result = 0xFF;
    uint32_t start = 0;
    uint32_t end = 0;
};

// CL_ID_CHECK: the user ID to look up. SV_ID_CHECK_RESULT, SV_NEW_USER_RESULT
// and SV_USER_INFO_RESULT carry one u8 (writeByte / readByte).
// CL_USER_INFO_REQUEST has no payload.

CPortalPacket writeNewUser(const NewUserMessage& m);
NewUserMessage readNewUser(CPortalPacket& p);
CPortalPacket writeUserInfo(uint16_t id, const UserInfoMessage& m);  // SV_USER_INFO or CL_USER_INFO_CHANGE
UserInfoMessage readUserInfo(CPortalPacket& p);
CPortalPacket writePaidRegister(const PaidRegisterMessage& m);
PaidRegisterMessage readPaidRegister(CPortalPacket& p);
CPortalPacket writePaidRegisterResult(const PaidRegisterResultMessage& m);
PaidRegisterResultMessage readPaidRegisterResult(CPortalPacket& p);
CPortalPacket writeIdCheck(const std::string& userId);
std::string readIdCheck(CPortalPacket& p);

} // namespace launcher
