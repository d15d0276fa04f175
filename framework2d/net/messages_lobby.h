#pragma once
// The waiting-room messages between a 2D client and its game server: the
// room and user lists, room entry results, the list updates the server sends
// while the player is in the waiting room or in a room, invitations, user
// information, and the requests the waiting room sends (make, join, secret
// join, leave, the accept switches, chat lines). Offsets count from the start
// of the message (header included); text fields are fixed-size and
// NUL-padded. The client's screens and the fake server share these layouts.
// The simpler updates (MsgRoomMade, MsgRoomChanged, MsgUserLeft,
// MsgUserClassChanged, MsgUserMoved, MsgFindUserReply, MsgChatNotice) are in
// message_codes.h.
#include "framework2d/net/message_codes.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

// ---- server to client ----

// MsgRoomList: a room count, then one entry per room index. A free room's
// entry is its capacity and a player count of 0 (2 bytes); a used room's
// entry goes on with the secret flag and the title (35 bytes).
struct RoomListMessageLayout {
    static constexpr size_t roomCount = 6;  // u16
    static constexpr size_t rooms = 8;
    // within an entry
    static constexpr size_t capacity = 0;  // u8
    static constexpr size_t players = 1;   // u8, 0 = free
    static constexpr size_t secret = 2;    // u8, used rooms only
    static constexpr size_t title = 3;     // 32-byte text, used rooms only
    static constexpr size_t titleSize = 32;
    static constexpr size_t freeEntrySize = 2;
    static constexpr size_t usedEntrySize = 35;
    static constexpr uint16_t minLength = 8;
};

// MsgLobbyUserList: a user count, then entries of 25 bytes.
struct LobbyUserListLayout {
    static constexpr size_t userCount = 6;  // u16
    static constexpr size_t users = 8;
    static constexpr size_t entrySize = 25;
    // within an entry
    static constexpr size_t user = 0;        // u16 user number
    static constexpr size_t userId = 2;      // 14-byte text
    static constexpr size_t userIdSize = 14;
    static constexpr size_t level = 16;      // u8
    static constexpr size_t room = 17;       // u8, 255 = the waiting room
    static constexpr size_t moneyClass = 18; // u8
    static constexpr size_t sex = 19;        // u8, 1 male
    static constexpr size_t bodyType = 20;   // u8
    static constexpr size_t face = 21;       // u16
    static constexpr size_t hair = 23;       // u16
    static constexpr uint16_t minLength = 8;
};

// A room index that means "in the waiting room".
constexpr uint8_t lobbyRoomNone = 0xFF;

// MsgRoomEnterResult.
struct RoomEnterResultLayout {
    static constexpr size_t result = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

enum : uint16_t {
    RoomEntered = 0,
    RoomEnterFull = 1,
    RoomEnteredToo = 2,  // handled as RoomEntered
    RoomMakeRefused = 3,
    RoomSecretLimit = 4,
    RoomEnterRefused = 5,
    RoomWrongPassword = 6,
    RoomExpelledBefore = 7,
    RoomTooRich = 8,
};

// MsgLobbyNotice.
struct LobbyNoticeLayout {
    static constexpr size_t notice = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

enum : uint16_t { LobbyNoticeNoMoney = 0, LobbyNoticeExpelled = 1 };

// MsgUserEntered: a user-list entry without its room byte.
struct UserEnteredLayout {
    static constexpr size_t user = 6;  // u16
    static constexpr size_t userId = 8;
    static constexpr size_t userIdSize = 14;
    static constexpr size_t level = 22;       // u8
    static constexpr size_t moneyClass = 23;  // u8
    static constexpr size_t sex = 24;         // u8
    static constexpr size_t bodyType = 25;    // u8
    static constexpr size_t face = 26;        // u16
    static constexpr size_t hair = 28;        // u16
    static constexpr uint16_t minLength = 30;
};

// MsgUserInfoReply, all of it.
struct UserInfoReplyFullLayout {
    static constexpr size_t age = 6;  // u16; 0xFFFF: no information
    static constexpr uint16_t noInformation = 0xFFFF;
    static constexpr size_t sex = 8;       // u8
    static constexpr size_t bodyType = 9;  // u8
    static constexpr size_t face = 10;     // u16 each
    static constexpr size_t hair = 12;
    static constexpr size_t clothes = 14;
    static constexpr size_t pants = 16;
    static constexpr size_t accessory = 18;
    static constexpr size_t name = 20;  // 14-byte text
    static constexpr size_t nameSize = 14;
    static constexpr size_t games = 34;  // u32
    static constexpr size_t wins = 38;   // u32
    static constexpr size_t money = 42;  // u64, units of 100 won
    static constexpr size_t profile = 50;  // 80-byte text
    static constexpr size_t profileSize = 80;
    static constexpr size_t guildRank = 130;  // u16
    static constexpr size_t guildName = 132;  // 8-byte text
    static constexpr size_t guildNameSize = 8;
    static constexpr uint16_t length = 140;
    // A reply whose age says "no information" may end after the age.
    static constexpr uint16_t noInformationLength = 8;
};

// MsgInvitation.
struct InvitationLayout {
    static constexpr size_t room = 6;  // u16 room index
    static constexpr uint16_t minLength = 8;
};

// MsgRoomExtraFlag1 and MsgRoomExtraFlag2: one of a room's two icon flags
// (clients whose room list shows them).
struct RoomExtraFlagLayout {
    static constexpr size_t room = 6;   // u16
    static constexpr size_t value = 8;  // u16
    static constexpr uint16_t minLength = 10;
};

// MsgChatNotice kinds.
enum : uint16_t {
    ChatNoticePublic = 0,
    ChatNoticeRoom = 1,
    ChatNoticeWhisperEcho = 2,
    ChatNoticeSystemText = 3,
    ChatNoticeLobbySystemLine = 4,
    ChatNoticeRoomSystemLine = 5,
    ChatNoticePrivate = 6,
    ChatNoticeWhisper = 7,
};

// ---- client to server ----

// MsgSecretRoomJoin.
struct SecretRoomJoinLayout {
    static constexpr size_t room = 6;       // u16
    static constexpr size_t password = 8;   // 10-byte text, at most 9 bytes
    static constexpr size_t passwordSize = 10;
    static constexpr uint16_t length = 18;
};

// MsgRoomMake. An empty password (a NUL at 42) makes an open room.
struct RoomMakeLayout {
    static constexpr size_t room = 6;   // u16
    static constexpr size_t seats = 8;  // u16, 5 or 6
    static constexpr size_t title = 10; // 32-byte text, at most 31 bytes
    static constexpr size_t titleSize = 32;
    static constexpr size_t password = 42;  // 10-byte text, at most 9 bytes
    static constexpr size_t passwordSize = 10;
    static constexpr uint16_t length = 52;
};

// MsgRoomMake of the clients whose rooms all have the same seats: no seats
// field, so the title and the password come two bytes earlier.
struct RoomMakeFixedSeatsLayout {
    static constexpr size_t room = 6;   // u16
    static constexpr size_t title = 8;  // 32-byte text, at most 31 bytes
    static constexpr size_t titleSize = 32;
    static constexpr size_t password = 40;  // 10-byte text, at most 9 bytes
    static constexpr size_t passwordSize = 10;
    static constexpr uint16_t length = 50;
};

using LobbyLeaveLayout = HeaderOnlyLayout;

// MsgInviteAcceptSet and MsgWhisperAcceptSet: 1 accept, 0 refuse.
struct AcceptSetLayout {
    static constexpr size_t value = 6;  // u16
    static constexpr uint16_t length = 8;
};

// MsgChatSend: kind 0 waiting-room line, 1 room line (the seat at 8), 2
// private line (the target user number at 8). The text follows at 10
// without a NUL; one NUL pads an odd total length.
struct ChatSendFullLayout : ChatSendLayout {
    static constexpr size_t target = 8;  // u16, kind 2
};

enum : uint16_t { ChatSendLobby = 0, ChatSendRoom = 1, ChatSendPrivate = 2 };

// The total length of a MsgChatSend with a text of n bytes.
constexpr size_t chatSendLength(size_t textBytes)
{
    size_t n = ChatSendLayout::text + textBytes;
    return n + (n & 1u);
}

} // namespace fw2d
