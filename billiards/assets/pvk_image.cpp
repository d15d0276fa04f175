#include "billiards/assets/pvk_image.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/paths.h"
#include "platform/picture/bmp_decode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace billiards {

namespace {

// The stream is read in pieces of at most this many bytes.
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
    // The file's bytes as the stream gives them, never past the size the
    // header claims: a file holds what it holds, whatever it claims. Only
    // the bytes the decoder reads are kept (the headers, then the rows they
    // describe), in one block taken once they are known; what the file lacks
    // of them reads as zero. The rest of the stream is read through, so that
    // a stream cut short is still found.
    bool ended = false;
    // Reads into `to`, which holds `have` bytes, until it holds `want` or the
    // stream ends; false on a read error.
    const auto fill = [&](uint8_t* to, std::size_t& have, std::size_t want) {
        while (!ended && have < want) {
            const unsigned piece = unsigned(std::min<std::size_t>(want - have, pvkReadPiece));
            const int got = gzread(file, to + have, piece);
            if (got < 0) {
                return false;
            }
            if (got == 0) {
                // The end of the stream; a gzip stream cut short is a read error.
                int code = Z_OK;
                gzerror(file, &code);
                if (code != Z_OK) {
                    return false;
                }
                ended = true;
            }
            have += std::size_t(got);
        }
        return true;
    };
    uint8_t start[plat::bmpHeadersEnd];
    std::memcpy(start, header, sizeof header);
    std::size_t held = sizeof header;
    if (!fill(start, held, std::min<std::size_t>(total, sizeof start))) {
        return PvkReadError;
    }
    const std::size_t used = plat::bmpBytesRead(start, held, total);
    std::unique_ptr<uint8_t[]> kept;
    const uint8_t* bytes = start;
    if (used > held && !ended) {
        kept.reset(new (std::nothrow) uint8_t[used]);
        if (!kept) {
            return PvkOutOfMemory;
        }
        std::memcpy(kept.get(), start, held);
        bytes = kept.get();
        if (!fill(kept.get(), held, used)) {
            return PvkReadError;
        }
    }
    std::size_t seen = held;
    if (seen < total && !ended) {
        std::vector<uint8_t> unused(pvkReadPiece);
        while (seen < total && !ended) {
            std::size_t got = 0;
            if (!fill(unused.data(), got, std::min<std::size_t>(total - seen, unused.size()))) {
                return PvkReadError;
            }
            seen += got;
        }
    }
    if (!plat::decodeBmp(bytes, held, total, picture)) {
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
