#pragma once
// The one way wire messages are read and written. The reader never looks
// past the message: its extent is the header's length cut to the bytes
// actually held; reads beyond it give 0, text is copied within its field and
// always ends with a NUL, counts are clamped to what the message and the
// destination can hold. The writer ignores writes past its message.
#include <cstddef>
#include <cstdint>

namespace fw2d {

class MessageReader {
public:
    // `message` starts with a header; `available` bytes are readable there.
    MessageReader(const uint8_t* message, size_t available);

    // Bytes of the message that can be read (header included).
    size_t length() const { return length_; }
    uint16_t code() const { return u16(4); }
    // True when [offset, offset + width) lies inside the message.
    bool covers(size_t offset, size_t width) const { return offset <= length_ && width <= length_ - offset; }

    uint8_t u8(size_t offset) const;
    uint16_t u16(size_t offset) const;
    uint32_t u32(size_t offset) const;
    uint64_t u64(size_t offset) const;

    // Copies the text field of fieldSize bytes at offset into out (outSize > 0
    // bytes): up to the first NUL, the field's end, the message's end or
    // outSize - 1 bytes, whichever comes first, without splitting a
    // double-byte character; NUL-ended. Returns the bytes copied.
    size_t text(size_t offset, size_t fieldSize, char* out, size_t outSize) const;
    // The same for a text that runs from offset to the end of the message.
    size_t textToEnd(size_t offset, char* out, size_t outSize) const;

    // A count from the message, cut to the whole entries of entrySize bytes
    // that the message holds from `first` on, and to `capacity`.
    uint32_t clampCount(uint32_t count, size_t first, size_t entrySize, uint32_t capacity) const;

private:
    const uint8_t* data_;
    size_t length_;
};

class MessageWriter {
public:
    MessageWriter(uint8_t* message, size_t length) : data_(message), length_(length) {}

    void u8(size_t offset, uint8_t v);
    void u16(size_t offset, uint16_t v);
    void u32(size_t offset, uint32_t v);
    void u64(size_t offset, uint64_t v);
    // Copies text into a field of fieldSize bytes (cut on a character
    // boundary, NUL-ended, rest of the field zeroed), within the message.
    void text(size_t offset, size_t fieldSize, const char* text);

private:
    bool covers(size_t offset, size_t width) const { return offset <= length_ && width <= length_ - offset; }
    uint8_t* data_;
    size_t length_;
};

} // namespace fw2d
