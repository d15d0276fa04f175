#pragma once
// Short synthesised tones for the placeholder sounds.
#include <cstdint>
#include <vector>

namespace mkassets {

// A mono sine tone of `ms` milliseconds at `hz`, half of full scale, with
// 5 ms fades at both ends so that it starts and stops without a click.
std::vector<int16_t> synthesiseTone(int hz, int ms, int sampleRate);

} // namespace mkassets
