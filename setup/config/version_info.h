#pragma once
// The version record of a shared file. The package keeps it in a sidecar
// "<file>.verinfo" beside the file (and the installer keeps one beside the
// installed copy), a small profile text:
//
//   [Version Info]
//   FileVersion=4.0.1381.4      four 16-bit parts, most significant first
//   Language=1042               language id of the first translation entry
//   CodePage=949                code page of that entry
//
// A file without a sidecar has no version information.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace setup {

inline constexpr const char* versionInfoSuffix = ".verinfo";

struct VersionInfo {
    uint64_t fileVersion = 0;  // the four parts, 16 bits each
    uint16_t language = 0;
    uint16_t codePage = 0;
    bool operator==(const VersionInfo&) const = default;
};

// "1.2.3.4" (missing parts are 0); nothing for a part that is not a number
// from 0 to 65535 or more than four parts.
std::optional<uint64_t> parseFileVersion(std::string_view text);
std::string formatFileVersion(uint64_t version);

std::string formatVersionInfo(const VersionInfo& info);
// Nothing when the text has no valid FileVersion.
std::optional<VersionInfo> parseVersionInfo(std::string_view text);

} // namespace setup
