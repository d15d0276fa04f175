/*
 * Reads WAVE sounds by walking the chunks of a RIFF file held whole in memory. waveLoad runs the
 * full path: readFile fetches the bytes, waveOpenBytes checks the RIFF header and parses the
 * format, waveStartData finds the samples and waveRead copies them out. The steps share the
 * WaveFile, whose position each one moves, and the RIFF chunk filled in by opening bounds the
 * later search for data. A caller taking the steps singly must keep that order, because waveRead
 * copies from wherever the position stands. Chunk sizes are checked against or cut to the bytes
 * present before they are used to copy.
 */
#include "billiards/assets/wave_file.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/paths.h"

#include <cstring>
#include <fstream>

namespace billiards {

namespace {

// Puts the first character in the lowest byte, matching what loadU32 gives for the same four bytes
// in a file: "RIFF" becomes 0x46464952. The parameter type admits just four characters and the
// terminator.
constexpr uint32_t fourCc(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}


// Reads the chunk header at the file's position; its data must start inside the file.
bool descend(WaveFile& file, RiffChunk& chunk)
{
    const std::size_t at = file.position;
    // The length is tested first because the subtraction is unsigned and would wrap for a file
    // under 8 bytes. A header in the very last 8 bytes is accepted, with its data starting at the
    // file's end; the declared size is not checked here.
    if (file.bytes.size() < 8 || at > file.bytes.size() - 8) {
        return false;
    }
    chunk.id = plat::loadU32(file.bytes.data() + at);
    chunk.size = plat::loadU32(file.bytes.data() + at + 4);
    chunk.dataOffset = at + 8;
    file.position = chunk.dataOffset;
    return true;
}

// The end of a chunk's data, cut to the file.
std::size_t chunkEnd(const WaveFile& file, const RiffChunk& chunk)
{
    // The sum is made in 64 bits so that a huge size cannot wrap where size_t has 32: offset 44
    // plus 0xFFFFFFF0 is 4294967324, which is then cut to the file's length.
    const uint64_t end = uint64_t(chunk.dataOffset) + chunk.size;
    return end > file.bytes.size() ? file.bytes.size() : std::size_t(end);
}

// Finds the chunk `id` among the chunks from the file's position to `end`;
// the position is then at its data.
bool findChunk(WaveFile& file, uint32_t id, std::size_t end, RiffChunk& chunk)
{
    while (file.position + 8 <= end) {
        if (!descend(file, chunk)) {
            return false;
        }
        // A match is returned before its size is compared with `end`, so callers must check the
        // size themselves. When the search fails, `chunk` may hold the last header passed and the
        // position has moved.
        if (chunk.id == id) {
            return true;
        }
        // Chunks are padded to an even size.
        const uint64_t next = uint64_t(chunk.dataOffset) + chunk.size + (chunk.size & 1u);
        if (next > end) {
            return false;
        }
        // `next` lies at least 8 bytes past the header just read, so even a run of empty chunks
        // brings the loop to its end.
        file.position = std::size_t(next);
    }
    return false;
}

bool readFile(std::string_view fileName, std::vector<uint8_t>& bytes)
{
    std::ifstream in(plat::resolvePath(fileName), std::ios::binary);
    if (!in) {
        return false;
    }
    char buffer[65536];
    // The last block is usually short, which makes read fail although gcount is positive; without
    // the second test it would be lost. A file of 70,000 bytes arrives as 65,536 and then 4,464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // Tested after each block, so at most one block beyond the limit is held before giving up.
        // A file of exactly waveMaxFileSize bytes passes.
        if (bytes.size() > waveMaxFileSize) {
            return false;
        }
    }
    return true;
}

// Clears the file and the format before handing back the error, so a caller does not see a
// half-filled format.
int32_t fail(WaveFile& file, WaveFormatEx& format, int32_t result)
{
    waveClose(file, format);
    return result;
}

} // namespace

int32_t waveOpenBytes(std::vector<uint8_t> bytes, WaveFile& file, WaveFormatEx& format, RiffChunk& riff)
{
    format = WaveFormatEx{};
    file = WaveFile{};
    file.bytes = std::move(bytes);
    file.open = true;
    // The tests run in this order for a reason: descend leaves the position within the file, so
    // the subtraction after it cannot wrap, and the 4 bytes it asks for are the form type read
    // next.
    if (!descend(file, riff) || riff.id != fourCc("RIFF") || file.bytes.size() - file.position < 4) {
        return fail(file, format, WaveErrorNotRiffWave);
    }
    riff.formType = plat::loadU32(file.bytes.data() + file.position);
    if (riff.formType != fourCc("WAVE")) {
        return fail(file, format, WaveErrorNotRiffWave);
    }
    file.position += 4;
    RiffChunk fmt;
    if (!findChunk(file, fourCc("fmt "), chunkEnd(file, riff), fmt)) {
        return fail(file, format, WaveErrorChunkNotFound);
    }
    const std::size_t fmtEnd = chunkEnd(file, fmt);
    // Both the declared size and the bytes really present must cover the 16 fixed bytes, as the
    // loads below read them without further checks.
    if (fmt.size < 16 || fmtEnd - file.position < 16) {
        return fail(file, format, WaveErrorShortFormat);
    }
    const uint8_t* p = file.bytes.data() + file.position;
    format.format.formatTag = plat::loadU16(p);
    format.format.channels = plat::loadU16(p + 2);
    format.format.samplesPerSec = plat::loadU32(p + 4);
    format.format.avgBytesPerSec = plat::loadU32(p + 8);
    format.format.blockAlign = plat::loadU16(p + 12);
    format.format.bitsPerSample = plat::loadU16(p + 14);
    file.position += 16;
    // For PCM anything after the 16 bytes is ignored and the extra size stays 0. Another format
    // must carry the two-byte extra size; without it the result is WaveErrorCannotRead, while
    // extra bytes that overrun the chunk give WaveErrorShortFormat.
    if (format.format.formatTag != plat::WAVE_FORMAT_PCM) {
        if (fmtEnd - file.position < 2) {
            return fail(file, format, WaveErrorCannotRead);
        }
        format.extraSize = plat::loadU16(file.bytes.data() + file.position);
        file.position += 2;
        if (fmtEnd - file.position < format.extraSize) {
            return fail(file, format, WaveErrorShortFormat);
        }
        format.extra.assign(file.bytes.begin() + std::ptrdiff_t(file.position),
                            file.bytes.begin() + std::ptrdiff_t(file.position + format.extraSize));
    }
    // Out of the format chunk, past its padding.
    file.position = std::size_t(uint64_t(fmt.dataOffset) + fmt.size + (fmt.size & 1u) > file.bytes.size()
                                    ? file.bytes.size()
                                    : fmt.dataOffset + fmt.size + (fmt.size & 1u));
    return WaveOk;
}

int32_t waveOpen(std::string_view fileName, WaveFile& file, WaveFormatEx& format, RiffChunk& riff)
{
    std::vector<uint8_t> bytes;
    // A file over the size limit is reported in the same way as one that cannot be opened.
    if (!readFile(fileName, bytes)) {
        format = WaveFormatEx{};
        file = WaveFile{};
        return WaveErrorCannotOpen;
    }
    return waveOpenBytes(std::move(bytes), file, format, riff);
}

int32_t waveStartData(WaveFile& file, RiffChunk& data, const RiffChunk& riff)
{
    if (!file.open) {
        return WaveErrorCannotRead;
    }
    // Just after the form type.
    file.position = riff.dataOffset + 4 > file.bytes.size() ? file.bytes.size() : riff.dataOffset + 4;
    if (!findChunk(file, fourCc("data"), chunkEnd(file, riff), data)) {
        return WaveErrorChunkNotFound;
    }
    return WaveOk;
}

int32_t waveRead(WaveFile& file, uint32_t size, uint8_t* buffer, RiffChunk& data, uint32_t& bytesRead)
{
    bytesRead = 0;
    if (!file.open) {
        return WaveErrorCannotRead;
    }
    const uint32_t wanted = size < data.size ? size : data.size;
    // A short file fails as a whole: nothing is copied, and the position and the chunk's size stay
    // as they were. The first test keeps the subtraction from wrapping.
    if (file.position > file.bytes.size() || file.bytes.size() - file.position < wanted) {
        // The file ends before the chunk does.
        return WaveErrorCannotRead;
    }
    // An empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
    if (wanted > 0) {
        std::memcpy(buffer, file.bytes.data() + file.position, wanted);
    }
    file.position += wanted;
    // Moves in step with the position, so the next call continues where this one stopped and sees
    // what is left: 8 becomes 3 after a read of 5.
    data.size -= wanted;
    bytesRead = wanted;
    return WaveOk;
}

int32_t waveClose(WaveFile& file, WaveFormatEx& format)
{
    format = WaveFormatEx{};
    file = WaveFile{};
    return WaveOk;
}

int32_t waveLoadBytes(std::vector<uint8_t> bytes, uint32_t& size, WaveFormatEx& format, std::vector<uint8_t>& data)
{
    size = 0;
    data.clear();
    WaveFile file;
    RiffChunk riff, chunk;
    int32_t result = waveOpenBytes(std::move(bytes), file, format, riff);
    if (result != WaveOk) {
        return result;
    }
    result = waveStartData(file, chunk, riff);
    if (result != WaveOk) {
        return fail(file, format, result);
    }
    // The data chunk cannot hold more than the file has after it.
    if (chunk.size > file.bytes.size() - file.position) {
        return fail(file, format, WaveErrorCannotRead);
    }
    data.resize(chunk.size);
    uint32_t got = 0;
    // The requested size is passed by value while waveRead lowers chunk.size to 0, so the byte
    // count is taken from `got` and not from the chunk afterwards.
    result = waveRead(file, chunk.size, data.data(), chunk, got);
    if (result != WaveOk) {
        data.clear();
        return fail(file, format, result);
    }
    size = got;
    file = WaveFile{};  // only the file is closed: the format and data are the caller's
    return WaveOk;
}

int32_t waveLoad(std::string_view fileName, uint32_t& size, WaveFormatEx& format, std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes;
    if (!readFile(fileName, bytes)) {
        size = 0;
        format = WaveFormatEx{};
        data.clear();
        return WaveErrorCannotOpen;
    }
    return waveLoadBytes(std::move(bytes), size, format, data);
}

} // namespace billiards
