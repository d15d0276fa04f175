/*
 * Serves the launcher's connections one at a time on the server's thread, first with the script's
 * steps and then with the handlers and periodic actions. Received bytes are decoded in serial mode
 * and gather in unparsed; a separate parse() cuts them into messages, so a raw step can take its
 * bytes before that happens. Session holds the current Connection and replaces it once it is used
 * up, and the same Session passes from the script to the handler loop.
 */
#include "peers/portal/portal_server.h"

#include "launcher/protocol/serial_escape.h"
#include "peers/loopback/loopback_socket.h"
#include "peers/loopback/script_runner.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace peer {
using SteadyClock = std::chrono::steady_clock;

// Owns fd and closes it in the destructor. peerClosed means the launcher has ended its side,
// writeClosed that this side sends no more; either one makes live() false.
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
        // Twice the input leaves room for a pair per byte, as 0D 80 01 00 01 turns into ten coded
        // bytes; resize then cuts the buffer to the length the encoder returns.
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
        // Shuts the sending half alone: the launcher reads the end of the stream, while its own
        // bytes can still be read here. The descriptor stays open until the destructor.
        if (fd >= 0 && !writeClosed)
            ::shutdown(fd, SHUT_WR);
        writeClosed = true;
    }

    // Cuts complete messages off the unparsed bytes into the inbox.
    void parse(bool allMessages)
    {
        while (allMessages && unparsed.size() >= launcher::kPortalHeaderSize) {
            // Both header fields are little-endian and the length leaves out the header: 0E 80 00
            // 00 is id 0x800E with no body, 4 bytes in all. An incomplete message stays in
            // unparsed for a later read.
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
            // A timeout is not an end: true tells the caller that bytes may still come.
            return true;
        case Arrival::closed:
            peerClosed = true;
            server.record([this] { server.clientClosed_ = true; });
            return false;
        case Arrival::bytes:
            break;
        }
        // The decoder lives as long as the connection, so a coded pair cut between two reads is
        // completed by the second. It writes back into buf, and n becomes the decoded length.
        if (server.serialMode_)
            n = decoder.decode(buf, n, buf);
        unparsed.insert(unparsed.end(), buf, buf + n);
        server.record([&] { server.stream_.insert(server.stream_.end(), buf, buf + n); });
        return true;
    }
};

PortalServer::PortalServer() = default;

// The thread runs this class's serve() and uses its members, so it has to end before they are
// destroyed; the base class's destructor would come too late.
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

int PortalServer::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

// The connection the script and the handlers work on: the launcher's
// connections one after another.
struct PortalServer::Session final : ScriptLink<RecordedPortalMessage> {
    PortalServer& server;
    std::unique_ptr<Connection> c;

    explicit Session(PortalServer& s) : server(s) {}

    // The next connection, waited for up to `ms` (or the stop).
    bool accept(int ms)
    {
        const int fd = acceptWithin(server.listener_, ms);
        if (fd < 0)
            return false;
        int index = 0;
        // The index is the count before this connection, and clientClosed_ starts again as false
        // so that it speaks of the newest connection.
        server.record([&] {
            index = server.connections_++;
            server.clientClosed_ = false;
        });
        c = std::make_unique<Connection>(server, fd, index);
        return true;
    }

    // A live connection for a step, the next one when the last has gone.
    bool connected(int ms)
    {
        if (c && c->live())
            return true;
        // A connection that is no longer live is kept while its inbox holds messages, since a step
        // may still want them. Otherwise the next one is awaited, which is also how a script moves
        // on after its own close step.
        if (c && c->inbox.empty() && c->unparsed.empty())
            c.reset();
        return (c && !c->inbox.empty()) || accept(ms);
    }

    // The awaited id is ignored: the oldest message is handed over whatever its id, so a wrong one
    // can fail the step instead of being passed over.
    std::optional<RecordedPortalMessage> take(uint16_t) override
    {
        if (!c)
            return {};
        c->parse(true);
        if (c->inbox.empty())
            return {};
        RecordedPortalMessage m = std::move(c->inbox.front());
        c->inbox.pop_front();
        return m;
    }

    std::optional<std::vector<uint8_t>> takeRaw(size_t n) override
    {
        // Gives all n bytes or none; fewer stay for a later try. The run goes to the log with id 0
        // and is not added to received_.
        if (!c || c->unparsed.size() < n)
            return {};
        RecordedPortalMessage raw;
        raw.bytes.assign(c->unparsed.begin(), c->unparsed.begin() + static_cast<long>(n));
        raw.connection = c->index;
        c->unparsed.erase(c->unparsed.begin(), c->unparsed.begin() + static_cast<long>(n));
        if (server.log_)
            server.log_(raw);
        return raw.bytes;
    }

    bool awaitMore(int ms, std::string& why) override
    {
        if (!connected(ms)) {
            why = " (no connection)";
            return false;
        }
        // A connection that closed makes way for the next one.
        return c->readSome(ms) || !server.stopRequested();
    }

    bool idle(int ms) override
    {
        if (!c)
            return false;
        bool read = c->readSome(ms);
        c->parse(true);
        return read;
    }

    bool drain(int ms) override { return idle(ms); }
    bool closedByPeer() const override { return c && c->peerClosed; }

    void sendStep(const Step& step) override
    {
        if (connected(5000))
            c->sendRaw(step.bytes);
        else
            fail("nobody to send to");
    }

    void splitNext(size_t offset) override
    {
        if (c)
            c->splitAt = offset;
    }

    void closeWrite() override
    {
        if (c)
            c->close();
    }

    void reset() override
    {
        if (c && c->fd >= 0) {
            resetSocket(c->fd);
            c->fd = -1;
        }
    }

    bool stopping() const override { return server.stopRequested(); }
    bool failed() const override { return !server.failure().empty(); }
    void fail(const std::string& why) override { server.fail(why); }
};

void PortalServer::serve()
{
    Session session(*this);
    runScript(script_, session, ScriptWords{"the launcher", 4});
    finishScript();

    std::unique_ptr<Connection>& c = session.c;
    // The handlers, connection after connection, until the stop.
    std::vector<SteadyClock::time_point> lastRun(periodic_.size(), SteadyClock::now());
    while (!stopRequested()) {
        if (!c || c->peerClosed || c->fd < 0) {
            if (c && !c->inbox.empty()) {
                // serve what is left first
            } else if (!session.accept(200)) {
                continue;
            } else {
                // Intervals start afresh with each connection: with everyMs 1000 the first run
                // comes a full second after the accept, not at once.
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
        // lastRun has one slot for each action present when the script ended, so every() has to be
        // called before start().
        for (size_t i = 0; i < periodic_.size(); ++i) {
            if (c->live() && SteadyClock::now() - lastRun[i] >= std::chrono::milliseconds(periodic_[i].everyMs)) {
                lastRun[i] = SteadyClock::now();
                periodic_[i].action(*c);
            }
        }
        // This short wait paces the loop: with nothing arriving, the stop and the periodic actions
        // are looked at about every 20 ms.
        c->readSome(20);
    }
}

} // namespace peer
