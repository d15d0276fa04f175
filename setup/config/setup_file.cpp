/*
 * Reads the setup file through the platform's profile functions, with section, key, buffer and
 * default taken from the records in keys. readInstallSettings fills the shared InstallState and
 * needs setupPath set beforehand; readVersionSettings returns a record of its own and leaves the
 * state alone.
 */
#include "setup/config/setup_file.h"

#include "platform/encoding/cp949.h"
#include "platform/files/xdg_folders.h"
#include "platform/profile/profile_file.h"

namespace setup {

std::string readString(const std::filesystem::path& setupFile, const StringKey& key)
{
    // The buffer size includes the zero: the 99 of Name leaves at most 98 bytes of text.
    return plat::profileString(setupFile, key.section, key.key, "", key.buffer);
}

uint32_t readInt(const std::filesystem::path& setupFile, const IntKey& key)
{
    return plat::profileInt(setupFile, key.section, key.key, key.defaultValue);
}

uint32_t readListCount(const std::filesystem::path& setupFile, std::string_view section)
{
    return plat::profileInt(setupFile, section, "Count", 0);
}

std::string readListLine(const std::filesystem::path& setupFile, std::string_view section, uint32_t n,
                         std::size_t buffer)
{
    return plat::profileString(setupFile, section, std::to_string(n), "", buffer);
}

void readInstallSettings(InstallState& state)
{
    const auto& file = state.setupPath;
    // "~/..." stays as written: the folder step puts it under $HOME on disk,
    // where the home folder's name is kept as it is.
    state.installFolder = readString(file, keys::defaultPath);
    state.changePath = static_cast<int32_t>(readInt(file, keys::changePath));
    state.installCompleteDialog = static_cast<int32_t>(readInt(file, keys::installCompleteDialog));
    state.productName = readString(file, keys::name);
    state.versionText = readString(file, keys::version);
    state.installText = readString(file, keys::installText);
    // Only the low byte is kept: 258 (0x102) becomes 2, the same as the default.
    state.startPageFlag = static_cast<uint8_t>(readInt(file, keys::startPageFlag) & 0xFF);
    state.startPageUrl = readString(file, keys::startPageUrl);
}

VersionSettings readVersionSettings(const std::filesystem::path& setupFile)
{
    VersionSettings v;
    // readInt is unsigned, so 4294967295 becomes -1 in the signed mode.
    v.mode = static_cast<int32_t>(readInt(setupFile, keys::versionMode));
    v.versionPath = readString(setupFile, keys::versionPath);
    v.installPath = readString(setupFile, keys::installPath);
    v.value = readInt(setupFile, keys::versionValue);
    return v;
}

} // namespace setup
