#pragma once
// The demo mode of the fake game server: accepts any user, answers the
// login with a made-up player, sends a channel list of a few groups with
// their user counts, answers list requests with the counts of the asked
// channel and lets the client into any sub-channel that is not full.
#include "peers/gameserver/game_server.h"
#include "peers/gameserver/screen_messages.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace peer {

class DemoWorld {
public:
    DemoWorld();

    // Installs the answers on a server (before it starts); the world must
    // outlive the server.
    void serve(GameServer& server);

    // The answers themselves, for tests.
    void onLoginRequest(const RecordedMessage& m, Replies& out);
    void onChannelListRequest(const RecordedMessage& m, Replies& out);
    void onChannelEnter(const RecordedMessage& m, Replies& out);

    const std::vector<ChannelGroupEntry>& groups() const { return groups_; }
    // Users in a sub-channel; 0 for a place that does not exist.
    uint16_t users(uint16_t groupId, uint16_t channel, uint16_t subChannel) const;
    void setPlayer(const AcceptedPlayer& player) { player_ = player; }

private:
    const ChannelGroupEntry* findGroup(uint16_t groupId) const;
    std::vector<uint16_t> countsOf(const ChannelGroupEntry& group, uint16_t channel) const;
    size_t firstSlot(const ChannelGroupEntry& group, uint16_t channel) const;

    mutable std::mutex mutex_;
    std::vector<ChannelGroupEntry> groups_;
    // Users of every sub-channel of every channel, group after group.
    std::vector<uint16_t> users_;
    AcceptedPlayer player_;
};

} // namespace peer
