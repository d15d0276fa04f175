#pragma once
// The install folder on disk. The setup file, the folder dialog and the
// registry give it as CP949 text ("~/게임/Pellora", a folder typed relative,
// one stored by an earlier installation); the files, folders, shortcuts and
// programs of the installation are named from the one absolute disk path
// made of it.
#include "setup/config/install_state.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace setup {

// The install folder (CP949) as one absolute disk path, made before
// anything uses it so that the files, the registry values and the programs
// name the same folder: "~" and "~/..." lie under $HOME, any other relative
// folder under the current folder; "." and ".." are taken by name and a
// trailing separator is dropped. The home and current folders are disk
// paths already and stay as they are; only the text is converted, each part
// as plat::diskPathOfName names it. An empty folder stays empty (it is
// unusable).
std::filesystem::path absoluteInstallFolder(std::string_view installFolder);
// Settles the install folder for the rest of the run: installDisk becomes
// the absolute disk path, and installFolder the text that names it again
// wherever it is read back (plat::storedFolderText: "~/..." under the home,
// else the absolute path, in CP949), which the registry values, %EXEPATH%
// and the boxes carry. False when no text names that folder (a folder
// outside the home with a character CP949 lacks): the game could not be
// found again there; installFolder is then left as it was.
bool settleInstallFolder(InstallState& state);
// The folder text (CP949) of a folder typed or chosen in the folder dialog
// (UTF-8): the text itself when CP949 spells it; otherwise the folder it
// names on disk as settleInstallFolder would keep it. Nothing when no text
// names it.
std::optional<std::string> folderTextOfTyped(std::string_view utf8);
// The install folder on disk: the one the folder step made, or, before it,
// the folder text made absolute.
std::filesystem::path installDiskFolder(const InstallState& state);

} // namespace setup
