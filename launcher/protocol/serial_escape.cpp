/*
 * Turns bytes into a form with no raw control bytes and back; the encoder keeps no state, while
 * the decoder carries a pending prefix between calls.
 */
#include "launcher/protocol/serial_escape.h"

namespace launcher {

size_t serialEncode(const uint8_t* in, size_t n, uint8_t* out)
{
    uint8_t* w = out;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = in[i];
        // Adding 35 lifts 0x00 to 0x22 into 0x23 to 0x45, clear of the escapes.
        if (b <= 0x22) {
            *w++ = 0x20;
            *w++ = static_cast<uint8_t>(b + 35);
        } else if (b <= 0x7F) {
            *w++ = b;
        } else if (b <= 0xA2) {
            *w++ = 0x21;
            *w++ = static_cast<uint8_t>((b & 0x7F) + 35);
        } else {
            *w++ = 0x22;
            *w++ = static_cast<uint8_t>(b & 0x7F);
        }
    }
    return static_cast<size_t>(w - out);
}

size_t SerialDecoder::decode(const uint8_t* in, size_t n, uint8_t* out)
{
    uint8_t* w = out;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = in[i];
        if (c <= 0x22) {
            // A second prefix in a row replaces the first.
            prefix_ = c;
            continue;
        }
        switch (prefix_) {
        case 0x20:
            *w++ = static_cast<uint8_t>(c - 35);
            break;
        // 0xA2 arrives as 0x21, 0x45: 0x45 - 35 is 0x22, and the high bit restores 0xA2.
        case 0x21:
            *w++ = static_cast<uint8_t>((c - 35) | 0x80);
            break;
        case 0x22:
            *w++ = static_cast<uint8_t>(c | 0x80);
            break;
        default:
            *w++ = c;
            break;
        }
        prefix_ = 0;
    }
    return static_cast<size_t>(w - out);
}

} // namespace launcher
