#include "peers/gameserver/game_server.h"

#include "framework2d/net/scrambler.h"
#include "peers/gameserver/client_stream.h"
#include "peers/loopback/loopback_socket.h"
#include "peers/loopback/script_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {
using Clock = std::chrono::steady_clock;

// The accepted client: decoding what it sends, scrambling what goes to it;
// handlers answer through it, the script runs on it.
struct GameServer::Connection final : Replies, ScriptLink<RecordedMessage> {
    GameServer& server;
    int fd;
    ClientStreamDecoder decoder;
    std::deque<RecordedMessage> inbox;
    bool peerClosed = false;
    bool writeClosed = false;
    bool servingCalls = false;
    size_t splitAt = 0;
    size_t reads = 0;         // how often bytes came
    bool callSeen = false;    // lock step: the script has looked again since a call came

    Connection(GameServer& s, int f) : server(s), fd(f), decoder(s.settings_.sendSeed) {}
    ~Connection() override
    {
        if (fd >= 0)
            ::close(fd);
    }

    void send(const std::vector<uint8_t>& plain) override { write(plain, true); }

    void write(std::vector<uint8_t> bytes, bool scramble)
    {
        if (fd < 0 || writeClosed)
            return;
        if (scramble)
            fw2d::scrambleReceive(bytes.data(), bytes.size(), server.settings_.receiveKey);
        writePaced(bytes.data(), bytes.size(), splitAt, [this](const uint8_t* p, size_t n) {
            if (!writeAll(fd, p, n, [this] { return server.stopRequested(); }) && !server.stopRequested())
                server.fail("sending to the client failed");
        });
    }

    // Waits up to `ms` for bytes (or the wake pipe); decodes what came.
    // False when nothing more can come.
    bool readSome(int ms)
    {
        if (fd < 0 || peerClosed)
            return false;
        uint8_t buf[4096];
        size_t n = 0;
        // A waiting call ends the wait too, once the script is done.
        switch (receiveWithin(fd, server.listener_.wakeFd(), ms, buf, sizeof buf, n,
                              servingCalls ? server.callFds_[0] : -1)) {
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
        ++reads;
        bool wasBroken = decoder.broken();
        size_t before = decoder.plain().size();
        decoder.feed(buf, n);
        std::vector<RecordedMessage> messages = decoder.take();
        server.record([&] {
            server.stream_.insert(server.stream_.end(), decoder.plain().begin() + static_cast<long>(before),
                                  decoder.plain().end());
            server.received_.insert(server.received_.end(), messages.begin(), messages.end());
        });
        for (auto& m : messages)
            inbox.push_back(std::move(m));
        if (decoder.broken() && !wasBroken)
            server.fail("the client's stream lost its framing");
        return true;
    }

    // Reads whatever the client has sent so far, without waiting.
    void readReady()
    {
        while (fd >= 0 && !peerClosed) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0 || !readSome(0))
                return;
        }
    }

    // Handles what waits in the inbox that a handler answers; true when a
    // message for the script remains at the front.
    bool serveHandlers(bool scriptWaiting, uint16_t awaited)
    {
        while (!inbox.empty()) {
            const RecordedMessage& m = inbox.front();
            if (scriptWaiting && m.code == awaited)
                return true;
            auto h = server.handlers_.find(m.code);
            if (h != server.handlers_.end()) {
                h->second(m, *this);
            } else if (scriptWaiting && !server.ignored_.count(m.code)) {
                return true;
            }
            inbox.pop_front();
        }
        return false;
    }

    // A wait of the script when the server follows the test's clock. True
    // when the script should look again: bytes came, the wait ran out, or a
    // call came (the clock may have moved). A call is run at the script's
    // next wait, once the script has gone as far as it can at the clock's
    // time, so that what the script sends goes out before the call ends.
    // False once nothing more can come.
    bool lockStepWait(int ms)
    {
        // A call seen before the reading: what the client sent before it is read.
        const bool called = server.callsWaiting();
        const size_t readsBefore = reads;
        readReady();
        if (reads != readsBefore)
            return true;
        if (peerClosed || fd < 0)
            return false;
        if (called) {
            if (!callSeen) {
                callSeen = true;
                return true;
            }
            callSeen = false;
            // One call only: the script looks again before a later one.
            server.runCalls(*this, 1);
            return true;
        }
        return readSome(ms);
    }
    bool wait(int ms) { return server.clock_ ? lockStepWait(ms) : readSome(ms); }

    // The script's side.
    std::optional<RecordedMessage> take(uint16_t awaited) override
    {
        if (!serveHandlers(true, awaited))
            return {};
        RecordedMessage m = std::move(inbox.front());
        inbox.pop_front();
        return m;
    }

    std::optional<std::vector<uint8_t>> takeRaw(size_t) override { return {}; }

    bool awaitMore(int ms, std::string& why) override
    {
        if (wait(ms) || !inbox.empty())
            return true;
        if (peerClosed)
            why = " (the client closed)";
        return false;
    }

    bool idle(int ms) override { return wait(ms); }

    bool drain(int ms) override
    {
        bool more = wait(ms);
        serveHandlers(false, 0);
        return more;
    }

    uint32_t nowMs() const override { return server.nowMs(); }

    bool closedByPeer() const override { return peerClosed; }
    void sendStep(const Step& step) override { write(step.bytes, step.scramble); }
    void splitNext(size_t offset) override { splitAt = offset; }

    void closeWrite() override
    {
        if (fd >= 0)
            ::shutdown(fd, SHUT_WR);
        writeClosed = true;
    }

    void reset() override
    {
        if (fd >= 0)
            resetSocket(fd);
        fd = -1;
    }

    bool stopping() const override { return server.stopRequested(); }
    bool failed() const override { return !server.failure().empty(); }
    void fail(const std::string& why) override { server.fail(why); }
};

GameServer::GameServer(const fw2d::NetSettings& settings) : settings_(settings)
{
    if (::pipe2(callFds_, O_CLOEXEC | O_NONBLOCK) != 0)
        callFds_[0] = callFds_[1] = -1;
}

GameServer::~GameServer()
{
    stop();
    for (int fd : callFds_)
        if (fd >= 0)
            ::close(fd);
}

uint32_t GameServer::nowMs() const
{
    if (clock_)
        return clock_();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

bool GameServer::call(std::function<void(Replies&)> action, uint32_t withinMs)
{
    auto c = std::make_shared<Call>();
    c->action = std::move(action);
    std::unique_lock lock(mutex_);
    if (servingEnded_ || callFds_[1] < 0)
        return false;
    calls_.push_back(c);
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(callFds_[1], &b, 1);
    changed_.wait_for(lock, std::chrono::milliseconds(withinMs), [&] { return c->done || servingEnded_; });
    if (c->done)
        return c->served;
    // Not run yet: withdrawn. One the thread has taken is finished first.
    auto queued = std::find(calls_.begin(), calls_.end(), c);
    if (queued != calls_.end()) {
        calls_.erase(queued);
        return false;
    }
    changed_.wait(lock, [&] { return c->done; });
    return c->served;
}

bool GameServer::callsWaiting() const
{
    std::lock_guard lock(mutex_);
    return !calls_.empty();
}

// Ends the calls that came before any client, unserved.
void GameServer::refuseCalls()
{
    char drained[64];
    while (::read(callFds_[0], drained, sizeof drained) > 0) {
    }
    record([this] {
        for (const std::shared_ptr<Call>& c : calls_)
            c->done = true;
        calls_.clear();
    });
}

int GameServer::acceptClient()
{
    if (!clock_)
        return acceptWithin(listener_, -1);
    for (;;) {
        const int fd = acceptWithin(listener_, -1, callFds_[0]);
        if (fd >= 0 || stopRequested())
            return fd;
        refuseCalls();
    }
}

void GameServer::runCalls(Connection& c, size_t most)
{
    char drained[64];
    while (::read(callFds_[0], drained, sizeof drained) > 0) {
    }
    // While the script runs, it takes the messages itself, in its order.
    const bool answerFirst = scriptDone();
    for (size_t run = 0; run < most; ++run) {
        std::shared_ptr<Call> next;
        {
            std::lock_guard lock(mutex_);
            if (calls_.empty())
                return;
            next = calls_.front();
            calls_.pop_front();
        }
        // What the client sent before the call is answered before it.
        c.readReady();
        if (answerFirst)
            c.serveHandlers(false, 0);
        next->action(c);
        record([&] {
            next->done = true;
            next->served = true;
        });
    }
}

void GameServer::refuseNewcomers()
{
    if (refusal_.empty())
        return;
    for (int fd; (fd = acceptWithin(listener_, 0)) >= 0;) {
        std::vector<uint8_t> bytes = refusal_;
        fw2d::scrambleReceive(bytes.data(), bytes.size(), settings_.receiveKey);
        if (writeAll(fd, bytes.data(), bytes.size(), [this] { return stopRequested(); }))
            refused_.push_back(fd);
        else
            ::close(fd);
    }
    // What a refused client still sends is read and dropped; its close
    // frees the connection.
    std::erase_if(refused_, [this](int fd) {
        uint8_t drained[512];
        size_t got = 0;
        Arrival arrival;
        while ((arrival = receiveWithin(fd, listener_.wakeFd(), 0, drained, sizeof drained, got)) == Arrival::bytes) {
        }
        if (arrival != Arrival::closed)
            return false;
        ::close(fd);
        return true;
    });
}

void GameServer::endServing()
{
    for (int fd : refused_)
        ::close(fd);
    refused_.clear();
    record([this] { servingEnded_ = true; });
}

std::vector<RecordedMessage> GameServer::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<RecordedMessage> GameServer::received(uint16_t code) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : received_)
        if (m.code == code)
            out.push_back(m);
    return out;
}

void GameServer::serve()
{
    const int fd = acceptClient();
    if (fd < 0) {
        fail("no client came");
        finishScript();
        endServing();
        return;
    }
    Connection c(*this, fd);
    c.servingCalls = bool(clock_);
    const uint32_t connectedAt = nowMs();

    runScript(script_, c, ScriptWords{"the client", 2});
    finishScript();

    // Serve the handlers until the client leaves or the test ends.
    std::vector<Scheduled> pending = scheduled_;
    c.servingCalls = true;
    // On a test's clock the actions due at the clock's time run before a
    // call, and the calls one at a time, each after a fresh look.
    while (!stopRequested() && c.fd >= 0 && !c.peerClosed) {
        c.serveHandlers(false, 0);
        const uint32_t connectedMs = nowMs() - connectedAt;
        for (auto it = pending.begin(); it != pending.end();) {
            if (connectedMs >= it->afterMs) {
                it->action(c);
                if (it->everyMs == 0) {
                    it = pending.erase(it);
                    continue;
                }
                it->afterMs += it->everyMs;
                ++it;
            } else {
                ++it;
            }
        }
        runCalls(c, clock_ ? 1 : SIZE_MAX);
        refuseNewcomers();
        if (!callsWaiting())
            c.readSome(100);
    }
    endServing();
}

} // namespace peer
