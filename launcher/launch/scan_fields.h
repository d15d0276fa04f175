#pragma once
// Reading a gateway's line field by field, as the C library's scanner reads
// "%s %d ..." layouts: white space before each field is skipped, a word runs
// to the next white space, a number is an optional sign and digits and stops
// at the first other character (the next field goes on from there), and the
// reading stops at the first field that does not match.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

struct ScannedField {
    std::string word;     // a word field
    int64_t number = 0;   // a number field, clamped to the 64-bit range
};

// `layout` holds one letter per field: 's' a word, 'd' a signed and 'u' an
// unsigned number. Returns the fields read, in order.
std::vector<ScannedField> scanFields(std::string_view line, std::string_view layout);

// The number at the start of a word as the C library's atoi reads it (0
// when there is none), clamped to the 64-bit range.
int64_t leadingNumber(std::string_view word);

} // namespace launcher
