/*
 * XORs buffers in place for both directions; an empty one changes nothing, and the send counter
 * wraps after 65,535 to 0.
 */
#include "framework2d/net/scrambler.h"

namespace fw2d {

void scrambleSend(uint8_t* bytes, size_t n, uint16_t& counter)
{
    for (size_t i = 0; i < n; ++i) {
        bytes[i] ^= static_cast<uint8_t>(counter);
        ++counter;
    }
}

void scrambleReceive(uint8_t* bytes, size_t n, uint8_t key)
{
    for (size_t i = 0; i < n; ++i)
        bytes[i] ^= key;
}

} // namespace fw2d
