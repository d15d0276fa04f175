#pragma once
// The login's traffic: the sequence it sends on a new connection and the
// player record it takes from MsgLoginAccepted.
#include "framework2d/net/message_reader.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_record.h"

#include <cstdint>

namespace fw2d {

// Queues and flushes, each message at once: 2-9 decoy keep-alives of 10-41
// bytes, MsgClientStamp with the stamp of the session's settings, 3-6 decoys
// of 10-25 bytes, MsgLoginRequest with the user ID, the password and the
// version. Counts and lengths come from the program's random generator.
void loginSendSequence(NetSession& session, const char* userId, const char* password, uint16_t clientVersion);

// Fills the record from MsgLoginAccepted: avatar codes cleared then taken,
// profile and guild fields cleared then copied within their fields, money
// (64-bit) with its class, games and wins also into the at-login fields.
// The event result only when asked. 0 (record untouched) when the message is
// shorter than its layout.
int loginFillPlayer(const MessageReader& message, PlayerRecord& record, bool takesEventResult);

} // namespace fw2d
