#pragma once
// WAVE sounds of the billiards client, read as RIFF files chunk by chunk:
// open (the RIFF "WAVE" chunk and the format chunk), find the data chunk,
// read it, close; waveLoad does the whole road. The format handed out is the
// format chunk's 16 bytes, the size of the extra bytes (0 for PCM) and the
// extra bytes. Sizes in the file are outside input: nothing is allocated or
// read beyond the bytes the file has.
#include "platform/sound/wave_format.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace billiards {

// Results (nonzero is failure). The RIFF layer's errors keep the numbers
// its callers knew; the rest are the reader's own.
enum : int32_t {
    WaveOk = 0,
    WaveErrorNotRiffWave = 1,    // the first chunk is not RIFF "WAVE"
    WaveErrorShortFormat = 2,    // a format chunk below 16 bytes, or its extra bytes cut
    WaveErrorCannotOpen = 257,
    WaveErrorCannotRead = 261,
    WaveErrorChunkNotFound = 265,
    WaveErrorNoMemory = 0xE000,
};

// The largest WAVE file read.
constexpr std::size_t waveMaxFileSize = 64u << 20;

struct WaveFormatEx {
    plat::WaveFormat format;
    uint16_t extraSize = 0;
    std::vector<uint8_t> extra;
    // Bytes of the whole record: 18 and the extra bytes.
    std::size_t size() const { return 18 + extra.size(); }
};

// One chunk found in the file: its id, its size, the form type of a RIFF
// chunk, and where its data start.
struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0;
    std::size_t dataOffset = 0;
};

// The open file: its bytes and the read position.
struct WaveFile {
    std::vector<uint8_t> bytes;
    std::size_t position = 0;
    bool open = false;
};

int32_t waveOpen(std::string_view fileName, WaveFile& file, WaveFormatEx& format, RiffChunk& riff);
// The same over bytes already read.
int32_t waveOpenBytes(std::vector<uint8_t> bytes, WaveFile& file, WaveFormatEx& format, RiffChunk& riff);
int32_t waveStartData(WaveFile& file, RiffChunk& data, const RiffChunk& riff);
// Reads min(size, what is left of the data chunk) bytes; the chunk's size
// goes down by them.
int32_t waveRead(WaveFile& file, uint32_t size, uint8_t* buffer, RiffChunk& data, uint32_t& bytesRead);
int32_t waveClose(WaveFile& file, WaveFormatEx& format);

// The whole file: the data size, the format and the data.
int32_t waveLoad(std::string_view fileName, uint32_t& size, WaveFormatEx& format, std::vector<uint8_t>& data);
int32_t waveLoadBytes(std::vector<uint8_t> bytes, uint32_t& size, WaveFormatEx& format, std::vector<uint8_t>& data);

} // namespace billiards
