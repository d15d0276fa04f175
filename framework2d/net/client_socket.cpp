/*
 * Wraps one stream socket and reduces its results to simple codes: a byte count, 0 when no bytes
 * moved, -1 on an error. The calls belong in the order create, set server, resolve, connect,
 * because resolve writes the address that connect uses. Sends and receives go through io(), which
 * prefers an attached channel, while opening, connecting and closing act on the socket itself. A
 * loss met while sending or receiving is recorded in connected and closed together.
 */
#include "framework2d/net/client_socket.h"

#include "framework2d/net/socket_errors.h"
#include "platform/net/socket_codes.h"

#include <cstring>

namespace fw2d {
namespace {

plat::ByteChannel& io(ClientSocket& s)
{
    if (s.channel)
        return *s.channel;
    return s.socket;
}

void markLost(ClientSocket& s)
{
    s.connected = 0;
    s.closed = 1;
}

// Leading decimal digits of a part of the address; anything else counts 0.
uint8_t addressPart(const char* part, size_t len)
{
    unsigned v = 0;
    for (size_t i = 0; i < len && part[i] >= '0' && part[i] <= '9'; ++i)
        v = v * 10 + static_cast<unsigned>(part[i] - '0');
    return static_cast<uint8_t>(v);
}

} // namespace

int netStartup(ClientSocket&) { return 1; }

void netCleanup(ClientSocket& s) { netClose(s); }

int netCreateSocket(ClientSocket& s)
{
    s.socket.close();
    s.connected = 0;
    int error = 0;
    if (!s.socket.open(error) || !s.socket.setBufferSizes(kSocketBufferBytes, kSocketBufferBytes, error)) {
        s.socket.close();
        showSocketError(SocketErrorTable::CreateSocket, error);
        return 0;
    }
    s.closed = 0;
    return 1;
}

void netSetServer(ClientSocket& s, const char* name, uint16_t port)
{
    size_t n = name ? strnlen(name, kServerNameMax) : 0;
    if (n)
        std::memcpy(s.serverName, name, n);
    s.serverName[n] = '\0';
    s.port = port;
}

int netResolveServer(ClientSocket& s)
{
    const char* name = s.serverName;
    size_t len = strnlen(name, kServerNameMax);
    size_t starts[4] = {0, 0, 0, 0};
    size_t ends[4] = {len, len, len, len};
    int dots = 0;
    for (size_t i = 0; i < len && dots < 3; ++i) {
        if (name[i] == '.') {
            ends[dots] = i;
            ++dots;
            starts[dots] = i + 1;
        }
    }
    // An empty name is the address 0.0.0.0; any other name needs three dots.
    if (len != 0 && dots < 3)
        return 0;
    plat::SocketAddressIn a;
    a.family = plat::kAddressFamilyInet;
    a.portNetworkOrder = plat::hostToNetwork16(s.port);
    for (int i = 0; i < 4; ++i)
        a.address[i] = len ? addressPart(name + starts[i], ends[i] - starts[i]) : 0;
    // Stored only on success, so a refused name leaves the earlier address in place.
    s.address = a;
    return 1;
}

int netConnect(ClientSocket& s, plat::HWND window, plat::UINT message)
{
    int error = 0;
    // Asked for before the connect starts, so that its outcome is already being reported to the
    // window.
    if (!s.socket.selectEvents(window, message, plat::FD_READ | plat::FD_CONNECT | plat::FD_CLOSE, error)) {
        showSocketError(SocketErrorTable::SelectEvents, error);
        return 0;
    }
    // A non-blocking connect usually answers WSAEWOULDBLOCK: it is under way, and the FD_CONNECT
    // event brings the result.
    if (s.socket.connect(s.address, error) != 0 && error != plat::WSAEWOULDBLOCK) {
        showSocketError(SocketErrorTable::Connect, error);
        return 0;
    }
    s.closed = 0;
    return 1;
}

int netSend(ClientSocket& s, const void* data, int length)
{
    int error = 0;
    int n = io(s).send(data, length, error);
    if (n > 0)
        return n;
    // Neither case is a loss: the connection stays marked as it was, and the caller still has the
    // unsent bytes.
    if (n == 0 || error == plat::WSAEWOULDBLOCK)
        return 0;
    markLost(s);
    return -1;
}

int netReceive(ClientSocket& s, void* buffer, int space)
{
    // Without this test, a receive of no bytes could return 0 and be taken below for the peer's
    // close.
    if (space <= 0)
        return 0;
    int error = 0;
    int n = io(s).receive(buffer, space, error);
    if (n > 0) {
        static_cast<uint8_t*>(buffer)[n] = 0;
        return n;
    }
    if (n == 0) {
        // The peer has closed: no close notification may follow for a
        // stand-in stream, so the loss is marked here as well.
        markLost(s);
        return 0;
    }
    if (error == plat::WSAEWOULDBLOCK)
        return 0;
    markLost(s);
    if (error != plat::WSAECONNABORTED && error != plat::WSAECONNRESET)
        netShowError(error);
    return -1;
}

void netClose(ClientSocket& s)
{
    s.socket.close();
    s.connected = 0;
}

void netShowError(int code) { showSocketError(SocketErrorTable::Receive, code); }

} // namespace fw2d
