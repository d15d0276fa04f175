#include "launcher/protocol/receive_area.h"

#include <algorithm>
#include <cstring>

namespace launcher {

void PortalReceiveArea::clear()
{
    fill_ = 0;
    waiting_.clear();
}

PortalReceiveArea::Outcome PortalReceiveArea::feed(const uint8_t* bytes, size_t n, Sink& sink,
                                                   std::vector<uint8_t>& rest)
{
    if (dispatching_) {
        waiting_.insert(waiting_.end(), bytes, bytes + n);
        return Outcome::ok;
    }
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{dispatching_};
    dispatching_ = true;

    // The caller's bytes first (they must stay put during the call), then
    // what arrived while handlers ran.
    const uint8_t* input = bytes;
    size_t inputSize = n;
    std::vector<uint8_t> held;
    size_t used = 0;
    for (;;) {
        size_t take = std::min(inputSize - used, sizeof area_ - fill_);
        if (take > 0)
            std::memcpy(area_ + fill_, input + used, take);
        fill_ += take;
        used += take;

        while (fill_ >= kPortalHeaderSize) {
            size_t payload = static_cast<size_t>(area_[2] | area_[3] << 8);
            if (payload > kPortalPayloadMax) {
                clear();
                return Outcome::oversized;
            }
            size_t size = payload + kPortalHeaderSize;
            if (fill_ < size)
                break;
            CPortalPacket message(area_, size);
            fill_ -= size;
            if (fill_ > 0)
                std::memmove(area_, area_ + size, fill_);
            sink.dispatch(message);
            if (sink.relayStarted()) {
                rest.insert(rest.end(), area_, area_ + fill_);
                rest.insert(rest.end(), input + used, input + inputSize);
                rest.insert(rest.end(), waiting_.begin(), waiting_.end());
                clear();
                return Outcome::ok;
            }
        }
        if (used == inputSize) {
            if (waiting_.empty())
                return Outcome::ok;
            held.swap(waiting_);
            waiting_.clear();
            input = held.data();
            inputSize = held.size();
            used = 0;
        }
    }
}

} // namespace launcher
