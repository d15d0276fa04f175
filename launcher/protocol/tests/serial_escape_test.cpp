// The serial link's coding: the eight bytes of the table's edges and their
// fourteen coded bytes, every byte value both ways, a coded pair split at
// every point across two deliveries, and a stray carriage return.
#include "launcher/protocol/serial_escape.h"

#include <gtest/gtest.h>

#include <vector>

namespace launcher {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes encode(const Bytes& in)
{
    Bytes out(in.size() * 2);
    out.resize(serialEncode(in.data(), in.size(), out.data()));
    return out;
}

Bytes decode(SerialDecoder& decoder, const Bytes& in)
{
    Bytes out(in.size());
    out.resize(decoder.decode(in.data(), in.size(), out.data()));
    return out;
}

// Each range's first and last byte.
const Bytes edges = {0x00, 0x22, 0x23, 0x7F, 0x80, 0xA2, 0xA3, 0xFF};
const Bytes edgesCoded = {0x20, 0x23, 0x20, 0x45, 0x23, 0x7F, 0x21, 0x23, 0x21, 0x45, 0x22, 0x23, 0x22, 0x7F};

TEST(SerialEscape, TheRangeEdgesCodeToTheirFourteenBytesAndBack)
{
    EXPECT_EQ(encode(edges), edgesCoded);
    SerialDecoder decoder;
    EXPECT_EQ(decode(decoder, edgesCoded), edges);
    EXPECT_EQ(decoder.prefix(), 0);
}

TEST(SerialEscape, EveryByteValueTravelsWithoutAControlByteAndComesBack)
{
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    Bytes coded = encode(all);
    // 0x23 to 0x7F stand for themselves; the rest take an escape each.
    EXPECT_EQ(coded.size(), 256u + 256u - (0x7F - 0x23 + 1));
    for (size_t i = 0; i < coded.size(); ++i) {
        bool escape = coded[i] >= 0x20 && coded[i] <= 0x22;
        EXPECT_TRUE(coded[i] > 0x22 || escape) << "raw control byte at " << i;
        if (escape) {
            ASSERT_LT(i + 1, coded.size());
            EXPECT_GT(coded[i + 1], 0x22) << "an escape is followed by its partner, at " << i;
            ++i;
        }
    }
    SerialDecoder decoder;
    EXPECT_EQ(decode(decoder, coded), all);
}

TEST(SerialEscape, ACodedStreamSplitAtAnyPointDecodesTheSame)
{
    for (size_t at = 0; at <= edgesCoded.size(); ++at) {
        SerialDecoder decoder;
        Bytes first(edgesCoded.begin(), edgesCoded.begin() + static_cast<long>(at));
        Bytes second(edgesCoded.begin() + static_cast<long>(at), edgesCoded.end());
        Bytes got = decode(decoder, first);
        Bytes rest = decode(decoder, second);
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(got, edges) << "split at " << at;
    }
}

TEST(SerialEscape, AStrayCarriageReturnIsDroppedAndTheNextBytePassesUnchanged)
{
    SerialDecoder decoder;
    EXPECT_EQ(decode(decoder, {0x41, 0x0D, 0x42, 0x43}), (Bytes{0x41, 0x42, 0x43}));
    // A control byte after an escape replaces it: the next byte is taken raw.
    EXPECT_EQ(decode(decoder, {0x20, 0x0D, 0x45}), (Bytes{0x45}));
    // A line that ends on a prefix keeps it for the next delivery; reset drops it.
    EXPECT_EQ(decode(decoder, {0x21}), Bytes{});
    decoder.reset();
    EXPECT_EQ(decode(decoder, {0x23}), (Bytes{0x23}));
}

} // namespace
} // namespace launcher
