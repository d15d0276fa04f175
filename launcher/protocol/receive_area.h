#pragma once
// The launcher's reassembly of the portal byte stream into messages: the
// 8192-byte receive area, filled from the received chunks and emptied
// message by message. Every complete message is copied out of the area and
// the area compacted before the message is dispatched, so a handler that
// opens a modal box (whose loop may receive more bytes) never sees the area
// move under it; bytes that arrive while a dispatch runs wait in order and
// are taken by the running feed when the handler returns, unless a dialog
// that waits for the server runs inside that handler: its answers are
// dispatched at once, in order after what was waiting. A chunk larger
// than the room left is taken in turns (append what fits, dispatch,
// compact), so the area never overflows. A message that declares a payload
// above 8188 bytes can never fit: the stream is broken.
#include "launcher/protocol/portal_packet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace launcher {

class PortalReceiveArea {
public:
    struct Sink {
        virtual ~Sink() = default;
        // One complete message, the packet's own copy.
        virtual void dispatch(CPortalPacket& message) = 0;
        // Asked after each dispatch: true when the handler switched the
        // stream to the game (relay); the bytes after that message are then
        // not reassembled but handed back whole.
        virtual bool relayStarted() = 0;
    };

    enum class Outcome {
        ok,
        // A declared payload above 8188: nothing more is reassembled, the
        // area is emptied.
        oversized,
    };

    // What a feed does while another feed's dispatch runs (a handler's
    // modal loop received the bytes): leave them for that feed, or dispatch
    // them now to this feed's sink (a dialog that waits for the server).
    enum class Nested { wait, dispatch };

    // Takes the bytes, after those still waiting, and dispatches every
    // message that is complete. When the sink says the relay started,
    // every byte after that message (held in the area or waiting) is moved
    // into `rest`.
    Outcome feed(const uint8_t* bytes, size_t n, Sink& sink, std::vector<uint8_t>& rest, Nested nested = Nested::wait);

    size_t fill() const { return fill_; }
    bool dispatching() const { return dispatching_; }
    void clear();

private:
    uint8_t area_[kPortalMessageMax];
    size_t fill_ = 0;
    bool dispatching_ = false;
    // Received and not yet in the area, in order; taken from waitingAt_.
    std::vector<uint8_t> waiting_;
    size_t waitingAt_ = 0;
};

} // namespace launcher
