/*
 * Plays the part of a socket in memory: it records what is sent, hands out the bytes queued by
 * deliver, and answers sends as planned. Each send uses up one planned answer, oldest first, and
 * accepts everything when none is left. Queued bytes are read before a close by the peer is
 * reported, so a test can set up both in advance.
 */
#include "framework2d/net/memory_channel.h"

#include "platform/net/socket_codes.h"

#include <algorithm>

namespace fw2d {

void MemoryChannel::deliver(const uint8_t* bytes, size_t n) { incoming_.insert(incoming_.end(), bytes, bytes + n); }

void MemoryChannel::closeByPeer(int error)
{
    peerClosed_ = true;
    closeError_ = error;
}

// A take of 0 marks would-block, so a count of 0 or less plans the same answer as planWouldBlock.
void MemoryChannel::planTake(int maxBytes) { plan_.push_back({maxBytes > 0 ? maxBytes : 0, 0}); }
void MemoryChannel::planWouldBlock() { plan_.push_back({0, 0}); }
void MemoryChannel::planFail(int error) { plan_.push_back({0, error}); }

int MemoryChannel::send(const void* data, int length, int& error)
{
    ++sendCalls_;
    error = 0;
    int take = length;
    if (!plan_.empty()) {
        SendAnswer a = plan_.front();
        plan_.pop_front();
        if (a.error) {
            error = a.error;
            return -1;
        }
        if (a.take == 0) {
            error = plat::WSAEWOULDBLOCK;
            return -1;
        }
        // With 10 bytes offered and 4 planned, only the first 4 are recorded and 4 is returned,
        // which gives the caller a partial send to handle.
        take = std::min(length, a.take);
    }
    const auto* p = static_cast<const uint8_t*>(data);
    sent_.insert(sent_.end(), p, p + take);
    return take;
}

int MemoryChannel::receive(void* buffer, int length, int& error)
{
    error = 0;
    if (!incoming_.empty()) {
        size_t n = std::min(incoming_.size(), static_cast<size_t>(length > 0 ? length : 0));
        std::copy_n(incoming_.begin(), n, static_cast<uint8_t*>(buffer));
        incoming_.erase(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<int>(n);
    }
    if (peerClosed_) {
        // A close error of 0 stands for an orderly close, read as 0 bytes; any other value makes
        // the receive fail with that error.
        if (closeError_ == 0)
            return 0;
        error = closeError_;
        return -1;
    }
    error = plat::WSAEWOULDBLOCK;
    return -1;
}

int MemoryChannel::pendingBytes(int& error)
{
    error = 0;
    return static_cast<int>(incoming_.size());
}

} // namespace fw2d
