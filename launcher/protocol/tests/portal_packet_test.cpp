// The portal message buffer: appends that keep the header's length, reads
// bounded by the payload, refusals past 8188 bytes.
#include "launcher/protocol/portal_packet.h"
#include "launcher/protocol/tests/packet_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher {
namespace {

using testing::bytesOf;

// Covers the layout: numbers go low byte first, strings end in a zero, and the header's length
// grows with each append.
TEST(PortalPacket, AppendsFollowOneAnotherAndKeepTheLengthInTheHeader)
{
    CPortalPacket hello;
    hello.packetBegin(0x800E);
    EXPECT_EQ(bytesOf(hello), (std::vector<uint8_t>{0x0E, 0x80, 0x00, 0x00}));

    CPortalPacket p;
    p.packetBegin(0x8001).packetPutString("abc");
    // Three letters and the closing zero.
    EXPECT_EQ(p.payloadLength(), 4);
    p.packetPutU16(0x1234).packetPutU8(0xFE).packetPutU32(0x01020304).packetPutLong(-2).packetPutString("");
    // The length 16 is 4 + 2 + 1 + 4 + 4 + 1; -2 travels as FE FF FF FF, and the empty string as a
    // single zero.
    EXPECT_EQ(bytesOf(p), (std::vector<uint8_t>{0x01, 0x80, 16, 0, 'a', 'b', 'c', 0, 0x34, 0x12, 0xFE, 4, 3, 2, 1,
                                                0xFE, 0xFF, 0xFF, 0xFF, 0}));
    EXPECT_TRUE(p.complete());
}

TEST(PortalPacket, ReadsGiveBackWhatWasAppended)
{
    CPortalPacket p;
    p.packetBegin(0x800F).packetPutString("당구").packetPutU8(1).packetPutU16(513).packetPutU32(70000).packetPutLong(-5);
    // Reading from a copy also checks that copying brings the payload along.
    CPortalPacket copy(p);
    std::string s;
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    int32_t l = 0;
    copy.packetGetString(s).packetGetU8(b).packetGetU16(w).packetGetU32(d).packetGetLong(l);
    EXPECT_EQ(s, "당구");
    EXPECT_EQ(b, 1);
    EXPECT_EQ(w, 513);
    EXPECT_EQ(d, 70000u);
    EXPECT_EQ(l, -5);
    // The reads together used up the payload exactly, with no byte left over or taken twice.
    EXPECT_EQ(copy.readPosition(), copy.payloadLength());
}

TEST(PortalPacket, AReadPastThePayloadReadsNothingAndMovesNothing)
{
    // Payload: u8 7, then "xy" without its zero; the buffer beyond holds
    // bytes of an earlier, longer message, which must not be read.
    CPortalPacket p;
    p.packetBegin(0x8032).packetPutU32(0xAABBCCDD).packetPutString("zzzz");
    // Beginning again restarts the payload, now the three bytes 07 78 79. An unbounded string read
    // would run on into the old 0xAA and the z's.
    p.packetBegin(0x8032).packetPutU8(7).packetPutBytes("xy", 2);
    uint8_t b = 0;
    p.packetGetU8(b);
    EXPECT_EQ(b, 7);
    uint32_t d = 9;
    p.packetGetU32(d);
    // A refused number read leaves the variable as it was, unlike the string read below, which
    // empties it.
    EXPECT_EQ(d, 9u) << "only 2 bytes remain in the payload";
    std::string s = "kept?";
    p.packetGetString(s);
    EXPECT_EQ(s, "") << "an unterminated string reads empty";
    EXPECT_EQ(p.readPosition(), 1);
    uint16_t w = 0;
    p.packetGetU16(w);
    // 'x' is 0x78 and 'y' 0x79, low byte first; getting both shows that the two failed reads
    // consumed nothing.
    EXPECT_EQ(w, 0x7978);
    p.packetGetU8(b);
    EXPECT_EQ(b, 7) << "at the end";
    EXPECT_EQ(p.readPosition(), 3);
}

TEST(PortalPacket, AppendsPastEightThousandOneHundredEightyEightAreRefusedWhole)
{
    CPortalPacket p;
    p.packetBegin(0x8107);
    // Leaves room for exactly two more bytes.
    std::vector<uint8_t> big(8186, 'z');
    p.packetPutBytes(big.data(), big.size());
    EXPECT_TRUE(p.complete());
    p.packetPutU32(1);  // 8190 would pass 8188
    EXPECT_EQ(p.payloadLength(), 8186);
    EXPECT_FALSE(p.complete());
    // Needs four bytes with its zero where two are left, so no part of the text may be written.
    p.packetPutString("abc");
    EXPECT_EQ(p.payloadLength(), 8186);
    // An earlier refusal does not block a later append that fits.
    p.packetPutU16(0x0102);  // exactly 8188 fits
    EXPECT_EQ(p.payloadLength(), 8188);
    EXPECT_EQ(p.packetTotalSize(), 8192u);
}

TEST(PortalPacket, AMessageFromMemoryTakesNoMoreThanItsBytesHold)
{
    // The header declares two bytes, so the trailing 0xEE stays outside the payload.
    const uint8_t whole[] = {0x01, 0x80, 2, 0, 2, 3, 0xEE};
    CPortalPacket p(whole, sizeof whole);
    EXPECT_EQ(p.messageId(), 0x8001);
    EXPECT_EQ(p.payloadLength(), 2);
    // Declares 200 bytes, but six given less the four of the header leave two.
    const uint8_t cut[] = {0x0F, 0x80, 200, 0, 'a', 0};
    CPortalPacket q(cut, sizeof cut);
    EXPECT_EQ(q.payloadLength(), 2) << "the declared length is cut to the bytes given";
}

} // namespace
} // namespace launcher
