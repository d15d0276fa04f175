/*
 * Turns sprite file bytes into pool-held frames with 5-5-5 pixels, either a whole set or one
 * frame. Both ways clear the result, check the sizes and frame structure, take pool memory, copy,
 * and fill in the result last. The check and the copy walk the same layout of rows and runs, and
 * the copy has no bounds tests of its own, so a change to one walk must be made in the other. The
 * file bytes are temporary; the results point only into the pool.
 */
#include "framework2d/gfx/file_bytes.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"
#include "platform/encoding/little_endian.h"

namespace fw2d {

namespace {

// The frame count is 16 bits at byte 44. The table of 32-bit word offsets follows at byte 46 with
// one entry more than there are frames, and the data block comes right after it.
constexpr std::size_t kindOffset = 43;
constexpr std::size_t countOffset = 44;
constexpr std::size_t tableOffset = 46;
constexpr uint32_t frameHeaderWords = 4;

uint8_t kindOf(uint8_t byte) { return byte == 0 ? 0 : byte == 2 ? 2 : 1; }

// Checks the frame that occupies words [start, end) of a block of
// little-endian words: header present, every row and run inside the range,
// every run inside the frame's width.
bool frameValid(const uint8_t* block, uint32_t start, uint32_t end)
{
    // The order test must come first, since the subtraction is unsigned and would wrap for end <
    // start.
    if (end < start || end - start < frameHeaderWords)
        return false;
    auto word = [block](uint32_t i) { return plat::loadU16(block + std::size_t(i) * 2); };
    const int32_t width = static_cast<int16_t>(word(start));
    const int32_t height = static_cast<int16_t>(word(start + 1));
    uint32_t p = start + frameHeaderWords;
    // A zero or negative height has no rows, so a bare header passes; copyFrame then converts
    // nothing either.
    for (int32_t row = 0; row < height; ++row) {
        if (p >= end)
            return false;
        const uint32_t runs = word(p++);
        for (uint32_t r = 0; r < runs; ++r) {
            // p never passes end, so end - p cannot wrap; each test comes before the words it
            // covers are read.
            if (end - p < 2)
                return false;
            const uint32_t x = word(p);
            const uint32_t n = word(p + 1);
            p += 2;
            // In a frame 32 wide, a run at x = 20 may hold 12 pixels but not 13. A negative width
            // refuses every run.
            if (int64_t(x) + n > width || end - p < n)
                return false;
            p += n;
        }
    }
    return true;
}

// Copies the frame's words out of the file block and converts the pixels of
// its runs to 5-5-5; the frame has been checked.
void copyFrame(uint16_t* dst, const uint8_t* block, uint32_t start, uint32_t count)
{
    // Every word is copied first, so the walk below can read its run headers from dst.
    for (uint32_t i = 0; i < count; ++i)
        dst[i] = plat::loadU16(block + (std::size_t(start) + i) * 2);
    const int32_t height = static_cast<int16_t>(dst[1]);
    uint16_t* p = dst + frameHeaderWords;
    for (int32_t row = 0; row < height; ++row) {
        const uint32_t runs = *p++;
        for (uint32_t r = 0; r < runs; ++r) {
            const uint32_t n = p[1];
            p += 2;
            // Only pixels are converted; the run's position and length must stay as they are,
            // because drawing reads them again.
            for (uint32_t i = 0; i < n; ++i)
                p[i] = rgb565To555(p[i]);
            p += n;
        }
    }
}

} // namespace

int spriteSetLoadBytes(SpriteSet& set, const uint8_t* bytes, std::size_t size, WorkPool& pool)
{
    set = SpriteSet{};
    if (!bytes || size < tableOffset)
        return 0;
    const uint32_t count = plat::loadU16(bytes + countOffset);
    // Three frames have four entries, 16 bytes, so their data block starts at byte 62.
    const std::size_t tableBytes = 4 * (std::size_t(count) + 1);
    if (size - tableOffset < tableBytes)
        return 0;
    const uint8_t* table = bytes + tableOffset;
    const uint8_t* block = table + tableBytes;
    const uint32_t dataWords = plat::loadU32(table + 4 * std::size_t(count));
    // Halving the bytes left, instead of doubling dataWords, avoids an overflow where size_t has
    // 32 bits.
    if ((size - tableOffset - tableBytes) / 2 < dataWords)
        return 0;
    // Frames follow each other: entry i <= entry i + 1, each frame inside its
    // own stretch of the block.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t start = plat::loadU32(table + 4 * std::size_t(i));
        const uint32_t end = plat::loadU32(table + 4 * (std::size_t(i) + 1));
        // The bound on end must be tested before frameValid, which reads the block up to end.
        // frameValid refuses end < start, so the accepted offsets never decrease.
        if (end > dataWords || !frameValid(block, start, end))
            return 0;
    }

    // Pool memory is taken only after every frame has passed, so a damaged file uses none of it.
    auto* offsets = poolAllocArray<uint32_t>(pool, count + 1);
    auto* data = poolAllocArray<uint16_t>(pool, dataWords);
    if (!offsets || !data)
        return 0;
    for (uint32_t i = 0; i <= count; ++i)
        offsets[i] = plat::loadU32(table + 4 * std::size_t(i));
    for (uint32_t i = 0; i < count; ++i)
        copyFrame(data + offsets[i], block, offsets[i], offsets[i + 1] - offsets[i]);
    set.offsets = offsets;
    set.data = data;
    set.dataWords = dataWords;
    set.frameCount = static_cast<uint16_t>(count);
    set.kind = kindOf(bytes[kindOffset]);
    return 1;
}

int spriteSetLoad(SpriteSet& set, const char* fileName, WorkPool& pool)
{
    std::vector<uint8_t> bytes;
    // spriteSetLoadBytes is not reached here, so the old contents have to be cleared separately.
    if (!readAssetFile(fileName, bytes)) {
        set = SpriteSet{};
        return 0;
    }
    return spriteSetLoadBytes(set, bytes.data(), bytes.size(), pool);
}

int spriteLoadFrameBytes(LoadedFrame& frame, const uint8_t* bytes, std::size_t size, int32_t index,
                         WorkPool& pool)
{
    frame = LoadedFrame{};
    if (!bytes || size < tableOffset)
        return FrameLoadNoFile;
    const uint32_t count = plat::loadU16(bytes + countOffset);
    // The index is tested before the table size, so a bad index in a file with a cut-off table
    // reports FrameLoadBadIndex, as does any index when the count is 0.
    if (index < 0 || uint32_t(index) >= count)
        return FrameLoadBadIndex;
    const std::size_t tableBytes = 4 * (std::size_t(count) + 1);
    if (size - tableOffset < tableBytes)
        return FrameLoadNoFile;
    const uint8_t* table = bytes + tableOffset;
    const uint8_t* block = table + tableBytes;
    const uint32_t start = plat::loadU32(table + 4 * std::size_t(index));
    const uint32_t end = plat::loadU32(table + 4 * (std::size_t(index) + 1));
    // Only the wanted frame is checked, so damage in another frame does not stop this one from
    // loading.
    if (end < start || (size - tableOffset - tableBytes) / 2 < end || !frameValid(block, start, end))
        return FrameLoadNoFile;
    auto* words = poolAllocArray<uint16_t>(pool, end - start);
    if (!words)
        return FrameLoadNoRoom;
    // The copy starts at word 0 of its own array, so no offset is needed to draw it.
    copyFrame(words, block, start, end - start);
    frame.words = words;
    frame.wordCount = end - start;
    frame.kind = kindOf(bytes[kindOffset]);
    return FrameLoadDone;
}

int spriteLoadFrame(LoadedFrame& frame, const char* fileName, int32_t index, WorkPool& pool)
{
    std::vector<uint8_t> bytes;
    if (!readAssetFile(fileName, bytes)) {
        frame = LoadedFrame{};
        return FrameLoadNoFile;
    }
    return spriteLoadFrameBytes(frame, bytes.data(), bytes.size(), index, pool);
}

} // namespace fw2d
