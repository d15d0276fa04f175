/*
 * Bounds field access by one extent, length_, which the reader settles at construction from the
 * header and the bytes held, and the writer is given. Numeric access asks covers first; text and
 * counts are cut to what remains after their offset. An access that doesn't fit gives 0, an empty
 * text or no write, so a caller that must tell a missing field from a zero one has to compare
 * length().
 */
#include "framework2d/net/message_reader.h"

#include "framework2d/net/wire.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cstring>

namespace fw2d {

MessageReader::MessageReader(const uint8_t* message, size_t available) : data_(message), length_(0)
{
    if (!message)
        return;
    if (available < kPacketHeaderSize) {
        length_ = available;
        return;
    }
    size_t declared = loadU16(message + kHeaderLength);
    // The smaller extent wins: 40 declared with 25 held gives 25. A declared length below the
    // header is raised to the header size, which is known to be held here.
    length_ = declared < kPacketHeaderSize ? kPacketHeaderSize : std::min(declared, available);
}

uint8_t MessageReader::u8(size_t offset) const { return covers(offset, 1) ? data_[offset] : 0; }
uint16_t MessageReader::u16(size_t offset) const { return covers(offset, 2) ? loadU16(data_ + offset) : 0; }
uint32_t MessageReader::u32(size_t offset) const { return covers(offset, 4) ? loadU32(data_ + offset) : 0; }
uint64_t MessageReader::u64(size_t offset) const { return covers(offset, 8) ? loadU64(data_ + offset) : 0; }

size_t MessageReader::text(size_t offset, size_t fieldSize, char* out, size_t outSize) const
{
    if (!out || outSize == 0)
        return 0;
    size_t avail = offset < length_ ? std::min(fieldSize, length_ - offset) : 0;
    const char* src = reinterpret_cast<const char*>(data_) + offset;
    // One byte of out is kept for the NUL, so outSize 1 gives an empty text.
    size_t n = avail ? plat::cp949FitLength(src, avail, outSize - 1) : 0;
    if (n)
        std::memcpy(out, src, n);
    out[n] = '\0';
    return n;
}

size_t MessageReader::textToEnd(size_t offset, char* out, size_t outSize) const
{
    return text(offset, offset < length_ ? length_ - offset : 0, out, outSize);
}

uint32_t MessageReader::clampCount(uint32_t count, size_t first, size_t entrySize, uint32_t capacity) const
{
    // Division drops a partial last entry: with length 33, first 8 and entries of 8 bytes, 25 / 8
    // holds 3, so a count of 5 becomes 3.
    size_t held = (entrySize == 0 || first >= length_) ? 0 : (length_ - first) / entrySize;
    size_t n = std::min<size_t>({count, held, capacity});
    return static_cast<uint32_t>(n);
}

void MessageWriter::u8(size_t offset, uint8_t v)
{
    if (covers(offset, 1))
        data_[offset] = v;
}
void MessageWriter::u16(size_t offset, uint16_t v)
{
    if (covers(offset, 2))
        storeU16(data_ + offset, v);
}
void MessageWriter::u32(size_t offset, uint32_t v)
{
    if (covers(offset, 4))
        storeU32(data_ + offset, v);
}
void MessageWriter::u64(size_t offset, uint64_t v)
{
    if (covers(offset, 8))
        storeU64(data_ + offset, v);
}

void MessageWriter::text(size_t offset, size_t fieldSize, const char* text)
{
    if (offset >= length_ || fieldSize == 0)
        return;
    fieldSize = std::min(fieldSize, length_ - offset);
    plat::cp949CopyField(reinterpret_cast<char*>(data_) + offset, fieldSize, text ? text : "");
}

} // namespace fw2d
