#pragma once
// The set a fresh install leaves in the launcher's download folder: the
// launcher fetches the installer there with its setup file, its install
// list and the package's files, starts it and ends. No later start takes
// that set up again, so the installer takes it away: its own program file,
// the setup file, the install list, the files the list names and the
// sources of the [Shared File] lines, then the folders under the download
// folder that they leave empty. Nothing else: an installer that runs from
// any other folder removes nothing, and a name that leads out of the
// folder or through a link, or names a folder, is left alone.
//
// The set is the one the run found at its start, file by file: once the
// run is over (its install lock let go) the launcher may fetch the next
// set into the same folder under the same names, and that set is not this
// run's to take. A file that is no longer the one found stays.
#include "setup/config/install_state.h"
#include "setup/install/file_identity.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace setup {

// The files of the set beside the installer (state.installerFolder), as
// they lie on disk, `programFile` first; each exists and lies inside that
// folder without a link on its way.
std::vector<std::filesystem::path> downloadSetFiles(const InstallState& state,
                                                    const std::filesystem::path& programFile);

class DownloadSet {
public:
    struct File {
        std::filesystem::path path;
        FileIdentity identity;
    };

    // No set: an installer that does not run from the download folder.
    DownloadSet() = default;

    // The set as it lies now, at the run's start, when the installer's
    // folder is `downloadFolder` and that is a folder itself (not a link to
    // another) of the user's own; no set otherwise.
    static DownloadSet found(const InstallState& state, const std::filesystem::path& programFile,
                             const std::filesystem::path& downloadFolder);

    const std::vector<File>& files() const { return files_; }

    // Removes each file of the set that is still the file found, but for
    // those in `kept`, then the folders they leave empty; what it removed.
    // Once: a later call removes nothing.
    std::vector<std::filesystem::path> takeAway(const std::vector<std::filesystem::path>& kept = {});

private:
    std::filesystem::path folder_;
    std::optional<FileIdentity> folderIdentity_;
    std::vector<File> files_;
    bool takenAway_ = false;
};

} // namespace setup
