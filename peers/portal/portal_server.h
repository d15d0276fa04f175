#pragma once
// A scripted fake portal server for the launcher. It listens on 127.0.0.1,
// takes the launcher's connections one after another, cuts what arrives
// into portal messages (raw bytes where the script awaits them), records
// everything, runs its script across the connections (a step that needs a
// connection when the last one has gone waits for the next), and then
// answers the ids it has handlers for. It runs on a thread of its own, so a
// test can pump the launcher's event loop while the server works.
#include "peers/loopback/loopback_server.h"
#include "peers/portal/portal_script.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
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

// listen(), port(), start(), stop(), scriptDone(), waitScriptDone(),
// failure(), receivedStream() and clientClosed() come from LoopbackServer.
class PortalServer : public LoopbackServer {
public:
    PortalServer();
    ~PortalServer() override;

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

    // Waits until the condition holds over what was received (no pumping).
    bool waitUntil(const std::function<bool(const std::vector<RecordedPortalMessage>&)>& condition,
                   uint32_t ms) const;
    std::vector<RecordedPortalMessage> received() const;
    int connections() const;

private:
    struct Connection;
    struct Session;
    void serve() override;
    void keep(const RecordedPortalMessage& m);

    PortalScript script_;
    bool serialMode_ = false;
    std::map<uint16_t, PortalHandler> handlers_;
    std::function<void(const RecordedPortalMessage&)> log_;
    struct Periodic {
        uint32_t everyMs;
        std::function<void(PortalReplies&)> action;
    };
    std::vector<Periodic> periodic_;

    // Under mutex_:
    int connections_ = 0;
    std::vector<RecordedPortalMessage> received_;
};

} // namespace peer
