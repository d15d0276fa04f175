/*
 * Checks the parts of the socket layer that need neither a connection nor an event loop. It covers
 * the translation of errno values, the packing of an event and an error into one message
 * parameter, the byte order of a port, and the answers of a socket that was never opened.
 */
#include "platform/net/socket_codes.h"
#include "platform/net/stream_socket.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace plat {
namespace {

TEST(SocketCodes, ErrnoValuesBecomeTheProgramsErrorNumbers)
{
    const struct {
        int err;
        int expected;
    } cases[] = {
        {0, 0},
        {ECONNREFUSED, WSAECONNREFUSED},
        {ETIMEDOUT, WSAETIMEDOUT},
        {ECONNRESET, WSAECONNRESET},
        {EPIPE, WSAECONNRESET},
        {ECONNABORTED, WSAECONNABORTED},
        {EAGAIN, WSAEWOULDBLOCK},
        {EINPROGRESS, WSAEWOULDBLOCK},
        {ENETUNREACH, WSAENETUNREACH},
        {EHOSTUNREACH, WSAEHOSTUNREACH},
        {EADDRINUSE, WSAEADDRINUSE},
        {EMFILE, WSAEMFILE},
        {ENOTSOCK, WSAENOTSOCK},
        {EBADF, WSAENOTSOCK},
        {ENOTCONN, WSAENOTCONN},
        {EXDEV, WSASYSCALLFAILURE},
    };
    // Each message names the errno value, since the failing line is the same for the whole table.
    for (const auto& c : cases)
        EXPECT_EQ(socketErrorFromErrno(c.err), c.expected) << "errno " << c.err;
}

TEST(SocketCodes, SelectReplyKeepsEventLowAndErrorHigh)
{
    intptr_t l = makeSelectReply(FD_CONNECT, WSAECONNREFUSED);
    EXPECT_EQ(selectEvent(l), FD_CONNECT);
    EXPECT_EQ(selectError(l), WSAECONNREFUSED);
    // Spelled out in plain numbers, so that a matching mistake in packing and unpacking would
    // still show.
    EXPECT_EQ(l, (10061 << 16) | 16);
}

TEST(SocketCodes, PortGoesIntoTheRecordInNetworkOrder)
{
    SocketAddressIn a;
    a.portNetworkOrder = hostToNetwork16(0x1234);
    // Looks at the bytes in memory: 0x1234 is swapped to 0x3412, which a little-endian machine
    // stores as 0x12, 0x34.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&a.portNetworkOrder);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(networkToHost16(a.portNetworkOrder), 0x1234);
}

TEST(StreamSocketCalls, ClosedSocketReportsNotASocket)
{
    StreamSocket s;
    int error = 0;
    // Left unfilled because the calls return on the missing descriptor before they touch the
    // buffer.
    char b[4];
    EXPECT_EQ(s.send(b, 4, error), -1);
    EXPECT_EQ(error, WSAENOTSOCK);
    EXPECT_EQ(s.receive(b, 4, error), -1);
    EXPECT_EQ(error, WSAENOTSOCK);
    EXPECT_EQ(s.handle(), kNoSocket);
}

} // namespace
} // namespace plat
