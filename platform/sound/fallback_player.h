#pragma once
// The plain "play this sound now" service the programs fall back on when
// they cannot have their own sound buffers: one sound at a time, a new sound
// cuts the one before, nothing to set up. When no output device opens it
// plays nothing, silently. Safe to call from any thread.
#include "platform/sound/sound_device.h"

#include <memory>
#include <mutex>

namespace plat {

class FallbackPlayer {
public:
    // Opens its own device through the installed opener.
    FallbackPlayer();
    ~FallbackPlayer();
    FallbackPlayer(const FallbackPlayer&) = delete;
    FallbackPlayer& operator=(const FallbackPlayer&) = delete;

    bool hasDevice() const { return device_ != nullptr; }

    // Stops the sound playing now and starts this one (the samples are
    // copied). False when nothing plays: no device or unplayable data.
    bool play(const WaveFormat& format, const uint8_t* data, std::size_t size);
    void stop();

private:
    std::mutex mutex_;
    std::unique_ptr<SoundDevice> device_;
    std::unique_ptr<SoundBuffer> current_;
};

} // namespace plat
