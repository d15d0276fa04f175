/*
 * Exercises loading, playing and releasing of sound clips against a recording device that notes
 * each buffer's samples, plays, stops and restores. A typical test starts the sound in one of the
 * three modes, takes a clip record from the pool, loads a WAVE file written for it and then looks
 * at the recorded buffers. Buffers are numbered in the order they are made, across the clips of a
 * test, and can still be looked up after their release. The fixture shuts the sound down before
 * and after each test, so the state begins empty.
 */
#include "framework2d/sound/sound.h"

#include "framework2d/sound/tests/sound_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fw2d {
namespace {

using test::samples;
using test::SoundFixture;
using test::WaveSpec;

struct SoundInitCase {
    const char* what;
    bool device;
    int mode;
    int result;
    int dsound;
    int fallback;
};

TEST_F(SoundFixture, InitTakesBuffersOrFallsBackByMode)
{
    for (const SoundInitCase& c : {SoundInitCase{"buffers, device", true, 0, 1, 1, 0},
                                   SoundInitCase{"buffers, no device", false, 0, 0, 0, 0},
                                   SoundInitCase{"either, device", true, 1, 1, 1, 0},
                                   SoundInitCase{"either, no device", false, 1, 1, 0, 1},
                                   SoundInitCase{"fallback, device", true, 2, 1, 0, 1},
                                   SoundInitCase{"fallback, no device", false, 2, 1, 0, 1}}) {
        // Takes the place of the fixture's opener for one round only; the next round chooses anew.
        plat::ScopedSoundDeviceOpener none(c.device ? plat::recordingSoundDevice(recording) : plat::noSoundDevice());
        EXPECT_EQ(soundInit(1, c.mode), c.result) << c.what;
        EXPECT_EQ(soundState().dsoundActive.load(), c.dsound) << c.what;
        EXPECT_EQ(soundState().fallbackActive.load(), c.fallback) << c.what;
        soundShutdown();
    }
}

TEST_F(SoundFixture, BuffersKeepTheirSamplesWhenThePoolIsRewound)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("a.wav", samples(0x21)).c_str(), pool, 1), 1);
    ASSERT_EQ(recording->bufferCount(), 1u);
    // Kept outside the pool, since the clip that points to the buffer is overwritten below as
    // well.
    plat::SoundBuffer* buffer = clip->buffers[0];

    poolReset(pool);  // the next screen takes the memory
    // Overwrites file, clip and pointer array alike, so a buffer that still read pool memory would
    // show 0xEE samples.
    std::memset(pool.base, 0xEE, pool.size);

    EXPECT_EQ(recording->buffer(0).data, std::vector<uint8_t>(64, 0x21));
    EXPECT_TRUE(buffer->play(false));
    EXPECT_TRUE(recording->buffer(0).playing);
}

TEST_F(SoundFixture, TwoCopiesOverlapAndAThirdPlayRestartsTheOlder)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("deal.wav").c_str(), pool, 2), 1);
    ASSERT_EQ(recording->bufferCount(), 2u);

    EXPECT_EQ(soundPlay(*clip, 0), 1);
    EXPECT_EQ(soundPlay(*clip, 0), 1);
    EXPECT_TRUE(recording->buffer(0).playing);
    EXPECT_TRUE(recording->buffer(1).playing);

    // Copy 1 is current and busy, so the turn passes to copy 0, which is playing too: hence one
    // stop, one rewind and a second play of buffer 0.
    EXPECT_EQ(soundPlay(*clip, 0), 1);
    auto older = recording->buffer(0);
    EXPECT_EQ(older.stops, 1);
    EXPECT_EQ(older.rewinds, 1);
    EXPECT_EQ(older.plays, 2);
    EXPECT_TRUE(older.playing);
    EXPECT_EQ(recording->buffer(1).plays, 1);
}

TEST_F(SoundFixture, ABusySingleCopyDropsTheSecondRequest)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("ping.wav").c_str(), pool, 1), 1);
    EXPECT_EQ(soundPlay(*clip, 0), 1);
    EXPECT_EQ(soundPlay(*clip, 0), 0);
    EXPECT_EQ(recording->buffer(0).plays, 1);
    EXPECT_EQ(recording->buffer(0).stops, 0);
    // The recorded buffer counts as playing until the test ends its sound by hand.
    recording->finish(0);
    EXPECT_EQ(soundPlay(*clip, 0), 1);
    EXPECT_EQ(recording->buffer(0).plays, 2);
}

TEST_F(SoundFixture, LoopingIsForSingleCopyClipsOnly)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* one = newClip();
    SoundClip* two = newClip();
    ASSERT_EQ(soundLoad(*one, wave("alarm.wav").c_str(), pool, 1), 1);
    ASSERT_EQ(soundLoad(*two, wave("card.wav").c_str(), pool, 2), 1);
    // Buffer 0 belongs to the single-copy clip, 1 and 2 to this one. The refusal comes before a
    // buffer is looked at, so both stay unplayed.
    EXPECT_EQ(soundPlay(*two, 1), 0);
    EXPECT_EQ(recording->buffer(1).plays + recording->buffer(2).plays, 0);
    EXPECT_EQ(soundPlay(*one, 1), 1);
    EXPECT_TRUE(recording->buffer(0).looping);
}

TEST_F(SoundFixture, SoundOffSilencesBuffersAndFallbackAlike)
{
    for (int mode : {SOUND_BUFFERS_ONLY, SOUND_FALLBACK_ONLY}) {
        ASSERT_EQ(soundInit(1, mode), 1);
        SoundClip* clip = newClip();
        ASSERT_EQ(soundLoad(*clip, wave("button.wav").c_str(), pool, 2), 1);
        // The fallback makes its buffer when it plays, so an unchanged count shows that the
        // setting was asked before the player.
        std::size_t before = recording->bufferCount();
        soundState().soundOn = 0;
        EXPECT_EQ(soundPlay(*clip, 0), 1) << mode;
        for (const auto& b : recording->buffers())
            EXPECT_EQ(b.plays, 0) << mode;
        EXPECT_EQ(recording->bufferCount(), before) << mode;  // the fallback made none either
        soundShutdown();
    }
}

TEST_F(SoundFixture, ALostBufferIsRestoredAndMadeAnew)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("bet.wav", samples(0x42)).c_str(), pool, 1), 1);
    recording->lose(0);
    EXPECT_EQ(soundPlay(*clip, 0), 1);
    // The lost buffer is restored and then replaced: number 0 is released, and number 1, filled
    // again from the samples in the pool, does the playing.
    ASSERT_EQ(recording->bufferCount(), 2u);
    EXPECT_EQ(recording->buffer(0).restores, 1);
    EXPECT_TRUE(recording->buffer(0).released);
    EXPECT_TRUE(recording->buffer(1).playing);
    EXPECT_EQ(recording->buffer(1).data, std::vector<uint8_t>(64, 0x42));

    recording->lose(1);
    // With the restore refused, soundPlay gives up before it makes a new buffer.
    recording->failRestores(true);
    EXPECT_EQ(soundPlay(*clip, 0), 0);
}

TEST_F(SoundFixture, LoadFailsOnEveryBadFileWhenBuffersAreInUse)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_ONLY), 1);
    WaveSpec adpcm;
    // Tag 2 marks Microsoft ADPCM in a WAVE format chunk, where plain PCM has 1.
    adpcm.formatTag = 2;
    WaveSpec lying;
    lying.dataSize = 1000;
    WaveSpec truncated;
    truncated.riffSize = 500;
    struct Case { const char* what; std::string path; };
    for (const Case& c : {Case{"missing", missing()}, Case{"not PCM", wave("adpcm.wav", adpcm)},
                          Case{"lying data size", wave("lying.wav", lying)},
                          Case{"truncated", wave("cut.wav", truncated)}}) {
        SoundClip* clip = newClip();
        EXPECT_EQ(soundLoad(*clip, c.path.c_str(), pool, 1), 0) << c.what;
        EXPECT_EQ(soundPlay(*clip, 0), 0) << c.what;  // nothing to play, nothing touched
    }
}

TEST_F(SoundFixture, LoadFailsWhenThePoolOrTheBackendRunsOut)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_ONLY), 1);
    std::string file = wave("big.wav", samples(1, 2000));
    WorkPool small;
    ASSERT_EQ(poolCreate(small, 1024), 1);
    SoundClip clip{};
    // 2000 samples of one byte cannot fit in 1024 bytes, so the load ends at the read, before an
    // owner is listed that would refer to this pool or to the local clip.
    EXPECT_EQ(soundLoad(clip, file.c_str(), small, 1), 0);
    poolFree(small);

    // The first copy is made and the second refused; the load gives 0, and the buffer already made
    // goes with the fixture's shutdown.
    recording->failCreationsAfter(1);
    EXPECT_EQ(soundLoad(*newClip(), file.c_str(), pool, 2), 0);
}

TEST_F(SoundFixture, WithTheFallbackAMissingOrBadFileIsASilentClip)
{
    ASSERT_EQ(soundInit(1, SOUND_FALLBACK_ONLY), 1);
    WaveSpec lying;
    lying.dataSize = 1000;
    // A missing file leaves the clip empty, and soundParseWave clears the chunk pointers of the
    // lying one. clipFormat refuses both, so play returns 1 without reaching the player.
    for (const std::string& path : {missing(), wave("lying.wav", lying)}) {
        SoundClip* clip = newClip();
        EXPECT_EQ(soundLoad(*clip, path.c_str(), pool, 1), 1) << path;
        EXPECT_EQ(soundPlay(*clip, 0), 1) << path;
    }
    EXPECT_EQ(recording->bufferCount(), 0u);

    WorkPool tiny;
    ASSERT_EQ(poolCreate(tiny, 16), 1);
    SoundClip clip{};
    EXPECT_EQ(soundLoad(clip, wave("ok.wav").c_str(), tiny, 1), 0);  // a full pool is still an error
    poolFree(tiny);
}

TEST_F(SoundFixture, TheFallbackPlaysOneSoundAtATime)
{
    ASSERT_EQ(soundInit(1, SOUND_FALLBACK_ONLY), 1);
    SoundClip* first = newClip();
    SoundClip* second = newClip();
    // Two copies are asked for, but the fallback path loads the clip with one.
    ASSERT_EQ(soundLoad(*first, wave("1.wav", samples(1)).c_str(), pool, 2), 1);
    ASSERT_EQ(soundLoad(*second, wave("2.wav", samples(2)).c_str(), pool, 2), 1);
    EXPECT_EQ(recording->bufferCount(), 0u);  // nothing is made at load time
    EXPECT_EQ(soundPlay(*first, 0), 1);
    EXPECT_EQ(soundPlay(*second, 0), 1);
    auto buffers = recording->buffers();
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_FALSE(buffers[0].playing);
    EXPECT_TRUE(buffers[1].playing);
    EXPECT_EQ(buffers[1].data, std::vector<uint8_t>(64, 2));
}

TEST_F(SoundFixture, WithNoDeviceAtAllTheFallbackStaysQuiet)
{
    plat::ScopedSoundDeviceOpener none(plat::noSoundDevice());
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    ASSERT_EQ(soundState().fallbackActive.load(), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("x.wav").c_str(), pool, 2), 1);
    EXPECT_NE(clip->data, nullptr);
    EXPECT_EQ(soundPlay(*clip, 0), 1);
    // Looping makes no difference here: the fallback branch returns before the rule about copies
    // is checked.
    EXPECT_EQ(soundPlay(*clip, 1), 1);
}

TEST_F(SoundFixture, WithoutAnySoundLoadingAndPlayingDoNothing)
{
    plat::ScopedSoundDeviceOpener none(plat::noSoundDevice());
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_ONLY), 0);
    SoundClip* clip = newClip();
    // The path names no file, so a result of 1 shows that the load stops before opening anything.
    EXPECT_EQ(soundLoad(*clip, missing().c_str(), pool, 1), 1);
    EXPECT_EQ(clip->file, nullptr);
    EXPECT_EQ(soundPlay(*clip, 0), 1);
}

TEST_F(SoundFixture, BuffersOfRewoundOrReleasedClipsGoBack)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    std::string file = wave("room.wav");
    ASSERT_EQ(soundLoad(*newClip(), file.c_str(), pool, 2), 1);  // buffers 0, 1

    poolReset(pool);  // the room is left and the next one loads into the same pool
    // The new clip record takes as much of the pool as the first one did, so the cursor stands
    // exactly where the old file began. An offset equal to the cursor must count as rewound for
    // buffers 0 and 1 to go.
    ASSERT_EQ(soundLoad(*newClip(), file.c_str(), pool, 1), 1);  // buffer 2
    EXPECT_TRUE(recording->buffer(0).released);
    EXPECT_TRUE(recording->buffer(1).released);
    EXPECT_FALSE(recording->buffer(2).released);

    SoundClip* released = newClip();
    ASSERT_EQ(soundLoad(*released, file.c_str(), pool, 1), 1);  // buffer 3
    soundRelease(*released);
    EXPECT_TRUE(recording->buffer(3).released);
    // soundRelease leaves the pointer array in place with null entries, so this play finds no
    // buffer and gives 0.
    EXPECT_EQ(soundPlay(*released, 0), 0);

    soundReleasePool(pool);
    EXPECT_TRUE(recording->buffer(2).released);
    EXPECT_TRUE(soundState().loaded.empty());
}

TEST_F(SoundFixture, ShutdownReleasesEveryBuffer)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    ASSERT_EQ(soundLoad(*newClip(), wave("a.wav").c_str(), pool, 3), 1);
    soundShutdown();
    // The test shares the recording with the device, so the buffers can still be checked after the
    // shutdown.
    for (const auto& b : recording->buffers())
        EXPECT_TRUE(b.released);
    EXPECT_EQ(soundState().dsoundActive.load(), 0);
}

} // namespace
} // namespace fw2d
