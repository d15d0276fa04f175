/*
 * Tests the framing end to end over an in-memory peer: messages queued with packetAlloc and
 * flushed under planned partial sends, and scrambled bytes delivered, read and handed out by
 * packetNext and packetConsume. What the client sent is unscrambled in one run from the seed and
 * compared with plain messages, so a single slip of the counter spoils the comparison. The
 * keep-alive tests replace the clock, and the socket event tests feed notifications in by hand.
 * Lost connections are checked by the MsgDisconnect that comes out.
 */
#include "framework2d/net/packet.h"

#include "framework2d/net/tests/net_test_support.h"
#include "platform/net/socket_codes.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fw2d {
namespace {

using testing::concat;
using testing::makeMessage;
using testing::SessionOverMemory;

// Queues a message with the code and a payload of `bytes` counting up.
void queue(NetSession& s, uint16_t code, uint32_t length)
{
    uint8_t* m = packetAlloc(s, length);
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_NE(m, nullptr);
    storeU16(m + kHeaderCode, code);
    // The value depends on the offset in the message, not on the place in the payload: byte 6 is
    // 42, and byte 37 is 259 cut to 3.
    for (uint32_t i = kPacketHeaderSize; i < length; ++i)
        m[i] = static_cast<uint8_t>(i * 7);
}

// Builds the same bytes as queue, as the expected side of a comparison. The two fill rules have to
// be changed together.
std::vector<uint8_t> plainOf(uint16_t code, uint32_t length)
{
    std::vector<uint8_t> payload;
    for (uint32_t i = kPacketHeaderSize; i < length; ++i)
        payload.push_back(static_cast<uint8_t>(i * 7));
    return makeMessage(code, payload);
}

// The planned answers are used one per flush: 7 bytes, none, 30, none; a send without a plan takes
// everything. The queue goes 40 to 33, 33 + 12 = 45, 45 + 6 = 51, then 21 and finally 0.
TEST(PacketFlush, PartialSendsAndWouldBlockNeverScrambleAByteTwice)
{
    SessionOverMemory t;
    t.peer.planTake(7);
    t.peer.planWouldBlock();
    t.peer.planTake(30);
    t.peer.planWouldBlock();

    queue(t.session, MsgLoginRequest, 40);
    packetFlush(t.session);  // 7 taken
    EXPECT_EQ(t.session.send.fill, 33u);
    // The scrambled count drops along with fill as sent bytes leave the front. If it stayed at 40,
    // the next message's first bytes would go out plain.
    EXPECT_EQ(t.session.send.scrambled, 33u);
    queue(t.session, MsgChatSend, 12);
    packetFlush(t.session);  // would block: all kept
    EXPECT_EQ(t.session.send.fill, 45u);
    queue(t.session, MsgKeepAlive, 6);
    packetFlush(t.session);  // 30 taken
    packetFlush(t.session);  // would block
    EXPECT_EQ(t.session.send.fill, 21u);
    EXPECT_EQ(t.session.send.scrambled, 21u);
    packetFlush(t.session);  // the rest
    EXPECT_EQ(t.session.send.fill, 0u);

    // The order, the payloads and the counter are all covered here: a byte scrambled twice comes
    // out wrong, and a counter step too many garbles everything after it.
    EXPECT_EQ(t.sentPlain(), concat({plainOf(MsgLoginRequest, 40), plainOf(MsgChatSend, 12), makeMessage(MsgKeepAlive)}));
}

TEST(PacketFlush, FirstByteOfAConnectionUsesTheSeedAgain)
{
    SessionOverMemory t;
    queue(t.session, MsgKeepAlive, 6);
    packetFlush(t.session);
    // Without the reset the second message would start at counter 0x1234 + 6 = 0x123A, and the two
    // groups of six bytes on the wire would differ.
    packetResetForConnection(t.session);
    queue(t.session, MsgKeepAlive, 6);
    packetFlush(t.session);
    ASSERT_EQ(t.peer.sent().size(), 12u);
    EXPECT_TRUE(std::equal(t.peer.sent().begin(), t.peer.sent().begin() + 6, t.peer.sent().begin() + 6));
}

TEST(PacketFlush, SendErrorKeepsTheQueueStopsSendingAndDeliversOneDisconnect)
{
    SessionOverMemory t;
    // The error comes on the first send. The ten bytes stay queued, but with connected cleared the
    // second flush does not call the socket, so the count remains 1.
    t.peer.planFail(plat::WSAECONNRESET);
    queue(t.session, MsgChatSend, 10);
    packetFlush(t.session);
    EXPECT_EQ(t.session.socket.connected, 0);
    EXPECT_EQ(t.session.socket.closed, 1);
    EXPECT_EQ(t.session.send.fill, 10u);
    packetFlush(t.session);
    EXPECT_EQ(t.peer.sendCalls(), 1);

    // Nothing was received, so the message handed out can come only from the lost connection. Once
    // consumed it must not be made up again.
    const uint8_t* m = packetNext(t.session);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(loadU16(m + kHeaderCode), MsgDisconnect);
    packetConsume(t.session);
    EXPECT_EQ(packetNext(t.session), nullptr);
}

TEST(PacketAlloc, HandsOutZeroedBytesWithMagicAndLength)
{
    SessionOverMemory t;
    // Old bytes in the buffer show whether the message is really cleared, and the one at offset 20
    // whether the clearing stops at its end.
    std::memset(t.session.send.data, 0xAB, 64);
    uint8_t* m = packetAlloc(t.session, 20);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(loadU16(m), kPacketMagic);
    EXPECT_EQ(loadU16(m + 2), 20);
    for (int i = 4; i < 20; ++i)
        EXPECT_EQ(m[i], 0) << i;
    EXPECT_EQ(m[20], 0xAB);  // nothing past the message
}

TEST(PacketAlloc, RefusesWhatDoesNotFitAndMarksTheConnectionLost)
{
    // 0 and 5 are shorter than the header. 65,536 equals the buffer's size but does not fit the
    // 16-bit length field.
    const uint32_t cases[] = {0, 5, 65536, 70000};
    for (uint32_t n : cases) {
        // A new session for each length, because a refusal marks the connection lost and would
        // hide the result of the next one.
        SessionOverMemory t;
        EXPECT_EQ(packetAlloc(t.session, n), nullptr) << n;
        EXPECT_EQ(t.session.socket.closed, 1) << n;
        EXPECT_EQ(t.session.send.fill, 0u) << n;
    }

    SessionOverMemory t;
    // A guard block right after the send buffer in the pool.
    auto* guard = static_cast<uint8_t*>(poolAlloc(t.pool, 16));
    ASSERT_NE(guard, nullptr);
    std::memset(guard, 0xEE, 16);
    // 65,535 + 6 is over the buffer's 65,536, and with the socket set to take nothing a send could
    // not make room either. The refusal must leave the queued message whole and the guard block
    // untouched.
    t.peer.planWouldBlock();
    ASSERT_NE(packetAlloc(t.session, 65535), nullptr);
    EXPECT_EQ(t.session.socket.closed, 0);
    EXPECT_EQ(packetAlloc(t.session, 6), nullptr);
    EXPECT_EQ(t.session.send.fill, 65535u);
    EXPECT_EQ(t.session.socket.closed, 1);
    EXPECT_EQ(t.session.socket.connected, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(guard[i], 0xEE);
    EXPECT_EQ(loadU16(packetNext(t.session) + kHeaderCode), MsgDisconnect);
}

// One step of a receive case: what arrives (already plain; scrambled on the
// way), whether the peer then closes, and the codes handed out after it.
struct ReceiveStep {
    std::vector<uint8_t> arrives;
    bool peerCloses;
    std::vector<uint16_t> codes;
};

// All steps of a case run on one session, so bytes left by one step are still there for the next.
struct ReceiveCase {
    const char* name;
    std::vector<ReceiveStep> steps;
};

TEST(PacketReceive, StreamsAreCutIntoMessagesOrOneDisconnect)
{
    const auto a = makeMessage(MsgChannelList, {1, 2, 3, 4, 5});
    const auto b = makeMessage(MsgChatNotice, std::vector<uint8_t>(30, 'x'));
    // Declares 3 bytes, less than the 6-byte header; stepping on by such a length would lose the
    // message boundaries.
    std::vector<uint8_t> shortLength = makeMessage(MsgRoomList);
    storeU16(shortLength.data() + kHeaderLength, 3);
    std::vector<uint8_t> wrongMagic = makeMessage(MsgRoomList, {9, 9});
    // Flips one bit of the magic, the smallest damage that must still be noticed.
    wrongMagic[0] ^= 1;

    // Message b has 36 bytes and is cut at 4 and 20, so the first piece is shorter than a header
    // and the second still incomplete; neither may hand out anything. After a bad header nothing
    // more is delivered, not even the good message behind it, since the start of the next one is
    // no longer known. The empty extra steps check that the disconnect does not come twice.
    const ReceiveCase cases[] = {
        {"two messages in one read", {{concat({a, b}), false, {MsgChannelList, MsgChatNotice}}}},
        {"one message over three reads",
         {{std::vector<uint8_t>(b.begin(), b.begin() + 4), false, {}},
          {std::vector<uint8_t>(b.begin() + 4, b.begin() + 20), false, {}},
          {std::vector<uint8_t>(b.begin() + 20, b.end()), false, {MsgChatNotice}}}},
        {"wrong magic", {{concat({a, wrongMagic, b}), false, {MsgChannelList, MsgDisconnect}}}},
        {"peer closed with three stray bytes",
         {{concat({a, std::vector<uint8_t>(b.begin(), b.begin() + 3)}), true, {MsgChannelList, MsgDisconnect}},
          {{}, false, {}}}},
        {"peer closed in the middle of a message",
         {{concat({a, std::vector<uint8_t>(b.begin(), b.begin() + 10)}), true, {MsgChannelList, MsgDisconnect}}}},
        {"length under the header's", {{concat({shortLength, a}), false, {MsgDisconnect}}, {{}, false, {}}}},
    };

    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOverMemory t;
        for (const ReceiveStep& step : c.steps) {
            t.serverSends(step.arrives);
            if (step.peerCloses)
                t.peer.closeByPeer();
            packetOnReadable(t.session);
            if (step.peerCloses)
                packetOnReadable(t.session);  // the end of the stream, after the bytes
            std::vector<uint16_t> codes;
            // Bounded, so that a disconnect repeated without end fails the comparison below
            // instead of hanging the test.
            for (int guard = 0; guard < 10; ++guard) {
                const uint8_t* m = packetNext(t.session);
                if (!m)
                    break;
                codes.push_back(loadU16(m + kHeaderCode));
                packetConsume(t.session);
            }
            EXPECT_EQ(codes, step.codes);
        }
        // Holds for the broken streams too: the bytes of a cut-off or damaged message are dropped
        // with the disconnect and do not linger for a later connection.
        EXPECT_EQ(t.session.receive.fill, 0u);
    }
}

TEST(PacketReceive, ReceivedMessagesAreUnscrambledInPlaceWithASpareZero)
{
    SessionOverMemory t;
    const auto a = makeMessage(MsgChannelList, {'h', 'i'});
    t.serverSends(a);
    packetOnReadable(t.session);
    const uint8_t* m = packetNext(t.session);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), m));
    // The message is the only one in the buffer, so the byte behind its 8 is the zero written
    // after the data read.
    EXPECT_EQ(m[a.size()], 0);
}

TEST(PacketReceive, MoreThanFitsIsReadInTurnsAsTheScreensMakeRoom)
{
    SessionOverMemory t;
    const int count = 70;
    for (int i = 0; i < count; ++i) {
        // 994 bytes of payload and the header make 1,000, and each payload byte carries the
        // message's number; 70 numbers fit in a byte.
        std::vector<uint8_t> payload(994, static_cast<uint8_t>(i));
        t.serverSends(makeMessage(MsgRoomList, payload));  // 1000 bytes each
    }
    packetOnReadable(t.session);
    EXPECT_EQ(t.session.receive.fill, kPacketBufferSize);
    size_t waiting = t.peer.waiting();
    // 70,000 bytes less the 65,536 read leaves 4,464 waiting. The full buffer holds 65 whole
    // messages and 536 bytes of the next.
    EXPECT_EQ(waiting, count * 1000u - kPacketBufferSize);

    packetOnReadable(t.session);  // told again with no room: reads nothing, asks later
    EXPECT_EQ(t.peer.waiting(), waiting);
    // No re-arm yet, because no message has been consumed; asking now would bring a notification
    // that again finds no room.
    EXPECT_EQ(t.peer.rearmCount(), 0);

    int seen = 0;
    // Two rounds are enough: 65 messages first, then 536 + 4,464 = 5,000 bytes for the last five.
    // The limit of ten ends the loop if reading stalls.
    for (int tick = 0; tick < 10 && seen < count; ++tick) {
        int rearmsBefore = t.peer.rearmCount();
        while (const uint8_t* m = packetNext(t.session)) {
            ASSERT_EQ(loadU16(m + kHeaderCode), MsgRoomList);
            // The first payload byte is the message's number, so a lost, repeated or misplaced
            // message shows at once.
            ASSERT_EQ(m[6], seen);
            ++seen;
            packetConsume(t.session);
        }
        // The memory peer does not notify by itself; a raised re-arm count is taken as the sign
        // that the socket would, and the read is made by hand.
        if (t.peer.rearmCount() != rearmsBefore)
            packetOnReadable(t.session);  // the notification that the re-arm brings
    }
    EXPECT_EQ(seen, count);
    EXPECT_EQ(t.peer.waiting(), 0u);
}

TEST(PacketKeepAlive, OneAfterTwoMinutesWithoutAnAcceptedFlush)
{
    plat::ManualClock clock(1000);
    // Has to be in force before the session is built, because its constructor already starts the
    // keep-alive timer.
    plat::ScopedClock scoped(clock);
    SessionOverMemory t;
    netTimersInit(t.session);

    clock.advance(119999);
    packetKeepAlive(t.session);
    EXPECT_TRUE(t.peer.sent().empty());
    // Brings the wait to exactly 120,000 ms, which is enough. The call a millisecond earlier
    // flushed an empty queue and must not have restarted the interval.
    clock.advance(1);
    packetKeepAlive(t.session);
    EXPECT_EQ(t.sentPlain(), makeMessage(MsgKeepAlive));
    packetKeepAlive(t.session);
    // Still six bytes: sending the keep-alive started a new interval, so a second call at the same
    // time adds none.
    EXPECT_EQ(t.peer.sent().size(), 6u);

    // An accepted flush a minute later moves the next one on.
    clock.advance(60000);
    // The flush inside packetKeepAlive sends this message, giving 6 + 10 = 16 bytes, and the next
    // keep-alive is due 120,000 ms after it rather than after the last keep-alive.
    queue(t.session, MsgChatSend, 10);
    packetKeepAlive(t.session);
    EXPECT_EQ(t.peer.sent().size(), 16u);
    clock.advance(119999);
    packetKeepAlive(t.session);
    EXPECT_EQ(t.peer.sent().size(), 16u);
    clock.advance(1);
    packetKeepAlive(t.session);
    EXPECT_EQ(t.sentPlain(), concat({makeMessage(MsgKeepAlive), plainOf(MsgChatSend, 10), makeMessage(MsgKeepAlive)}));
}

TEST(PacketKeepAlive, NoneWhileNotConnected)
{
    plat::ManualClock clock(0);
    plat::ScopedClock scoped(clock);
    SessionOverMemory t;
    netTimersInit(t.session);
    t.session.socket.connected = 0;
    // Over four intervals pass, yet nothing may even be queued: a message left in the buffer would
    // go out first on the next connection.
    clock.advance(500000);
    packetKeepAlive(t.session);
    EXPECT_EQ(t.session.send.fill, 0u);
    EXPECT_EQ(t.peer.sendCalls(), 0);
}

TEST(SocketEvents, AFailedConnectIsALostConnectionAtOnce)
{
    SessionOverMemory t;
    // The state while a connect is still under way; the session helper starts out connected.
    t.session.socket.connected = 0;
    // No real socket is open, so the handle is whatever the session holds; the event handler just
    // compares it with wParam.
    const uintptr_t current = t.session.socket.socket.handle();

    // The reply packs the event and its error into one value, as the notification's lParam does. A
    // refused connect must set closed although the connection was never up, or no screen would
    // hear of it.
    netOnSocketEvent(t.session, current, plat::makeSelectReply(plat::FD_CONNECT, plat::WSAECONNREFUSED));
    EXPECT_EQ(t.session.socket.connected, 0);
    EXPECT_EQ(t.session.socket.closed, 1);
    const uint8_t* m = packetNext(t.session);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(loadU16(m + kHeaderCode), MsgDisconnect);
}

TEST(SocketEvents, ConnectReadAndCloseOfTheCurrentSocketOnly)
{
    SessionOverMemory t;
    t.session.socket.connected = 0;
    const uintptr_t current = t.session.socket.socket.handle();

    // Any other handle will do for an outdated socket. Its successful connect must not mark the
    // current one connected.
    netOnSocketEvent(t.session, current + 1, plat::makeSelectReply(plat::FD_CONNECT, 0));
    EXPECT_EQ(t.session.socket.connected, 0);  // an older socket's notice
    netOnSocketEvent(t.session, current, plat::makeSelectReply(plat::FD_CONNECT, 0));
    EXPECT_EQ(t.session.socket.connected, 1);

    t.serverSends(makeMessage(MsgChannelList));
    netOnSocketEvent(t.session, current, plat::makeSelectReply(plat::FD_READ, 0));
    EXPECT_EQ(t.session.receive.fill, 6u);

    // The close arrives while a complete message is still unread. That message has to come out
    // first and the disconnect after it, so an answer the server sent before closing is not lost.
    netOnSocketEvent(t.session, current, plat::makeSelectReply(plat::FD_CLOSE, plat::WSAECONNRESET));
    EXPECT_EQ(t.session.socket.connected, 0);
    EXPECT_EQ(t.session.socket.closed, 1);
    EXPECT_EQ(loadU16(packetNext(t.session) + kHeaderCode), MsgChannelList);
    packetConsume(t.session);
    EXPECT_EQ(loadU16(packetNext(t.session) + kHeaderCode), MsgDisconnect);
}

} // namespace
} // namespace fw2d
