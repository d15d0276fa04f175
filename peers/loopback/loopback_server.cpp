/*
 * Runs serve() on one thread and guards the state that this thread shares with a test. Changes
 * made here go through record(), which tells the waiters, and the getters read under the same
 * mutex. stop() sets the flag, wakes the listener's pipe and joins the thread.
 */
#include "peers/loopback/loopback_server.h"

namespace peer {

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::start()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { serve(); });
}

void LoopbackServer::stop()
{
    // The flag is set before the wake, so a thread that the pipe wakes finds stopRequested() true.
    record([this] { stopping_ = true; });
    listener_.wake();
    if (thread_.joinable())
        thread_.join();
}

bool LoopbackServer::stopRequested() const
{
    std::lock_guard guard(mutex_);
    return stopping_;
}

void LoopbackServer::fail(const std::string& why)
{
    record([&] {
        if (failure_.empty())
            failure_ = why;
    });
}

void LoopbackServer::finishScript()
{
    record([this] { scriptDone_ = true; });
}

bool LoopbackServer::scriptDone() const
{
    std::lock_guard guard(mutex_);
    return scriptDone_;
}

bool LoopbackServer::waitScriptDone(uint32_t ms) const
{
    return waitUntil([this] { return scriptDone_; }, ms);
}

std::string LoopbackServer::failure() const
{
    std::lock_guard guard(mutex_);
    return failure_;
}

std::vector<uint8_t> LoopbackServer::receivedStream() const
{
    // The copy is made under the lock, so bytes recorded later do not disturb the caller's.
    std::lock_guard guard(mutex_);
    return stream_;
}

bool LoopbackServer::clientClosed() const
{
    std::lock_guard guard(mutex_);
    return clientClosed_;
}

} // namespace peer
