/*
 * Converts the launch and login records to packets and back, one writer and one reader for each
 * record. The writers chain appends onto a fresh packet, and the readers fill a default record
 * from the packet's current read position. Nothing in the payload marks a field, so both functions
 * of a pair must name the same fields with the same widths in the same order. Messages with no
 * payload or a single byte share general functions that take the id.
 */
#include "launcher/protocol/portal_messages.h"

namespace launcher {

// Title "A", paid flag 1, code "B" and version 258 give the payload 41 00 01 42 00 02 01, 7 bytes.
CPortalPacket writeGameInfo(const GameInfoMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_GAME_INFO)
        .packetPutString(m.title)
        .packetPutU8(m.paidFlag)
        .packetPutString(m.gameCode)
        .packetPutU16(m.currentVersion);
    return p;
}

GameInfoMessage readGameInfo(CPortalPacket& p)
{
    GameInfoMessage m;
    p.packetGetString(m.title).packetGetU8(m.paidFlag).packetGetString(m.gameCode).packetGetU16(m.currentVersion);
    return m;
}

CPortalPacket writeLoginResult(const LoginResultMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_LOGIN_RESULT).packetPutU8(m.status).packetPutU8(m.accountState);
    return p;
}

LoginResultMessage readLoginResult(CPortalPacket& p)
{
    LoginResultMessage m;
    p.packetGetU8(m.status).packetGetU8(m.accountState);
    return m;
}

CPortalPacket writeBlacklist(const BlacklistMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_BLACKLIST).packetPutU8(m.kind).packetPutString(m.name);
    return p;
}

// An empty payload leaves kind at 0, which is not the blacklisted kind 3.
BlacklistMessage readBlacklist(CPortalPacket& p)
{
    BlacklistMessage m;
    p.packetGetU8(m.kind).packetGetString(m.name);
    return m;
}

// The unused string is still written, since the reader steps over it to reach ok. The port takes
// four bytes here, not two.
CPortalPacket writeStartInet(const StartInetMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_START_INET).packetPutString(m.unused).packetPutU8(m.ok).packetPutString(m.host).packetPutU32(m.port);
    return p;
}

StartInetMessage readStartInet(CPortalPacket& p)
{
    StartInetMessage m;
    p.packetGetString(m.unused).packetGetU8(m.ok).packetGetString(m.host).packetGetU32(m.port);
    return m;
}

CPortalPacket writeLogin(const LoginMessage& m)
{
    CPortalPacket p;
    p.packetBegin(CL_LOGIN)
        .packetPutString(m.loginId)
        .packetPutString(m.passwordValue)
        .packetPutString(m.serial1)
        .packetPutString(m.serial2);
    return p;
}

LoginMessage readLogin(CPortalPacket& p)
{
    LoginMessage m;
    p.packetGetString(m.loginId).packetGetString(m.passwordValue).packetGetString(m.serial1).packetGetString(m.serial2);
    return m;
}

CPortalPacket writeGameLeft(const GameLeftMessage& m)
{
    CPortalPacket p;
    p.packetBegin(CL_GAME_LEFT).packetPutString(m.loginId);
    return p;
}

GameLeftMessage readGameLeft(CPortalPacket& p)
{
    GameLeftMessage m;
    p.packetGetString(m.loginId);
    return m;
}

// The packet is the header alone, 4 bytes with length 0.
CPortalPacket writeEmpty(uint16_t id)
{
    CPortalPacket p;
    p.packetBegin(id);
    return p;
}

CPortalPacket writeByte(uint16_t id, uint8_t value)
{
    CPortalPacket p;
    p.packetBegin(id).packetPutU8(value);
    return p;
}

// The fallback is placed in v first because a failed read leaves it untouched. A caller can pass a
// value the sender does not use to tell an absent byte from a sent one.
uint8_t readByte(CPortalPacket& p, uint8_t missing)
{
    uint8_t v = missing;
    p.packetGetU8(v);
    return v;
}

} // namespace launcher
