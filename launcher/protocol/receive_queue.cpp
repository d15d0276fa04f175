/*
 * Keeps the bytes in one vector with a front index that moves on as they are taken, so what
 * remains is never shifted by a take.
 */
#include "launcher/protocol/receive_queue.h"

#include <algorithm>
#include <cstring>

namespace launcher {

void ReceiveQueue::append(const uint8_t* bytes, size_t n)
{
    if (n == 0)
        return;
    if (empty())
        clear();  // reuse the room of what was taken
    bytes_.insert(bytes_.end(), bytes, bytes + n);
}

size_t ReceiveQueue::take(uint8_t* out, size_t max)
{
    size_t n = std::min(max, size());
    // A zero `max` or an empty queue copies nothing.
    if (n > 0)
        std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    if (empty())
        clear();
    return n;
}

void ReceiveQueue::clear()
{
    bytes_.clear();
    at_ = 0;
}

} // namespace launcher
