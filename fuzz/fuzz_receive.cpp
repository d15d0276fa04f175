// The receive path over arbitrary bytes: the stream arrives in pieces whose
// sizes the input chooses, possibly ends with the peer closing, and every
// message handed out is read through the bounded reader and consumed.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/net/message_reader.h"
#include "framework2d/net/packet.h"

#include <cstddef>
#include <cstdint>

namespace {

fw2d::WorkPool& pool()
{
    static fw2d::WorkPool p = [] {
        fw2d::WorkPool w;
        fw2d::poolConstruct(w);
        fw2d::poolCreate(w, 2 * fw2d::kPacketBufferSize + 64);
        return w;
    }();
    return p;
}

// Reads the message the way the screens do, touching every kind of field.
unsigned readMessage(const uint8_t* m, const fw2d::NetSession& s)
{
    fw2d::MessageReader r(m, s.receive.fill);
    char text[128];
    unsigned sum = r.code() + r.u8(8) + r.u16(6) + r.u32(10) + static_cast<unsigned>(r.u64(12));
    sum += static_cast<unsigned>(r.text(fw2d::RoomMadeLayout::title, fw2d::RoomMadeLayout::titleSize, text, sizeof text));
    sum += static_cast<unsigned>(r.textToEnd(fw2d::ChatNoticeLayout::text, text, sizeof text));
    sum += r.clampCount(r.u16(6), 8, 10, 64);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    fw2d::poolReset(pool());
    fw2d::NetSession s;
    s.settings = {0x1234, data[0], 0};
    fw2d::packetTemplatesInit(s);
    if (!fw2d::receiveBufferInit(s, fw2d::kPacketBufferSize, pool()))
        return 0;
    fw2d::MemoryChannel peer;
    s.socket.channel = &peer;
    s.socket.connected = 1;

    // data[1]: low bits the piece size, high bit the peer closing at the end.
    const size_t piece = 1 + (data[1] & 0x7F) * 13u;
    const bool peerCloses = (data[1] & 0x80) != 0;
    data += 2;
    size -= 2;

    volatile unsigned sink = 0;
    size_t at = 0;
    while (at < size || peer.waiting() > 0 || (peerCloses && s.socket.connected)) {
        if (at < size) {
            size_t n = size - at < piece ? size - at : piece;
            peer.deliver(data + at, n);
            at += n;
        } else if (peerCloses) {
            peer.closeByPeer();
        }
        fw2d::packetOnReadable(s);
        // Every tick takes what is complete; the loop must always end.
        for (int guard = 0; guard < 70000; ++guard) {
            const uint8_t* m = fw2d::packetNext(s);
            if (!m)
                break;
            sink = sink + readMessage(m, s);
            fw2d::packetConsume(s);
        }
        if (!s.socket.connected && at >= size)
            break;
    }
    return 0;
}
