#pragma once
// MsgUserInfoReply as read by the waiting room and the room screens: the
// shown user's age, avatar, name, record, money, profile and guild. The ID
// and level the request was made for are not in the reply: the user
// information record keeps them from the request.
#include "framework2d/net/message_reader.h"

#include <cstdint>

namespace fw2d {

struct UserInfoReply {
    uint16_t age = 0;  // 0xFFFF: no information
    uint8_t sex = 0;
    uint8_t bodyType = 0;
    uint16_t face = 0;
    uint16_t hair = 0;
    uint16_t clothes = 0;
    uint16_t pants = 0;
    uint16_t accessory = 0;
    char name[14] = {};
    uint32_t games = 0;
    uint32_t wins = 0;
    uint64_t money = 0;  // units of 100 won
    char profile[128] = {};
    uint16_t guildRank = 0;
    char guildName[10] = {};
};

// Every field of the reply; fields past the message's end read as 0 and
// texts stay within their fields.
void readUserInfoReply(const MessageReader& message, UserInfoReply& out);

// Whether the reply holds what its layout needs: the whole record, or only
// the age when that says "no information".
bool userInfoReplyComplete(const MessageReader& message);
// The age says "no information": nothing is shown.
bool userInfoReplyEmpty(const MessageReader& message);

} // namespace fw2d
