#pragma once
// Windows BMP files (the billiards client's pictures and textures) decoded
// into 32-bit pictures. The bytes come from files, so every header value is
// checked against the bytes there: a file that lies is refused, never read
// past.
#include "platform/picture/picture.h"

#include <cstddef>
#include <cstdint>

namespace plat {

// Sides a BMP may have.
constexpr int32_t bmpMaxSide = 4096;
// The file header before the bitmap information.
constexpr std::size_t bmpFileHeaderSize = 14;
// Where every header, the colour table and the channel masks lie: within the
// largest information header, its masks and 256 colours.
constexpr std::size_t bmpHeadersEnd = bmpFileHeaderSize + 124 + 12 + 256 * 4;

// Decodes a whole BMP file: the 14-byte file header (pixel offset at byte
// 10; the type and total size are not examined), an information header of 12,
// 40, 52, 56, 108 or 124 bytes, 1, 4, 8, 16, 24 or 32 bits a pixel,
// uncompressed (or bit fields for 16 and 32 bits), width and height 1..4096
// (a negative height: rows stored top down), the colour table and every row
// inside the bytes. False, and `out` released, otherwise.
bool decodeBmp(const uint8_t* bytes, std::size_t size, Picture& out);
// The same for a file of `size` bytes of which only the first `held` are at
// hand (a file cut short): the bytes after them read as zero, without being
// made.
bool decodeBmp(const uint8_t* bytes, std::size_t held, std::size_t size, Picture& out);

// How many of a file's first bytes decodeBmp reads at most, from its first
// `held` bytes (all of its headers, or all it has): the end of the last pixel
// row the headers describe, or of the headers when they are refused; never
// past `size`. A reader of a stream needs no more of the file than that.
std::size_t bmpBytesRead(const uint8_t* bytes, std::size_t held, std::size_t size);

} // namespace plat
