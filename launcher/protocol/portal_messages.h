#pragma once
// The payloads of the portal messages that the launcher's game road uses,
// as records with one writer and one reader each. The launcher writes the
// CL_ messages and reads the SV_ ones; the fake portal server does the
// opposite with the same functions. A reader starts from the record's
// defaults: a field the payload does not hold keeps its default (the
// packet's read rule), which the handlers rely on.
#include "launcher/protocol/portal_catalogue.h"
#include "launcher/protocol/portal_packet.h"

#include <cstdint>
#include <string>

namespace launcher {

// ---- server to launcher ----

// SV_GAME_INFO: which game this launch is for and the version the server offers.
struct GameInfoMessage {
    std::string title;
    uint8_t paidFlag = 0;
    std::string gameCode;
    uint16_t currentVersion = 0;
};

// SV_LOGIN_RESULT: status 1 the server lost its database, 2 wrong password,
// other: the account state says (0 normal, 3 billing number not registered
// or wrong, 4 gold membership expired).
struct LoginResultMessage {
    uint8_t status = 0;
    uint8_t accountState = 0;
};

// SV_BLACKLIST: kind 3 = this computer is blacklisted, under the name.
struct BlacklistMessage {
    uint8_t kind = 0;
    std::string name;
};

// SV_START_INET: start the game in the INET form with its own game server.
// The first string is not used.
struct StartInetMessage {
    std::string unused;
    uint8_t ok = 0;
    std::string host;
    uint32_t port = 0;
};

// SV_START_PIPE, SV_VERSION_VERDICT, SV_DUPLICATE_LOGIN: one u8.
// CL_PROCEED: one u8 (1 go on, 0 the launcher is closing).
// CL_HELLO, CL_INSTALL_DECIDED, CL_UPGRADE_FTP_REQ, CL_KEEPALIVE: no payload.

// ---- launcher to server ----

// CL_LOGIN: login id, password value, the game's two serial values.
struct LoginMessage {
    std::string loginId;
    std::string passwordValue;
    std::string serial1;
    std::string serial2;
};

// CL_GAME_LEFT: the login id of the player who left the game.
struct GameLeftMessage {
    std::string loginId;
};

CPortalPacket writeGameInfo(const GameInfoMessage& m);
GameInfoMessage readGameInfo(CPortalPacket& p);
CPortalPacket writeLoginResult(const LoginResultMessage& m);
LoginResultMessage readLoginResult(CPortalPacket& p);
CPortalPacket writeBlacklist(const BlacklistMessage& m);
BlacklistMessage readBlacklist(CPortalPacket& p);
CPortalPacket writeStartInet(const StartInetMessage& m);
StartInetMessage readStartInet(CPortalPacket& p);
CPortalPacket writeLogin(const LoginMessage& m);
LoginMessage readLogin(CPortalPacket& p);
CPortalPacket writeGameLeft(const GameLeftMessage& m);
GameLeftMessage readGameLeft(CPortalPacket& p);

// A message with no payload, or with one u8.
CPortalPacket writeEmpty(uint16_t id);
CPortalPacket writeByte(uint16_t id, uint8_t value);
// The u8 of a one-byte message, or `missing` when the payload has none.
uint8_t readByte(CPortalPacket& p, uint8_t missing);

} // namespace launcher
