/*
 * Hands out sound devices through one process-wide opener, with OpenAL behind it when none is
 * installed. Setting an opener returns the one before it, which the scoped object keeps and puts
 * back.
 */
#include "platform/sound/sound_device.h"

#include "platform/sound/openal_device.h"

#include <mutex>
#include <utility>

namespace plat {
namespace {

std::mutex openerMutex;

SoundDeviceOpener& installedOpener()
{
    static SoundDeviceOpener opener;
    return opener;
}

} // namespace

std::unique_ptr<SoundDevice> openSoundDevice()
{
    SoundDeviceOpener opener;
    {
        std::lock_guard lock(openerMutex);
        opener = installedOpener();
    }
    // Runs on a copy with the mutex free, so an opener may itself replace the opener.
    return opener ? opener() : openOpenAlDevice();
}

SoundDeviceOpener setSoundDeviceOpener(SoundDeviceOpener opener)
{
    std::lock_guard lock(openerMutex);
    return std::exchange(installedOpener(), std::move(opener));
}

ScopedSoundDeviceOpener::ScopedSoundDeviceOpener(SoundDeviceOpener opener)
    : previous_(setSoundDeviceOpener(std::move(opener)))
{
}

// Nested scopes must end in reverse order, or an older opener comes back.
ScopedSoundDeviceOpener::~ScopedSoundDeviceOpener() { setSoundDeviceOpener(std::move(previous_)); }

SoundDeviceOpener noSoundDevice()
{
    return [] { return std::unique_ptr<SoundDevice>(); };
}

} // namespace plat
