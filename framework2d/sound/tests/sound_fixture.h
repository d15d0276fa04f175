#pragma once
// Shared set-up of the sound tests: a folder of WAVE files, a pool, a
// recording device installed as the only device, and a fresh sound state.
#include "framework2d/sound/sound.h"
#include "framework2d/sound/tests/wave_writer.h"
#include "platform/sound/recording_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace fw2d::test {

inline SoundClip* alignedClips(WorkPool& pool, uint32_t count)
{
    auto* raw = static_cast<uint8_t*>(poolAlloc(pool, uint32_t(sizeof(SoundClip) * count + alignof(SoundClip))));
    if (!raw)
        return nullptr;
    auto address = (reinterpret_cast<std::uintptr_t>(raw) + alignof(SoundClip) - 1) & ~(alignof(SoundClip) - 1);
    return reinterpret_cast<SoundClip*>(address);
}

struct SoundFixture : ::testing::Test {
    std::shared_ptr<plat::SoundRecording> recording = std::make_shared<plat::SoundRecording>();
    plat::ScopedSoundDeviceOpener opener{plat::recordingSoundDevice(recording)};
    std::filesystem::path dir;
    WorkPool pool;

    void SetUp() override
    {
        char name[] = "/tmp/fw2d-sound-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        ASSERT_EQ(poolCreate(pool, 64 * 1024), 1);
        soundShutdown();
    }
    void TearDown() override
    {
        soundShutdown();
        poolFree(pool);
        std::filesystem::remove_all(dir);
    }

    // Writes the WAVE file and gives its path.
    std::string wave(const std::string& name, const WaveSpec& spec = WaveSpec{})
    {
        writeFile(dir / name, makeWave(spec));
        return (dir / name).string();
    }
    std::string missing() const { return (dir / "nothing.wav").string(); }

    // Clips hold pointers; the pool only rounds to 4 bytes.
    SoundClip* newClip() { return alignedClips(pool, 1); }
};

inline WaveSpec samples(uint8_t value, std::size_t count = 64)
{
    WaveSpec s;
    s.samples.assign(count, value);
    return s;
}

} // namespace fw2d::test
