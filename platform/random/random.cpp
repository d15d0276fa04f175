/*
 * Keeps a separate generator choice for each thread, falling back to that thread's own default.
 */
#include "platform/random/random.h"

namespace plat {
namespace {
thread_local LcgRandom defaultRandom;
thread_local RandomSource* installed = nullptr;
} // namespace

RandomSource& currentRandom() { return installed ? *installed : defaultRandom; }

ScopedRandom::ScopedRandom(RandomSource& source) : previous_(installed) { installed = &source; }

// Nested scopes must end in reverse order.
ScopedRandom::~ScopedRandom() { installed = previous_; }

} // namespace plat
