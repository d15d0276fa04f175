#pragma once
// `Setup.ini`, the installer's profile-style setup file (CP949), read with
// the profile rules: every key with its default and its buffer (the buffer
// counts the terminating zero, so a value is cut to one byte less).
#include "setup/config/install_state.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace setup {

inline constexpr const char* setupFileName = "Setup.ini";

struct StringKey {
    const char* section;
    const char* key;
    std::size_t buffer;
};
struct IntKey {
    const char* section;
    const char* key;
    uint32_t defaultValue;
};

// The keys of the setup file (every string key defaults to "").
namespace keys {
inline constexpr StringKey defaultPath{"Main", "Default Path", 259};
inline constexpr IntKey changePath{"Main", "Change Path", 1};
inline constexpr IntKey installCompleteDialog{"Main", "Install Complete Dialog", 1};
inline constexpr StringKey name{"Main", "Name", 99};
inline constexpr StringKey version{"Main", "Version", 49};
inline constexpr StringKey installText{"Main", "Install Text", 199};
inline constexpr IntKey startPageFlag{"Start Page", "Flag", 2};
inline constexpr StringKey startPageUrl{"Start Page", "URLText", 199};
inline constexpr IntKey titleCount{"Title", "Count", 0};
inline constexpr IntKey colourCount{"Color", "Count", 0};
inline constexpr IntKey defaultColour{"Color", "Default Color", 0};
inline constexpr IntKey versionMode{"Version", "Mode", 0};
inline constexpr StringKey versionPath{"Version", "Version Path", 299};
inline constexpr StringKey installPath{"Version", "Install Path", 299};
inline constexpr IntKey versionValue{"Version", "Value", 0};
inline constexpr IntKey mainRegistryCount{"Main Registry", "Count", 0};
inline constexpr IntKey sharedFileCount{"Shared File", "Count", 0};
inline constexpr IntKey programCount{"Program", "Count", 0};
inline constexpr StringKey folderName{"Program", "Folder Name", 260};
inline constexpr IntKey executeFileCount{"Execute File", "Count", 0};
} // namespace keys

// Buffers of the numbered list lines ("1" .. Count).
inline constexpr std::size_t titleLineBuffer = 299;
inline constexpr std::size_t colourLineBuffer = 299;
inline constexpr std::size_t keyLineBuffer = 299;
inline constexpr std::size_t valueLineBuffer = 299;
inline constexpr std::size_t sharedFileLineBuffer = 299;
inline constexpr std::size_t shortcutLineBuffer = 260;
inline constexpr std::size_t commandLineBuffer = 299;

std::string readString(const std::filesystem::path& setupFile, const StringKey& key);
uint32_t readInt(const std::filesystem::path& setupFile, const IntKey& key);
// Count of a list section (0 when missing), such as a [Main Registry] key's.
uint32_t readListCount(const std::filesystem::path& setupFile, std::string_view section);
// Line n ("1", "2", ...) of a list section.
std::string readListLine(const std::filesystem::path& setupFile, std::string_view section, uint32_t n,
                         std::size_t buffer);

// The start-up reading: [Main] and [Start Page] into the state (Default Path
// into installFolder; one that starts with "~/" lies under $HOME).
void readInstallSettings(InstallState& state);

// [Version], read by the version check.
struct VersionSettings {
    int32_t mode = 0;
    std::string versionPath;
    std::string installPath;
    uint32_t value = 0;
};
VersionSettings readVersionSettings(const std::filesystem::path& setupFile);

} // namespace setup
