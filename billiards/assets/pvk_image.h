#pragma once
// Packed pictures (.pvk): a gzip stream whose content is a whole BMP file; a
// file that is not gzip is read as it stands, so a plain BMP loads too.
#include "platform/picture/picture.h"

#include <cstdint>
#include <string_view>

#include <zlib.h>

namespace billiards {

enum : int32_t {
    PvkLoaded = 0,
    PvkCannotOpen = 1,
    PvkShortHeader = 2,  // fewer than 14 bytes
    PvkOutOfMemory = 3,  // also a total size above pvkMaxTotalSize
    PvkReadError = 5,    // also a BMP whose headers do not fit its bytes
};

// The largest BMP a packed picture may hold: a 4096 x 4096 picture of 32
// bits with its headers.
constexpr uint32_t pvkMaxTotalSize = 4096u * 4096u * 4u + 1024u;

// Loads the named file (relative to the program's folder, any case) into
// `picture`; one of the results above. On failure the picture is empty.
int32_t loadPvkImage(std::string_view fileName, plat::Picture& picture);

// The same from an open gzip stream (left open for the caller), with the
// cap on the total size given (the fuzz target keeps it small).
int32_t loadPvkStream(gzFile file, plat::Picture& picture, uint32_t maxTotalSize = pvkMaxTotalSize);

} // namespace billiards
