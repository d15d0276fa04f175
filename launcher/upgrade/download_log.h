#pragma once
// The download log ("downlog" in the game folder): which files of an
// upgrade have already arrived, so that an interrupted upgrade resumes
// after the last of them. The layout is the class library's archive form,
// little-endian: u16 installed version, u16 target version, the name count
// (u16; 0xFFFF and a u32 above that), then each name as its length (u8;
// 0xFF and a u16; 0xFFFF and a u32) and its bytes, without a terminator.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

struct DownloadLog {
    uint16_t installedVersion = 0;
    uint16_t targetVersion = 0;
    std::vector<std::string> names;  // the finished files, in order

    bool operator==(const DownloadLog&) const = default;
};

std::vector<uint8_t> encodeDownloadLog(const DownloadLog& log);
// Nothing when the bytes end before the log does. Every count and length
// is checked against the bytes that are left before anything is taken.
std::optional<DownloadLog> decodeDownloadLog(const uint8_t* bytes, size_t n);

// The log's file in a folder; reading takes at most 16 MB.
bool writeDownloadLogFile(const std::string& path, const DownloadLog& log);
std::optional<DownloadLog> readDownloadLogFile(const std::string& path);

} // namespace launcher
