// Reassembly of the received stream into whole blocks.
#include "billiards/frame/block_assembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace billiards {
namespace {

// n bytes of a stream of blocks whose block k is filled with the byte k + 1.
std::vector<uint8_t> stream(size_t from, size_t n)
{
    std::vector<uint8_t> bytes(n);
    // The position in the whole stream picks the value, not the position in this piece. With
    // blocks of 512 bytes, byte 511 gives 1 and byte 512 gives 2, whichever read they come in.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>((from + i) / kGameMessageSize + 1);
    return bytes;
}

// Drains every whole block the assembler holds and names each by its fill byte. A block with mixed
// bytes, cut at the wrong place, shows as -1.
std::vector<int> blocks(BlockAssembler& a)
{
    std::vector<int> out;
    GameBlock b;
    while (a.next(b)) {
        bool whole = true;
        for (uint8_t v : b)
            whole = whole && v == b[0];
        out.push_back(whole ? b[0] : -1);
    }
    return out;
}

TEST(BlockAssembler, PiecesBecomeBlocksInOrder)
{
    struct Case {
        const char* what;
        std::vector<size_t> reads;
        std::vector<std::vector<int>> blocksAfterEach;
    };
    // In the second row 1280 bytes make blocks 1 and 2 and leave 256 held; the next 768 complete
    // block 3 and bring block 4.
    const Case cases[] = {
        {"100 then 412 bytes", {100, 412}, {{}, {1}}},
        {"two and a half, then one and a half blocks", {1280, 768}, {{1, 2}, {3, 4}}},
        {"two blocks in one read", {1024}, {{1, 2}}},
        {"byte by byte over a block's edge", {511, 1, 1}, {{}, {1}, {}}},
    };
    for (const Case& c : cases) {
        BlockAssembler a;
        size_t at = 0;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            std::vector<uint8_t> piece = stream(at, c.reads[i]);
            ASSERT_TRUE(a.append(piece.data(), piece.size())) << c.what;
            at += c.reads[i];
            EXPECT_EQ(blocks(a), c.blocksAfterEach[i]) << c.what << ", read " << i;
        }
    }
}

TEST(BlockAssembler, TheHeldBytesAreBounded)
{
    BlockAssembler a(1024);
    std::vector<uint8_t> piece = stream(0, 1000);
    ASSERT_TRUE(a.append(piece.data(), piece.size()));
    EXPECT_EQ(a.room(), 24u);
    // One byte more than the room is refused whole: the held count stays 1000. Taking a block then
    // leaves 488 bytes, so the room is 1024 - 488 = 536.
    EXPECT_FALSE(a.append(piece.data(), 25));
    EXPECT_EQ(a.held(), 1000u);
    GameBlock b;
    ASSERT_TRUE(a.next(b));
    EXPECT_EQ(a.room(), 536u);
    a.clear();
    EXPECT_FALSE(a.next(b));
    EXPECT_EQ(a.room(), 1024u);
}

} // namespace
} // namespace billiards
