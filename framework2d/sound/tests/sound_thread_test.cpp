#include "framework2d/sound/sound_events.h"

#include "framework2d/sound/tests/sound_fixture.h"
#include "platform/sound/openal_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

namespace fw2d {
namespace {

using test::samples;
using test::SoundFixture;

// The thread as the shell runs it: started on a table, ended with event 63.
struct SoundThread {
    SoundEventTable& table;
    std::thread thread;
    explicit SoundThread(SoundEventTable& t) : table(t), thread([&t] { eventWaitThread(t); }) {}
    ~SoundThread()
    {
        if (thread.joinable()) {
            soundEventSet(table, soundQuitEvent);
            thread.join();
        }
    }
    void stop()
    {
        soundEventSet(table, soundQuitEvent);
        thread.join();
    }
};

// Polls until the condition holds; the bound only keeps a broken build from
// hanging, it is not a timing requirement.
template <typename Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

bool isPlaying(plat::SoundBuffer* buffer)
{
    unsigned flags = 0;
    return buffer && buffer->status(flags) && (flags & plat::SOUND_STATUS_PLAYING);
}

TEST_F(SoundFixture, ASlotSoundPlaysOnTheRealDeviceFromTheSoundThread)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    plat::ScopedSoundDeviceOpener real(plat::openOpenAlDevice);
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    ASSERT_EQ(soundState().dsoundActive.load(), 1) << "no OpenAL device, even with the null driver";
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("long.wav", samples(0, 44100)).c_str(), pool, 1), 1);  // one second

    SoundEventTable table;
    SoundThread thread(table);
    soundSlotSet(table, 5, clip);
    EXPECT_FALSE(isPlaying(clip->buffers[0]));
    soundEventSet(table, 5);
    EXPECT_TRUE(eventually([&] { return isPlaying(clip->buffers[0]); }));
    EXPECT_TRUE(eventually([&] { return !table.events.isSet(5); }));  // the thread took the event back
    thread.stop();
}

TEST_F(SoundFixture, AnEventSetTwiceBeforeTheThreadWakesPlaysOnce)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("call.wav").c_str(), pool, 2), 1);
    SoundEventTable table;
    soundSlotSet(table, 3, clip);
    soundEventSet(table, 3);
    soundEventSet(table, 3);
    soundEventSet(table, soundQuitEvent);
    eventWaitThread(table);  // 3 comes before 63, then the thread ends
    EXPECT_EQ(recording->buffer(0).plays + recording->buffer(1).plays, 1);
}

TEST_F(SoundFixture, EmptySlotsPlayNothingAndEvent63EndsTheThreadAmongOthers)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("die.wav").c_str(), pool, 1), 1);
    SoundEventTable table;
    soundSlotSet(table, 1, clip);
    soundSlotSet(table, soundQuitEvent, clip);  // not a sound slot: ignored
    EXPECT_EQ(table.slots[soundQuitEvent].load(), nullptr);
    SoundThread thread(table);
    for (int event : {0, 2, 40, 62, 1})
        soundEventSet(table, event);
    soundEventSet(table, soundQuitEvent);
    thread.stop();  // joins: the thread has ended
    EXPECT_EQ(recording->buffer(0).plays, 1);
    EXPECT_EQ(recording->bufferCount(), 1u);
}

TEST_F(SoundFixture, WithoutADeviceSlotSoundsGoToTheFallback)
{
    plat::ScopedSoundDeviceOpener none(plat::noSoundDevice());
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("max.wav").c_str(), pool, 2), 1);
    SoundEventTable table;
    soundSlotSet(table, 0, clip);
    soundEventSet(table, 0);
    soundEventSet(table, soundQuitEvent);
    eventWaitThread(table);
    EXPECT_FALSE(table.events.isSet(0));
}

// The window's thread empties the slots and reuses the clips' memory at
// once: emptying must not return while the sound thread still plays a clip
// it took from a slot.
TEST_F(SoundFixture, EmptyingTheSlotsWaitsForAPlayInProgress)
{
    ASSERT_EQ(soundInit(1, SOUND_BUFFERS_OR_FALLBACK), 1);
    SoundClip* clip = newClip();
    ASSERT_EQ(soundLoad(*clip, wave("card.wav").c_str(), pool, 1), 1);

    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> playDone{false};
    recording->onPlay([&, released] {
        entered.set_value();
        released.wait();
    });

    SoundEventTable table;
    SoundThread thread(table);
    soundSlotSet(table, 7, clip);
    soundEventSet(table, 7);
    entered.get_future().wait();  // the sound thread is inside the play

    auto clearing = std::async(std::launch::async, [&] {
        soundSlotsClear(table);
        return playDone.load();
    });
    // Give a wrong clear every chance to come back early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    recording->onPlay(nullptr);
    playDone = true;
    release.set_value();
    EXPECT_TRUE(clearing.get()) << "the slots were emptied while their clip was still being played";
    thread.stop();
    EXPECT_EQ(table.slots[7].load(), nullptr);
    EXPECT_EQ(recording->buffer(0).plays, 1);
}

} // namespace
} // namespace fw2d
