#pragma once
// The framework's message codes of both directions and the payload layouts
// known to the framework: byte offsets from the start of the message (the
// header included), sizes of fixed text fields, and the fixed length (or the
// shortest length) of each message. Client and fake server both build and
// read messages from these. Room messages are each game's own.
#include <cstddef>
#include <cstdint>

namespace fw2d {

enum MsgCode : uint16_t {
    // client to server
    MsgLoginRequest = 0x10,
    MsgChannelListRequest = 0x20,
    MsgChannelEnter = 0x21,
    MsgRoomJoin = 0x23,
    MsgSecretRoomJoin = 0x24,
    MsgRoomMake = 0x25,
    MsgLobbyLeave = 0x26,
    MsgUserInfoRequest = 0x27,
    MsgInvite = 0x28,
    MsgInvitationAccept = 0x29,
    MsgInviteAcceptSet = 0x2A,
    MsgWhisperAcceptSet = 0x2B,
    MsgExpelVoteRequest = 0x2C,
    MsgFindUser = 0x2E,
    MsgKickUser = 0x30,
    MsgClientStamp = 0xF2,
    MsgKeepAlive = 0xF4,
    MsgChatSend = 0xF5,
    // both directions
    MsgDisconnect = 0xF1,
    // server to client
    MsgLoginRefused = 0x80,
    MsgLoginAccepted = 0x81,
    MsgChannelList = 0xA0,
    MsgChannelUserCounts = 0xA1,
    MsgChannelEnterResult = 0xA2,
    MsgRoomList = 0xA3,
    MsgLobbyUserList = 0xA4,
    MsgRoomEnterResult = 0xA5,
    MsgRoomMade = 0xA6,
    MsgRoomChanged = 0xA7,
    MsgLobbyNotice = 0xA8,
    MsgUserEntered = 0xA9,
    MsgUserLeft = 0xAA,
    MsgUserClassChanged = 0xAB,
    MsgUserMoved = 0xAC,
    MsgUserInfoReply = 0xAD,
    MsgInvitation = 0xAE,
    MsgInviteRefused = 0xAF,
    MsgRoomExtraFlag1 = 0xB0,
    MsgRoomExtraFlag2 = 0xB1,
    MsgWhisperRefused = 0xB2,
    MsgFindUserReply = 0xB5,
    MsgServerFull = 0xF0,
    MsgChatNotice = 0xF6,
};

// Messages that are the header alone.
struct HeaderOnlyLayout {
    static constexpr uint16_t length = 6;
};
using DisconnectLayout = HeaderOnlyLayout;
using KeepAliveLayout = HeaderOnlyLayout;
using ServerFullLayout = HeaderOnlyLayout;

// MsgClientStamp: the stamp value shared with the server.
struct ClientStampLayout {
    static constexpr size_t stamp = 6;  // u32
    static constexpr uint16_t length = 10;
};

// MsgLoginRequest: only the version field is settled here.
struct LoginRequestLayout {
    static constexpr size_t clientVersion = 34;  // u16
};

// MsgChatSend: kind 1 is a room line with the sender's seat; the text runs to
// the end, the total length made even by one NUL when needed.
struct ChatSendLayout {
    static constexpr size_t kind = 6;  // u16
    static constexpr size_t seat = 8;  // u16
    static constexpr size_t text = 10;
    static constexpr uint16_t minLength = 10;
};

// MsgChatNotice: text from 20 to the end.
struct ChatNoticeLayout {
    static constexpr size_t kind = 6;        // u16
    static constexpr size_t sender = 8;      // u16 user number
    static constexpr size_t tag = 10;        // 8-byte text
    static constexpr size_t tagSize = 8;
    static constexpr size_t senderKind = 18; // u16
    static constexpr size_t text = 20;
    static constexpr uint16_t minLength = 20;
};

struct ExpelVoteRequestLayout {
    static constexpr size_t seat = 6;  // u16
    static constexpr uint16_t length = 8;
};

// kind 0: a user number from a user list; kind 1: a seat of the current room.
struct UserInfoRequestLayout {
    static constexpr size_t kind = 6;    // u16
    static constexpr size_t target = 8;  // u16
    static constexpr uint16_t length = 10;
};

// MsgRoomJoin, MsgInvitationAccept: a room number; MsgInvite: a user number.
struct RoomJoinLayout {
    static constexpr size_t room = 6;  // u16
    static constexpr uint16_t length = 8;
};
using InvitationAcceptLayout = RoomJoinLayout;
struct InviteLayout {
    static constexpr size_t user = 6;  // u16
    static constexpr uint16_t length = 8;
};

// MsgRoomMade in the poker layout.
struct RoomMadeLayout {
    static constexpr size_t room = 6;      // u16
    static constexpr size_t capacity = 8;  // u16
    static constexpr size_t secret = 10;   // u16
    static constexpr size_t title = 12;    // 32-byte text
    static constexpr size_t titleSize = 32;
    static constexpr uint16_t minLength = 44;
};

struct RoomChangedLayout {
    static constexpr size_t room = 6;         // u16
    static constexpr size_t playerCount = 8;  // u16
    static constexpr uint16_t minLength = 10;
};

// MsgUserLeft, MsgInviteRefused, MsgWhisperRefused: one user number.
struct UserNumberLayout {
    static constexpr size_t user = 6;  // u16
    static constexpr uint16_t minLength = 8;
};
using UserLeftLayout = UserNumberLayout;
using InviteRefusedLayout = UserNumberLayout;
using WhisperRefusedLayout = UserNumberLayout;

struct UserClassChangedLayout {
    static constexpr size_t user = 6;        // u16
    static constexpr size_t moneyClass = 8;  // u8
    static constexpr uint16_t minLength = 9;
};

struct UserMovedLayout {
    static constexpr size_t user = 6;  // u16
    static constexpr size_t room = 8;  // u8
    static constexpr uint8_t waitingRoom = 0xFF;
    static constexpr uint16_t minLength = 9;
};

struct FindUserReplyLayout {
    static constexpr size_t status = 6;        // u16
    static constexpr size_t channelGroup = 8;  // u16
    static constexpr size_t channel = 10;      // u16
    static constexpr size_t room = 12;         // u16
    static constexpr uint16_t minLength = 14;
};

} // namespace fw2d
