#pragma once
// What the application hands its main dialog: the settings, the launch
// values the command line filled, where the portal is, the registry store
// that holds the launcher's profile, and the program's folder. One record,
// made fresh by every test.
#include "launcher/launch/command_line.h"
#include "launcher/launch/launcher_settings.h"
#include "platform/registry/registry_store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace launcher {

struct LauncherContext {
    LauncherSettings settings;
    LaunchValues launch;
    PortalTarget target;
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    // The launcher's own folder, with its trailing slash (launcherFolder).
    std::string launcherFolder;
    // SUITE_SCREENSHOT_DIR: a PNG of the dialog at each new status, when set.
    std::string screenshotFolder;
    // Where cross-process messages go ("" = the runtime folder).
    std::string messageFolder;
    // The free bytes of the file system that holds a folder (unset: the
    // file system's own figure; tests give a fake).
    std::function<uint64_t(const std::string& folder)> freeBytes;
};

// The launcher's registry profile: HKCU "Software\Drosk\Pellora".
inline constexpr const char* kProfileCompany = "Drosk";
inline constexpr const char* kProfileApplication = "Pellora";

} // namespace launcher
