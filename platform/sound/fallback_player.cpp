/*
 * Plays one sound at a time by keeping a single buffer, replaced under the mutex.
 */
#include "platform/sound/fallback_player.h"

namespace plat {

FallbackPlayer::FallbackPlayer() : device_(openSoundDevice()) {}

FallbackPlayer::~FallbackPlayer()
{
    current_.reset();  // before its device
    device_.reset();
}

bool FallbackPlayer::play(const WaveFormat& format, const uint8_t* data, std::size_t size)
{
    std::lock_guard lock(mutex_);
    // Released before the device check, so the old sound ends even when the new one cannot start.
    current_.reset();
    if (!device_)
        return false;
    current_ = device_->createBuffer(format, data, size);
    return current_ && current_->play(false);
}

void FallbackPlayer::stop()
{
    std::lock_guard lock(mutex_);
    current_.reset();
}

} // namespace plat
