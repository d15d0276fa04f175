#pragma once
// Code page 949 text. The programs keep CP949 bytes everywhere (wire, files,
// records); text turns into UTF-8 only at the screen, edit and file-name edges.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 to CP949; characters that CP949 cannot hold become '?'.
std::string utf8ToCp949(std::string_view utf8);
// CP949 to UTF-8; malformed bytes become U+FFFD.
std::string cp949ToUtf8(std::string_view cp949);
// UTF-8 to CP949 when every character has a CP949 form (the bytes read back
// as the same text); nothing otherwise. For names that must not change, such
// as a folder written into a value and found again by it.
std::optional<std::string> exactCp949(std::string_view utf8);
// UTF-8 to CP949 for a person to read, as a name in a box: a character
// without a CP949 form is spelled as its code point ("<U+00EB>") and a byte
// that is no UTF-8 as its value ("<FF>"), where utf8ToCp949 would put a "?"
// that names nothing.
std::string legibleCp949(std::string_view utf8);
// Shorthand for the programs' own Korean texts, written in UTF-8 in the source.
inline std::string cp949(std::string_view utf8) { return utf8ToCp949(utf8); }

// True for a byte that starts a double-byte CP949 character.
constexpr bool isCp949LeadByte(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

// The longest prefix of text (of length len) that fits into maxBytes without
// splitting a double-byte character; stops at a NUL.
std::size_t cp949FitLength(const char* text, std::size_t len, std::size_t maxBytes);

// Copies src into a field of fieldSize bytes, cut on a character boundary,
// always NUL-terminated (fieldSize > 0); the rest of the field is zeroed.
void cp949CopyField(char* field, std::size_t fieldSize, std::string_view src);

} // namespace plat
