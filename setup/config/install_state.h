#pragma once
// `InstallState`: what the installer knows while it runs, filled from the
// setup file at start and by the steps. One record, made fresh per run (and
// per test). Texts are CP949 bytes, as the setup file holds them.
#include "setup/config/registry_path.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace setup {

// One [Shared File] line with the size of its source file.
struct SharedFileRecord {
    uint32_t size = 0;  // 0: skip (bad line, missing or unreadable source, 4 GB or more)
    int32_t target = 0; // 0 the Windows folder, 1 the System folder; others are skipped
    std::string name;   // a bare file name
    // Why the line was refused (a name that is not a bare file name), CP949;
    // empty for a good line. Refused lines are reported as failures.
    std::string problem;
};

struct InstallState {
    // The folder that holds the installer, its setup file, its install list
    // and the package's files.
    std::filesystem::path installerFolder;
    std::filesystem::path setupPath;  // installerFolder / "Setup.ini"
    // The install folder, normally without a trailing separator, as the
    // registry values, %EXEPATH% and the texts carry it (CP949).
    std::string installFolder;
    // The same folder on disk (UTF-8), made at the folder step: every file,
    // folder, shortcut and program of the installation is named from it.
    std::filesystem::path installDisk;

    std::string productName;  // [Main] Name
    std::string versionText;  // [Main] Version
    std::string installText;  // [Main] Install Text
    int32_t changePath = 1;
    int32_t installCompleteDialog = 1;
    uint8_t startPageFlag = 2;  // low 8 bits of [Start Page] Flag
    std::string startPageUrl;

    int32_t versionMode = 0;      // [Version] Mode
    uint32_t packageVersion = 0;  // [Version] Value
    RegistryPath versionKey;      // filled by the version check
    RegistryPath installPathKey;

    std::vector<SharedFileRecord> sharedFiles;
    uint32_t listTotal = 0;  // first word of the install list
    bool rebootNeeded = false;
    bool cancelRequested = false;
};

} // namespace setup
