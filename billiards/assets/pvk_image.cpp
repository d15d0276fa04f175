#include "billiards/assets/pvk_image.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/paths.h"
#include "platform/picture/bmp_decode.h"

#include <new>
#include <memory>
#include <vector>

namespace billiards {

int32_t loadPvkStream(gzFile file, plat::Picture& picture, uint32_t maxTotalSize)
{
    picture.release();
    uint8_t header[plat::bmpFileHeaderSize];
    if (gzread(file, header, sizeof header) != int(sizeof header)) {
        return PvkShortHeader;
    }
    const uint32_t total = plat::loadU32(header + 2);
    // The smallest BMP: the file header and a 40-byte information header.
    if (total < plat::bmpFileHeaderSize + 40) {
        return PvkReadError;
    }
    if (total > maxTotalSize) {
        return PvkOutOfMemory;
    }
    // The whole file in one zero-filled block: header, then the rest.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[total]());
    if (!block) {
        return PvkOutOfMemory;
    }
    std::copy(header, header + sizeof header, block.get());
    // The rest in pieces of 1024 bytes until the stream ends, never past the block.
    uint32_t at = plat::bmpFileHeaderSize;
    while (at < total) {
        const unsigned piece = total - at < 1024 ? total - at : 1024;
        const int got = gzread(file, block.get() + at, piece);
        if (got < 0) {
            return PvkReadError;
        }
        if (got == 0) {
            // The end of the stream; a gzip stream cut short is a read error.
            int code = Z_OK;
            gzerror(file, &code);
            if (code != Z_OK) {
                return PvkReadError;
            }
            break;
        }
        at += uint32_t(got);
    }
    if (!plat::decodeBmp(block.get(), total, picture)) {
        return PvkReadError;
    }
    return PvkLoaded;
}

int32_t loadPvkImage(std::string_view fileName, plat::Picture& picture)
{
    picture.release();
    gzFile file = gzopen(plat::resolvePath(fileName).c_str(), "rb");
    if (file == nullptr) {
        return PvkCannotOpen;
    }
    const int32_t result = loadPvkStream(file, picture);
    gzclose(file);
    return result;
}

} // namespace billiards
