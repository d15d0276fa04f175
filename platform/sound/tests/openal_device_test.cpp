// Runs against a real OpenAL Soft device; with ALSOFT_DRIVERS=null (set by
// ctest, and here when unset) one opens on any machine.
#include "platform/sound/openal_device.h"
#include "platform/sound/tests/pcm_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace plat {
namespace {

// A status that cannot be had counts as not playing.
bool isPlaying(SoundBuffer& buffer)
{
    unsigned flags = 0;
    return buffer.status(flags) && (flags & SOUND_STATUS_PLAYING);
}

// Opens a new device for each test. The driver variable must be set before the device is opened,
// and a failed assertion in SetUp keeps the test body from running with a null device.
struct OpenAlFixture : ::testing::Test {
    std::unique_ptr<SoundDevice> device;
    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        device = openOpenAlDevice();
        ASSERT_NE(device, nullptr) << "no OpenAL device, even with the null driver";
    }
};

TEST_F(OpenAlFixture, BufferPlaysFromItsOwnCopyOfTheSamples)
{
    // 22050 frames of 2 bytes each, long enough that the sound should not end by itself between
    // the checks below.
    auto samples = std::make_unique<std::vector<uint8_t>>(22050 * 2, 0x10);  // one second
    auto buffer = device->createBuffer(testing::pcmFormat(1, 22050, 16), samples->data(), samples->size());
    ASSERT_NE(buffer, nullptr);
    samples.reset();  // the caller's memory goes away before playing
    EXPECT_FALSE(isPlaying(*buffer));
    ASSERT_TRUE(buffer->play(false));
    EXPECT_TRUE(isPlaying(*buffer));
    ASSERT_TRUE(buffer->play(false));  // playing again keeps playing
    EXPECT_TRUE(isPlaying(*buffer));
    ASSERT_TRUE(buffer->stop());
    EXPECT_FALSE(isPlaying(*buffer));
    // Stopping keeps the position, so starting over from the first sample takes an explicit
    // rewind.
    ASSERT_TRUE(buffer->setPosition(0));
    ASSERT_TRUE(buffer->play(true));
    unsigned flags = 0;
    ASSERT_TRUE(buffer->status(flags));
    EXPECT_EQ(flags, unsigned(SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING));
}

TEST_F(OpenAlFixture, AShortSoundEndsByItselfWhileALoopingOneGoesOn)
{
    // 441 frames at 44100 per second last 10 ms, and a stereo frame of 16 bits takes 4 bytes,
    // which makes 1764 bytes.
    std::vector<uint8_t> tick(441 * 4, 0);  // 10 ms of stereo
    auto once = device->createBuffer(testing::pcmFormat(2, 44100, 16), tick.data(), tick.size());
    auto loop = device->createBuffer(testing::pcmFormat(2, 44100, 16), tick.data(), tick.size());
    ASSERT_TRUE(once && loop);
    ASSERT_TRUE(once->play(false));
    ASSERT_TRUE(loop->play(true));
    // Waits for the end, whenever it comes; a sound that never ends fails
    // the test after a generous bound rather than hanging it.
    for (int i = 0; i < 500 && isPlaying(*once); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives up after 500 sleeps of 10 ms, about 5 seconds, so a sound still playing
    // then fails here.
    EXPECT_FALSE(isPlaying(*once));
    EXPECT_TRUE(isPlaying(*loop));
}

TEST_F(OpenAlFixture, VolumeAndFrequencyTakeTheirWholeRangeAndBeyond)
{
    std::vector<uint8_t> samples(400, 0);
    auto buffer = device->createBuffer(testing::pcmFormat(1, 22050, 16), samples.data(), samples.size());
    ASSERT_NE(buffer, nullptr);
    // The last two values lie outside -10000..0; they are to be clamped, so the call still
    // succeeds.
    for (int32_t v : {0, -600, -10000, -20000, 500})
        EXPECT_TRUE(buffer->setVolume(v)) << v;
    // 0 asks for the data's own rate, while 1 and 900000 fall outside 100..200000 and are to be
    // clamped rather than refused.
    for (uint32_t hz : {0u, 100u, 11025u, 44100u, 200000u, 1u, 900000u})
        EXPECT_TRUE(buffer->setFrequency(hz)) << hz;
}

// Each case breaks one rule and keeps the others, so that a refusal points to that rule. The final
// check passes 63 bytes of 4-byte frames, of which 60 bytes, or 15 frames, are usable.
TEST_F(OpenAlFixture, UnplayableDataMakesNoBuffer)
{
    std::vector<uint8_t> samples(64, 0);
    struct Case { const char* what; WaveFormat format; std::size_t size; };
    WaveFormat adpcm = testing::pcmFormat(1, 22050, 16);
    adpcm.formatTag = 2;
    WaveFormat bits24 = testing::pcmFormat(1, 22050, 16);
    bits24.bitsPerSample = 24;
    // The block size follows the sample size, 3 bytes for 24 bits, so only the sample size is at
    // fault; 63 bytes are 21 whole frames.
    bits24.blockAlign = 3;
    WaveFormat three = testing::pcmFormat(1, 22050, 16);
    three.channels = 3;
    three.blockAlign = 6;
    WaveFormat liar = testing::pcmFormat(2, 22050, 16);
    // Two channels of 16 bits need 4 bytes a frame, not 2.
    liar.blockAlign = 2;
    for (const Case& c : {Case{"not PCM", adpcm, 64}, Case{"24 bits", bits24, 63}, Case{"3 channels", three, 60},
                          Case{"block size lies", liar, 64}, Case{"rate 0", testing::pcmFormat(1, 0, 16), 64},
                          Case{"no whole frame", testing::pcmFormat(2, 22050, 16), 3}, Case{"empty", testing::pcmFormat(1, 22050, 16), 0}})
        EXPECT_EQ(device->createBuffer(c.format, samples.data(), c.size), nullptr) << c.what;
    // A ragged tail is cut to whole frames, not refused.
    EXPECT_NE(device->createBuffer(testing::pcmFormat(2, 22050, 16), samples.data(), 63), nullptr);
}

TEST_F(OpenAlFixture, BuffersMayOutliveTheirDevice)
{
    std::vector<uint8_t> samples(400, 0);
    auto buffer = device->createBuffer(testing::pcmFormat(1, 22050, 16), samples.data(), samples.size());
    ASSERT_NE(buffer, nullptr);
    // Looping, so the sound cannot have run out by itself when it is checked after the device has
    // gone.
    ASSERT_TRUE(buffer->play(true));
    device.reset();
    EXPECT_TRUE(isPlaying(*buffer));
    buffer.reset();
}

} // namespace
} // namespace plat
