#pragma once
// The set a fresh install leaves in the launcher's download folder: the
// launcher fetches the installer there with its setup file, its install
// list and the package's files, starts it and ends. No later start takes
// that set up again, so the installer takes it away when it ends, however
// it ends (installed, declined, cancelled, closed): its own program file,
// the setup file, the install list, the files the list names and the
// sources of the [Shared File] lines, then the folders under the download
// folder that they leave empty. Nothing else: an installer that runs from
// any other folder removes nothing, and a name that leads out of the
// folder or through a link, or names a folder, is left alone.
#include "setup/config/install_state.h"

#include <filesystem>
#include <vector>

namespace setup {

// The files of the set beside the installer (state.installerFolder), as
// they lie on disk, `programFile` first; each exists and lies inside that
// folder without a link on its way.
std::vector<std::filesystem::path> downloadSetFiles(const InstallState& state,
                                                    const std::filesystem::path& programFile);

// Removes the set when the installer's folder is `downloadFolder` and that
// is a folder itself (not a link to another) of the user's own; what it
// removed.
std::vector<std::filesystem::path> removeDownloadSet(const InstallState& state,
                                                     const std::filesystem::path& programFile,
                                                     const std::filesystem::path& downloadFolder);

} // namespace setup
