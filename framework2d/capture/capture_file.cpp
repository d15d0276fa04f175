/*
 * Stores a screen as runs of pixels that differ from a board image, and lays such runs back over
 * that board. captureEncode produces only the picture part, while captureApplyPicture takes the
 * whole file and skips the header. Reader and writer must use the same board and size, because
 * nothing in the data tells a wrong width from a right one.
 */
#include "framework2d/capture/capture_file.h"

#include "framework2d/net/wire.h"
#include "platform/encoding/cp949.h"

#include <cstring>

namespace fw2d {
namespace {

// A bounded writer over the output area: every store checks the room first.
struct Output {
    uint8_t* base;
    size_t capacity;
    size_t used = 0;
    bool full = false;

    // Once a request is refused, full stays set and smaller ones are refused too, so the output
    // never has a gap. The 0 returned then is also a real offset, so callers must test full before
    // storing.
    size_t reserve(size_t n)
    {
        if (full || capacity - used < n) {
            full = true;
            return 0;
        }
        size_t at = used;
        used += n;
        return at;
    }
    void putU16(uint16_t v)
    {
        size_t at = reserve(2);
        if (!full)
            storeU16(base + at, v);
    }
};

void writeField(uint8_t* field, size_t fieldSize, const char* text, uint8_t key)
{
    std::memset(field, 0, fieldSize);
    if (text)
        plat::cp949CopyField(reinterpret_cast<char*>(field), fieldSize, text);
    // In a 14-byte field, bytes 0 to 11 are scrambled and 12 and 13 are left plain. The zero
    // padding is scrambled with the text, so this must come after the copy.
    for (size_t i = 0; i + CaptureLayout::plainTail < fieldSize; ++i)
        field[i] ^= key;
}

void readField(const uint8_t* field, size_t fieldSize, char* out, uint8_t key)
{
    for (size_t i = 0; i < fieldSize; ++i)
        out[i] = static_cast<char>(i + CaptureLayout::plainTail < fieldSize ? field[i] ^ key : field[i]);
    // The file's last byte may be anything, so the terminator is forced.
    out[fieldSize - 1] = '\0';
}

} // namespace

size_t captureEncode(const uint16_t* screen, const uint16_t* board, int32_t width, int32_t height, uint8_t* out,
                     size_t capacity)
{
    // Columns and lengths are stored in 16 bits, hence the limit on width.
    if (!screen || !board || !out || width <= 0 || height <= 0 || width > 0xFFFF)
        return 0;
    Output o{out, capacity};
    for (int32_t y = 0; y < height && !o.full; ++y) {
        const uint16_t* s = screen + static_cast<size_t>(y) * width;
        const uint16_t* b = board + static_cast<size_t>(y) * width;
        // The run count precedes the runs but is known only after the row, so its place is held
        // here and filled in below. In a row differing at columns 1, 2 and 4, the count is 2 and
        // the runs are (1, 2 pixels) and (4, 1 pixel), 16 bytes in all.
        size_t countAt = o.reserve(2);
        uint16_t runs = 0;
        size_t lengthAt = 0;
        uint16_t length = 0;
        bool open = false;
        for (int32_t x = 0; x < width && !o.full; ++x) {
            if (s[x] != b[x]) {
                if (!open) {
                    o.putU16(static_cast<uint16_t>(x));
                    lengthAt = o.reserve(2);
                    length = 0;
                    open = true;
                    ++runs;
                }
                o.putU16(s[x]);
                ++length;
            } else if (open) {
                if (!o.full)
                    storeU16(out + lengthAt, length);
                open = false;
            }
        }
        // A failed reserve may have left countAt or lengthAt at 0, and storing there would
        // overwrite the start of the output.
        if (o.full)
            break;
        // A run that reaches the right edge meets no equal pixel to close it, so its length is
        // stored here.
        if (open)
            storeU16(out + lengthAt, length);
        storeU16(out + countAt, runs);
    }
    // A screen equal to its board still takes two bytes a row, so 0 can only mean failure.
    return o.full ? 0 : o.used;
}

void captureWriteHeader(uint8_t* out, const char* userId, const char* boardPath, const char* timeText, uint8_t key)
{
    writeField(out + CaptureLayout::userId, CaptureLayout::userIdSize, userId, key);
    writeField(out + CaptureLayout::boardPath, CaptureLayout::boardPathSize, boardPath, key);
    writeField(out + CaptureLayout::time, CaptureLayout::timeSize, timeText, key);
}

int captureReadHeader(const uint8_t* file, size_t size, uint8_t key, CaptureHeader& out)
{
    if (!file || size < CaptureLayout::headerSize)
        return 0;
    readField(file + CaptureLayout::userId, CaptureLayout::userIdSize, out.userId, key);
    readField(file + CaptureLayout::boardPath, CaptureLayout::boardPathSize, out.boardPath, key);
    readField(file + CaptureLayout::time, CaptureLayout::timeSize, out.time, key);
    return 1;
}

int captureApplyPicture(const uint8_t* file, size_t size, uint16_t* picture, int32_t width, int32_t height)
{
    if (!file || !picture || width <= 0 || height <= 0 || size < CaptureLayout::headerSize)
        return 0;
    size_t at = CaptureLayout::picture;
    // at starts within the file and moves only past bytes already checked, so this subtraction
    // cannot wrap.
    auto left = [&] { return size - at; };
    for (int32_t y = 0; y < height; ++y) {
        if (left() < 2)
            return 0;
        uint16_t runs = loadU16(file + at);
        at += 2;
        uint16_t* row = picture + static_cast<size_t>(y) * width;
        for (uint16_t r = 0; r < runs; ++r) {
            if (left() < 4)
                return 0;
            uint32_t start = loadU16(file + at);
            uint32_t length = loadU16(file + at + 2);
            at += 4;
            // The sum is taken in 32 bits, so two large 16-bit values cannot wrap into range. At
            // width 800, start 790 with length 10 passes and length 11 is refused.
            if (start + length > static_cast<uint32_t>(width) || left() / 2 < length)
                return 0;
            for (uint32_t i = 0; i < length; ++i)
                row[start + i] = loadU16(file + at + 2 * i);
            at += 2 * size_t(length);
        }
    }
    return 1;
}

} // namespace fw2d
