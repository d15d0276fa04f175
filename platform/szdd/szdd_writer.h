#pragma once
// Writes files in the SZDD compressed form: the 14-byte header (signature,
// mode 'A', the missing character, the expanded length), then LZSS data in
// groups of eight items behind a flag byte (bit set: a literal byte; clear:
// a two-byte back-reference to 3..18 bytes at an absolute position of the
// 4096-byte window, which starts filled with blanks at position 4080).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tools {

struct SzddOptions {
    // False writes literals only.
    bool backReferences = true;
    // The last character of the file name that compression replaced by '_'.
    char missingChar = 0;
    // The length the header states; unset: the real one (tests make files
    // that promise more or less than they hold).
    std::optional<uint32_t> statedLength;
};

std::vector<uint8_t> writeSzdd(const uint8_t* bytes, size_t n, const SzddOptions& options = {});

} // namespace tools
