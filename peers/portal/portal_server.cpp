#include "peers/portal/portal_server.h"

#include "launcher/protocol/serial_escape.h"
#include "peers/loopback/loopback_socket.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace peer {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string hex16(uint16_t v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

} // namespace

struct PortalServer::Connection final : PortalReplies {
    PortalServer& server;
    int fd = -1;
    int index = 0;
    std::vector<uint8_t> unparsed;
    std::deque<RecordedPortalMessage> inbox;
    bool peerClosed = false;
    bool writeClosed = false;
    size_t splitAt = 0;
    launcher::SerialDecoder decoder;

    Connection(PortalServer& s, int f, int i) : server(s), fd(f), index(i) {}
    ~Connection() override
    {
        if (fd >= 0)
            ::close(fd);
    }

    bool live() const { return fd >= 0 && !peerClosed && !writeClosed; }

    void send(const launcher::CPortalPacket& m) override { sendRaw(bytesOf(m)); }

    void sendRaw(const std::vector<uint8_t>& bytes) override
    {
        if (fd < 0 || writeClosed)
            return;
        writePaced(bytes.data(), bytes.size(), splitAt, [this](const uint8_t* p, size_t n) { writeCoded(p, n); });
    }

    void writeCoded(const uint8_t* p, size_t n)
    {
        if (!server.serialMode_)
            return write(p, n);
        std::vector<uint8_t> coded(2 * n);
        coded.resize(launcher::serialEncode(p, n, coded.data()));
        write(coded.data(), coded.size());
    }

    void write(const uint8_t* p, size_t n)
    {
        // The launcher may not read (a game that never reads its relay):
        // the write gives up on the stop.
        if (!writeClosed && !writeAll(fd, p, n, [this] { return server.stopRequested(); }))
            writeClosed = true;
    }

    void close() override
    {
        if (fd >= 0 && !writeClosed)
            ::shutdown(fd, SHUT_WR);
        writeClosed = true;
    }

    // Cuts complete messages off the unparsed bytes into the inbox.
    void parse(bool allMessages)
    {
        while (allMessages && unparsed.size() >= launcher::kPortalHeaderSize) {
            size_t size = (unparsed[2] | unparsed[3] << 8) + launcher::kPortalHeaderSize;
            if (unparsed.size() < size)
                break;
            RecordedPortalMessage m;
            m.id = static_cast<uint16_t>(unparsed[0] | unparsed[1] << 8);
            m.bytes.assign(unparsed.begin(), unparsed.begin() + static_cast<long>(size));
            m.connection = index;
            unparsed.erase(unparsed.begin(), unparsed.begin() + static_cast<long>(size));
            server.keep(m);
            inbox.push_back(std::move(m));
        }
    }

    // Waits up to `ms` for bytes (or the wake pipe); false when nothing more
    // can come on this connection or the server stops.
    bool readSome(int ms)
    {
        if (fd < 0 || peerClosed)
            return false;
        uint8_t buf[16384];
        size_t n = 0;
        switch (receiveWithin(fd, server.listener_.wakeFd(), ms, buf, sizeof buf, n)) {
        case Arrival::woken:
            return false;
        case Arrival::nothing:
            return true;
        case Arrival::closed:
            peerClosed = true;
            server.record([this] { server.clientClosed_ = true; });
            return false;
        case Arrival::bytes:
            break;
        }
        if (server.serialMode_)
            n = decoder.decode(buf, n, buf);
        unparsed.insert(unparsed.end(), buf, buf + n);
        server.record([&] { server.stream_.insert(server.stream_.end(), buf, buf + n); });
        return true;
    }
};

PortalServer::PortalServer() = default;

PortalServer::~PortalServer() { stop(); }

void PortalServer::keep(const RecordedPortalMessage& m)
{
    record([&] { received_.push_back(m); });
    if (log_)
        log_(m);
}

bool PortalServer::waitUntil(const std::function<bool(const std::vector<RecordedPortalMessage>&)>& condition,
                             uint32_t ms) const
{
    return LoopbackServer::waitUntil([&] { return condition(received_); }, ms);
}

std::vector<RecordedPortalMessage> PortalServer::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<uint8_t> PortalServer::receivedStream() const
{
    std::lock_guard lock(mutex_);
    return stream_;
}

int PortalServer::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

bool PortalServer::clientClosed() const
{
    std::lock_guard lock(mutex_);
    return clientClosed_;
}

void PortalServer::serve()
{
    std::unique_ptr<Connection> c;
    // The next connection, waited for until the deadline (or the stop).
    auto accept = [&](SteadyClock::time_point deadline) -> bool {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        const int fd = acceptWithin(listener_, left > 0 ? static_cast<int>(left) : 0);
        if (fd < 0)
            return false;
        int index = 0;
        record([&] {
            index = connections_++;
            clientClosed_ = false;
        });
        c = std::make_unique<Connection>(*this, fd, index);
        return true;
    };
    auto msLeft = [](SteadyClock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    };
    // A live connection for a step, the next one when the last has gone.
    auto connected = [&](SteadyClock::time_point deadline) {
        if (c && c->live())
            return true;
        if (c && c->inbox.empty() && c->unparsed.empty())
            c.reset();
        return (c && !c->inbox.empty()) || accept(deadline);
    };

    for (const PortalStep& step : script_) {
        if (!failure().empty() || stopRequested())
            break;
        auto deadline = SteadyClock::now() + std::chrono::milliseconds(step.withinMs);
        switch (step.kind) {
        case PortalStep::Kind::Expect:
            for (;;) {
                if (!connected(deadline)) {
                    fail("no " + hex16(step.id) + " within " + std::to_string(step.withinMs) + " ms (no connection)");
                    break;
                }
                c->parse(true);
                if (!c->inbox.empty()) {
                    RecordedPortalMessage m = c->inbox.front();
                    c->inbox.pop_front();
                    if (m.id != step.id)
                        fail("expected " + hex16(step.id) + ", the launcher sent " + hex16(m.id));
                    else if (step.matches && !step.matches(m))
                        fail(hex16(step.id) + " does not carry " + (step.what.empty() ? "what was asked" : step.what));
                    break;
                }
                if (msLeft(deadline) == 0 || (!c->readSome(msLeft(deadline)) && stopRequested())) {
                    fail("no " + hex16(step.id) + " within " + std::to_string(step.withinMs) + " ms");
                    break;
                }
            }
            break;
        case PortalStep::Kind::ExpectRaw:
            for (;;) {
                if (!connected(deadline)) {
                    fail("no raw bytes within " + std::to_string(step.withinMs) + " ms (no connection)");
                    break;
                }
                if (c->unparsed.size() >= step.bytes.size()) {
                    std::vector<uint8_t> got(c->unparsed.begin(), c->unparsed.begin() + static_cast<long>(step.bytes.size()));
                    c->unparsed.erase(c->unparsed.begin(), c->unparsed.begin() + static_cast<long>(step.bytes.size()));
                    RecordedPortalMessage raw;
                    raw.bytes = got;
                    raw.connection = c->index;
                    if (log_)
                        log_(raw);
                    if (got != step.bytes)
                        fail("the launcher's raw bytes differ from those awaited");
                    break;
                }
                if (msLeft(deadline) == 0 || (!c->readSome(msLeft(deadline)) && stopRequested())) {
                    fail("no raw bytes within " + std::to_string(step.withinMs) + " ms");
                    break;
                }
            }
            break;
        case PortalStep::Kind::Send:
            if (connected(SteadyClock::now() + std::chrono::milliseconds(5000)))
                c->sendRaw(step.bytes);
            else
                fail("nobody to send to");
            break;
        case PortalStep::Kind::SplitNext:
            if (c)
                c->splitAt = step.offset;
            break;
        case PortalStep::Kind::Close:
            if (c)
                c->close();
            break;
        case PortalStep::Kind::Pause:
            while (msLeft(deadline) > 0 && !stopRequested()) {
                if (!c || !c->readSome(msLeft(deadline)))
                    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, msLeft(deadline))));
                if (c)
                    c->parse(true);
            }
            break;
        case PortalStep::Kind::ExpectClose:
            while (c && !c->peerClosed && msLeft(deadline) > 0 && !stopRequested()) {
                c->readSome(msLeft(deadline));
                c->parse(true);
            }
            if (!c || !c->peerClosed)
                fail("the launcher did not close within " + std::to_string(step.withinMs) + " ms");
            break;
        }
    }
    finishScript();

    // The handlers, connection after connection, until the stop.
    std::vector<SteadyClock::time_point> lastRun(periodic_.size(), SteadyClock::now());
    while (!stopRequested()) {
        if (!c || c->peerClosed || c->fd < 0) {
            if (c && !c->inbox.empty()) {
                // serve what is left first
            } else if (!accept(SteadyClock::now() + std::chrono::milliseconds(200))) {
                continue;
            } else {
                std::fill(lastRun.begin(), lastRun.end(), SteadyClock::now());
            }
        }
        c->parse(true);
        while (!c->inbox.empty()) {
            RecordedPortalMessage m = c->inbox.front();
            c->inbox.pop_front();
            auto h = handlers_.find(m.id);
            if (h != handlers_.end())
                h->second(m, *c);
        }
        for (size_t i = 0; i < periodic_.size(); ++i) {
            if (c->live() && SteadyClock::now() - lastRun[i] >= std::chrono::milliseconds(periodic_[i].everyMs)) {
                lastRun[i] = SteadyClock::now();
                periodic_[i].action(*c);
            }
        }
        c->readSome(20);
    }
}

} // namespace peer
