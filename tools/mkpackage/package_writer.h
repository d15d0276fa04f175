#pragma once
// Makes a folder into an installer package: its install list
// ("Torvane.ilx": every file under the folder, by relative path), its setup
// file ("Setup.ini" in CP949, from a UTF-8 template) and the version sidecars
// ("<file>.verinfo") of its shared files; on request it also writes the setup
// file's [Main Registry] values into the registry store, as the installer's
// registry step would, without a window.
//
//   mkpackage [--template FILE] [--only PATH]... [--exclude PATH]... [--verinfo NAME=VERSION,LANGUAGE,CODEPAGE]...
//             [--registry [--install-folder DIR]] PACKAGE_FOLDER
#include "platform/registry/registry_store.h"
#include "setup/config/version_info.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tools {

struct PackageOptions {
    std::filesystem::path folder;
    std::optional<std::filesystem::path> setupTemplate;
    // Relative paths (with slashes) of the files or folders listed (none:
    // everything) and of those left out of the list.
    std::vector<std::string> only;
    std::vector<std::string> excluded;
    std::vector<std::pair<std::string, setup::VersionInfo>> versionInfos;
    bool registry = false;
    // UTF-8; without it the registry step uses the setup file's Default Path.
    std::optional<std::string> installFolder;
};

// Nothing (and a message) for a bad command line.
std::optional<PackageOptions> parsePackageArguments(const std::vector<std::string>& args, std::ostream& err);

// Writes the package files; false (with messages) when any step failed.
// Left out of the list: the setup file, the list itself, sidecars, the
// [Shared File] names (they go to the system folders) and `excluded`.
bool makePackage(const PackageOptions& options, const plat::RegistryStore& store, std::ostream& out,
                 std::ostream& err);

} // namespace tools
