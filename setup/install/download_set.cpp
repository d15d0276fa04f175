#include "setup/install/download_set.h"

#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/files/own_folder.h"
#include "platform/files/paths.h"
#include "setup/config/install_list.h"
#include "setup/config/setup_file.h"
#include "setup/install/disk_space.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace setup {
namespace fs = std::filesystem;
namespace {

// `path` names a plain file (or a link, itself) inside `folder`, reached
// through real folders only: removing it cannot touch anything elsewhere.
bool plainFileWithin(const fs::path& folder, const fs::path& path)
{
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return false;
    fs::path walked = folder;
    struct stat st {};
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (*part == "." || *part == "..")
            return false;
        walked /= *part;
        if (::lstat(walked.c_str(), &st) != 0)
            return false;
        const bool last = std::next(part) == relative.end();
        if (!last && !S_ISDIR(st.st_mode))
            return false;
    }
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

void addSetFile(std::vector<fs::path>& files, const fs::path& folder, const fs::path& path)
{
    if (plainFileWithin(folder, path) && std::find(files.begin(), files.end(), path) == files.end())
        files.push_back(path);
}

} // namespace

std::vector<fs::path> downloadSetFiles(const InstallState& state, const fs::path& programFile)
{
    const fs::path& folder = state.installerFolder;
    std::vector<fs::path> files;
    addSetFile(files, folder, programFile);
    addSetFile(files, folder, plat::resolvePath((folder / setupFileName).string()));
    const fs::path list = installListIn(folder);
    addSetFile(files, folder, list);
    if (auto bytes = plat::readWholeFile(list, 64u << 20)) {
        if (auto entries = readInstallList(*bytes)) {
            for (const InstallListEntry& entry : entries->entries) {
                if (entry.error != ListEntryError::none)
                    continue;
                if (auto disk = plat::diskPathOfName(folder.string(), entry.path))
                    addSetFile(files, folder, *disk);
            }
        }
    }
    // The shared files' sources are named by the setup file, read afresh:
    // a run that ended before its folder step has not read them.
    InstallState shared = state;
    readSharedFileList(shared);
    for (const SharedFileRecord& record : shared.sharedFiles) {
        if (!record.problem.empty())
            continue;
        if (auto disk = plat::diskPathOfName(folder.string(), record.name))
            addSetFile(files, folder, *disk);
    }
    return files;
}

DownloadSet DownloadSet::found(const InstallState& state, const fs::path& programFile, const fs::path& downloadFolder)
{
    // Only the folder the launcher fetches sets into, as it accepts it: a
    // folder itself, the user's own. A download folder that is a link leads
    // to the person's own folder, which holds no set of the launcher's,
    // however alike its files look.
    std::error_code error;
    DownloadSet set;
    if (!plat::isOwnRealFolder(downloadFolder) || !fs::equivalent(state.installerFolder, downloadFolder, error) ||
        error)
        return set;
    set.folder_ = state.installerFolder.lexically_normal();
    set.folderIdentity_ = nameIdentity(set.folder_);
    for (const fs::path& file : downloadSetFiles(state, programFile)) {
        if (auto identity = nameIdentity(file))
            set.files_.push_back(File{file, *identity});
    }
    return set;
}

std::vector<fs::path> DownloadSet::takeAway(const std::vector<fs::path>& kept)
{
    if (takenAway_ || files_.empty())
        return {};
    takenAway_ = true;
    // The folder is still the one found (its times change with what comes
    // and goes in it), the user's own and no link.
    const std::optional<FileIdentity> folderNow = nameIdentity(folder_);
    if (!plat::isOwnRealFolder(folder_) || !folderNow || !folderIdentity_ ||
        folderNow->device != folderIdentity_->device || folderNow->inode != folderIdentity_->inode)
        return {};
    std::vector<fs::path> removed;
    std::error_code error;
    for (const File& file : files_) {
        const bool keep = std::any_of(kept.begin(), kept.end(), [&](const fs::path& k) {
            return k.lexically_normal() == file.path.lexically_normal();
        });
        if (keep || !plainFileWithin(folder_, file.path) || nameIdentity(file.path) != file.identity)
            continue;
        if (!fs::remove(file.path, error))
            continue;
        removed.push_back(file.path);
        // The folders the file leaves empty go too, up to the download
        // folder itself; one that still holds something is not the set's.
        for (fs::path parent = file.path.lexically_normal().parent_path();
             parent != folder_ && parent.native().starts_with(folder_.native() + "/"); parent = parent.parent_path()) {
            if (!fs::remove(parent, error))
                break;
        }
    }
    return removed;
}

} // namespace setup
