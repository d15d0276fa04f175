/*
 * Converts version records between their sidecar text and VersionInfo. formatVersionInfo writes
 * the text that parseVersionInfo reads back through the profile reader, and both use the same
 * section name. The four-part version goes through parseFileVersion and formatFileVersion; only a
 * bad version rejects a record.
 */
#include "setup/config/version_info.h"

#include "platform/profile/profile_file.h"

#include <charconv>

namespace setup {
namespace {

constexpr const char* section = "Version Info";

} // namespace

std::optional<uint64_t> parseFileVersion(std::string_view text)
{
    uint64_t version = 0;
    int parts = 0;
    std::size_t pos = 0;
    // The comparison includes the end, so an empty text or a trailing dot as in "1." still yields
    // an empty part, which is refused.
    while (pos <= text.size()) {
        std::size_t dot = text.find('.', pos);
        std::string_view part = text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops quietly at the first non-digit, so the end check is what refuses "3x".
        // The count rises only after the other tests pass, and a fifth part fails.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value > 0xFFFF || ++parts > 4)
            return std::nullopt;
        version = version << 16 | value;
        if (dot == std::string_view::npos)
            break;
        pos = dot + 1;
    }
    // Moves the parts read to the top: "1.2" gives 0x00010002, shifted by 32 to
    // 0x0001000200000000. At least one part has been read here, so the shift is at most 48.
    return version << (16 * (4 - parts));
}

std::string formatFileVersion(uint64_t version)
{
    return std::to_string(version >> 48) + "." + std::to_string((version >> 32) & 0xFFFF) + "." +
           std::to_string((version >> 16) & 0xFFFF) + "." + std::to_string(version & 0xFFFF);
}

std::string formatVersionInfo(const VersionInfo& info)
{
    return std::string("[") + section + "]\n" + "FileVersion=" + formatFileVersion(info.fileVersion) + "\n" +
           "Language=" + std::to_string(info.language) + "\n" + "CodePage=" + std::to_string(info.codePage) + "\n";
}

std::optional<VersionInfo> parseVersionInfo(std::string_view text)
{
    plat::ProfileText profile{std::string(text)};
    auto version = profile.value(section, "FileVersion");
    // A missing FileVersion and a malformed one end the same way, with no record.
    auto parsed = version ? parseFileVersion(*version) : std::nullopt;
    if (!parsed)
        return std::nullopt;
    VersionInfo info;
    info.fileVersion = *parsed;
    // Language and code page are optional and become 0 when absent; the cast keeps the low 16
    // bits.
    info.language = static_cast<uint16_t>(plat::parseProfileInt(profile.value(section, "Language").value_or(""), 0));
    info.codePage = static_cast<uint16_t>(plat::parseProfileInt(profile.value(section, "CodePage").value_or(""), 0));
    return info;
}

} // namespace setup
