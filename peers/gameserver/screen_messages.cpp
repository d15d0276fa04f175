/*
 * Builds the server's login, channel, chat notice and find-user messages, and reads the client's
 * login and channel requests into structs. Builders size the buffer first and then store fields at
 * layout offsets; lists and the notice text add their own size to the fixed part. Readers take
 * fields from the recorded message at the same kind of offsets. There is no state shared between
 * the functions.
 */
#include "peers/gameserver/screen_messages.h"

#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_login.h"
#include "framework2d/net/wire.h"
#include "peers/gameserver/message_fields.h"

#include <algorithm>
#include <cstring>

namespace peer {
namespace {

} // namespace

std::vector<uint8_t> loginAccepted(const AcceptedPlayer& p)
{
    using L = fw2d::LoginAcceptedLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgLoginAccepted, L::length);
    uint8_t* d = m.data();
    // ID and name keep their NUL: 13 bytes at most.
    putField(m.data() + L::userId, L::userIdSize - 1, p.userId);
    putField(m.data() + L::name, L::nameSize - 1, p.name);
    // The 64-bit amount goes out as two 32-bit halves with separate offsets: 0x100000002 gives a
    // low half of 2 and a high half of 1.
    fw2d::storeU32(d + L::moneyLow, static_cast<uint32_t>(p.money));
    fw2d::storeU32(d + L::moneyHigh, static_cast<uint32_t>(p.money >> 32));
    d[L::sex] = p.sex;
    d[L::bodyType] = p.bodyType;
    fw2d::storeU16(d + L::face, p.face);
    fw2d::storeU16(d + L::hair, p.hair);
    fw2d::storeU16(d + L::clothes, p.clothes);
    fw2d::storeU16(d + L::pants, p.pants);
    fw2d::storeU16(d + L::accessory, p.accessory);
    fw2d::storeU16(d + L::level, p.level);
    fw2d::storeU16(d + L::age, p.age);
    fw2d::storeU32(d + L::games, p.games);
    fw2d::storeU32(d + L::wins, p.wins);
    // Here the limit is the whole field, not one less as for the ID and name, so a text of full
    // length leaves no room for a NUL. The guild name below follows the same rule.
    putField(m.data() + L::profile, L::profileSize, p.profile);
    fw2d::storeU16(d + L::guildRank, p.guildRank);
    putField(m.data() + L::guildName, L::guildNameSize, p.guildName);
    fw2d::storeU16(d + L::eventResult, p.eventResult);
    return m;
}

std::vector<uint8_t> loginRefused(uint16_t reason)
{
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgLoginRefused, fw2d::LoginRefusedLayout::minLength);
    fw2d::storeU16(m.data() + fw2d::LoginRefusedLayout::reason, reason);
    return m;
}

std::vector<uint8_t> serverFull() { return zeroMessage(fw2d::MsgServerFull, fw2d::ServerFullLayout::length); }

std::vector<uint8_t> disconnectMessage() { return zeroMessage(fw2d::MsgDisconnect, fw2d::DisconnectLayout::length); }

std::vector<uint8_t> channelList(const std::vector<ChannelGroupEntry>& groups,
                                 const std::vector<uint16_t>& firstGroupCounts)
{
    using L = fw2d::ChannelListLayout;
    // The user counts have no fixed place: they start after the last group entry, so their offset
    // depends on the number of groups.
    size_t countsAt = L::userCounts(groups.size());
    // No count is written for the user counts; their number shows only in the message length. The
    // caller has to keep firstGroupCounts in line with the first group's entry.
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgChannelList, countsAt + L::userCountSize * firstGroupCounts.size());
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::groupCount, static_cast<uint16_t>(groups.size()));
    for (size_t g = 0; g < groups.size(); ++g) {
        // The group fields' offsets are relative to the entry, not to the message.
        uint8_t* e = d + L::groups + L::groupEntrySize * g;
        fw2d::storeU16(e + L::groupId, groups[g].groupId);
        fw2d::storeU16(e + L::channelCount, groups[g].channelCount);
        fw2d::storeU16(e + L::subChannelCount, groups[g].subChannelCount);
        fw2d::storeU16(e + L::capacity, groups[g].capacity);
    }
    for (size_t i = 0; i < firstGroupCounts.size(); ++i)
        fw2d::storeU16(d + countsAt + L::userCountSize * i, firstGroupCounts[i]);
    return m;
}

// Unlike the counts at the end of channelList, this list is preceded by its own count.
std::vector<uint8_t> channelUserCounts(const std::vector<uint16_t>& counts)
{
    using L = fw2d::ChannelUserCountsLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgChannelUserCounts, L::counts + L::userCountSize * counts.size());
    fw2d::storeU16(m.data() + L::count, static_cast<uint16_t>(counts.size()));
    for (size_t i = 0; i < counts.size(); ++i)
        fw2d::storeU16(m.data() + L::counts + L::userCountSize * i, counts[i]);
    return m;
}

std::vector<uint8_t> channelEnterResult(uint16_t result)
{
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgChannelEnterResult, fw2d::ChannelEnterResultLayout::minLength);
    fw2d::storeU16(m.data() + fw2d::ChannelEnterResultLayout::result, result);
    return m;
}

std::vector<uint8_t> chatNotice(uint16_t kind, std::string_view text, uint16_t sender)
{
    using L = fw2d::ChatNoticeLayout;
    // The text has no length field and ends with the message, so the size must be exact; an empty
    // text gives a message that stops at the text offset.
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgChatNotice, L::text + text.size());
    fw2d::storeU16(m.data() + L::kind, kind);
    fw2d::storeU16(m.data() + L::sender, sender);
    std::memcpy(m.data() + L::text, text.data(), text.size());
    return m;
}

// The four fields are written whatever the status is, so the caller must choose values for the
// places even when the status makes them pointless.
std::vector<uint8_t> findUserReply(uint16_t status, uint16_t channelGroup, uint16_t channel, uint16_t room)
{
    using L = fw2d::FindUserReplyLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgFindUserReply, L::minLength);
    fw2d::storeU16(m.data() + L::status, status);
    fw2d::storeU16(m.data() + L::channelGroup, channelGroup);
    fw2d::storeU16(m.data() + L::channel, channel);
    fw2d::storeU16(m.data() + L::room, room);
    return m;
}

LoginRequestSeen readLoginRequest(const RecordedMessage& m)
{
    using L = fw2d::LoginRequestFullLayout;
    fw2d::MessageReader r = m.reader();
    LoginRequestSeen seen;
    // Both texts are read with the full field size as the limit, so a text that fills its field is
    // within range.
    seen.userId = fieldText(r, L::userId, L::userIdSize);
    seen.password = fieldText(r, L::password, L::passwordSize);
    seen.clientVersion = r.u16(L::clientVersion);
    return seen;
}

ChannelRequestSeen readChannelRequest(const RecordedMessage& m)
{
    fw2d::MessageReader r = m.reader();
    ChannelRequestSeen seen;
    seen.group = r.u16(fw2d::ChannelEnterLayout::group);
    seen.channel = r.u16(fw2d::ChannelEnterLayout::channel);
    // Group and channel are read at the same offsets for whatever code arrives, but the
    // sub-channel only for MsgChannelEnter; for another code it keeps its default of 0.
    if (m.code == fw2d::MsgChannelEnter)
        seen.subChannel = r.u16(fw2d::ChannelEnterLayout::subChannel);
    return seen;
}

} // namespace peer
