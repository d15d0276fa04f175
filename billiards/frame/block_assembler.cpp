/*
 * Keeps the received bytes in one vector with a read offset: next moves the offset on, and append
 * drops the used front before adding more.
 */
#include "billiards/frame/block_assembler.h"

#include <algorithm>
#include <cstring>

namespace billiards {

BlockAssembler::BlockAssembler(size_t capacity) : capacity_(std::max(capacity, kGameMessageSize)) {}

bool BlockAssembler::append(const uint8_t* data, size_t n)
{
    if (n > room())
        return false;
    // Used bytes are erased once per append, not per block, so taking several blocks in a row
    // moves no memory.
    if (start_ > 0) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    bytes_.insert(bytes_.end(), data, data + n);
    return true;
}

bool BlockAssembler::next(GameBlock& block)
{
    if (held() < kGameMessageSize)
        return false;
    std::memcpy(block.data(), bytes_.data() + start_, kGameMessageSize);
    start_ += kGameMessageSize;
    if (start_ == bytes_.size())
        clear();
    return true;
}

void BlockAssembler::clear()
{
    bytes_.clear();
    start_ = 0;
}

} // namespace billiards
