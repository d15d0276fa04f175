#pragma once
// A fake billiards game server for tests and the quick start. It listens on
// 127.0.0.1 (a free port, or the first free port of a game type's band),
// accepts any number of clients, reassembles what each sends into 512-byte
// blocks and records every block (a pocketed-ball text block as its text).
// A script, run against the first client, expects and sends blocks in order;
// a world (the demo) answers every block the script does not wait for and
// acts on a clock. It runs on a thread of its own, so a test can pump the
// client's event loop while the server works.
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/game_block.h"
#include "peers/loopback/loopback_server.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace peer {

using billiards::GameBlock;

// One block as the server received it.
struct ReceivedBlock {
    int client = 0;  // 0 for the first client accepted, then 1, 2, ...
    int32_t code = 0;
    GameBlock block{};
    bool pocketText = false;
    billiards::PocketText pocket;  // when pocketText
};

using BlockMatcher = std::function<bool(const GameBlock&)>;

struct ScriptStep {
    enum class Kind { Expect, Send, SendRaw, SplitNext, JoinNext, Close, Pause, ExpectClose };
    Kind kind = Kind::Pause;
    int32_t code = 0;          // Expect
    BlockMatcher matches;      // Expect: a further condition, when set
    std::string what;          // Expect: the condition in words, for failures
    uint32_t withinMs = 5000;  // Expect, ExpectClose; Pause: how long
    GameBlock block{};         // Send
    std::vector<uint8_t> raw;  // SendRaw: bytes as they are (part of a block, or more)
    size_t offset = 0;         // SplitNext
};
using Script = std::vector<ScriptStep>;

ScriptStep expectBlock(int32_t code, uint32_t withinMs = 5000, BlockMatcher matches = {}, std::string what = {});
ScriptStep sendBlock(const GameBlock& block);
ScriptStep sendRawBytes(std::vector<uint8_t> bytes);
// The next block sent goes out in two writes, cut after `offset` bytes.
ScriptStep splitNextAt(size_t offset);
// The next two blocks sent go out in one write.
ScriptStep joinNext();
ScriptStep closeConnection();
ScriptStep pauseFor(uint32_t ms);
ScriptStep expectClientClose(uint32_t withinMs = 5000);

class BilliardsServer;

// The demo (or a test's own answers): called on the server's thread.
class ServerWorld {
public:
    virtual ~ServerWorld() = default;
    virtual void onConnect(BilliardsServer& server, int client) = 0;
    virtual void onBlock(BilliardsServer& server, int client, const ReceivedBlock& block) = 0;
    virtual void onDisconnect(BilliardsServer& server, int client) = 0;
    // About every 20 ms, with the server's clock in ms.
    virtual void onTick(BilliardsServer& server, uint32_t nowMs) = 0;
};

// The game types of the port bands: 7000..7099 gives 5, 7100..7199 gives 0,
// 7200..7299 gives 1, 7300..7399 gives 4; -1 for any other port.
int gameTypeOfPort(uint16_t port);
// The first port of the band of a game type (0 for a type without a band).
uint16_t bandStartOf(int gameType);

// port(), start(), stop(), scriptDone(), waitScriptDone() and failure()
// come from LoopbackServer; start() does nothing until listen() succeeded.
class BilliardsServer : public LoopbackServer {
public:
    BilliardsServer();
    ~BilliardsServer() override;

    // Listens on 127.0.0.1 (port 0: a free one); false when it cannot.
    bool listen(uint16_t port = 0);
    // Listens on the first free port of the band of `gameType`.
    bool listenInBand(int gameType);

    // Set before start.
    void setScript(Script script) { script_ = std::move(script); }
    void setWorld(ServerWorld* world) { world_ = world; }
    // Codes the script lets pass (recorded all the same), e.g. keep-alives.
    void ignore(int32_t code) { ignored_.insert(code); }

    // Waits until `ready` holds over what was received (checked as blocks come).
    bool waitFor(const std::function<bool(const std::vector<ReceivedBlock>&)>& ready, uint32_t ms) const;
    std::vector<ReceivedBlock> received() const;
    int clientsAccepted() const;
    int clientsClosed() const;

    // For the world and the script, on the server's thread.
    void send(int client, const GameBlock& block);
    void sendRaw(int client, const std::vector<uint8_t>& bytes);
    void closeClient(int client);
    bool clientOpen(int client) const;
    uint32_t nowMs() const;

private:
    struct Connection;
    void serve() override;
    // A failure ends the script at once.
    void failScript(const std::string& why);
    void acceptClients();
    bool readClient(Connection& c);
    void runScript();
    Connection* connection(int client) const;

    Script script_;
    size_t step_ = 0;
    uint32_t stepStarted_ = 0;
    bool stepStartedSet_ = false;
    size_t splitNext_ = 0;
    int joinPending_ = 0;
    std::vector<uint8_t> joined_;
    std::set<int32_t> ignored_;
    ServerWorld* world_ = nullptr;
    // Under mutex_ (read without it on the server's thread):
    std::vector<std::unique_ptr<Connection>> connections_;
    int closed_ = 0;
    std::vector<ReceivedBlock> received_;
    uint64_t startNs_ = 0;
};

} // namespace peer
