/*
 * Checks how encoded sprite bytes become a SpriteSet or a single LoadedFrame, and how damaged
 * input is refused. Frames built in memory go through assets::encodeSprite and are then loaded by
 * name or straight from the byte buffer. The damage cases rely on the file layout: a 46-byte
 * header with the frame count at byte 44, a table of frames + 1 offsets of four bytes each, then a
 * block of 16-bit words. Offsets count words, not bytes, and the last entry is the size of the
 * block.
 */
#include "framework2d/gfx/sprite.h"

#include "gfx_fixture.h"

#include <cstring>
#include <functional>

namespace fw2d {
namespace {

using assets::SpriteFrameImage;
using testing::GfxTest;
using testing::solidFrame;
using testing::solidPixel;

using Bytes = std::vector<uint8_t>;

using testing::put16;
using testing::put32;
// Byte position of word i of the data block of a file with `frames` frames.
std::size_t dataWord(uint32_t frames, uint32_t i) { return 46 + 4 * (frames + 1) + 2 * i; }

// Three frames: 3x2 solid, 2x1 with a gap, 4x3 solid.
std::vector<SpriteFrameImage> threeFrames()
{
    // Column 1 is left unset, so the single row is stored as two runs. The colours are 5-6-5 and
    // load as 5-5-5: 0xFFFF becomes 0x7FFF and 0x07E0 becomes 0x03E0.
    SpriteFrameImage gap(3, 1);
    gap.set(0, 0, 0xFFFF);
    gap.set(2, 0, 0x07E0);
    return {solidFrame(3, 2, 1, 1), gap, solidFrame(4, 3)};
}

struct SpriteLoadTest : GfxTest {};

TEST_F(SpriteLoadTest, LoadsEveryFrameAndConvertsItsPixels)
{
    const std::string name = put("Sprite/cards.spr", assets::encodeSprite(threeFrames(), 2));
    SpriteSet set;
    // The name differs from the stored one in letter case and separator, and must still find the
    // file.
    ASSERT_EQ(spriteSetLoad(set, "Sprite\\CARDS.spr", pool), 1);  // program-style path
    EXPECT_EQ(set.frameCount, 3);
    EXPECT_EQ(set.kind, 2);
    EXPECT_EQ(spriteFrameWidth(set, 0), 3);
    EXPECT_EQ(spriteFrameHeight(set, 0), 2);
    EXPECT_EQ(spriteFrameWidth(set, 2), 4);
    EXPECT_EQ(spriteFrameHeight(set, 2), 3);
    // Frame 1: one row with two runs of one pixel each.
    const uint16_t* f1 = spriteFrameWords(set, 1);
    // Four header words starting with width 3 and height 1, then the row: run count 2, followed by
    // x, length and pixels for each run. That makes 4 + 1 + 3 + 3 = 11 words, which must equal the
    // distance between two neighbouring offsets.
    const uint16_t want[] = {3, 1, 0, 0, 2, 0, 1, 0x7FFF, 2, 1, 0x03E0};
    ASSERT_EQ(set.offsets[2] - set.offsets[1], std::size(want));
    EXPECT_TRUE(std::equal(std::begin(want), std::end(want), f1));
    // Frame 0 row 1, run 0: pixel (2, 1).
    const uint16_t* f0 = spriteFrameWords(set, 0);
    EXPECT_EQ(f0[4 + 6 + 5], solidPixel(2, 1));  // row 0 is 6 words; row 1: count, x, n, p0, p1, p2
}

TEST_F(SpriteLoadTest, OutOfRangeIndexesHaveNoSize)
{
    put("a.spr", assets::encodeSprite(threeFrames()));
    SpriteSet set;
    ASSERT_EQ(spriteSetLoad(set, "a.spr", pool), 1);
    // Index 3 is the first one past the three frames, and 65535 is what -1 becomes when squeezed
    // into 16 bits.
    for (int32_t index : {3, 4, -1, 65535}) {
        EXPECT_EQ(spriteFrameWidth(set, index), 0) << index;
        EXPECT_EQ(spriteFrameHeight(set, index), 0) << index;
        EXPECT_EQ(spriteFrameWords(set, index), nullptr) << index;
    }
    SpriteSet empty;
    EXPECT_EQ(spriteFrameWidth(empty, 0), 0);
}

TEST_F(SpriteLoadTest, KindByteMapsToZeroTwoOrOne)
{
    struct Case { uint8_t byte, kind; };
    // 0 and 2 are kept as they are; every other byte tried here loads as 1.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{1, 1}, Case{7, 1}, Case{255, 1}}) {
        put("k.spr", assets::encodeSprite({solidFrame(1, 1)}, c.byte));
        SpriteSet set;
        ASSERT_EQ(spriteSetLoad(set, "k.spr", pool), 1);
        EXPECT_EQ(set.kind, c.kind) << int(c.byte);
    }
}

TEST_F(SpriteLoadTest, MissingFileOrFullPoolFails)
{
    SpriteSet set;
    EXPECT_EQ(spriteSetLoad(set, "Sprite\\none.spr", pool), 0);

    // A solid 20x20 frame takes 4 + 20 * (1 + 2 + 20) = 464 words, more than a pool of 64 can
    // hold. The failed load must leave the set empty, not half filled.
    put("big.spr", assets::encodeSprite({solidFrame(20, 20)}));
    WorkPool small;
    ASSERT_EQ(poolCreate(small, 64), 1);
    EXPECT_EQ(spriteSetLoad(set, "big.spr", small), 0);
    EXPECT_EQ(set.frameCount, 0);
    EXPECT_EQ(set.data, nullptr);
    poolFree(small);
}

TEST_F(SpriteLoadTest, EmptySetAndZeroHeightFramesLoad)
{
    put("empty.spr", assets::encodeSprite({}));
    SpriteSet set;
    ASSERT_EQ(spriteSetLoad(set, "empty.spr", pool), 1);
    EXPECT_EQ(set.frameCount, 0);

    put("flat.spr", assets::encodeSprite({SpriteFrameImage(5, 0), solidFrame(1, 1)}));
    ASSERT_EQ(spriteSetLoad(set, "flat.spr", pool), 1);
    EXPECT_EQ(spriteFrameWidth(set, 0), 5);
    EXPECT_EQ(spriteFrameHeight(set, 0), 0);
}

// Damaged files: each must load as a failure, never be read out of bounds.
TEST_F(SpriteLoadTest, DamagedFilesFailToLoad)
{
    const Bytes good = assets::encodeSprite(threeFrames());
    const uint32_t frames = 3;
    // 4 + 2 * 6 = 16. Frame 1 has 11 words, so frame 2 starts at word 27; the damage cases depend
    // on these positions.
    const uint32_t f1 = 4 + 2 * (1 + 2 + 3);  // frame 1 starts after frame 0's words
    const uint32_t dataWords = uint32_t((good.size() - dataWord(frames, 0)) / 2);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // Each entry breaks one rule of the layout. With frame 1 at word 16, "offsets out of order"
    // sets its entry to 36 while the next stays 27, and "frame too short" leaves it 3 words where
    // the header needs 4. The huge size catches 32-bit arithmetic: 62 + 2 * 0xFFFFFFFF wraps round
    // to 60, which would seem to fit in the file.
    const Case cases[] = {
        {"shorter than the header", [](Bytes& b) { b.resize(45); }},
        {"frame count beyond the table", [](Bytes& b) { put16(b, 44, 900); }},
        {"truncated data block", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"data size past the file", [&](Bytes& b) { put32(b, 46 + 4 * frames, dataWords + 1); }},
        {"offset past the data block", [&](Bytes& b) { put32(b, 46 + 4 * 1, dataWords + 10); }},
        {"offsets out of order", [&](Bytes& b) { put32(b, 46 + 4 * 1, f1 + 20); }},
        {"frame too short for its header", [&](Bytes& b) { put32(b, 46 + 4 * 2, f1 + 3); }},
        {"run past the frame width", [&](Bytes& b) { put16(b, dataWord(frames, f1 + 8), 3); }},
        {"run length past the frame",
         [&](Bytes& b) {
             put16(b, dataWord(frames, f1), 500);  // wide enough, but the pixels are not there
             // A run of 200 passes the width test against 500, so only a check against the end of
             // the frame's words can stop it.
             put16(b, dataWord(frames, f1 + 6), 200);
         }},
        {"row count lies (more rows than stored)", [&](Bytes& b) { put16(b, dataWord(frames, f1 + 1), 9); }},
        {"run count lies", [&](Bytes& b) { put16(b, dataWord(frames, f1 + 4), 40); }},
        {"negative width with runs", [&](Bytes& b) { put16(b, dataWord(frames, f1), 0xFFFF); }},
        {"huge data size", [&](Bytes& b) { put32(b, 46 + 4 * frames, 0xFFFFFFFFu); }},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        SpriteSet set;
        EXPECT_EQ(spriteSetLoadBytes(set, bad.data(), bad.size(), pool), 0) << c.what;
        EXPECT_EQ(set.frameCount, 0) << c.what;
        put("bad.spr", bad);
        EXPECT_EQ(spriteSetLoad(set, "bad.spr", pool), 0) << c.what;
    }
    // The undamaged bytes still load, so the failures above come from the damage and not from the
    // test data.
    SpriteSet set;
    EXPECT_EQ(spriteSetLoadBytes(set, good.data(), good.size(), pool), 1);
}

TEST_F(SpriteLoadTest, LoadFrameReadsOneFrameWithItsResultCodes)
{
    const Bytes file = assets::encodeSprite(threeFrames(), 0);
    put("avatar.spr", file);
    SpriteSet set;
    ASSERT_EQ(spriteSetLoad(set, "avatar.spr", pool), 1);

    LoadedFrame frame;
    EXPECT_EQ(spriteLoadFrame(frame, "missing.spr", 0, pool), FrameLoadNoFile);
    EXPECT_EQ(spriteLoadFrame(frame, "avatar.spr", 3, pool), FrameLoadBadIndex);
    EXPECT_EQ(spriteLoadFrame(frame, "avatar.spr", -1, pool), FrameLoadBadIndex);
    EXPECT_EQ(frame.words, nullptr);

    // The last frame: exactly entry N - entry (N - 1) words, same as in the set.
    ASSERT_EQ(spriteLoadFrame(frame, "avatar.spr", 2, pool), FrameLoadDone);
    EXPECT_EQ(frame.wordCount, set.offsets[3] - set.offsets[2]);
    EXPECT_EQ(frame.kind, 0);
    EXPECT_TRUE(std::equal(frame.words, frame.words + frame.wordCount, spriteFrameWords(set, 2)));

    WorkPool tiny;
    ASSERT_EQ(poolCreate(tiny, 8), 1);
    EXPECT_EQ(spriteLoadFrame(frame, "avatar.spr", 2, tiny), FrameLoadNoRoom);
    poolFree(tiny);

    // A damaged frame is reported like a missing file.
    Bytes bad = file;
    // The offset from the intact set is valid for the copy too, as both hold the same bytes. Word
    // f2 + 1 is the frame's row count; frame 1 still loads below because only the requested
    // frame's contents matter.
    const uint32_t f2 = set.offsets[2];
    put16(bad, dataWord(3, f2 + 1), 50);  // row count lies
    put("bad.spr", bad);
    EXPECT_EQ(spriteLoadFrame(frame, "bad.spr", 2, pool), FrameLoadNoFile);
    EXPECT_EQ(spriteLoadFrame(frame, "bad.spr", 1, pool), FrameLoadDone);
    // 50 bytes hold the header and table entry 0 only, while the entry of frame 2 starts at byte
    // 46 + 4 * 2 = 54.
    Bytes cut(file.begin(), file.begin() + 50);
    EXPECT_EQ(spriteLoadFrameBytes(frame, cut.data(), cut.size(), 2, pool), FrameLoadNoFile);
}

} // namespace
} // namespace fw2d
