#pragma once
// Expansion of files compressed with the classic "SZDD" LZ scheme (the
// form of compressed files on install media: a 14-byte header with the
// expanded length, then LZSS data over a 4096-byte window). A file without
// the signature is copied as it is. The header's length is the truth: what
// decodes past it is cut off, and fewer bytes than it promises fail.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class ExpandResult {
    Expanded,  // a compressed file, expanded to its full length
    Copied,    // no signature: copied unchanged
    Failed,    // could not read the source or write the target, or bad data
    Short,     // the data ended before the header's length was reached
};

// Expands the file `source` into `target` (created, or emptied, with mode
// 0644; never through a symbolic link). On any result but Expanded and
// Copied the target may hold a part and the caller removes it.
ExpandResult expandFile(const std::string& source, const std::string& target);

// The same over memory; at most `limit` bytes are produced (a header asking
// for more fails).
ExpandResult expandBytes(const uint8_t* bytes, size_t n, std::vector<uint8_t>& out, uint64_t limit = 1u << 26);

// The signature that marks a compressed file (8 bytes).
bool hasSzddSignature(const uint8_t* bytes, size_t n);

} // namespace plat
