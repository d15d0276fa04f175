/*
 * Checks the client socket without a network: a MemoryChannel stands in for the stream and a
 * MessageBoxRecorder catches the boxes. Address parsing and the name limit are tested on a bare
 * ClientSocket; the receive and send tests attach a channel, set connected by hand and then watch
 * the return value together with the connected and closed flags. The last test compares the error
 * texts and captions directly, before any conversion to CP949.
 */
#include "framework2d/net/client_socket.h"

#include "framework2d/net/memory_channel.h"
#include "framework2d/net/socket_errors.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/net/socket_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace fw2d {
namespace {

// The accepted cases fix how loosely a name is read: what follows the fourth number is ignored, a
// part that is no number counts as 0, and an empty name gives 0.0.0.0. Three parts or a host name
// are refused with 0.
TEST(NetResolveServer, DottedAddressesOnly)
{
    const struct {
        const char* name;
        int result;
        uint8_t bytes[4];
    } cases[] = {
        {"10.0.0.5", 1, {10, 0, 0, 5}},
        {"127.0.0.1", 1, {127, 0, 0, 1}},
        {"1.2.3.4.5", 1, {1, 2, 3, 4}},
        {"1.2.3.4x", 1, {1, 2, 3, 4}},
        {"a.2.3.4", 1, {0, 2, 3, 4}},
        {"", 1, {0, 0, 0, 0}},
        {"10.0.0", 0, {}},
        {"game.example", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientSocket s;
        netSetServer(s, c.name, 5000);
        EXPECT_EQ(netResolveServer(s), c.result);
        // The address is compared for accepted names only; the empty byte lists of the refused
        // ones are placeholders.
        if (c.result) {
            // Both sides are built with an explicit length of 4, so zero bytes are compared too
            // and do not end the string early.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.address.address), 4),
                      std::string(reinterpret_cast<const char*>(c.bytes), 4));
            EXPECT_EQ(s.address.family, plat::kAddressFamilyInet);
            EXPECT_EQ(plat::networkToHost16(s.address.portNetworkOrder), 5000);
        }
    }
}

// 300 characters go in and 127 come out. Building a std::string from the field also needs a NUL
// right behind them, so the test covers the terminator as well.
TEST(NetSetServer, KeepsAtMost127Characters)
{
    ClientSocket s;
    std::string longName(300, '7');
    netSetServer(s, longName.c_str(), 1);
    EXPECT_EQ(std::string(s.serverName), std::string(127, '7'));
}

// Each error must return -1, clear connected and set closed. Reset and abort do so silently, while
// a failed network subsystem also shows the receive table's box.
TEST(NetReceive, ErrorsMarkTheConnectionLostAndOnlyUnusualOnesShowABox)
{
    const struct {
        int error;
        bool box;
    } cases[] = {
        {plat::WSAECONNRESET, false},
        {plat::WSAECONNABORTED, false},
        {plat::WSAENETDOWN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Recorder, channel and socket are new for each case, so neither a box nor a closed flag
        // carries over into the next one.
        plat::MessageBoxRecorder boxes;
        MemoryChannel peer;
        ClientSocket s;
        s.channel = &peer;
        s.connected = 1;
        peer.closeByPeer(c.error);
        // One byte more than the 16 asked for, because netReceive writes a zero behind the bytes
        // it read; the next test checks that byte.
        uint8_t buf[17];
        EXPECT_EQ(netReceive(s, buf, 16), -1);
        EXPECT_EQ(s.connected, 0);
        EXPECT_EQ(s.closed, 1);
        // ASSERT rather than EXPECT, since the lines below index the first box and must not run on
        // an empty list.
        ASSERT_EQ(boxes.boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            // The caption is Korean and has to be compared in CP949; the text below is plain
            // ASCII, which is the same in both encodings.
            EXPECT_EQ(boxes.boxes()[0].caption, plat::cp949("경고"));
            EXPECT_EQ(boxes.boxes()[0].text, "Network subsystem failed");
            EXPECT_EQ(boxes.boxes()[0].owner, 0u);
        }
    }
}

TEST(NetReceive, NothingWaitingIsNoErrorAndReadsStopAtTheSpace)
{
    MemoryChannel peer;
    ClientSocket s;
    s.channel = &peer;
    s.connected = 1;
    // Filled with 9 so that the zero written behind a read of four shows up in the fifth byte.
    uint8_t buf[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(netReceive(s, buf, 4), 0);
    EXPECT_EQ(s.closed, 0);
    const uint8_t six[] = {1, 2, 3, 4, 5, 6};
    peer.deliver(six, 6);
    EXPECT_EQ(netReceive(s, buf, 4), 4);
    EXPECT_EQ(buf[4], 0);  // the spare byte
    // Six bytes delivered less four read leaves two in the channel for a later read.
    EXPECT_EQ(peer.waiting(), 2u);
}

TEST(NetSend, WouldBlockIsZeroAndAnErrorMarksTheConnectionLost)
{
    MemoryChannel peer;
    ClientSocket s;
    s.channel = &peer;
    s.connected = 1;
    // The plans are used up in order, one per netSend: nothing taken, then two bytes, then an
    // error.
    peer.planWouldBlock();
    peer.planTake(2);
    peer.planFail(plat::WSAECONNRESET);
    EXPECT_EQ(netSend(s, "abcd", 4), 0);
    EXPECT_EQ(netSend(s, "abcd", 4), 2);
    // Checked before the failing call: neither a refused nor a partial send may count as a lost
    // connection, and the caller keeps the bytes not taken.
    EXPECT_EQ(s.closed, 0);
    EXPECT_EQ(netSend(s, "abcd", 4), -1);
    EXPECT_EQ(s.connected, 0);
    EXPECT_EQ(s.closed, 1);
}

// Pairs known numbers with an unknown one for each table, so lookup and fallback are both covered.
// 10107 is the one unknown number expected to appear in its text.
TEST(SocketErrorTables, TextsAndCaptionsByOperation)
{
    const struct {
        SocketErrorTable table;
        int code;
        const char* text;
        const char* caption;
    } cases[] = {
        {SocketErrorTable::Startup, 10091,
         "Indicates that the underlying network subsystem is not ready for network communication.", "윈속 초기화 에러!!"},
        {SocketErrorTable::Startup, 1, "윈속 초기화 에러", "윈속 초기화 에러!!"},
        {SocketErrorTable::CreateSocket, 10024, "No more socket descriptors are available.", "소켓생성 에러!!"},
        {SocketErrorTable::CreateSocket, 1, "알수 없는 에러입니다.", "소켓생성 에러!!"},
        {SocketErrorTable::SelectEvents, 10038, "The descriptor is not a socket.", "연결 에러!!"},
        {SocketErrorTable::SelectEvents, 1, "알 수 없는 에러 입니다.", "연결 에러!!"},
        {SocketErrorTable::Connect, 10061, "서버에 연결이 안됩니다.", "연결 에러!!"},
        {SocketErrorTable::Connect, 10060, "연결 시간이 초과 되었습니다.", "연결 에러!!"},
        {SocketErrorTable::Connect, 10107, "알 수 없는 에러 입니다.  10107", "연결 에러!!"},
        {SocketErrorTable::Receive, 10065, "host unreachable", "경고"},
        {SocketErrorTable::Receive, 11001, "Authoritive: Host not found", "경고"},
        {SocketErrorTable::Receive, 1, "알수 없는 에러 입니다.", "경고"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(socketErrorText(c.table, c.code), c.text);
        EXPECT_STREQ(socketErrorCaption(c.table), c.caption);
    }
}

} // namespace
} // namespace fw2d
