#pragma once
// Sound buffers in the shape the 2D clients use them: one buffer per
// playable copy of a sound, with volume, frequency, play, loop, stop and a
// status. A buffer keeps its own copy of the sample data, so the caller's
// memory may be reused as soon as the buffer exists.
//
// The device is opened through a replaceable opener, so that tests can
// supply a recording device or none at all (the programs then take their
// fallback path).
#include "platform/sound/wave_format.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// Status flags of a buffer.
enum : unsigned {
    SOUND_STATUS_PLAYING = 0x1,
    SOUND_STATUS_BUFFER_LOST = 0x2,
    SOUND_STATUS_LOOPING = 0x4,
};

// Volume in hundredths of a decibel: 0 is full volume, -10000 silence.
constexpr int32_t soundVolumeMax = 0;
constexpr int32_t soundVolumeMin = -10000;

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;

    // Starts (or keeps) playing from the current position; a playing buffer
    // only takes the new looping flag.
    virtual bool play(bool looping) = 0;
    // Stops and keeps the position.
    virtual bool stop() = 0;
    // Moves the play position to a byte offset into the sample data.
    virtual bool setPosition(uint32_t byteOffset) = 0;
    // SOUND_STATUS_* flags; false when the status cannot be had.
    virtual bool status(unsigned& flags) = 0;
    // Brings back a lost buffer's memory (its samples must be filled again).
    virtual bool restore() = 0;
    // Clamped to soundVolumeMin..soundVolumeMax.
    virtual bool setVolume(int32_t hundredthsOfDb) = 0;
    // Samples per second, clamped to soundFrequencyMin..soundFrequencyMax;
    // 0 goes back to the rate of the data.
    virtual bool setFrequency(uint32_t samplesPerSec) = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // A stopped buffer at position 0 holding a copy of the whole frames of
    // `data`; null when the format is not playable, there is no whole frame,
    // or the backend refuses.
    virtual std::unique_ptr<SoundBuffer> createBuffer(const WaveFormat& format, const uint8_t* data,
                                                      std::size_t size) = 0;
};

using SoundDeviceOpener = std::function<std::unique_ptr<SoundDevice>()>;

// The default output device through the installed opener; null when none opens.
std::unique_ptr<SoundDevice> openSoundDevice();

// Replaces the opener and returns the one it replaced; an empty opener
// restores the default (the OpenAL device).
SoundDeviceOpener setSoundDeviceOpener(SoundDeviceOpener opener);

// Installs an opener for the lifetime of this object.
class ScopedSoundDeviceOpener {
public:
    explicit ScopedSoundDeviceOpener(SoundDeviceOpener opener);
    ~ScopedSoundDeviceOpener();
    ScopedSoundDeviceOpener(const ScopedSoundDeviceOpener&) = delete;
    ScopedSoundDeviceOpener& operator=(const ScopedSoundDeviceOpener&) = delete;

private:
    SoundDeviceOpener previous_;
};

// An opener under which no device ever opens.
SoundDeviceOpener noSoundDevice();

} // namespace plat
