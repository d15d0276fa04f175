#pragma once
// `createShortcuts`: the [Program] lines as desktop entries. Types 0 and 2
// go into <Programs>/<Folder Name>/, types 1 and 3 onto the desktop, each as
// "<name>.desktop": a program of the install folder with its arguments,
// folder, icon and description (0, 1), or an address (2, 3). The programs
// and desktop folders are the registry's Shell Folders values.
#include "platform/registry/registry_store.h"
#include "setup/config/comma_line.h"
#include "setup/config/install_state.h"
#include "setup/install/install_report.h"
#include "setup/install/shortcut_undo.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace plat {
struct DesktopEntry;
}

namespace setup {

// The desktop entry of one shortcut line, its paths under the install
// folder on disk (`installDisk`); nothing when a path of the line would
// leave its folder (the reason in `problem`).
std::optional<plat::DesktopEntry> shortcutEntry(const ShortcutLine& line, const std::filesystem::path& installDisk,
                                                std::string& problem);

// Makes every shortcut; `showWait` shows and hides the wait dialog around the
// work. With `undo`, every entry written and every folder made for them is
// kept there; once it is closed (the run was ended while the wait dialog or a
// box let events through) nothing more is made.
void createShortcuts(const InstallState& state, const plat::RegistryStore& registry, InstallReport& report,
                     const std::function<void(bool)>& showWait, ShortcutUndo* undo = nullptr);

} // namespace setup
