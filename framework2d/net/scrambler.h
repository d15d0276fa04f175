#pragma once
// The byte scrambling of both directions. Sending XORs each byte with the
// low byte of a 16-bit counter that then steps on by one, across message
// boundaries; receiving XORs each byte with one fixed 8-bit key. XOR undoes
// itself, so the server decodes with the same functions.
#include <cstddef>
#include <cstdint>

namespace fw2d {

// Scrambles (or unscrambles) n bytes in place and advances the counter.
void scrambleSend(uint8_t* bytes, size_t n, uint16_t& counter);
// Unscrambles (or scrambles) n bytes in place.
void scrambleReceive(uint8_t* bytes, size_t n, uint8_t key);

} // namespace fw2d
