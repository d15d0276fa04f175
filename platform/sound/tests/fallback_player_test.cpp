/*
 * Checks the fallback player and the scoped opener that decides which device it gets. Most tests
 * install an opener first and construct the player after it, then judge the player by its return
 * values and by the records the recording device leaves. The last test installs none and so
 * reaches the OpenAL device.
 */
#include "platform/sound/fallback_player.h"
#include "platform/sound/recording_device.h"
#include "platform/sound/tests/pcm_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

TEST(SoundDeviceOpener, TestsCanForceNoDeviceAndPutTheOpenerBack)
{
    auto recording = std::make_shared<SoundRecording>();
    ScopedSoundDeviceOpener outer(recordingSoundDevice(recording));
    {
        // The inner scope hides the recording opener and must give it back at its end, not the
        // default one.
        ScopedSoundDeviceOpener none(noSoundDevice());
        EXPECT_EQ(openSoundDevice(), nullptr);
    }
    EXPECT_NE(openSoundDevice(), nullptr);
}

TEST(FallbackPlayer, WithoutADevicePlaysNothingQuietly)
{
    ScopedSoundDeviceOpener none(noSoundDevice());
    FallbackPlayer player;
    EXPECT_FALSE(player.hasDevice());
    std::vector<uint8_t> samples(100, 0x80);
    EXPECT_FALSE(player.play(testing::pcmFormat(1, 11025, 8), samples.data(), samples.size()));
    // A stop with no device and no sound must be harmless.
    player.stop();
}

TEST(FallbackPlayer, ANewSoundCutsThePreviousOne)
{
    auto recording = std::make_shared<SoundRecording>();
    ScopedSoundDeviceOpener use(recordingSoundDevice(recording));
    FallbackPlayer player;
    ASSERT_TRUE(player.hasDevice());
    std::vector<uint8_t> first(100, 1), second(50, 2);
    ASSERT_TRUE(player.play(testing::pcmFormat(1, 11025, 8), first.data(), first.size()));
    first.assign(first.size(), 0xEE);  // the player kept its own copy
    ASSERT_TRUE(player.play(testing::pcmFormat(1, 11025, 8), second.data(), second.size()));
    auto buffers = recording->buffers();
    ASSERT_EQ(buffers.size(), 2u);
    // The first buffer must be given up, not just stopped; its record can still be read because
    // the recording shares it.
    EXPECT_TRUE(buffers[0].released);
    EXPECT_FALSE(buffers[0].playing);
    EXPECT_EQ(buffers[0].data, std::vector<uint8_t>(100, 1));
    EXPECT_TRUE(buffers[1].playing);
    EXPECT_FALSE(buffers[1].looping);
    EXPECT_EQ(buffers[1].data, second);
}

TEST(FallbackPlayer, UnplayableDataStopsThePreviousSoundAndPlaysNothing)
{
    auto recording = std::make_shared<SoundRecording>();
    ScopedSoundDeviceOpener use(recordingSoundDevice(recording));
    FallbackPlayer player;
    std::vector<uint8_t> samples(100, 1);
    ASSERT_TRUE(player.play(testing::pcmFormat(1, 11025, 8), samples.data(), samples.size()));
    WaveFormat bad = testing::pcmFormat(1, 11025, 8);
    // Any tag other than WAVE_FORMAT_PCM makes the data unplayable; the rest of the format stays
    // valid.
    bad.formatTag = 0x55;
    EXPECT_FALSE(player.play(bad, samples.data(), samples.size()));
    // The refused sound leaves no record, so the count stays at 1, yet the earlier sound must have
    // ended.
    ASSERT_EQ(recording->bufferCount(), 1u);
    EXPECT_FALSE(recording->buffer(0).playing);
}

TEST(FallbackPlayer, PlaysThroughTheRealDeviceWhenOneOpens)
{
    // The last argument 0 keeps a driver choice already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    FallbackPlayer player;  // the default opener
    ASSERT_TRUE(player.hasDevice());
    std::vector<uint8_t> samples(11025, 0x80);
    EXPECT_TRUE(player.play(testing::pcmFormat(1, 11025, 8), samples.data(), samples.size()));
}

} // namespace
} // namespace plat
