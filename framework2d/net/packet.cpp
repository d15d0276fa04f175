/*
 * Moves framed messages between a session's two buffers and its socket. To send, packetAlloc
 * reserves zeroed space behind the queued bytes, the caller fills in the body, and packetFlush
 * scrambles and sends the queue. Incoming bytes are unscrambled as they arrive; packetNext shows
 * the message at the front and packetConsume removes it. A lost connection reaches the caller as
 * an ordinary disconnect message made up in the receive buffer. Templates and buffers must be set
 * up before traffic starts.
 */
#include "framework2d/net/packet.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/scrambler.h"
#include "platform/net/socket_codes.h"

#include <cstring>

namespace fw2d {
namespace {

void markLost(NetSession& s)
{
    s.socket.connected = 0;
    s.socket.closed = 1;
}

// Replaces whatever the receive buffer holds with a disconnect message. Clearing closed makes the
// loss show up once: after this message is consumed, packetNext returns null instead of making
// another.
const uint8_t* madeUpDisconnect(NetSession& s)
{
    PacketBuffer& r = s.receive;
    s.socket.closed = 0;
    std::memcpy(r.data, s.templates.disconnect, kPacketHeaderSize);
    r.fill = kPacketHeaderSize;
    return r.data;
}

int takeBuffer(PacketBuffer& b, uint32_t size, uint32_t spare, WorkPool& pool)
{
    if (size == 0)
        return 0;
    // The spare bytes are allocated but left out of size, so the fill checks never hand them out.
    auto* data = static_cast<uint8_t*>(poolAlloc(pool, size + spare));
    if (!data)
        return 0;
    b.data = data;
    b.size = size;
    b.fill = 0;
    b.scrambled = 0;
    return 1;
}

} // namespace

void packetTemplatesInit(NetSession& s)
{
    storeHeader(s.templates.disconnect, DisconnectLayout::length, MsgDisconnect);
    storeHeader(s.templates.keepAlive, KeepAliveLayout::length, MsgKeepAlive);
}

int netTimersInit(NetSession& s)
{
    timerStart(s.keepAlive, kKeepAliveIntervalMs);
    s.send.sendCounter = s.settings.sendSeed;
    return 1;
}

int netTimersExit(NetSession&) { return 1; }

int sendBufferInit(NetSession& s, uint32_t size, WorkPool& pool)
{
    if (!takeBuffer(s.send, size, 0, pool))
        return 0;
    s.send.sendCounter = s.settings.sendSeed;
    return 1;
}

int receiveBufferInit(NetSession& s, uint32_t size, WorkPool& pool)
{
    // One spare byte after the data: each receive stores a 0 there.
    return takeBuffer(s.receive, size, 1, pool);
}

// Keeps both buffers but drops their contents. The send counter returns to the seed because a new
// connection starts the scrambling sequence afresh.
void packetResetForConnection(NetSession& s)
{
    s.send.fill = 0;
    s.send.scrambled = 0;
    s.send.sendCounter = s.settings.sendSeed;
    s.receive.fill = 0;
    s.readDeferred = false;
}

// The message must be complete before the next packetFlush, which scrambles it in place and may
// move it. A refused request marks the connection lost, so callers have to handle null.
uint8_t* packetAlloc(NetSession& s, uint32_t n)
{
    PacketBuffer& b = s.send;
    if (!b.data || n < kPacketHeaderSize || n > kPacketMaxLength || n > b.size - b.fill) {
        markLost(s);
        return nullptr;
    }
    uint8_t* m = b.data + b.fill;
    std::memset(m, 0, n);
    storeU16(m + kHeaderMagic, kPacketMagic);
    storeU16(m + kHeaderLength, static_cast<uint16_t>(n));
    b.fill += n;
    return m;
}

void packetFlush(NetSession& s)
{
    PacketBuffer& b = s.send;
    if (!s.socket.connected || b.fill == 0)
        return;
    // Bytes below scrambled were already done by an earlier flush that couldn't send them all;
    // scrambling them again would garble them and put the counter out of step.
    scrambleSend(b.data + b.scrambled, b.fill - b.scrambled, b.sendCounter);
    b.scrambled = b.fill;
    int k = netSend(s.socket, b.data, static_cast<int>(b.fill));
    if (k <= 0)
        return;  // error: the connection is down; would block: try again next flush
    uint32_t taken = static_cast<uint32_t>(k) > b.fill ? b.fill : static_cast<uint32_t>(k);
    std::memmove(b.data, b.data + taken, b.fill - taken);
    // What went out leaves no copy behind (the login request carries the password).
    std::memset(b.data + b.fill - taken, 0, taken);
    // After a partial send both marks move down together: 20 queued with 12 taken leaves 8
    // waiting, all 8 still marked scrambled.
    b.fill -= taken;
    b.scrambled -= taken;
    timerStart(s.keepAlive, kKeepAliveIntervalMs);
}

void packetKeepAlive(NetSession& s)
{
    // Flushing first lets real traffic restart the timer, so a keep-alive is queued only after a
    // full interval without a successful send.
    packetFlush(s);
    if (!s.socket.connected || !timerElapsed(s.keepAlive, kKeepAliveIntervalMs))
        return;
    if (uint8_t* m = packetAlloc(s, KeepAliveLayout::length)) {
        std::memcpy(m, s.templates.keepAlive, kPacketHeaderSize);
        packetFlush(s);
    }
    // Restarted even when nothing went out, so a blocked socket doesn't gain another keep-alive on
    // each call.
    timerStart(s.keepAlive, kKeepAliveIntervalMs);
}

void packetOnReadable(NetSession& s)
{
    PacketBuffer& r = s.receive;
    if (!s.socket.connected || !r.data)
        return;
    if (r.fill >= r.size) {
        // No room: reading nothing now, and asking again once a message is consumed.
        s.readDeferred = true;
        return;
    }
    int n = netReceive(s.socket, r.data + r.fill, static_cast<int>(r.size - r.fill));
    if (n <= 0)
        return;
    // Only the newly received bytes are unscrambled; those before fill are already plain.
    scrambleReceive(r.data + r.fill, static_cast<size_t>(n), s.settings.receiveKey);
    r.fill += static_cast<uint32_t>(n);
}

// Leaves the message in place, so repeated calls return the same one until packetConsume.
const uint8_t* packetNext(NetSession& s)
{
    PacketBuffer& r = s.receive;
    if (!r.data)
        return nullptr;
    if (r.fill < kPacketHeaderSize)
        return s.socket.closed ? madeUpDisconnect(s) : nullptr;
    uint16_t length = loadU16(r.data + kHeaderLength);
    // A length under the header's own would never be consumed: as broken as a wrong magic.
    if (loadU16(r.data + kHeaderMagic) != kPacketMagic || length < kPacketHeaderSize)
        return madeUpDisconnect(s);
    if (length <= r.fill)
        return r.data;
    // An incomplete message waits for more bytes while the connection is open. With 10 of 16 bytes
    // held and the connection closed, the rest can't come, so the disconnect replaces them.
    return s.socket.closed ? madeUpDisconnect(s) : nullptr;
}

void packetConsume(NetSession& s)
{
    PacketBuffer& r = s.receive;
    if (!r.data || r.fill < kPacketHeaderSize)
        return;
    uint16_t length = loadU16(r.data + kHeaderLength);
    if (length < kPacketHeaderSize || length > r.fill)
        return;
    // The next message slides to the front, so a pointer from packetNext no longer refers to the
    // consumed message.
    std::memmove(r.data, r.data + length, r.fill - length);
    r.fill -= length;
    if (s.readDeferred) {
        s.readDeferred = false;
        if (s.socket.channel)
            s.socket.channel->rearmRead();
        else
            s.socket.socket.rearmRead();
    }
}

void netOnSocketEvent(NetSession& s, uintptr_t wParam, intptr_t lParam)
{
    if (wParam != s.socket.socket.handle())
        return;
    int error = plat::selectError(lParam);
    switch (plat::selectEvent(lParam)) {
    case plat::FD_READ:
        packetOnReadable(s);
        break;
    case plat::FD_CONNECT:
        // A refused or timed-out connect is a lost connection now, not a
        // send error later.
        if (error == 0) {
            s.socket.connected = 1;
        } else {
            s.socket.connected = 0;
            s.socket.closed = 1;
        }
        break;
    // Only the flags change here; packetNext still hands out complete buffered messages before it
    // reports the disconnect.
    case plat::FD_CLOSE:
        s.socket.connected = 0;
        s.socket.closed = 1;
        break;
    default:
        break;
    }
}

} // namespace fw2d
