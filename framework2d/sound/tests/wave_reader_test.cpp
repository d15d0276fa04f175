/*
 * Checks waveFindChunks and waveReadFormat against WAVE images that makeWave builds in memory,
 * with no file or sound device involved. readWave runs the two in sequence, and the pointers it
 * hands back lead into the image, so a test must keep the image alive while it looks at the
 * chunks. One group of cases must come through with samples and format intact, one must fail in
 * the chunk search, and one must pass the search but fail on the format.
 */
#include "framework2d/sound/wave_reader.h"

#include "framework2d/sound/tests/wave_writer.h"

#include <gtest/gtest.h>

namespace fw2d {
namespace {

using test::makeWave;
using test::WaveSpec;

// The two return values are kept apart so that a test can tell a malformed image from a
// well-formed one that cannot be played.
struct ReadResult {
    int chunks;
    int format;
};

// When the chunk search fails, the format is not read at all: the second result is 0 and the
// caller's format keeps the value it had.
ReadResult readWave(const std::vector<uint8_t>& image, WaveChunks& chunks, plat::WaveFormat& format)
{
    int found = waveFindChunks(image.data(), uint32_t(image.size()), chunks);
    int fmt = found ? waveReadFormat(chunks.format, chunks.formatSize, format) : 0;
    return {found, fmt};
}

TEST(WaveReader, GoodFilesGiveTheirSamplesAndFormat)
{
    // bits and channels are the values expected from the reader, stated separately because a
    // 14-byte chunk does not carry the sample size.
    struct Case { const char* what; WaveSpec spec; uint16_t bits; uint16_t channels; };
    WaveSpec plain;
    WaveSpec stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    WaveSpec extended;  // format chunk with an extra-size field
    extended.formatSize = 18;
    // With 16-bit mono the block size is 2, so the reader has to arrive at 2 / 1 * 8 = 16 bits.
    WaveSpec shortFormat;  // 14 bytes: no sample size, it follows from the block size
    shortFormat.formatSize = 14;
    WaveSpec listFirst;  // an odd-sized chunk with its pad byte before fmt
    // "LISTabc" has 3 payload bytes and a pad byte, so the next header is at 12 + 8 + 3 + 1 = 24.
    // A walk that forgot the pad would look for it at 23 and miss every later chunk.
    listFirst.chunksBefore = {"LISTabc", "junk0123"};
    WaveSpec trailing;  // bytes after the RIFF end are not read
    // These bytes look like a data chunk of size 0x7FFFFFFF. A walk that went on past the RIFF end
    // would take the size for an overrun and refuse the image.
    trailing.trailing = {'d', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0x7F};
    WaveSpec oddData;
    oddData.channels = 1;
    oddData.bits = 8;
    // Seven bytes are followed by a pad byte in the image, but the reported size must stay 7.
    oddData.samples = std::vector<uint8_t>(7, 0x80);
    for (const Case& c : {Case{"plain", plain, 16, 1}, Case{"8-bit stereo", stereo8, 8, 2},
                          Case{"extended format", extended, 16, 1}, Case{"14-byte format", shortFormat, 16, 1},
                          Case{"chunks before fmt", listFirst, 16, 1}, Case{"trailing bytes", trailing, 16, 1},
                          Case{"odd data size", oddData, 8, 1}}) {
        auto image = makeWave(c.spec);
        WaveChunks chunks;
        plat::WaveFormat format;
        ReadResult r = readWave(image, chunks, format);
        ASSERT_EQ(r.chunks, 1) << c.what;
        ASSERT_EQ(r.format, 1) << c.what;
        EXPECT_EQ(chunks.dataSize, c.spec.samples.size()) << c.what;
        // Both bounds are asserted before the samples are copied out, because building the vector
        // from a wrong range would itself read outside the image.
        ASSERT_GE(chunks.data, image.data()) << c.what;
        ASSERT_LE(chunks.data + chunks.dataSize, image.data() + image.size()) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(chunks.data, chunks.data + chunks.dataSize), c.spec.samples) << c.what;
        EXPECT_EQ(format.bitsPerSample, c.bits) << c.what;
        EXPECT_EQ(format.channels, c.channels) << c.what;
        EXPECT_EQ(format.samplesPerSec, 22050u) << c.what;
    }
}

TEST(WaveReader, BadFilesAreRefusedWithoutReadingPastTheImage)
{
    struct Case { const char* what; std::vector<uint8_t> image; };
    // The good image is 108 bytes: 12 of RIFF header, 8 + 16 of format chunk and 8 + 64 of data
    // chunk, with a RIFF size of 100. The cases below are measured against these numbers.
    auto good = makeWave(WaveSpec{});
    auto edited = [&](auto edit) {
        auto image = good;
        edit(image);
        return image;
    };
    auto spec = [](auto edit) {
        WaveSpec s;
        edit(s);
        return makeWave(s);
    };
    // The sizes sit at the edges of the checks. A RIFF size of 30 ends the walk at byte 38, after
    // the format chunk but before a full data header fits. Data starts at byte 44, so a size of 65
    // ends at 109, one byte too far, and 0xFFFFFFF8 would wrap to 36 in 32-bit arithmetic.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 11)},
        {"truncated in the samples", std::vector<uint8_t>(good.begin(), good.end() - 10)},
        {"truncated in a chunk header", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
        {"not RIFF", edited([](auto& i) { i[3] = 'X'; })},
        {"not WAVE", edited([](auto& i) { i[8] = 'A'; })},
        {"RIFF size past the file", spec([](WaveSpec& s) { s.riffSize = 0x1000; })},
        {"RIFF size at the top", spec([](WaveSpec& s) { s.riffSize = 0xFFFFFFFF; })},
        {"RIFF size too small for the chunks", spec([](WaveSpec& s) { s.riffSize = 30; })},
        {"data size past the end", spec([](WaveSpec& s) { s.dataSize = 65; })},
        {"data size wrapping", spec([](WaveSpec& s) { s.dataSize = 0xFFFFFFF8; })},
        {"format size past the end", spec([](WaveSpec& s) { s.formatChunkSize = 0x7FFFFFFF; })},
        {"format chunk of 12 bytes", spec([](WaveSpec& s) { s.formatSize = 12; })},
        {"no format chunk", spec([](WaveSpec& s) { s.withFormat = false; })},
        {"no data chunk", spec([](WaveSpec& s) { s.withData = false; })},
        {"other chunk lying", [&] {
             WaveSpec s;
             s.chunksBefore = {"LISTab"};
             auto image = makeWave(s);
             // The fourth size byte stays 0, which makes the size 0x00FFFFFF, far beyond the end
             // of the image.
             image[16] = image[17] = image[18] = 0xFF;  // LIST's size, just after "WAVE" "LIST"
             return image;
         }()},
    };
    for (const Case& c : cases) {
        // A copy of exactly the image's size, so that a read beyond it is
        // caught by the sanitizer build.
        auto exact = std::make_unique<uint8_t[]>(c.image.size() + (c.image.empty() ? 1 : 0));
        std::copy(c.image.begin(), c.image.end(), exact.get());
        WaveChunks chunks;
        EXPECT_EQ(waveFindChunks(exact.get(), uint32_t(c.image.size()), chunks), 0) << c.what;
        // Nothing found before the failure may leak out: without a format chunk, the data chunk is
        // found first and the result must still be null.
        EXPECT_EQ(chunks.data, nullptr) << c.what;
    }
}

TEST(WaveReader, FormatsTheBuffersCannotPlayAreRefused)
{
    struct Case { const char* what; WaveSpec spec; };
    auto spec = [](auto edit) {
        WaveSpec s;
        edit(s);
        return s;
    };
    // With no channels and a 14-byte chunk the sample size would come from a division by the
    // channel count, so this case also checks that the division by zero is skipped.
    for (const Case& c : {Case{"float", spec([](WaveSpec& s) { s.formatTag = 3; s.bits = 32; })},
                          Case{"ADPCM", spec([](WaveSpec& s) { s.formatTag = 2; s.bits = 4; })},
                          Case{"24 bits", spec([](WaveSpec& s) { s.bits = 24; })},
                          Case{"no channels", spec([](WaveSpec& s) { s.channels = 0; })},
                          Case{"no channels, short format", spec([](WaveSpec& s) { s.channels = 0; s.formatSize = 14; })},
                          Case{"six channels", spec([](WaveSpec& s) { s.channels = 6; })},
                          Case{"rate 0", spec([](WaveSpec& s) { s.rate = 0; })}}) {
        auto image = makeWave(c.spec);
        WaveChunks chunks;
        plat::WaveFormat format;
        ReadResult r = readWave(image, chunks, format);
        EXPECT_EQ(r.chunks, 1) << c.what;  // well formed, just not playable
        EXPECT_EQ(r.format, 0) << c.what;
    }
}

} // namespace
} // namespace fw2d
