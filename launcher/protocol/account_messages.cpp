/*
 * Turns account records into portal packets and back. Each writer begins a packet with its message
 * id and appends the fields; the matching reader takes them in the same order from a packet whose
 * id the caller has already looked at. The payload has no field names or counts, so a change of
 * order or type must be made in both. The six information strings go through one shared pair of
 * helpers, used by the new-user and the user-info messages.
 */
#include "launcher/protocol/account_messages.h"

namespace launcher {
namespace {

// Appends to a packet already begun, so the new-user message can put its user ID in front.
void putInfo(CPortalPacket& p, const UserInfoMessage& m)
{
    p.packetPutString(m.password)
        .packetPutString(m.name)
        .packetPutString(m.residentNumber)
        .packetPutString(m.field60)
        .packetPutString(m.field20)
        .packetPutString(m.field30);
}

// Must keep the order of putInfo. A string that the payload no longer holds comes back empty, and
// so do the ones after it.
void getInfo(CPortalPacket& p, UserInfoMessage& m)
{
    p.packetGetString(m.password)
        .packetGetString(m.name)
        .packetGetString(m.residentNumber)
        .packetGetString(m.field60)
        .packetGetString(m.field20)
        .packetGetString(m.field30);
}

} // namespace

CPortalPacket writeNewUser(const NewUserMessage& m)
{
    CPortalPacket p;
    p.packetBegin(CL_NEW_USER).packetPutString(m.userId);
    putInfo(p, m.info);
    return p;
}

NewUserMessage readNewUser(CPortalPacket& p)
{
    NewUserMessage m;
    p.packetGetString(m.userId);
    getInfo(p, m.info);
    return m;
}

// The caller gives the id because the same payload travels in both directions.
CPortalPacket writeUserInfo(uint16_t id, const UserInfoMessage& m)
{
    CPortalPacket p;
    p.packetBegin(id);
    putInfo(p, m);
    return p;
}

UserInfoMessage readUserInfo(CPortalPacket& p)
{
    UserInfoMessage m;
    getInfo(p, m);
    return m;
}

CPortalPacket writePaidRegister(const PaidRegisterMessage& m)
{
    CPortalPacket p;
    p.packetBegin(CL_PAID_REGISTER).packetPutString(m.part1).packetPutString(m.part2).packetPutString(m.passwordValue);
    return p;
}

PaidRegisterMessage readPaidRegister(CPortalPacket& p)
{
    PaidRegisterMessage m;
    p.packetGetString(m.part1).packetGetString(m.part2).packetGetString(m.passwordValue);
    return m;
}

CPortalPacket writePaidRegisterResult(const PaidRegisterResultMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_PAID_REGISTER_RESULT).packetPutU8(m.result);
    // Only a registration carries its period.
    if (m.result == 0)
        p.packetPutU32(m.start).packetPutU32(m.end);
    return p;
}

// With an empty payload the result stays 0xFF, so no period is read and both times stay 0.
PaidRegisterResultMessage readPaidRegisterResult(CPortalPacket& p)
{
    PaidRegisterResultMessage m;
    p.packetGetU8(m.result);
    if (m.result == 0)
        p.packetGetU32(m.start).packetGetU32(m.end);
    return m;
}

CPortalPacket writeIdCheck(const std::string& userId)
{
    CPortalPacket p;
    p.packetBegin(CL_ID_CHECK).packetPutString(userId);
    return p;
}

std::string readIdCheck(CPortalPacket& p)
{
    std::string id;
    p.packetGetString(id);
    return id;
}

} // namespace launcher
