#pragma once
// What every fake server shares around its own loop: the listener on
// 127.0.0.1, the thread that serves, the stop that wakes it, and the state a
// test waits on (the script done, the first failure). A server derives from
// it, writes serve() and records what it received through record().
#include "peers/loopback/loopback_listener.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peer {

class LoopbackServer {
public:
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Listens on 127.0.0.1 (port 0: a free one); false when it cannot.
    bool listen(uint16_t port = 0) { return listener_.listen(port); }
    uint16_t port() const { return listener_.port(); }

    // Runs serve() on a thread of its own (once).
    void start();
    // Wakes the thread and waits for it to end.
    void stop();

    // True once the script has run to its end or failed.
    bool scriptDone() const;
    // Waits (without pumping anything) until scriptDone or the time passes.
    bool waitScriptDone(uint32_t ms) const;
    // Empty while all is well; otherwise what went wrong first.
    std::string failure() const;
    // Every byte the client sent (unscrambled where the protocol scrambles),
    // in order, over all its connections.
    std::vector<uint8_t> receivedStream() const;
    // The current connection's client has closed it.
    bool clientClosed() const;

protected:
    LoopbackServer() = default;
    // A derived server calls stop() in its own destructor: serve() uses it.
    virtual ~LoopbackServer();

    virtual void serve() = 0;

    // Keeps the first failure.
    void fail(const std::string& why);
    void finishScript();
    bool stopRequested() const;

    // Waits until `ready` holds (checked under the lock whenever a change is
    // told), or the time passes.
    template <class Ready>
    bool waitUntil(Ready ready, uint32_t ms) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), ready);
    }
    // Changes recorded state under the lock, then tells every waiter.
    template <class Change>
    void record(Change change)
    {
        std::lock_guard lock(mutex_);
        change();
        changed_.notify_all();
    }

    LoopbackListener listener_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    // Under mutex_, kept by the derived server (in record()):
    std::vector<uint8_t> stream_;
    bool clientClosed_ = false;

private:
    std::thread thread_;
    bool stopping_ = false;
    bool scriptDone_ = false;
    std::string failure_;
};

} // namespace peer
