#pragma once
// Bytes received from the portal and not yet routed, in the order they
// came. Whoever receives appends at the back and routes from the front, a
// piece at a time: a receive that runs inside the routing of an earlier
// one (a dialog opened by a handler runs its own loop, which receives) so
// routes first what the earlier one still held, then its own bytes, and
// the stream reaches the receive area in its order whatever a handler
// opens.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace launcher {

class ReceiveQueue {
public:
    void append(const uint8_t* bytes, size_t n);
    // Moves up to `max` bytes off the front into `out`; how many (0 when
    // nothing waits).
    size_t take(uint8_t* out, size_t max);
    bool empty() const { return at_ == bytes_.size(); }
    size_t size() const { return bytes_.size() - at_; }
    void clear();

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;  // the front: bytes before it are taken
};

} // namespace launcher
