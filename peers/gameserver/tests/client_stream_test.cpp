// The server reads exactly what the client meant, however the client's
// flushes were cut by partial sends and full sockets.
#include "peers/gameserver/client_stream.h"

#include "framework2d/net/tests/net_test_support.h"

#include <gtest/gtest.h>

namespace peer {
namespace {

using fw2d::testing::SessionOverMemory;

std::vector<uint8_t> queueMessage(fw2d::NetSession& s, uint16_t code, uint32_t length)
{
    uint8_t* m = fw2d::packetAlloc(s, length);
    EXPECT_NE(m, nullptr);
    fw2d::storeU16(m + fw2d::kHeaderCode, code);
    for (uint32_t i = fw2d::kPacketHeaderSize; i < length; ++i)
        m[i] = static_cast<uint8_t>(i ^ code);
    return std::vector<uint8_t>(m, m + length);
}

TEST(ClientStreamDecoder, DecodesThePlainStreamOverPartialAndBlockedFlushes)
{
    SessionOverMemory t;
    std::vector<uint8_t> expected;
    std::vector<uint16_t> codes;
    // Sends that take a few bytes, would block, or take everything, in turn.
    for (int round = 0; round < 12; ++round) {
        uint16_t code = static_cast<uint16_t>(fw2d::MsgLoginRequest + round);
        auto m = queueMessage(t.session, code, 6 + static_cast<uint32_t>(round) * 37 % 300);
        expected.insert(expected.end(), m.begin(), m.end());
        codes.push_back(code);
        if (round % 3 == 0)
            t.peer.planTake(5 + round);
        else if (round % 3 == 1)
            t.peer.planWouldBlock();
        fw2d::packetFlush(t.session);
    }
    while (t.session.send.fill > 0)
        fw2d::packetFlush(t.session);

    ClientStreamDecoder decoder(SessionOverMemory::kSeed);
    const auto& wire = t.peer.sent();
    // Arriving in pieces unrelated to the sends.
    for (size_t at = 0; at < wire.size(); at += 17)
        decoder.feed(wire.data() + at, std::min<size_t>(17, wire.size() - at));
    EXPECT_EQ(decoder.plain(), expected);
    EXPECT_FALSE(decoder.broken());
    std::vector<uint16_t> got;
    for (const auto& m : decoder.take())
        got.push_back(m.code);
    EXPECT_EQ(got, codes);
}

TEST(ClientStreamDecoder, ABadHeaderStopsTheCutting)
{
    ClientStreamDecoder decoder(0);
    uint8_t wire[12] = {0x1F, 0x2F, 0x03, 0x00, 0xF4, 0x00};  // length 3
    uint16_t counter = 0;
    fw2d::scrambleSend(wire, sizeof wire, counter);
    decoder.feed(wire, sizeof wire);
    EXPECT_TRUE(decoder.broken());
    EXPECT_TRUE(decoder.take().empty());
}

} // namespace
} // namespace peer
