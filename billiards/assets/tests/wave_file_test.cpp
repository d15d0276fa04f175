// WAVE files chunk by chunk, and files whose sizes lie.
#include "billiards/assets/wave_file.h"
#include "billiards/assets/tests/asset_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace billiards {
namespace {

using WaveFileTest = testing::AssetFolderTest;

// A RIFF WAVE file from chunks given as (id, bytes).
std::vector<uint8_t> riff(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks,
                          const char* form = "WAVE")
{
    // The four zero bytes hold the place of the RIFF size, which is known once all chunks are
    // appended. The form must have at least four characters, since four are read from it.
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, uint8_t(form[0]), uint8_t(form[1]), uint8_t(form[2]),
                                uint8_t(form[3])};
    for (const auto& [id, data] : chunks) {
        out.insert(out.end(), id.begin(), id.end());
        const uint32_t n = uint32_t(data.size());
        for (int i = 0; i < 4; ++i) {
            out.push_back(uint8_t(n >> (8 * i)));
        }
        out.insert(out.end(), data.begin(), data.end());
        // The padding byte is not counted in the chunk's own size: the three-byte LIST chunk used
        // below says 3 and fills 8 + 3 + 1 = 12 bytes.
        if (n & 1u) {
            out.push_back(0);
        }
    }
    // A RIFF size leaves out the id and the size field themselves, hence the 8.
    const uint32_t size = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = uint8_t(size >> (8 * i));
    }
    return out;
}

std::vector<uint8_t> fmt(uint16_t tag, std::vector<uint8_t> tail = {})
{
    // Little-endian fields after the tag: 2 channels, 0x5622 = 22050 samples a second, 0x15888 =
    // 88200 bytes a second, 4 bytes a block (2 channels of 2 bytes) and 16 bits. The tail follows
    // these 16 bytes and carries the extra size and extra bytes of formats other than PCM.
    std::vector<uint8_t> f = {uint8_t(tag), uint8_t(tag >> 8), 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 0x01, 0,
                              4, 0, 16, 0};
    for (uint8_t b : tail) {
        f.push_back(b);
    }
    return f;
}

const std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6, 7, 8};

TEST_F(WaveFileTest, APcmFileLoadsWhole)
{
    // The LIST and junk chunks have odd sizes, so both the search for the format and the search
    // for the data must step over a padding byte to find the next header.
    put("shot.wav", riff({{"LIST", {9, 9, 9}}, {"fmt ", fmt(1)}, {"junk", {0}}, {"data", samples}}));
    uint32_t size = 0;
    WaveFormatEx format;
    std::vector<uint8_t> data;
    ASSERT_EQ(waveLoad("SHOT.wav", size, format, data), WaveOk);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(data, samples);
    EXPECT_EQ(format.format.formatTag, 1);
    EXPECT_EQ(format.format.channels, 2);
    EXPECT_EQ(format.format.samplesPerSec, 22050u);
    EXPECT_EQ(format.format.bitsPerSample, 16);
    // The format chunk holds 16 bytes, but the record also counts its extra-size field, which is 0
    // for PCM.
    EXPECT_EQ(format.size(), 18u);
}

TEST_F(WaveFileTest, AnotherFormatCarriesItsExtraBytes)
{
    // Each tail starts with the extra size as two little-endian bytes, so {2, 0, 0xAB, 0xCD}
    // declares two bytes and supplies them, making a record of 18 + 2.
    struct Case {
        const char* what;
        std::vector<uint8_t> tail;
        std::size_t size;
        std::vector<uint8_t> extra;
    } cases[] = {
        {"extra size 0", {0, 0}, 18, {}},
        {"two extra bytes", {2, 0, 0xAB, 0xCD}, 20, {0xAB, 0xCD}},
    };
    for (const Case& c : cases) {
        put("adpcm.wav", riff({{"fmt ", fmt(2, c.tail)}, {"data", samples}}));
        WaveFile file;
        WaveFormatEx format;
        RiffChunk riffChunk, data;
        ASSERT_EQ(waveOpen("adpcm.wav", file, format, riffChunk), WaveOk) << c.what;
        EXPECT_EQ(format.size(), c.size) << c.what;
        EXPECT_EQ(format.extra, c.extra) << c.what;
        ASSERT_EQ(waveStartData(file, data, riffChunk), WaveOk) << c.what;
        // Read in two pieces: the chunk's size goes down as it is read.
        uint8_t buffer[16] = {};
        uint32_t got = 0;
        ASSERT_EQ(waveRead(file, 5, buffer, data, got), WaveOk);
        EXPECT_EQ(got, 5u);
        EXPECT_EQ(data.size, 3u);
        // Asking for 16 when 3 are left is no error: the read is cut to the chunk, and `got` tells
        // how much arrived. The caller moves the buffer on by the 5 bytes it already has.
        ASSERT_EQ(waveRead(file, 16, buffer + 5, data, got), WaveOk);
        EXPECT_EQ(got, 3u);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), samples);
        EXPECT_EQ(waveClose(file, format), WaveOk);
        EXPECT_FALSE(file.open);
    }
}

TEST_F(WaveFileTest, FilesThatAreNotWholeFail)
{
    auto withDataSize = [](uint32_t n) {
        std::vector<uint8_t> b = riff({{"fmt ", fmt(1)}, {"data", samples}});
        for (int i = 0; i < 4; ++i) {
            // The data chunk comes last and its 8 sample bytes need no padding, so its size field
            // begins 4 + 8 = 12 bytes before the end. A change to the length of `samples` must
            // change this offset too.
            b[b.size() - 12 + i] = uint8_t(n >> (8 * i));
        }
        return b;
    };
    // Each case breaks the file at one stage of the load, and the expected code names that stage.
    // In the extra-bytes case the chunk declares 200 and holds 1; the last two cases claim more
    // than the 8 bytes that follow, by a huge amount and by one.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
    } cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, WaveErrorNotRiffWave},
        {"not WAVE", riff({{"fmt ", fmt(1)}}, "AVI "), WaveErrorNotRiffWave},
        {"shorter than a chunk header", {'R', 'I', 'F'}, WaveErrorNotRiffWave},
        {"no format chunk", riff({{"data", samples}}), WaveErrorChunkNotFound},
        {"a format chunk of 14 bytes", riff({{"fmt ", std::vector<uint8_t>(14, 1)}, {"data", samples}}),
         WaveErrorShortFormat},
        {"extra bytes past the chunk", riff({{"fmt ", fmt(2, {200, 0, 1})}, {"data", samples}}),
         WaveErrorShortFormat},
        {"no data chunk", riff({{"fmt ", fmt(1)}}), WaveErrorChunkNotFound},
        {"a data size far beyond the file", withDataSize(0xFFFFFFF0u), WaveErrorCannotRead},
        {"a data size just beyond the file", withDataSize(9), WaveErrorCannotRead},
    };
    for (const Case& c : cases) {
        put("bad.wav", c.bytes);
        // The size and data start out filled, so the checks below show that a failed load clears
        // them and does not merely leave them untouched.
        uint32_t size = 99;
        WaveFormatEx format;
        std::vector<uint8_t> data = {1};
        EXPECT_EQ(waveLoad("bad.wav", size, format, data), c.result) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
        EXPECT_TRUE(data.empty()) << c.what;
        EXPECT_EQ(format.size(), 18u) << c.what;  // cleared
        EXPECT_EQ(format.format.formatTag, 0) << c.what;
    }
    uint32_t size = 0;
    WaveFormatEx format;
    std::vector<uint8_t> data;
    EXPECT_EQ(waveLoad("none.wav", size, format, data), WaveErrorCannotOpen);
}

} // namespace
} // namespace billiards
