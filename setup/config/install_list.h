#pragma once
// `InstallList` ("Torvane.ilx"), the list of files a package copies
// (little-endian): u32 total size in bytes of the listed files, u32 count,
// then per entry a u32 length L and L bytes of a relative path with its
// terminating zero (L at most 260). The list comes with the package, so every
// entry is checked: an entry that cannot be read or names a path outside the
// install folder is reported as such, never read or written past.
#include "setup/config/relative_path.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

inline constexpr const char* installListName = "Torvane.ilx";
// The install list beside an installer in `installerFolder`, its name as
// the disk spells it (the lookup ignores case).
std::filesystem::path installListIn(const std::filesystem::path& installerFolder);
inline constexpr uint32_t maxListedPathBytes = 260;  // with the terminating zero

enum class ListEntryError {
    none,
    runsPastEnd,    // the count promises more than the file holds
    empty,          // L = 0, or a path that names no file
    tooLong,        // L > 260
    noTerminator,   // no zero among the L bytes
    absolute,
    drivePrefix,
    parentFolder,
};

struct InstallListEntry {
    std::string path;  // CP949 bytes with backslashes, without the zero
    ListEntryError error = ListEntryError::none;
};

struct InstallList {
    uint32_t total = 0;  // bytes the files need
    uint32_t count = 0;  // as the header says
    // The entries read: each good or with its error; reading stops after
    // an entry that runs past the end.
    std::vector<InstallListEntry> entries;
};

// Nothing when the bytes are shorter than the 8-byte header.
std::optional<InstallList> readInstallList(std::span<const uint8_t> bytes);
inline std::optional<InstallList> readInstallList(std::string_view bytes)
{
    return readInstallList(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The bytes of a list of these paths (CP949, backslashes; each at most 259
// bytes) with that total.
std::string encodeInstallList(uint32_t total, const std::vector<std::string>& paths);

// Why an entry is refused, in Korean (UTF-8), as the failure box says it.
const char* listEntryErrorText(ListEntryError error);

} // namespace setup
