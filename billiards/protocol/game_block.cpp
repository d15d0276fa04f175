/*
 * Reads and writes single fields of a block at byte offsets, keeping each access inside its 512
 * bytes. Numbers and raw bytes are tested whole with fits, while text is clipped on reading but
 * dropped on writing if its field passes the end. Writers report nothing when they drop a field.
 */
#include "billiards/protocol/game_block.h"

#include "platform/encoding/cp949.h"
#include "platform/encoding/little_endian.h"

#include <cstring>

namespace billiards {

namespace {

// Compares the width with the room left rather than adding it to the offset, which could wrap. The
// offset test must come first to keep the subtraction from wrapping: 508 with width 4 fits, 510
// does not.
bool fits(size_t offset, size_t width) { return offset <= kGameMessageSize && width <= kGameMessageSize - offset; }

using plat::loadU32;
using plat::storeU32;

} // namespace

int32_t BlockReader::i32(size_t offset) const
{
    return fits(offset, 4) ? static_cast<int32_t>(loadU32(data_ + offset)) : 0;
}

uint8_t BlockReader::u8(size_t offset) const { return fits(offset, 1) ? data_[offset] : 0; }

float BlockReader::f32(size_t offset) const
{
    if (!fits(offset, 4))
        return 0.0f;
    uint32_t bits = loadU32(data_ + offset);
    float v;
    // Copying the bits keeps NaN and infinity as they came; rejecting them is left to the caller.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string BlockReader::text(size_t offset, size_t width) const
{
    // Both tests protect the arithmetic below: width - 1 would wrap for 0, as would the remaining
    // room for an offset past the end.
    if (width == 0 || offset >= kGameMessageSize)
        return {};
    if (width > kGameMessageSize - offset)
        width = kGameMessageSize - offset;
    const char* src = reinterpret_cast<const char*>(data_) + offset;
    return std::string(src, plat::cp949FitLength(src, width, width - 1));
}

void BlockWriter::i32(size_t offset, int32_t v)
{
    if (fits(offset, 4))
        storeU32(data_ + offset, static_cast<uint32_t>(v));
}

void BlockWriter::u8(size_t offset, uint8_t v)
{
    if (fits(offset, 1))
        data_[offset] = v;
}

void BlockWriter::f32(size_t offset, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (fits(offset, 4))
        storeU32(data_ + offset, bits);
}

void BlockWriter::text(size_t offset, size_t width, std::string_view text)
{
    if (width == 0 || !fits(offset, width))
        return;
    plat::cp949CopyField(reinterpret_cast<char*>(data_) + offset, width, text);
}

void BlockWriter::bytes(size_t offset, std::string_view raw)
{
    // Adds no NUL and clears nothing after the bytes, so what was written there before stays.
    if (fits(offset, raw.size()))
        std::memcpy(data_ + offset, raw.data(), raw.size());
}

} // namespace billiards
