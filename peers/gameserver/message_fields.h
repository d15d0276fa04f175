#pragma once
// The small pieces the fake server's message builders share: a message of
// zeros, a message of one 16-bit value, a text put into a field, a text
// read back from one.
#include "framework2d/net/message_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

// A message of `length` bytes, all 0 after the header.
std::vector<uint8_t> zeroMessage(uint16_t code, size_t length);
// A message of 8 bytes: the header and one 16-bit value.
std::vector<uint8_t> oneU16(uint16_t code, uint16_t value);
// Copies up to `size` bytes of text into a field; the rest stays as it is
// (0 in a fresh message). Unlike the client's writer this may fill the
// whole field, as the server's guild name does; a caller that wants the
// NUL kept passes the field's size less one.
void putField(uint8_t* at, size_t size, std::string_view text);
// The text of a field as the client's reader cuts it (63 bytes at most).
std::string fieldText(const fw2d::MessageReader& r, size_t offset, size_t size);

} // namespace peer
