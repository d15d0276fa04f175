#pragma once
// The server's side of the waiting-room messages: builders of the lists,
// updates, results, invitations, chat notices and user information it
// sends (plain, before scrambling), and readers of the requests the waiting
// room sends. Texts are CP949 bytes.
#include "peers/gameserver/script.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

struct RoomEntry {
    uint8_t capacity = 6;
    uint8_t players = 0;  // 0: a free room (2 bytes on the wire)
    uint8_t secret = 0;
    std::string title;
};

struct LobbyUser {
    uint16_t number = 0;
    std::string userId;
    uint8_t level = 0;
    uint8_t room = 0xFF;  // 255: the waiting room
    uint8_t moneyClass = 0;
    uint8_t sex = 1;
    uint8_t bodyType = 1;
    uint16_t face = 0;
    uint16_t hair = 0;
};

struct UserInfoEntry {
    uint16_t age = 0;  // 0xFFFF: no information
    uint8_t sex = 1;
    uint8_t bodyType = 1;
    uint16_t face = 0;
    uint16_t hair = 0;
    uint16_t clothes = 0;
    uint16_t pants = 0;
    uint16_t accessory = 0;
    std::string name;
    uint32_t games = 0;
    uint32_t wins = 0;
    uint64_t money = 0;
    std::string profile;
    uint16_t guildRank = 0;
    std::string guildName;
};

// The room count is the number of entries unless given.
std::vector<uint8_t> roomList(const std::vector<RoomEntry>& rooms, int countOverride = -1);
std::vector<uint8_t> lobbyUserList(const std::vector<LobbyUser>& users, int countOverride = -1);
std::vector<uint8_t> roomEnterResult(uint16_t result);
std::vector<uint8_t> roomMade(uint16_t room, uint16_t capacity, uint16_t secret, std::string_view title);
std::vector<uint8_t> roomChanged(uint16_t room, uint16_t players);
std::vector<uint8_t> lobbyNotice(uint16_t notice);
std::vector<uint8_t> userEntered(const LobbyUser& user);
std::vector<uint8_t> userLeft(uint16_t number);
std::vector<uint8_t> userClassChanged(uint16_t number, uint8_t moneyClass);
std::vector<uint8_t> userMoved(uint16_t number, uint8_t room);
std::vector<uint8_t> userInfoReply(const UserInfoEntry& info);
std::vector<uint8_t> invitation(uint16_t room);
std::vector<uint8_t> whisperRefused(uint16_t number);
// MsgChatNotice with a guild tag (8 bytes, cut there) and the sender's rank.
std::vector<uint8_t> chatNoticeTagged(uint16_t kind, uint16_t sender, std::string_view guild, uint16_t guildRank,
                                      std::string_view text);

struct RoomMakeSeen {
    uint16_t room = 0;
    uint16_t seats = 0;
    std::string title;
    std::string password;
};
RoomMakeSeen readRoomMake(const RecordedMessage& m);

struct SecretJoinSeen {
    uint16_t room = 0;
    std::string password;
};
SecretJoinSeen readSecretRoomJoin(const RecordedMessage& m);

// MsgFindUser: the user ID searched for (14-byte field at 6).
std::string readFindUser(const RecordedMessage& m);

struct ChatSendSeen {
    uint16_t kind = 0;
    uint16_t target = 0;
    std::string text;  // the bytes from 10 to the end, without the padding NUL
};
ChatSendSeen readChatSend(const RecordedMessage& m);

// The u16 at 6 of the one-value requests (join, invitation accept, the
// accept switches, user information kind).
uint16_t readFirstU16(const RecordedMessage& m);

} // namespace peer
