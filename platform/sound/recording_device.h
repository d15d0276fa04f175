#pragma once
// A sound device for tests: it plays nothing, records every buffer it makes
// and what was asked of it, and lets the test end a sound, lose a buffer or
// refuse buffer creation. The test keeps the SoundRecording; the device (and
// its buffers) may live inside the code under test.
#include "platform/sound/sound_device.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

struct RecordedBuffer {
    WaveFormat format;
    std::vector<uint8_t> data;  // the buffer's own copy
    bool playing = false;
    bool looping = false;
    bool lost = false;
    bool released = false;
    uint32_t position = 0;
    int plays = 0;      // play calls that started a stopped buffer
    int stops = 0;      // stop calls on a playing buffer
    int rewinds = 0;    // setPosition(0) calls
    int restores = 0;
    int32_t volume = 0;
    uint32_t frequency = 0;
};

class SoundRecording {
public:
    // Buffers in creation order (copies of their present state).
    std::vector<RecordedBuffer> buffers() const;
    std::size_t bufferCount() const;
    RecordedBuffer buffer(std::size_t index) const;

    // The sound of buffer `index` comes to its end (a looping one never does
    // by itself, this ends it anyway).
    void finish(std::size_t index);
    // Buffer `index` loses its memory: its status says so and play fails
    // until it is restored.
    void lose(std::size_t index);
    // After `count` more successful creations every creation fails
    // (negative: never).
    void failCreationsAfter(int count);
    // restore() fails from now on.
    void failRestores(bool fail);
    // Runs at the start of every play() call, on the calling thread, so that
    // a test can hold a play in progress.
    void onPlay(std::function<void()> hook);

private:
    friend class RecordingSoundDevice;
    friend class RecordingSoundBuffer;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<RecordedBuffer>> buffers_;
    int creationsLeft_ = -1;
    bool failRestores_ = false;
    std::function<void()> onPlay_;
};

class RecordingSoundDevice final : public SoundDevice {
public:
    explicit RecordingSoundDevice(std::shared_ptr<SoundRecording> recording) : recording_(std::move(recording)) {}
    std::unique_ptr<SoundBuffer> createBuffer(const WaveFormat& format, const uint8_t* data,
                                              std::size_t size) override;

private:
    std::shared_ptr<SoundRecording> recording_;
};

// An opener whose devices all record into `recording`.
SoundDeviceOpener recordingSoundDevice(std::shared_ptr<SoundRecording> recording);

} // namespace plat
