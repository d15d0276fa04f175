#pragma once
// Messages a scripted server sends when it next hears a code: a test queues
// them on its own thread while the server's thread answers from the queue.
#include "peers/gameserver/game_server.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace peer {

class QueuedReplies {
public:
    void push(uint16_t code, std::vector<uint8_t> message)
    {
        std::lock_guard lock(mutex_);
        next_[code].push_back(std::move(message));
    }
    // Sends and forgets what was queued for the code.
    void sendFor(uint16_t code, Replies& out)
    {
        std::vector<std::vector<uint8_t>> due;
        {
            std::lock_guard lock(mutex_);
            due.swap(next_[code]);
        }
        for (const auto& m : due)
            out.send(m);
    }
    // Makes the server answer every message of the code from the queue.
    static void answer(GameServer& server, const std::shared_ptr<QueuedReplies>& queue, uint16_t code)
    {
        server.handle(code, [queue, code](const RecordedMessage&, Replies& out) { queue->sendFor(code, out); });
    }

private:
    std::mutex mutex_;
    std::map<uint16_t, std::vector<std::vector<uint8_t>>> next_;
};

} // namespace peer
