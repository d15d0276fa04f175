#include "launcher/protocol/receive_area.h"

#include <algorithm>
#include <cstring>

namespace launcher {

void PortalReceiveArea::clear()
{
    fill_ = 0;
    waiting_.clear();
    waitingAt_ = 0;
}

// All state lives in the members, so that a feed inside a handler (Nested::
// dispatch) can go on where the running one stands, and the running one
// finds the area and the waiting bytes as the inner one left them.
PortalReceiveArea::Outcome PortalReceiveArea::feed(const uint8_t* bytes, size_t n, Sink& sink,
                                                   std::vector<uint8_t>& rest, Nested nested)
{
    waiting_.insert(waiting_.end(), bytes, bytes + n);
    if (dispatching_ && nested == Nested::wait)
        return Outcome::ok;
    struct Guard {
        bool& flag;
        bool before;
        ~Guard() { flag = before; }
    } guard{dispatching_, dispatching_};
    dispatching_ = true;

    for (;;) {
        size_t take = std::min(waiting_.size() - waitingAt_, sizeof area_ - fill_);
        if (take > 0)
            std::memcpy(area_ + fill_, waiting_.data() + waitingAt_, take);
        fill_ += take;
        waitingAt_ += take;
        if (waitingAt_ == waiting_.size()) {
            waiting_.clear();
            waitingAt_ = 0;
        }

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
                rest.insert(rest.end(), waiting_.begin() + static_cast<std::ptrdiff_t>(waitingAt_), waiting_.end());
                clear();
                return Outcome::ok;
            }
        }
        if (waiting_.empty())
            return Outcome::ok;
    }
}

} // namespace launcher
