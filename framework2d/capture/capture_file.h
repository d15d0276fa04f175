#pragma once
// CaptureFile (".zcf"): a screen stored as the pixels that differ from the
// board image it was drawn over. Little-endian. A 98-byte header of three
// text fields (user ID, board image path as the program opened it, local
// time "%d-%02d-%02d %02d:%02d"), each scrambled but for its last two bytes
// by XOR with one 8-bit key shared by writer and reader (a setting), then
// for every row of the board image, top first: u16 run count, and per run
// u16 start column, u16 length n and n 5-5-5 pixels. No width or height is
// stored: the board image named in the header gives them.
#include <cstddef>
#include <cstdint>

namespace fw2d {

struct CaptureLayout {
    static constexpr size_t userId = 0;
    static constexpr size_t userIdSize = 14;
    static constexpr size_t boardPath = 14;
    static constexpr size_t boardPathSize = 64;
    static constexpr size_t time = 78;
    static constexpr size_t timeSize = 20;
    static constexpr size_t picture = 98;
    static constexpr size_t headerSize = 98;
    // The last bytes of each field that are written as they are.
    static constexpr size_t plainTail = 2;
};

constexpr const char* captureFileExtension = "zcf";

// The encoded size of one row can reach 2 + 6 x ceil(width / 2) bytes
// (every other pixel differs); the encoder checks every write against the
// room it was given.

// Encodes the screen (rows of `width` pixels, `height` rows) against the
// board (the same size) into `out`. Returns the bytes written, or 0 when the
// picture does not fit into `capacity` bytes (nothing after `capacity` is
// touched) or a size is not positive.
size_t captureEncode(const uint16_t* screen, const uint16_t* board, int32_t width, int32_t height, uint8_t* out,
                     size_t capacity);

// The three header fields: each text is cut on a character boundary to its
// field less the NUL, the rest of the field zeroed, and the field scrambled
// but for its last two bytes. `out` holds CaptureLayout::headerSize bytes.
void captureWriteHeader(uint8_t* out, const char* userId, const char* boardPath, const char* timeText, uint8_t key);

// The header as text, unscrambled; each field NUL-terminated within it.
struct CaptureHeader {
    char userId[CaptureLayout::userIdSize] = {};
    char boardPath[CaptureLayout::boardPathSize] = {};
    char time[CaptureLayout::timeSize] = {};
};

// 1 with the header read, 0 when the file is shorter than the header.
int captureReadHeader(const uint8_t* file, size_t size, uint8_t key, CaptureHeader& out);

// Lays the runs of the file's picture over `picture`, which holds the board
// image's pixels (width x height) on entry. 1 when every row was read and
// every run lies inside its row and the file; 0 for a damaged file (the rows
// read so far stay applied). Bytes after the last row are ignored.
int captureApplyPicture(const uint8_t* file, size_t size, uint16_t* picture, int32_t width, int32_t height);

} // namespace fw2d
