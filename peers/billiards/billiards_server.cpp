#include "peers/billiards/billiards_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {

using billiards::kGameMessageSize;

namespace {

// Split writes are paced so that the client reads them apart.
constexpr int kSplitPauseMs = 40;
constexpr int kTickMs = 20;

uint64_t steadyNs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::string codeText(int32_t code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(code));
    return buf;
}

} // namespace

int gameTypeOfPort(uint16_t port)
{
    if (port >= 7000 && port <= 7099)
        return 5;
    if (port >= 7100 && port <= 7199)
        return 0;
    if (port >= 7200 && port <= 7299)
        return 1;
    if (port >= 7300 && port <= 7399)
        return 4;
    return -1;
}

uint16_t bandStartOf(int gameType)
{
    switch (gameType) {
    case 5:
        return 7000;
    case 0:
        return 7100;
    case 1:
        return 7200;
    case 4:
        return 7300;
    default:
        return 0;
    }
}

ScriptStep expectBlock(int32_t code, uint32_t withinMs, BlockMatcher matches, std::string what)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Expect;
    s.code = code;
    s.withinMs = withinMs;
    s.matches = std::move(matches);
    s.what = std::move(what);
    return s;
}

ScriptStep sendBlock(const GameBlock& block)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Send;
    s.block = block;
    return s;
}

ScriptStep sendRawBytes(std::vector<uint8_t> bytes)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::SendRaw;
    s.raw = std::move(bytes);
    return s;
}

ScriptStep splitNextAt(size_t offset)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::SplitNext;
    s.offset = offset;
    return s;
}

ScriptStep joinNext()
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::JoinNext;
    return s;
}

ScriptStep closeConnection()
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Close;
    return s;
}

ScriptStep pauseFor(uint32_t ms)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Pause;
    s.withinMs = ms;
    return s;
}

ScriptStep expectClientClose(uint32_t withinMs)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::ExpectClose;
    s.withinMs = withinMs;
    return s;
}

// One accepted client.
struct BilliardsServer::Connection {
    int fd = -1;
    bool open = true;
    std::vector<uint8_t> pending;       // bytes of a block not yet whole
    std::deque<ReceivedBlock> inbox;    // whole blocks not yet taken (first client)

    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

BilliardsServer::BilliardsServer() : startNs_(steadyNs()) {}

BilliardsServer::~BilliardsServer() { stop(); }

bool BilliardsServer::listen(uint16_t port)
{
    auto listener = std::make_unique<LoopbackListener>();
    if (!listener->listen(port))
        return false;
    // Accepting never waits: the thread accepts until none is left.
    ::fcntl(listener->listenFd(), F_SETFL, ::fcntl(listener->listenFd(), F_GETFL) | O_NONBLOCK);
    listener_ = std::move(listener);
    port_ = listener_->port();
    return true;
}

bool BilliardsServer::listenInBand(int gameType)
{
    const uint16_t first = bandStartOf(gameType);
    if (first == 0)
        return false;
    for (uint16_t p = first; p < first + 100; ++p)
        if (listen(p))
            return true;
    return false;
}

void BilliardsServer::start()
{
    if (!thread_.joinable() && listener_)
        thread_ = std::thread([this] { run(); });
}

void BilliardsServer::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (listener_)
        listener_->wake();
    if (thread_.joinable())
        thread_.join();
}

void BilliardsServer::fail(const std::string& why)
{
    std::lock_guard lock(mutex_);
    if (failure_.empty())
        failure_ = why;
    scriptDone_ = true;
    changed_.notify_all();
}

bool BilliardsServer::scriptDone() const
{
    std::lock_guard lock(mutex_);
    return scriptDone_;
}

bool BilliardsServer::waitScriptDone(uint32_t ms) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return scriptDone_; });
}

bool BilliardsServer::waitFor(const std::function<bool(const std::vector<ReceivedBlock>&)>& ready, uint32_t ms) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return ready(received_); });
}

std::string BilliardsServer::failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

std::vector<ReceivedBlock> BilliardsServer::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

int BilliardsServer::clientsAccepted() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

int BilliardsServer::clientsClosed() const
{
    std::lock_guard lock(mutex_);
    return closed_;
}

uint32_t BilliardsServer::nowMs() const { return static_cast<uint32_t>((steadyNs() - startNs_) / 1000000u); }

BilliardsServer::Connection* BilliardsServer::connection(int client) const
{
    if (client < 0 || client >= static_cast<int>(connections_.size()))
        return nullptr;
    Connection* c = connections_[client].get();
    return c && c->open ? c : nullptr;
}

bool BilliardsServer::clientOpen(int client) const { return connection(client) != nullptr; }

void BilliardsServer::sendRaw(int client, const std::vector<uint8_t>& bytes)
{
    Connection* c = connection(client);
    if (!c)
        return;
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        ssize_t r = ::send(c->fd, p, n, MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{c->fd, POLLOUT, 0};
            ::poll(&out, 1, 1000);
            continue;
        }
        if (r <= 0)
            return;  // the client has gone; its close is noticed by the reader
        p += r;
        n -= static_cast<size_t>(r);
    }
}

void BilliardsServer::send(int client, const GameBlock& block)
{
    std::vector<uint8_t> bytes(block.begin(), block.end());
    if (client == 0 && joinPending_ > 0) {
        joined_.insert(joined_.end(), bytes.begin(), bytes.end());
        if (--joinPending_ > 0)
            return;
        bytes.swap(joined_);
        joined_.clear();
    }
    if (client == 0 && splitNext_ > 0 && splitNext_ < bytes.size()) {
        size_t at = splitNext_;
        splitNext_ = 0;
        sendRaw(client, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(at)));
        std::this_thread::sleep_for(std::chrono::milliseconds(kSplitPauseMs));
        sendRaw(client, std::vector<uint8_t>(bytes.begin() + static_cast<long>(at), bytes.end()));
        return;
    }
    sendRaw(client, bytes);
}

void BilliardsServer::closeClient(int client)
{
    Connection* c = connection(client);
    if (!c)
        return;
    ::shutdown(c->fd, SHUT_RDWR);
    c->open = false;
    {
        std::lock_guard lock(mutex_);
        ++closed_;
        changed_.notify_all();
    }
    if (world_)
        world_->onDisconnect(*this, client);
}

void BilliardsServer::acceptClients()
{
    for (;;) {
        int fd = ::accept4(listener_->listenFd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        int client = 0;
        {
            std::lock_guard lock(mutex_);
            client = static_cast<int>(connections_.size());
            connections_.push_back(std::move(c));
            changed_.notify_all();
        }
        if (world_)
            world_->onConnect(*this, client);
    }
}

// Reads what the client sent; false when it has closed.
bool BilliardsServer::readClient(Connection& c)
{
    uint8_t buf[8192];
    for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        c.pending.insert(c.pending.end(), buf, buf + n);
        while (c.pending.size() >= kGameMessageSize) {
            ReceivedBlock r;
            std::memcpy(r.block.data(), c.pending.data(), kGameMessageSize);
            c.pending.erase(c.pending.begin(), c.pending.begin() + static_cast<long>(kGameMessageSize));
            r.code = billiards::blockCode(r.block);
            r.pocketText = billiards::decode(r.block, r.pocket);
            for (int i = 0; i < static_cast<int>(connections_.size()); ++i)
                if (connections_[i].get() == &c)
                    r.client = i;
            {
                std::lock_guard lock(mutex_);
                received_.push_back(r);
                changed_.notify_all();
            }
            c.inbox.push_back(r);
        }
    }
}

void BilliardsServer::runScript()
{
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (scriptDone_)
                return;
            if (step_ >= script_.size()) {
                scriptDone_ = true;
                changed_.notify_all();
                return;
            }
        }
        const ScriptStep& s = script_[step_];
        const uint32_t now = nowMs();
        if (!stepStartedSet_) {
            stepStartedSet_ = true;
            stepStarted_ = now;
        }
        auto advance = [this] {
            ++step_;
            stepStartedSet_ = false;
        };
        Connection* first = connections_.empty() ? nullptr : connections_[0].get();
        switch (s.kind) {
        case ScriptStep::Kind::Expect: {
            while (first && !first->inbox.empty()) {
                ReceivedBlock r = first->inbox.front();
                first->inbox.pop_front();
                if (r.code == s.code && (!s.matches || s.matches(r.block))) {
                    advance();
                    goto nextStep;
                }
                if (r.code == s.code && s.matches) {
                    fail("expected " + codeText(s.code) + " " + s.what + ", got one that differs");
                    return;
                }
                if (world_)
                    world_->onBlock(*this, 0, r);
                else if (!ignored_.count(r.code)) {
                    fail("expected " + codeText(s.code) + ", got " + codeText(r.code));
                    return;
                }
            }
            if (now - stepStarted_ > s.withinMs) {
                fail("expected " + codeText(s.code) + (s.what.empty() ? "" : " " + s.what) + " within " +
                     std::to_string(s.withinMs) + " ms");
                return;
            }
            if (first && !first->open) {
                fail("the client left while " + codeText(s.code) + " was expected");
                return;
            }
            return;
        }
        case ScriptStep::Kind::Send:
            if (!first)
                return;
            send(0, s.block);
            advance();
            break;
        case ScriptStep::Kind::SendRaw:
            if (!first)
                return;
            sendRaw(0, s.raw);
            advance();
            break;
        case ScriptStep::Kind::SplitNext:
            splitNext_ = s.offset;
            advance();
            break;
        case ScriptStep::Kind::JoinNext:
            joinPending_ = 2;
            joined_.clear();
            advance();
            break;
        case ScriptStep::Kind::Close:
            if (!first)
                return;
            closeClient(0);
            advance();
            break;
        case ScriptStep::Kind::Pause:
            if (now - stepStarted_ < s.withinMs)
                return;
            advance();
            break;
        case ScriptStep::Kind::ExpectClose:
            if (first && !first->open) {
                advance();
                break;
            }
            if (now - stepStarted_ > s.withinMs) {
                fail("the client did not close within " + std::to_string(s.withinMs) + " ms");
                return;
            }
            return;
        }
    nextStep:;
    }
}

void BilliardsServer::run()
{
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        std::vector<pollfd> fds;
        fds.push_back({listener_->listenFd(), POLLIN, 0});
        fds.push_back({listener_->wakeFd(), POLLIN, 0});
        std::vector<int> owners;
        for (int i = 0; i < static_cast<int>(connections_.size()); ++i)
            if (connections_[i]->open) {
                fds.push_back({connections_[i]->fd, POLLIN, 0});
                owners.push_back(i);
            }
        ::poll(fds.data(), fds.size(), kTickMs);
        if (fds[1].revents & POLLIN) {
            char drain[16];
            [[maybe_unused]] ssize_t n = ::read(listener_->wakeFd(), drain, sizeof drain);
        }
        if (fds[0].revents & POLLIN)
            acceptClients();
        for (size_t k = 0; k < owners.size(); ++k) {
            if (!(fds[k + 2].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Connection& c = *connections_[owners[k]];
            bool alive = readClient(c);
            // Blocks of clients other than the first go to the world at once;
            // the first client's wait for the script unless it is done.
            const bool scripted = owners[k] == 0 && !scriptDone();
            if (!scripted) {
                while (!c.inbox.empty()) {
                    ReceivedBlock r = c.inbox.front();
                    c.inbox.pop_front();
                    if (world_)
                        world_->onBlock(*this, owners[k], r);
                }
            }
            if (!alive && c.open)
                closeClient(owners[k]);
        }
        runScript();
        if (scriptDone() && !connections_.empty()) {
            Connection& c = *connections_[0];
            while (!c.inbox.empty()) {
                ReceivedBlock r = c.inbox.front();
                c.inbox.pop_front();
                if (world_)
                    world_->onBlock(*this, 0, r);
            }
        }
        if (world_)
            world_->onTick(*this, nowMs());
    }
}

} // namespace peer
