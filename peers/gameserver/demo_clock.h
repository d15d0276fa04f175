#pragma once
// The demo tables' clock: milliseconds that wrap around.
#include <cstdint>

namespace peer {

// True once `now` has reached `at`, across the wrap of the counter.
inline bool due(uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; }

} // namespace peer
