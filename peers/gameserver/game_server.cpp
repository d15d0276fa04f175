#include "peers/gameserver/game_server.h"

#include "framework2d/net/scrambler.h"
#include "peers/gameserver/client_stream.h"
#include "framework2d/net/wire.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {
namespace {

using Clock = std::chrono::steady_clock;

std::string hex16(uint16_t v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

// Split writes are paced so that the client reads them apart.
constexpr int kSplitPauseMs = 40;

} // namespace

// The accepted client: decoding what it sends, scrambling what goes to it.
struct GameServer::Connection final : Replies {
    GameServer& server;
    int fd;
    ClientStreamDecoder decoder;
    std::deque<RecordedMessage> inbox;
    bool peerClosed = false;
    bool writeClosed = false;
    bool servingCalls = false;
    size_t splitAt = 0;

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
        size_t split = splitAt;
        splitAt = 0;
        if (split > 0 && split < bytes.size()) {
            writeAll(bytes.data(), split);
            std::this_thread::sleep_for(std::chrono::milliseconds(kSplitPauseMs));
            writeAll(bytes.data() + split, bytes.size() - split);
        } else {
            writeAll(bytes.data(), bytes.size());
        }
    }

    void writeAll(const uint8_t* p, size_t n)
    {
        while (n > 0) {
            ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                server.fail("sending to the client failed");
                return;
            }
            p += r;
            n -= static_cast<size_t>(r);
        }
    }

    // Waits up to `ms` for bytes (or the wake pipe); decodes what came.
    // False when nothing more can come.
    bool readSome(int ms)
    {
        if (fd < 0 || peerClosed)
            return false;
        // A waiting call ends the wait too, once the script is done.
        pollfd fds[3] = {{fd, POLLIN, 0},
                         {server.listener_.wakeFd(), POLLIN, 0},
                         {servingCalls ? server.callFds_[0] : -1, POLLIN, 0}};
        int r = ::poll(fds, 3, ms);
        if (fds[1].revents & POLLIN)
            return false;
        if (r <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            return true;
        uint8_t buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            return true;
        if (n <= 0) {
            peerClosed = true;
            std::lock_guard lock(server.mutex_);
            server.clientClosed_ = true;
            server.changed_.notify_all();
            return false;
        }
        bool wasBroken = decoder.broken();
        size_t before = decoder.plain().size();
        decoder.feed(buf, static_cast<size_t>(n));
        std::vector<RecordedMessage> messages = decoder.take();
        {
            std::lock_guard lock(server.mutex_);
            server.stream_.insert(server.stream_.end(), decoder.plain().begin() + static_cast<long>(before),
                                  decoder.plain().end());
            server.received_.insert(server.received_.end(), messages.begin(), messages.end());
        }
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

bool GameServer::listen(uint16_t port) { return listener_.listen(port); }

void GameServer::start()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void GameServer::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    listener_.wake();
    if (thread_.joinable())
        thread_.join();
}

void GameServer::fail(const std::string& why)
{
    std::lock_guard lock(mutex_);
    if (failure_.empty())
        failure_ = why;
    changed_.notify_all();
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
        return true;
    // Not run yet: withdrawn. One the thread has taken is finished first.
    auto queued = std::find(calls_.begin(), calls_.end(), c);
    if (queued != calls_.end()) {
        calls_.erase(queued);
        return false;
    }
    changed_.wait(lock, [&] { return c->done; });
    return true;
}

void GameServer::runCalls(Connection& c)
{
    char drained[64];
    while (::read(callFds_[0], drained, sizeof drained) > 0) {
    }
    for (;;) {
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
        c.serveHandlers(false, 0);
        next->action(c);
        std::lock_guard lock(mutex_);
        next->done = true;
        changed_.notify_all();
    }
}

void GameServer::endServing()
{
    std::lock_guard lock(mutex_);
    servingEnded_ = true;
    changed_.notify_all();
}

bool GameServer::scriptDone() const
{
    std::lock_guard lock(mutex_);
    return scriptDone_;
}

bool GameServer::waitScriptDone(uint32_t ms) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return scriptDone_; });
}

std::string GameServer::failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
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

std::vector<uint8_t> GameServer::receivedStream() const
{
    std::lock_guard lock(mutex_);
    return stream_;
}

bool GameServer::clientClosed() const
{
    std::lock_guard lock(mutex_);
    return clientClosed_;
}

void GameServer::run()
{
    auto finishScript = [this] {
        std::lock_guard lock(mutex_);
        scriptDone_ = true;
        changed_.notify_all();
    };
    auto stopping = [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    };

    pollfd fds[2] = {{listener_.listenFd(), POLLIN, 0}, {listener_.wakeFd(), POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (!(fds[0].revents & POLLIN)) {
        fail("no client came");
        finishScript();
        endServing();
        return;
    }
    Connection c(*this, ::accept4(listener_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC));
    const auto connectedAt = Clock::now();

    for (const ScriptStep& step : script_) {
        if (!failure().empty() || stopping())
            break;
        auto deadline = Clock::now() + std::chrono::milliseconds(step.withinMs);
        auto msLeft = [&] {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            return left > 0 ? static_cast<int>(left) : 0;
        };
        switch (step.kind) {
        case ScriptStep::Kind::Expect:
            while (failure().empty() && !stopping()) {
                if (c.serveHandlers(true, step.code)) {
                    RecordedMessage m = c.inbox.front();
                    c.inbox.pop_front();
                    if (m.code != step.code)
                        fail("expected " + hex16(step.code) + ", the client sent " + hex16(m.code));
                    else if (step.matches && !step.matches(m))
                        fail(hex16(step.code) + " does not carry " + (step.what.empty() ? "what was asked" : step.what));
                    break;
                }
                int left = msLeft();
                if (left == 0 || (!c.readSome(left) && c.inbox.empty())) {
                    fail("no " + hex16(step.code) + " within " + std::to_string(step.withinMs) + " ms" +
                         (c.peerClosed ? " (the client closed)" : ""));
                    break;
                }
            }
            break;
        case ScriptStep::Kind::Send:
            c.write(step.bytes, step.scramble);
            break;
        case ScriptStep::Kind::SplitNext:
            c.splitAt = step.offset;
            break;
        case ScriptStep::Kind::Close:
            ::shutdown(c.fd, SHUT_WR);
            c.writeClosed = true;
            break;
        case ScriptStep::Kind::Reset: {
            linger hard{1, 0};
            ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(c.fd);
            c.fd = -1;
            break;
        }
        case ScriptStep::Kind::Pause:
            while (msLeft() > 0 && !stopping())
                c.readSome(msLeft());
            break;
        case ScriptStep::Kind::ExpectClose:
            while (!c.peerClosed && msLeft() > 0 && !stopping()) {
                c.readSome(msLeft());
                c.serveHandlers(false, 0);
            }
            if (!c.peerClosed)
                fail("the client did not close within " + std::to_string(step.withinMs) + " ms");
            break;
        }
    }
    finishScript();

    // Serve the handlers until the client leaves or the test ends.
    std::vector<Scheduled> pending = scheduled_;
    c.servingCalls = true;
    while (!stopping() && c.fd >= 0 && !c.peerClosed) {
        c.serveHandlers(false, 0);
        runCalls(c);
        auto connectedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - connectedAt).count();
        for (auto it = pending.begin(); it != pending.end();) {
            if (connectedMs >= static_cast<long long>(it->afterMs)) {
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
        c.readSome(100);
    }
    endServing();
}

} // namespace peer
