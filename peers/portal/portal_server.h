#pragma once
// A scripted fake portal server for the launcher. It listens on 127.0.0.1,
// takes the launcher's connections one after another, cuts what arrives
// into portal messages (raw bytes where the script awaits them), records
// everything, runs its script across the connections (a step that needs a
// connection when the last one has gone waits for the next), and then
// answers the ids it has handlers for. It runs on a thread of its own, so a
// test can pump the launcher's event loop while the server works.
#include "peers/loopback/loopback_listener.h"
#include "peers/portal/portal_script.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peer {

// What a handler may do on the connection it serves.
class PortalReplies {
public:
    virtual ~PortalReplies() = default;
    virtual void send(const launcher::CPortalPacket& message) = 0;
    virtual void sendRaw(const std::vector<uint8_t>& bytes) = 0;
    // Shuts the connection (the launcher sees it closed).
    virtual void close() = 0;
};

using PortalHandler = std::function<void(const RecordedPortalMessage&, PortalReplies&)>;

class PortalServer {
public:
    PortalServer();
    ~PortalServer();
    PortalServer(const PortalServer&) = delete;
    PortalServer& operator=(const PortalServer&) = delete;

    // Listens on 127.0.0.1 (port 0: a free one); false when it cannot.
    bool listen(uint16_t port = 0);
    uint16_t port() const { return listener_.port(); }

    // Set before start. In the serial mode the stream both ways is
    // SerialEscape-coded (a dial-up launcher's link through its dialer
    // module); what is recorded is the decoded stream.
    void setSerialMode(bool on) { serialMode_ = on; }
    void setScript(PortalScript script) { script_ = std::move(script); }
    // Answers every message of the id that the script is not waiting for.
    void handle(uint16_t id, PortalHandler handler) { handlers_[id] = std::move(handler); }
    // Told of every message and every raw run the server takes (on its thread).
    void setLog(std::function<void(const RecordedPortalMessage&)> log) { log_ = std::move(log); }
    // Runs on the server's thread every `everyMs` while a connection is open
    // and the script is done (the demo's unasked messages).
    void every(uint32_t everyMs, std::function<void(PortalReplies&)> action)
    {
        periodic_.push_back({everyMs, std::move(action)});
    }

    void start();
    void stop();

    bool scriptDone() const;
    bool waitScriptDone(uint32_t ms) const;
    // Waits until the condition holds over what was received (no pumping).
    bool waitUntil(const std::function<bool(const std::vector<RecordedPortalMessage>&)>& condition,
                   uint32_t ms) const;
    // Empty while all is well; otherwise what went wrong first.
    std::string failure() const;
    std::vector<RecordedPortalMessage> received() const;
    // Every byte the launcher sent, in order, over all connections.
    std::vector<uint8_t> receivedStream() const;
    int connections() const;
    // The current connection's launcher has closed it.
    bool clientClosed() const;

private:
    struct Connection;
    void run();
    void fail(const std::string& why);
    void record(const RecordedPortalMessage& m);
    bool stopRequested() const;

    LoopbackListener listener_;
    PortalScript script_;
    bool serialMode_ = false;
    std::map<uint16_t, PortalHandler> handlers_;
    std::function<void(const RecordedPortalMessage&)> log_;
    struct Periodic {
        uint32_t everyMs;
        std::function<void(PortalReplies&)> action;
    };
    std::vector<Periodic> periodic_;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool scriptDone_ = false;
    bool stopping_ = false;
    bool clientClosed_ = false;
    int connections_ = 0;
    std::string failure_;
    std::vector<RecordedPortalMessage> received_;
    std::vector<uint8_t> stream_;
};

} // namespace peer
