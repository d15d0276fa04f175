#pragma once
// The login messages between a 2D client and its game server: the request
// with the client's version, the decoy keep-alives sent around the client
// stamp, the refusal with its reason, the accepted player's record and the
// server-full notice. Offsets count from the start of the message (header
// included); text fields are fixed-size and NUL-padded.
#include "framework2d/net/message_codes.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

// MsgLoginRequest, client to server.
struct LoginRequestFullLayout : LoginRequestLayout {
    static constexpr size_t userId = 6;
    static constexpr size_t userIdSize = 14;
    static constexpr size_t password = 20;
    static constexpr size_t passwordSize = 14;
    static constexpr uint16_t length = 36;
};

// Decoy MsgKeepAlive messages around the stamp: a header with the given
// length and a body that means nothing. Counts and lengths are drawn from
// the seeded generator as base + r mod spread.
struct LoginDecoys {
    static constexpr uint32_t firstCountBase = 2;
    static constexpr uint32_t firstCountSpread = 8;
    static constexpr uint32_t firstLengthBase = 10;
    static constexpr uint32_t firstLengthSpread = 32;
    static constexpr uint32_t secondCountBase = 3;
    static constexpr uint32_t secondCountSpread = 4;
    static constexpr uint32_t secondLengthBase = 10;
    static constexpr uint32_t secondLengthSpread = 16;
};

// MsgLoginRefused, server to client.
struct LoginRefusedLayout {
    static constexpr size_t reason = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

enum LoginRefusal : uint16_t {
    LoginRefusedNoSuchId = 0,
    LoginRefusedWrongPassword = 1,
    LoginRefusedAlreadyLoggedIn = 2,
    LoginRefusedServerFailure = 3,
    LoginRefusedReserved = 4,  // shows nothing
    LoginRefusedNoMoney = 5,
    LoginRefusedSuspended = 6,
    LoginRefusedUnderAge = 7,
    LoginRefusedWrongVersion = 8,
    LoginRefusedNoChannel = 9,
};

// MsgLoginAccepted, server to client: the player's record.
struct LoginAcceptedLayout {
    static constexpr size_t userId = 6;
    static constexpr size_t userIdSize = 14;
    static constexpr size_t name = 20;
    static constexpr size_t nameSize = 14;
    static constexpr size_t moneyLow = 34;   // u32, units of 100 won
    static constexpr size_t moneyHigh = 38;  // u32
    static constexpr size_t sex = 42;        // u8, 1 male
    static constexpr size_t bodyType = 43;   // u8, 1 to 3
    static constexpr size_t face = 44;       // u16
    static constexpr size_t hair = 46;       // u16
    static constexpr size_t clothes = 48;    // u16
    static constexpr size_t pants = 50;      // u16
    static constexpr size_t accessory = 52;  // u16
    static constexpr size_t level = 54;      // u16, badge frame
    static constexpr size_t age = 56;        // u16
    static constexpr size_t games = 58;      // u32
    static constexpr size_t wins = 62;       // u32
    static constexpr size_t profile = 66;
    static constexpr size_t profileSize = 80;
    static constexpr size_t guildRank = 146;  // u16
    static constexpr size_t guildName = 148;  // 8 bytes, not NUL-ended when full
    static constexpr size_t guildNameSize = 8;
    static constexpr size_t eventResult = 156;  // u16
    static constexpr uint16_t length = 158;
};

// The all-in event results that carry a prize (poker client).
enum : uint16_t { EventPrize500 = 3, EventPrize100 = 4, EventPrize1000 = 5 };

} // namespace fw2d
