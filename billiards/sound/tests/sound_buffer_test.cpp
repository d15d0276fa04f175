// Sound buffers over a recording device: volumes, no restart, looping,
// stop, lost buffers, and buffers that fail and stay silent.
#include "billiards/sound/sound_buffer.h"

#include "billiards/assets/tests/asset_folder.h"
#include "platform/assetio/asset_writers.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/sound/recording_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace billiards {
namespace {

// Each test reads what reached the device from the recording, where buffers are numbered in the
// order of their creation. The fixture holds the recording itself, so it can still be read after
// the sounds and their device are gone.
class SoundBufferTest : public testing::AssetFolderTest {
protected:
    std::shared_ptr<plat::SoundRecording> recording = std::make_shared<plat::SoundRecording>();
    plat::ScopedSoundDeviceOpener opener{plat::recordingSoundDevice(recording)};
    plat::MessageBoxRecorder boxes;

    void SetUp() override
    {
        AssetFolderTest::SetUp();
        // 441 samples of two bytes make 882 bytes of sound data, the size the lost buffer test
        // looks for.
        put("click.wav", assets::encodeWave(std::vector<int16_t>(441, 1000), 1, 22050));
    }
    // A buffer with its device, loaded with click.wav.
    std::unique_ptr<CSoundBuffer> loaded(const char* name = "click.wav")
    {
        auto b = std::make_unique<CSoundBuffer>();
        EXPECT_EQ(b->soundBufferCreateDevice(7), 1);
        // The answer is not checked here, because the missing file test comes through this helper
        // with a load that fails.
        b->soundBufferLoadWav(name, 1);
        return b;
    }
};

TEST_F(SoundBufferTest, VolumesMapOntoHundredthsOfADecibel)
{
    struct Case {
        // 9 and 10 stand on either side of the change of slope; -5 and 150 lie outside the range
        // and must land on its ends.
        int32_t volume, hundredths;
    } cases[] = {{-5, -10000}, {0, -10000}, {5, -5000}, {9, -1000}, {10, -900}, {55, -450}, {100, 0}, {150, 0}};
    auto sound = loaded();
    for (const Case& c : cases) {
        EXPECT_EQ(sound->soundBufferSetVolume(c.volume), 0) << c.volume;
        EXPECT_EQ(recording->buffer(0).volume, c.hundredths) << c.volume;
    }
}

TEST_F(SoundBufferTest, APlayingSoundIsNotRestartedAndStopRewinds)
{
    auto sound = loaded();
    sound->soundBufferPlay();
    sound->soundBufferPlay();
    EXPECT_TRUE(recording->buffer(0).playing);
    // Two calls count as one start: the second finds the sound playing and neither starts nor
    // rewinds it.
    EXPECT_EQ(recording->buffer(0).plays, 1);
    EXPECT_EQ(recording->buffer(0).rewinds, 0);
    sound->soundBufferStop();
    EXPECT_FALSE(recording->buffer(0).playing);
    EXPECT_EQ(recording->buffer(0).position, 0u);
    EXPECT_EQ(recording->buffer(0).rewinds, 1);
}

TEST_F(SoundBufferTest, TheLoopingFlagLoops)
{
    auto music = loaded();
    music->looping = 1;
    music->soundBufferPlay();
    EXPECT_TRUE(recording->buffer(0).looping);
    // The first sound is still alive, so this one gets a device buffer of its own, number 1, and
    // its own looping flag.
    auto effect = loaded();
    effect->soundBufferPlay();
    EXPECT_FALSE(recording->buffer(1).looping);
}

TEST_F(SoundBufferTest, AllBuffersShareOneDevice)
{
    auto a = loaded(), b = loaded();
    EXPECT_EQ(recording->bufferCount(), 2u);
    a->soundBufferRelease();
    b->soundBufferRelease();
    EXPECT_TRUE(recording->buffer(0).released);
    EXPECT_TRUE(recording->buffer(1).released);
}

TEST_F(SoundBufferTest, AMissingFileSaysSoAndStaysSilent)
{
    auto sound = loaded("nothere.wav");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, plat::cp949("WAV 파일없음"));
    EXPECT_EQ(sound->failed, 1);
    sound->soundBufferPlay();
    EXPECT_EQ(sound->soundBufferSetVolume(50), 0);
    // The file is looked for before the device is asked for a buffer, so a missing one leaves no
    // trace in the recording.
    EXPECT_EQ(recording->bufferCount(), 0u);
    // Failed stays failed: a later load of a good file does nothing.
    EXPECT_EQ(sound->soundBufferLoadWav("click.wav", 1), 0);
    EXPECT_EQ(recording->bufferCount(), 0u);
}

TEST_F(SoundBufferTest, AFileThatCannotBeBufferedSaysSo)
{
    // The first case fails in waveLoad, before any buffer is asked for; the second reads well and
    // fails in createBuffer. Both leave the buffer null, so they end in the same message and the
    // same failed flag, with the load still answering 1.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int creations;  // buffer creations the device allows
    } cases[] = {
        {"not a WAVE file", {'n', 'o', 'p', 'e'}, -1},
        {"the device refuses the buffer", assets::encodeWave(std::vector<int16_t>(100, 0), 1, 22050), 0},
    };
    for (const Case& c : cases) {
        boxes.clear();
        recording->failCreationsAfter(c.creations);
        put("bad.wav", c.bytes);
        CSoundBuffer sound;
        ASSERT_EQ(sound.soundBufferCreateDevice(7), 1);
        EXPECT_EQ(sound.soundBufferLoadWav("bad.wav", 1), 1) << c.what;
        EXPECT_EQ(sound.failed, 1) << c.what;
        EXPECT_FALSE(sound.hasBuffer()) << c.what;
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes.boxes()[0].text, plat::cp949("스태틱버퍼 생성실패")) << c.what;
    }
}

TEST_F(SoundBufferTest, ALostBufferIsRestoredLoadedAgainAndPlayed)
{
    auto sound = loaded();
    recording->lose(0);
    sound->soundBufferPlay();
    // The reload makes a new device buffer instead of refilling the old one: number 0 is restored
    // once, and number 1 holds the 882 bytes and plays.
    ASSERT_EQ(recording->bufferCount(), 2u);
    EXPECT_EQ(recording->buffer(0).restores, 1);
    EXPECT_TRUE(recording->buffer(1).playing);
    EXPECT_EQ(recording->buffer(1).data.size(), 882u);
}

TEST_F(SoundBufferTest, NoDeviceMeansNoSound)
{
    // This opener takes the place of the fixture's recording one for the length of the test.
    plat::ScopedSoundDeviceOpener none(plat::noSoundDevice());
    CSoundBuffer sound;
    EXPECT_EQ(sound.soundBufferCreateDevice(7), 0);
    EXPECT_EQ(sound.failed, 1);
    EXPECT_EQ(sound.soundBufferLoadWav("click.wav", 1), 0);
    sound.soundBufferPlay();
    // The load stops at the failed flag, before it looks for the file, so no box appears.
    EXPECT_TRUE(boxes.boxes().empty());
}

// A device opened ahead of the first buffer is the one the buffers get, once,
// and no device opened ahead is no device, as without it.
TEST_F(SoundBufferTest, ADeviceOpenedAheadIsTheOneTheBuffersShare)
{
    // The second round relies on both sounds of the first being destroyed at its end. If one still
    // held the device, opening ahead would return at once and the new opener would never be
    // called.
    for (const bool opens : {true, false}) {
        // Atomic, because the opener runs on the thread started ahead and, in the round without a
        // device, on the test's thread too.
        std::atomic<int> opened{0};
        plat::ScopedSoundDeviceOpener counted([&] {
            ++opened;
            return opens ? plat::recordingSoundDevice(recording)() : std::unique_ptr<plat::SoundDevice>();
        });
        openSharedSoundDeviceAhead();
        auto a = std::make_unique<CSoundBuffer>();
        auto b = std::make_unique<CSoundBuffer>();
        EXPECT_EQ(a->soundBufferCreateDevice(7), opens ? 1 : 0) << opens;
        EXPECT_EQ(b->soundBufferCreateDevice(7), opens ? 1 : 0) << opens;
        // Without a device each buffer asks again; with one they share it.
        EXPECT_EQ(opened.load(), opens ? 1 : 2) << opens;
        if (opens) {
            a->soundBufferLoadWav("click.wav", 1);
            b->soundBufferLoadWav("click.wav", 1);
            EXPECT_EQ(recording->bufferCount(), 2u);
        }
    }
}

} // namespace
} // namespace billiards
