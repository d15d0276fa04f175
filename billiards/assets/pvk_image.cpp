#include "billiards/assets/pvk_image.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/paths.h"
#include "platform/picture/bmp_decode.h"

#include <algorithm>
#include <new>
#include <vector>

namespace billiards {

namespace {

// The stream is read in pieces of this many bytes.
constexpr std::size_t pvkReadPiece = 16384;

} // namespace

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
    // The file's bytes as the stream gives them, in pieces, never past the
    // size the header claims: a file holds what it holds, whatever it claims.
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(header, header + sizeof header);
        while (bytes.size() < total) {
            const std::size_t at = bytes.size();
            const unsigned piece = unsigned(std::min<std::size_t>(total - at, pvkReadPiece));
            bytes.resize(at + piece);
            const int got = gzread(file, bytes.data() + at, piece);
            if (got < 0) {
                return PvkReadError;
            }
            bytes.resize(at + std::size_t(got));
            if (got == 0) {
                // The end of the stream; a gzip stream cut short is a read error.
                int code = Z_OK;
                gzerror(file, &code);
                if (code != Z_OK) {
                    return PvkReadError;
                }
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        return PvkOutOfMemory;
    }
    // What the file lacks of its claimed size reads as zero bytes.
    if (!plat::decodeBmp(bytes.data(), bytes.size(), total, picture)) {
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
