#include "peers/gameserver/demo_world.h"

#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_login.h"

namespace peer {

DemoWorld::DemoWorld()
{
    // Three groups of the first classes; one sub-channel starts full so the
    // full look can be seen.
    groups_ = {{0, 2, 6, 30}, {1, 2, 5, 50}, {2, 1, 4, 20}};
    for (const ChannelGroupEntry& g : groups_)
        for (uint16_t c = 0; c < g.channelCount; ++c)
            for (uint16_t s = 0; s < g.subChannelCount; ++s)
                users_.push_back(static_cast<uint16_t>((7 * s + 11 * c + 3 * g.groupId) % (g.capacity + 1)));
    users_[1] = groups_[0].capacity;

    player_.name = "demo";
    player_.money = 1234567;  // units of 100 won
    player_.sex = 1;
    player_.bodyType = 1;
    player_.face = 100;
    player_.hair = 100;
    player_.clothes = 100;
    player_.pants = 100;
    player_.level = 3;
    player_.age = 30;
    player_.games = 120;
    player_.wins = 57;
}

void DemoWorld::serve(GameServer& server)
{
    server.ignore(fw2d::MsgKeepAlive);
    server.ignore(fw2d::MsgClientStamp);
    server.handle(fw2d::MsgLoginRequest, [this](const RecordedMessage& m, Replies& out) { onLoginRequest(m, out); });
    server.handle(fw2d::MsgChannelListRequest,
                  [this](const RecordedMessage& m, Replies& out) { onChannelListRequest(m, out); });
    server.handle(fw2d::MsgChannelEnter, [this](const RecordedMessage& m, Replies& out) { onChannelEnter(m, out); });
}

const ChannelGroupEntry* DemoWorld::findGroup(uint16_t groupId) const
{
    for (const ChannelGroupEntry& g : groups_)
        if (g.groupId == groupId)
            return &g;
    return nullptr;
}

size_t DemoWorld::firstSlot(const ChannelGroupEntry& group, uint16_t channel) const
{
    size_t slot = 0;
    for (const ChannelGroupEntry& g : groups_) {
        if (&g == &group)
            return slot + size_t(channel) * g.subChannelCount;
        slot += size_t(g.channelCount) * g.subChannelCount;
    }
    return slot;
}

std::vector<uint16_t> DemoWorld::countsOf(const ChannelGroupEntry& group, uint16_t channel) const
{
    std::vector<uint16_t> counts;
    if (channel >= group.channelCount)
        return counts;
    size_t first = firstSlot(group, channel);
    counts.assign(users_.begin() + static_cast<long>(first),
                  users_.begin() + static_cast<long>(first + group.subChannelCount));
    return counts;
}

uint16_t DemoWorld::users(uint16_t groupId, uint16_t channel, uint16_t subChannel) const
{
    std::lock_guard lock(mutex_);
    const ChannelGroupEntry* g = findGroup(groupId);
    if (!g || channel >= g->channelCount || subChannel >= g->subChannelCount)
        return 0;
    return users_[firstSlot(*g, channel) + subChannel];
}

void DemoWorld::onLoginRequest(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    AcceptedPlayer p = player_;
    p.userId = readLoginRequest(m).userId;
    if (p.userId.empty())
        p.userId = "guest";
    out.send(loginAccepted(p));
    // The first list comes unasked after the login.
    out.send(channelList(groups_, countsOf(groups_.front(), 0)));
}

void DemoWorld::onChannelListRequest(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    ChannelRequestSeen asked = readChannelRequest(m);
    const ChannelGroupEntry* g = findGroup(asked.group);
    out.send(channelUserCounts(g ? countsOf(*g, asked.channel) : std::vector<uint16_t>{}));
}

void DemoWorld::onChannelEnter(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    ChannelRequestSeen asked = readChannelRequest(m);
    const ChannelGroupEntry* g = findGroup(asked.group);
    if (!g || asked.channel >= g->channelCount || asked.subChannel >= g->subChannelCount) {
        out.send(channelEnterResult(fw2d::ChannelFull));
        return;
    }
    uint16_t& n = users_[firstSlot(*g, asked.channel) + asked.subChannel];
    if (n >= g->capacity) {
        out.send(channelEnterResult(fw2d::ChannelFull));
        return;
    }
    ++n;
    out.send(channelEnterResult(fw2d::ChannelEntered));
}

} // namespace peer
