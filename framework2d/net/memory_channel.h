#pragma once
// An in-memory stand-in for the socket: the bytes the peer delivers wait
// until they are received; each send takes the next planned answer (some
// bytes, would block, an error) or, with none planned, everything. Tests and
// the fuzzer drive the framing through it without a network.
#include "platform/net/stream_socket.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace fw2d {

class MemoryChannel final : public plat::ByteChannel {
public:
    // The peer's side.
    void deliver(const uint8_t* bytes, size_t n);
    void deliver(const std::vector<uint8_t>& bytes) { deliver(bytes.data(), bytes.size()); }
    // After the waiting bytes: end of stream (error 0) or a receive error.
    void closeByPeer(int error = 0);

    // Answers of the next sends, in order.
    void planTake(int maxBytes);
    void planWouldBlock();
    void planFail(int error);

    // Every byte a send took, in order, as it went on the wire.
    const std::vector<uint8_t>& sent() const { return sent_; }
    size_t waiting() const { return incoming_.size(); }
    int rearmCount() const { return rearms_; }
    int sendCalls() const { return sendCalls_; }

    int send(const void* data, int length, int& error) override;
    int receive(void* buffer, int length, int& error) override;
    int pendingBytes(int& error) override;
    void rearmRead() override { ++rearms_; }

private:
    struct SendAnswer {
        int take;   // > 0: at most this many bytes; 0: would block
        int error;  // nonzero: fail with it
    };
    std::deque<uint8_t> incoming_;
    bool peerClosed_ = false;
    int closeError_ = 0;
    std::deque<SendAnswer> plan_;
    std::vector<uint8_t> sent_;
    int rearms_ = 0;
    int sendCalls_ = 0;
};

} // namespace fw2d
