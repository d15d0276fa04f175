#pragma once
// The channel messages between a 2D client and its game server: the list of
// channel groups with the user counts of a channel's sub-channels, the
// request of a list, entering a sub-channel and its result. Offsets count
// from the start of the message (header included). MsgFindUserReply and
// MsgChatNotice, which the channel screen also handles, are in
// message_codes.h.
#include "framework2d/net/message_codes.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

// MsgChannelListRequest, client to server.
struct ChannelListRequestLayout {
    static constexpr size_t group = 6;    // u16 group id
    static constexpr size_t channel = 8;  // u16 channel index within the group
    static constexpr uint16_t length = 10;
};

// MsgChannelEnter, client to server.
struct ChannelEnterLayout {
    static constexpr size_t group = 6;       // u16 group id
    static constexpr size_t channel = 8;     // u16 channel index
    static constexpr size_t subChannel = 10; // u16 sub-channel index
    static constexpr uint16_t length = 12;
};

// MsgChannelList, server to client: G group entries of four u16, then the
// user counts of the first group's sub-channels (as many as its sub-channel
// count). G = 0: no channel for this player.
struct ChannelListLayout {
    static constexpr size_t groupCount = 6;  // u16
    static constexpr size_t groups = 8;
    static constexpr size_t groupEntrySize = 8;
    // within an entry
    static constexpr size_t groupId = 0;
    static constexpr size_t channelCount = 2;
    static constexpr size_t subChannelCount = 4;
    static constexpr size_t capacity = 6;
    static constexpr size_t userCountSize = 2;
    static constexpr uint16_t minLength = 8;
    static constexpr size_t userCounts(size_t groupCountValue) { return groups + groupEntrySize * groupCountValue; }
};

// MsgChannelUserCounts, server to client: a count, then that many u16.
struct ChannelUserCountsLayout {
    static constexpr size_t count = 6;  // u16
    static constexpr size_t counts = 8;
    static constexpr size_t userCountSize = 2;
    static constexpr uint16_t minLength = 8;
};

// MsgChannelEnterResult, server to client.
struct ChannelEnterResultLayout {
    static constexpr size_t result = 6;  // u16
    static constexpr uint16_t minLength = 8;
};

enum : uint16_t { ChannelEntered = 0, ChannelFull = 1 };

// MsgChatNotice kind that the channel screen shows as a system message.
constexpr uint16_t chatNoticeSystemKind = 3;

} // namespace fw2d
