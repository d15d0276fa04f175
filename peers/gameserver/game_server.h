#pragma once
// A scripted fake game server for the 2D clients. It listens on 127.0.0.1,
// accepts one client, undoes the client's send scrambler and scrambles what
// it sends with the receive key (the same settings as the client), records
// every message it decodes, runs its script, and answers the codes it has
// handlers for. It runs on a thread of its own, so a test can pump the
// client's event loop while it waits for the script to finish.
#include "framework2d/net/net_settings.h"
#include "peers/gameserver/script.h"
#include "peers/loopback/loopback_server.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace peer {

// What a handler may do on the connection it serves.
class Replies {
public:
    virtual ~Replies() = default;
    // Sends a plain message (scrambled on the way).
    virtual void send(const std::vector<uint8_t>& plain) = 0;
};

using Handler = std::function<void(const RecordedMessage&, Replies&)>;

// listen(), port(), start(), stop(), scriptDone(), waitScriptDone(),
// failure(), receivedStream() and clientClosed() come from LoopbackServer:
// start() accepts one client and runs the script, then the handlers until
// the client leaves or stop() is called.
class GameServer : public LoopbackServer {
public:
    explicit GameServer(const fw2d::NetSettings& settings);
    ~GameServer() override;

    // Set before start.
    void setScript(Script script) { script_ = std::move(script); }
    // Answers every message of the code that the script is not waiting for.
    void handle(uint16_t code, Handler handler) { handlers_[code] = std::move(handler); }
    // Codes the script lets pass (recorded all the same), e.g. keep-alives.
    void ignore(uint16_t code) { ignored_.insert(code); }
    // Set before start: the server follows the client's test clock (read on
    // the server's thread) instead of the real one, in lock step with the
    // test. The script's limits, its pauses and the scheduled actions count
    // on it, and call() is served during the script too, whenever the
    // script can go no further at the clock's time; before a client has
    // come a call is answered at once, not served.
    void setClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }
    // Runs once, on the server's thread, when the client has been connected
    // for this long and the script is done (the demo's unasked messages).
    void schedule(uint32_t afterMs, std::function<void(Replies&)> action)
    {
        scheduled_.push_back({afterMs, 0, std::move(action)});
    }
    // Runs every `intervalMs` while the client stays connected and the
    // script is done, the first time after one interval (the demo's clock).
    void every(uint32_t intervalMs, std::function<void(Replies&)> action)
    {
        scheduled_.push_back({intervalMs, intervalMs, std::move(action)});
    }
    // Set before start: while the server serves its client (its script
    // done), any other client that connects is sent `plain` at once
    // (scrambled, e.g. the server-full message) and held, unread, until it
    // leaves or the server stops, so that it shows that answer instead of
    // waiting for a login nobody will answer. Unset, a later client waits
    // unanswered until the server accepts it.
    void refuseOthersWith(std::vector<uint8_t> plain) { refusal_ = std::move(plain); }
    // The scheduled and repeating actions set up so far.
    std::size_t scheduledCount() const { return scheduled_.size(); }
    // Runs `action` on the server's thread while it serves the client (its
    // script done): every message the client sent before the call is read
    // and answered first, then the action runs; returns once it has run and
    // its answers are written. A test steps a server-side clock this way, in
    // step with the client's test clock. False when no client is served
    // within `withinMs` or the client has gone.
    bool call(std::function<void(Replies&)> action, uint32_t withinMs = 5000);

    std::vector<RecordedMessage> received() const;
    // The messages of one code the client sent, in order.
    std::vector<RecordedMessage> received(uint16_t code) const;

private:
    struct Connection;
    struct Call {
        std::function<void(Replies&)> action;
        bool done = false;
        bool served = false;  // run on a client's connection
    };
    void serve() override;
    int acceptClient();
    bool callsWaiting() const;
    // Runs the calls waiting, at most `most` of them.
    void runCalls(Connection& c, size_t most = SIZE_MAX);
    void refuseCalls();
    // Answers the clients that came while one is served (refusal_), and
    // lets go of those that have left.
    void refuseNewcomers();
    void endServing();
    uint32_t nowMs() const;

    fw2d::NetSettings settings_;
    Script script_;
    std::map<uint16_t, Handler> handlers_;
    std::set<uint16_t> ignored_;
    struct Scheduled {
        uint32_t afterMs;
        uint32_t everyMs;  // 0: once
        std::function<void(Replies&)> action;
    };
    std::vector<Scheduled> scheduled_;
    std::function<uint32_t()> clock_;
    std::vector<uint8_t> refusal_;
    std::vector<int> refused_;  // connections answered with refusal_, on the server's thread
    // Readable while a call waits (non-blocking, both ends).
    int callFds_[2] = {-1, -1};

    // Under mutex_:
    bool servingEnded_ = false;
    std::deque<std::shared_ptr<Call>> calls_;
    std::vector<RecordedMessage> received_;
};

} // namespace peer
