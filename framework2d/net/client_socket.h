#pragma once
// The 2D client's one connection to its game server: a non-blocking stream
// socket whose read, connect and close events reach the main window as a
// window message, the server's dotted IPv4 address, and sends and receives
// that never block. Failures of the socket calls are shown in the boxes of
// socket_errors.h.
#include "platform/net/stream_socket.h"

#include <cstdint>

namespace fw2d {

constexpr int kSocketBufferBytes = 65536;
constexpr size_t kServerNameMax = 127;

struct ClientSocket {
    plat::StreamSocket socket;
    // When set, sends and receives go here instead of the socket: an
    // in-memory stream for tests and fuzzing.
    plat::ByteChannel* channel = nullptr;
    int connected = 0;  // 1 from the connect notification until the connection ends
    int closed = 0;     // the connection was lost; cleared when the loss is delivered
    char serverName[kServerNameMax + 1] = {};
    uint16_t port = 0;
    plat::SocketAddressIn address;
};

// Nothing to start on this platform; 1.
int netStartup(ClientSocket& s);
// netClose, and the end of the socket library's use.
void netCleanup(ClientSocket& s);
// Closes any old socket, clears `connected`, makes a new socket with 64 KB
// buffers, clears `closed`; 1, or 0 after the creation error box.
int netCreateSocket(ClientSocket& s);
// Stores the server's name (at most 127 characters) and port.
void netSetServer(ClientSocket& s, const char* name, uint16_t port);
// The address record from the stored dotted IPv4 name; 1, or 0 (no box)
// when the name has fewer than three dots. Names are never looked up.
int netResolveServer(ClientSocket& s);
// Asks for read, connect and close events as `message` to the window and
// starts the connect; 1 when it succeeded or is under way (`closed`
// cleared), 0 after the notification or connect error box.
int netConnect(ClientSocket& s, plat::HWND window, plat::UINT message);
// One non-blocking send: bytes accepted (1 or more), 0 when the socket would
// block, -1 on another error, which also clears `connected` and sets `closed`.
int netSend(ClientSocket& s, const void* data, int length);
// One non-blocking receive of at most `space` bytes; on success a 0 byte is
// stored right after the bytes read, so the buffer needs one spare byte past
// `space`. Returns the count, 0 when nothing could be read (or the peer has
// closed, which marks the connection lost), -1 on an error, which marks the
// connection lost and, unless it is an abort or a reset, shows the receive
// error box.
int netReceive(ClientSocket& s, void* buffer, int space);
// Closes the socket when there is one, clears `connected`.
void netClose(ClientSocket& s);
// The receive error box for the error number.
void netShowError(int code);

} // namespace fw2d
