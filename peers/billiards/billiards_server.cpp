/*
 * Plays the server side of a billiards connection on one thread, driven by a poll loop in serve.
 * Bytes from a client are gathered into whole blocks, which are recorded for waiting tests and
 * queued in that client's inbox. While the script runs, it alone takes blocks from the first
 * client's inbox; other blocks go to the world, if one is set. Script, world and port must be set
 * before the thread starts, because the loop uses them without a lock. The lists and counts that
 * other threads read are changed through record.
 */
#include "peers/billiards/billiards_server.h"

#include "peers/loopback/loopback_socket.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {

using billiards::kGameMessageSize;

namespace {

// The longest wait in poll. Pauses, time limits and onTick must move on even when no client sends
// anything.
constexpr int kTickMs = 20;

// A steady clock, so a change of the system time cannot shorten or stretch a step's time limit.
uint64_t steadyNs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// At least two digits, so 5 gives "0x05". A negative code prints as its unsigned value, eight
// digits at most, which fits the buffer.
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

// The inverse of gameTypeOfPort; the two tables must be changed together. Type 0 is a real type,
// so "no band" is told by port 0 and not by the type.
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

// An empty `matches` accepts any block with the code. `what` has no part in the matching and
// appears only in failure messages.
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

// These bytes skip the joining and splitting that sendBlock steps go through, so a part of a block
// can be sent on its own.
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

// For a pause, withinMs is the time to wait and not a limit.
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
    // Goes false in closeClient while fd stays open until destruction, so the descriptor's number
    // cannot be reused by a later client in the meantime.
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

// Stopped here and not left to the base class, because the thread runs serve() on members that are
// gone by the time the base destructor runs.
BilliardsServer::~BilliardsServer() { stop(); }

bool BilliardsServer::listen(uint16_t port)
{
    if (!LoopbackServer::listen(port))
        return false;
    // Accepting never waits: the thread accepts until none is left.
    ::fcntl(listener_.listenFd(), F_SETFL, ::fcntl(listener_.listenFd(), F_GETFL) | O_NONBLOCK);
    return true;
}

bool BilliardsServer::listenInBand(int gameType)
{
    const uint16_t first = bandStartOf(gameType);
    if (first == 0)
        return false;
    // Tries the 100 ports of the band in order; a port that cannot be opened is passed over.
    for (uint16_t p = first; p < first + 100; ++p)
        if (listen(p))
            return true;
    return false;
}

// The reason is stored before the script is marked as done, so whoever waits for the end finds it
// there.
void BilliardsServer::failScript(const std::string& why)
{
    fail(why);
    finishScript();
}

bool BilliardsServer::waitFor(const std::function<bool(const std::vector<ReceivedBlock>&)>& ready, uint32_t ms) const
{
    return waitUntil([&] { return ready(received_); }, ms);
}

std::vector<ReceivedBlock> BilliardsServer::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

// Counts closed clients too, as connections stay in the list after closing. This also keeps client
// numbers fixed.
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

// Milliseconds since construction. The value wraps after about 49 days, but unsigned differences
// such as now - stepStarted_ stay right across one wrap.
uint32_t BilliardsServer::nowMs() const { return static_cast<uint32_t>((steadyNs() - startNs_) / 1000000u); }

// Null for a number out of range and for a closed client, which is why sending to or closing such
// a client does nothing.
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
    // A client that has gone is noticed by the reader.
    writeAll(c->fd, bytes.data(), bytes.size(), [this] { return stopRequested(); });
}

void BilliardsServer::send(int client, const GameBlock& block)
{
    std::vector<uint8_t> bytes(block.begin(), block.end());
    // After joinNext the count is 2: the first block of 512 bytes is held back and the count falls
    // to 1. The second makes it 0, and 1024 bytes go on together.
    if (client == 0 && joinPending_ > 0) {
        joined_.insert(joined_.end(), bytes.begin(), bytes.end());
        if (--joinPending_ > 0)
            return;
        bytes.swap(joined_);
        joined_.clear();
    }
    // Joining and splitting belong to the script and so apply to the first client only.
    if (client != 0)
        return sendRaw(client, bytes);
    writePaced(bytes.data(), bytes.size(), splitNext_, [&](const uint8_t* p, size_t n) {
        sendRaw(client, std::vector<uint8_t>(p, p + n));
    });
}

void BilliardsServer::closeClient(int client)
{
    Connection* c = connection(client);
    if (!c)
        return;
    ::shutdown(c->fd, SHUT_RDWR);
    // Cleared before the world is told, so a send or close for this client from within
    // onDisconnect finds it closed and does nothing.
    c->open = false;
    record([this] { ++closed_; });
    if (world_)
        world_->onDisconnect(*this, client);
}

void BilliardsServer::acceptClients()
{
    for (;;) {
        int fd = ::accept4(listener_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        int client = 0;
        // The client's number is the length of the list before it is added. The world hears of it
        // only afterwards, so it can send to the new client from within onConnect.
        record([&] {
            client = static_cast<int>(connections_.size());
            connections_.push_back(std::move(c));
        });
        if (world_)
            world_->onConnect(*this, client);
    }
}

// Reads what the client sent; false when it has closed.
bool BilliardsServer::readClient(Connection& c)
{
    uint8_t buf[8192];
    for (;;) {
        size_t n = 0;
        switch (receiveWithin(c.fd, -1, 0, buf, sizeof buf, n)) {
        case Arrival::nothing:
            return true;
        case Arrival::closed:
        case Arrival::woken:
            return false;
        case Arrival::bytes:
            break;
        }
        c.pending.insert(c.pending.end(), buf, buf + n);
        // One read may hold part of a block or several. With 700 bytes pending, one block of 512
        // is taken and 188 bytes wait for the next read.
        while (c.pending.size() >= kGameMessageSize) {
            ReceivedBlock r;
            std::memcpy(r.block.data(), c.pending.data(), kGameMessageSize);
            c.pending.erase(c.pending.begin(), c.pending.begin() + static_cast<long>(kGameMessageSize));
            r.code = billiards::blockCode(r.block);
            r.pocketText = billiards::decode(r.block, r.pocket);
            for (int i = 0; i < static_cast<int>(connections_.size()); ++i)
                if (connections_[i].get() == &c)
                    r.client = i;
            // Recorded on arrival, before script or world sees it, so received() also lists blocks
            // that the script later ignores or rejects.
            record([&] { received_.push_back(r); });
            c.inbox.push_back(r);
        }
    }
}

// Runs as many steps as it can and returns at the first that has to wait; serve calls it again
// each round, and step_ keeps the place.
void BilliardsServer::runScript()
{
    for (;;) {
        if (scriptDone())
            return;
        if (step_ >= script_.size()) {
            finishScript();
            return;
        }
        const ScriptStep& s = script_[step_];
        const uint32_t now = nowMs();
        // The clock of a step starts when the step is first reached. A separate flag is needed
        // because 0 is a valid time.
        if (!stepStartedSet_) {
            stepStartedSet_ = true;
            stepStarted_ = now;
        }
        auto advance = [this] {
            ++step_;
            stepStartedSet_ = false;
        };
        // Null until somebody connects. Send, SendRaw and Close steps then wait without a time
        // limit, whereas Expect and ExpectClose still run out.
        Connection* first = connections_.empty() ? nullptr : connections_[0].get();
        switch (s.kind) {
        case ScriptStep::Kind::Expect: {
            while (first && !first->inbox.empty()) {
                ReceivedBlock r = first->inbox.front();
                first->inbox.pop_front();
                if (r.code == s.code && (!s.matches || s.matches(r.block))) {
                    advance();
                    // Leaves both the inbox loop and the switch, which a break could not; blocks
                    // still queued are kept for the next step.
                    goto nextStep;
                }
                // The right code with the wrong content fails at once, even when a world is set
                // that could have answered it.
                if (r.code == s.code && s.matches) {
                    failScript("expected " + codeText(s.code) + " " + s.what + ", got one that differs");
                    return;
                }
                // With a world set, it gets every block with another code and the ignored codes
                // are not consulted; they matter only without a world.
                if (world_)
                    world_->onBlock(*this, 0, r);
                else if (!ignored_.count(r.code)) {
                    failScript("expected " + codeText(s.code) + ", got " + codeText(r.code));
                    return;
                }
            }
            // Checked after the inbox, so a block already read still counts even if the limit has
            // just passed.
            if (now - stepStarted_ > s.withinMs) {
                failScript("expected " + codeText(s.code) + (s.what.empty() ? "" : " " + s.what) + " within " +
                     std::to_string(s.withinMs) + " ms");
                return;
            }
            // Also after the inbox: a client may send the expected block and close straight away,
            // and that is no failure.
            if (first && !first->open) {
                failScript("the client left while " + codeText(s.code) + " was expected");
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
            // Blocks still in the inbox are not looked at here; they stay for a later Expect step
            // or for the world. A close made by the server itself satisfies this step as well.
            if (first && !first->open) {
                advance();
                break;
            }
            if (now - stepStarted_ > s.withinMs) {
                failScript("the client did not close within " + std::to_string(s.withinMs) + " ms");
                return;
            }
            return;
        }
    nextStep:;
    }
}

void BilliardsServer::serve()
{
    if (port() == 0)
        return;  // never listened
    while (!stopRequested()) {
        // Rebuilt each round: entry 0 is the listener, entry 1 the wake descriptor, and entry k +
        // 2 belongs to client owners[k].
        std::vector<pollfd> fds;
        fds.push_back({listener_.listenFd(), POLLIN, 0});
        fds.push_back({listener_.wakeFd(), POLLIN, 0});
        std::vector<int> owners;
        for (int i = 0; i < static_cast<int>(connections_.size()); ++i)
            if (connections_[i]->open) {
                fds.push_back({connections_[i]->fd, POLLIN, 0});
                owners.push_back(i);
            }
        ::poll(fds.data(), fds.size(), kTickMs);
        // Emptied so that the same wake-up does not make the next poll return at once.
        if (fds[1].revents & POLLIN) {
            char drain[16];
            [[maybe_unused]] ssize_t n = ::read(listener_.wakeFd(), drain, sizeof drain);
        }
        // Clients accepted here are not in fds yet and are first read in the next round.
        if (fds[0].revents & POLLIN)
            acceptClients();
        for (size_t k = 0; k < owners.size(); ++k) {
            // poll reports POLLHUP and POLLERR without being asked; reading then finds out that
            // the client has gone.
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
            // Comes after the blocks are handed over, so the world sees a client's last blocks
            // before its onDisconnect. The world may already have closed the client while
            // answering, hence the check of open.
            if (!alive && c.open)
                closeClient(owners[k]);
        }
        runScript();
        // The script may have ended in the call above with blocks still queued. Without this they
        // would lie there until the first client sent something more.
        if (scriptDone() && !connections_.empty()) {
            Connection& c = *connections_[0];
            while (!c.inbox.empty()) {
                ReceivedBlock r = c.inbox.front();
                c.inbox.pop_front();
                if (world_)
                    world_->onBlock(*this, 0, r);
            }
        }
        // Runs once per round, so ticks come closer together than kTickMs when clients are busy; a
        // world should go by the time it is given and not count calls.
        if (world_)
            world_->onTick(*this, nowMs());
    }
}

} // namespace peer
