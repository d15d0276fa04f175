#pragma once
// The sound device over OpenAL Soft: one context on the default output,
// each buffer an OpenAL buffer (which holds the copied samples) and the one
// source that plays it. Buffers may be used from any thread.
#include "platform/sound/sound_device.h"

#include <memory>

namespace plat {

// Null when no output device or context can be had.
std::unique_ptr<SoundDevice> openOpenAlDevice();

} // namespace plat
