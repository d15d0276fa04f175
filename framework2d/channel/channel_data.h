#pragma once
// The channel data of the last MsgChannelList and MsgChannelUserCounts, and
// the pure rules the channel screen draws and clicks by: which left-list line
// is which channel, when a sub-channel is full, how long its user-count bar
// is. Counts from the server are clamped to these arrays and to the message.
#include "framework2d/net/message_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fw2d {

constexpr uint32_t channelGroupMax = 8;
constexpr uint32_t channelSubChannelMax = 10;
constexpr uint32_t channelUserCountMax = 64;
// Lines of the left list that fit the screen.
constexpr uint32_t channelListLines = 10;
constexpr uint32_t channelClassCount = 8;
constexpr std::size_t channelClassNameSize = 10;

struct ChannelGroup {
    uint16_t id;
    uint16_t channelCount;
    uint16_t subChannelCount;  // at most channelSubChannelMax
    uint16_t capacity;         // per sub-channel
};

struct ChannelData {
    uint32_t groupCount;  // at most channelGroupMax
    ChannelGroup groups[channelGroupMax];
    uint32_t userCountCount;  // counts held
    uint16_t userCounts[channelUserCountMax];
    uint32_t selectedGroup;    // index into groups
    uint32_t selectedChannel;  // channel index within the group
};

// The group entries and the first group's user counts; selects group 0,
// channel 0. The caller has checked that the group count is not 0.
void channelStoreList(ChannelData& data, const MessageReader& message);
// The counts of MsgChannelUserCounts.
void channelStoreUserCounts(ChannelData& data, const MessageReader& message);

// The selected group, or null when the selection is outside the list.
const ChannelGroup* channelSelectedGroup(const ChannelData& data);
// Sub-channels shown on the right: the selected group's, at most 10.
uint32_t channelSubChannelsShown(const ChannelData& data);
// Users of sub-channel d of the selected channel; 0 when not held.
uint16_t channelUsers(const ChannelData& data, uint32_t d);
// A sub-channel is full when its users reach the capacity (a capacity of 0
// takes nobody).
bool channelSubChannelFull(const ChannelData& data, uint32_t d);

// Lines of the left list: one per channel of every group in group order,
// cut to the lines that fit.
uint32_t channelLineCount(const ChannelData& data);
// The group index and channel of line n; false past the last line.
bool channelLineAt(const ChannelData& data, uint32_t line, uint32_t& group, uint32_t& channel);
// The line of the selection, or channelListLines when it is not shown.
uint32_t channelSelectedLine(const ChannelData& data);

// The user-count bar of a sub-channel: how many 4-pixel steps and which
// frames (left cap, middle, end cap).
struct ChannelBar {
    bool shown;
    uint32_t steps;  // n
    int32_t leftFrame;
    int32_t middleFrame;
    int32_t endFrame;
};
ChannelBar channelBarFor(uint32_t users, uint32_t capacity);

// The names a client gives its eight channel classes (group ids 0-7), CP949,
// each cut to 9 bytes on a character boundary.
struct ChannelClassNames {
    std::array<std::array<char, channelClassNameSize>, channelClassCount> names{};
};
ChannelClassNames makeChannelClassNames(const std::array<std::string_view, channelClassCount>& namesUtf8);
// "평민방" .. "자유방" of the poker and Go-Stop clients.
const ChannelClassNames& frameworkChannelClassNames();
// The name of a group id, or null for an id without one.
const char* channelClassNameIn(const ChannelClassNames& names, uint32_t groupId);
// The same in the names of the channel screen's variant (the client's).
const char* channelClassName(uint32_t groupId);

// Money count x 100 with thousands commas: the digits of the count with
// "00" appended, so that no value overflows. `out` needs 32 bytes.
std::size_t formatMoneyHundreds(char* out, uint64_t count);

} // namespace fw2d
