#pragma once
// The server's side of the login and channel messages: builders of what the
// server sends (plain, before scrambling) and readers of what the client
// sends. Tests script every message with them; the demo world answers with
// them.
#include "peers/gameserver/script.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

// The record MsgLoginAccepted carries. Texts are CP949 bytes.
struct AcceptedPlayer {
    std::string userId;
    std::string name;
    uint64_t money = 0;  // units of 100 won
    uint8_t sex = 1;
    uint8_t bodyType = 1;
    uint16_t face = 0;
    uint16_t hair = 0;
    uint16_t clothes = 0;
    uint16_t pants = 0;
    uint16_t accessory = 0;
    uint16_t level = 0;
    uint16_t age = 0;
    uint32_t games = 0;
    uint32_t wins = 0;
    std::string profile;
    uint16_t guildRank = 0;
    std::string guildName;  // 8 bytes on the wire, cut there
    uint16_t eventResult = 0;
};

std::vector<uint8_t> loginAccepted(const AcceptedPlayer& player);
std::vector<uint8_t> loginRefused(uint16_t reason);
std::vector<uint8_t> serverFull();
std::vector<uint8_t> disconnectMessage();

struct ChannelGroupEntry {
    uint16_t groupId = 0;
    uint16_t channelCount = 0;
    uint16_t subChannelCount = 0;
    uint16_t capacity = 0;
};

// The groups, then the user counts of the first group's sub-channels.
std::vector<uint8_t> channelList(const std::vector<ChannelGroupEntry>& groups,
                                 const std::vector<uint16_t>& firstGroupCounts);
std::vector<uint8_t> channelUserCounts(const std::vector<uint16_t>& counts);
std::vector<uint8_t> channelEnterResult(uint16_t result);
// MsgChatNotice with the text (CP949) from 20 to the end; no NUL is added.
std::vector<uint8_t> chatNotice(uint16_t kind, std::string_view text, uint16_t sender = 0);
std::vector<uint8_t> findUserReply(uint16_t status, uint16_t channelGroup, uint16_t channel, uint16_t room);

// What a MsgLoginRequest carries; the password is kept only for comparison
// by tests and never printed.
struct LoginRequestSeen {
    std::string userId;
    std::string password;
    uint16_t clientVersion = 0;
};
LoginRequestSeen readLoginRequest(const RecordedMessage& m);

struct ChannelRequestSeen {
    uint16_t group = 0;
    uint16_t channel = 0;
    uint16_t subChannel = 0;  // MsgChannelEnter only
};
ChannelRequestSeen readChannelRequest(const RecordedMessage& m);

} // namespace peer
