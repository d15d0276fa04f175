#pragma once
// SerialEscape: how every byte travels on the dial-up serial link, so that
// no control byte (0x00 to 0x22) goes raw. 0x20, 0x21 and 0x22 are the
// escapes:
//
//   byte b          sent as
//   0x00 - 0x22     0x20, b + 35
//   0x23 - 0x7F     b
//   0x80 - 0xA2     0x21, (b & 0x7F) + 35
//   0xA3 - 0xFF     0x22, b & 0x7F
//
// The launcher codes what it sends and decodes what arrives; the fake
// portal's serial mode does the opposite with the same functions.
#include <cstddef>
#include <cstdint>

namespace launcher {

// At most this many bytes are coded at once (their coded form, at most
// twice as long, fits the 8192-byte send area); longer sends go in pieces.
inline constexpr size_t kSerialEncodePiece = 4096;
// Received runs are decoded at most this many bytes at a time.
inline constexpr size_t kSerialDecodePiece = 8192;

// Writes the coded form of the n bytes into `out` (room for 2 * n bytes);
// returns the coded length.
size_t serialEncode(const uint8_t* in, size_t n, uint8_t* out);

// The receiving side. A byte up to 0x22 is a prefix and writes nothing; the
// byte after it is decoded by that prefix (0x20, 0x21, 0x22) or passes
// unchanged (any other control byte, such as a stray carriage return). The
// prefix is kept from one call to the next, so a pair split between two
// deliveries decodes to its one byte.
class SerialDecoder {
public:
    // Writes the decoded bytes into `out` (room for n bytes); returns their count.
    size_t decode(const uint8_t* in, size_t n, uint8_t* out);
    void reset() { prefix_ = 0; }
    uint8_t prefix() const { return prefix_; }

private:
    uint8_t prefix_ = 0;
};

} // namespace launcher
