#pragma once
// Framing of the game-server stream: the send and receive PacketBuffers,
// messages built in place and flushed scrambled, received messages taken in
// turn from the head of the receive buffer, the keep-alive, and the
// MsgDisconnect the client makes up itself when the stream breaks, so that
// every screen learns of a lost connection exactly once, as an ordinary
// message. Everything runs on the window thread.
#include "framework2d/core/interval_timer.h"
#include "framework2d/core/work_pool.h"
#include "framework2d/net/client_socket.h"
#include "framework2d/net/net_settings.h"
#include "framework2d/net/wire.h"

#include <cstdint>

namespace fw2d {

constexpr uint32_t kPacketBufferSize = 65536;
constexpr uint32_t kKeepAliveIntervalMs = 120000;

struct PacketBuffer {
    uint8_t* data = nullptr;
    uint32_t size = 0;         // capacity in bytes (the receive buffer has one spare byte more)
    uint32_t fill = 0;         // bytes held
    uint32_t scrambled = 0;    // send: how many of the held bytes are already scrambled
    uint16_t sendCounter = 0;  // send: the scrambler's counter
};

// The 6-byte headers copied whole into new messages.
struct PacketTemplates {
    uint8_t disconnect[kPacketHeaderSize] = {};
    uint8_t keepAlive[kPacketHeaderSize] = {};
};

// Everything one connection to the game server keeps.
struct NetSession {
    ClientSocket socket;
    PacketBuffer send;
    PacketBuffer receive;
    PacketTemplates templates;
    IntervalTimer keepAlive;  // started at the last flush the socket accepted
    NetSettings settings;     // the scrambler constants shared with the server
    // A read notification came while the receive buffer was full; asked
    // again once a message has been consumed.
    bool readDeferred = false;
};

void packetTemplatesInit(NetSession& s);
// Keep-alive interval 120,000 ms from now, send counter = the seed; 1.
int netTimersInit(NetSession& s);
int netTimersExit(NetSession& s);
// Take the buffers from the pool; 1, or 0 when the size is 0 or the pool is full.
int sendBufferInit(NetSession& s, uint32_t size, WorkPool& pool);
int receiveBufferInit(NetSession& s, uint32_t size, WorkPool& pool);
// For a new connection: both buffers emptied, the send counter back at the seed.
void packetResetForConnection(NetSession& s);

// Appends a zero-filled message of n bytes (header included) with its magic
// and length written; the caller writes the code at 4 and the payload. A
// message that does not fit (or a length outside 6..65,535) is refused:
// null, and the connection is marked lost so the screens show it.
[[nodiscard]] uint8_t* packetAlloc(NetSession& s, uint32_t n);
// Scrambles the bytes queued since the last flush and hands the whole queue
// to the socket; what it does not take stays for the next flush.
void packetFlush(NetSession& s);
// Once per tick: flush, then a MsgKeepAlive when connected and 120,000 ms
// have passed since the last accepted flush.
void packetKeepAlive(NetSession& s);
// On the read notification: reads what fits into the receive buffer and
// unscrambles it.
void packetOnReadable(NetSession& s);
// The complete message at the head of the receive buffer, a made-up
// MsgDisconnect (broken stream or lost connection), or null.
const uint8_t* packetNext(NetSession& s);
// Removes the head message.
void packetConsume(NetSession& s);

// The main window's socket message (WM_USER + 1): read, connect and close
// events of the current socket; notices for an older socket are ignored.
void netOnSocketEvent(NetSession& s, uintptr_t wParam, intptr_t lParam);

} // namespace fw2d
