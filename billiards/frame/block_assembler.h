#pragma once
// Reassembly of the received stream into 512-byte blocks: the bytes a read
// delivers are appended to those not yet dispatched, and every whole block
// is taken off the front in order; the rest waits for the next read. The
// bytes held are bounded: a read that would pass the bound is refused, and
// the caller drops the connection.
#include "billiards/protocol/game_block.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace billiards {

class BlockAssembler {
public:
    // Holds at most `capacity` bytes (at least one block).
    explicit BlockAssembler(size_t capacity = 64 * 1024);

    // Room for a read: the bytes that may still be appended.
    size_t room() const { return capacity_ - held(); }
    // False (and nothing appended) when the bytes do not fit.
    bool append(const uint8_t* data, size_t n);
    // Takes the next whole block off the front; false when none is whole.
    bool next(GameBlock& block);
    size_t held() const { return bytes_.size() - start_; }
    void clear();

private:
    size_t capacity_;
    std::vector<uint8_t> bytes_;
    size_t start_ = 0;  // the first byte not yet taken
};

} // namespace billiards
