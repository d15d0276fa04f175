/*
 * Checks the install folder, makes folders and tells which are missing. makeDirectoryTree and
 * planDirectoryTree walk a relative path one component at a time and take each name from a folder
 * name index, so that a plan names folders as the making would; planning changes nothing on the
 * disk. The other functions take a file-system path as it is spelled.
 */
#include "setup/install/folders.h"

#include "platform/encoding/cp949.h"
#include "setup/config/relative_path.h"
#include "setup/install/boxes.h"

#include <cerrno>
#include <sys/stat.h>

namespace setup {
namespace fs = std::filesystem;

std::string trimTrailingSeparator(std::string folder)
{
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// stat follows links, so a link to a folder counts as `exists`. With only /a there, /a/b gives
// leafMissing and /a/b/c gives pathMissing, both with ENOENT in `error`.
FolderState folderState(const fs::path& folder, int& error)
{
    error = 0;
    if (folder.empty()) {
        error = ENOENT;
        return FolderState::unusable;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return FolderState::exists;
        error = ENOTDIR;
        return FolderState::unusable;
    }
    error = errno;
    if (error != ENOENT)
        return FolderState::unusable;
    struct stat parent {};
    fs::path up = folder.parent_path();
    // A single relative name has an empty parent, which stands for the current folder and is taken
    // as there.
    if (up.empty() || (::stat(up.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode)))
        return FolderState::leafMissing;
    return FolderState::pathMissing;
}

// A folder that is already there is a failure too, with EEXIST.
bool makeFolder(const fs::path& folder, int& error)
{
    if (::mkdir(folder.c_str(), 0755) == 0)
        return true;
    error = errno;
    return false;
}

bool makeFolderPath(const fs::path& folder)
{
    fs::path prefix;
    for (const fs::path& part : folder) {
        // A trailing slash yields an empty last part.
        if (part.empty())
            continue;
        prefix /= part;
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        // Levels made before the failing one stay on the disk.
        if (::mkdir(prefix.c_str(), 0755) != 0)
            return false;
    }
    return true;
}

std::optional<fs::path> makeDirectoryTree(const fs::path& base, std::string_view relative, std::vector<fs::path>* made,
                                          int* error, const BeforeMakingFolder& beforeMaking,
                                          plat::FolderNameIndex* names)
{
    plat::FolderNameIndex ownNames;
    plat::FolderNameIndex& index = names ? *names : ownNames;
    fs::path prefix = base;
    for (const std::string& part : pathComponents(relative)) {
        // A folder installed before under another case is the one the
        // files go to; making the list's spelling beside it would split them.
        auto disk = index.diskPathOfName(prefix.string(), part);
        if (!disk)
            return std::nullopt;
        prefix = *disk;
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        int failure = 0;
        // Asked only where no folder stands yet, and before mkdir, so that the caller can note the
        // folder first.
        if (beforeMaking && !beforeMaking(prefix, failure)) {
            if (error)
                *error = failure;
            return std::nullopt;
        }
        if (::mkdir(prefix.c_str(), 0755) != 0) {
            if (error)
                *error = errno;
            else
                boxes::lastError(errno);
            return std::nullopt;
        }
        index.madeFolder(prefix);
        if (made)
            made->push_back(prefix);
    }
    return prefix;
}

std::optional<PlannedTree> planDirectoryTree(const fs::path& base, std::string_view relative,
                                             plat::FolderNameIndex& names)
{
    PlannedTree tree{base, {}};
    for (const std::string& part : pathComponents(relative)) {
        auto disk = names.diskPathOfName(tree.folder.string(), part);
        if (!disk)
            return std::nullopt;
        tree.folder = *disk;
        struct stat st {};
        // Below a missing level the rest is missing too and is not looked up: for a\b\c under /g
        // with only a there, `missing` gets /g/a/b and /g/a/b/c.
        if (!tree.missing.empty() || ::stat(tree.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            tree.missing.push_back(tree.folder);
    }
    return tree;
}

std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        // Looks at a link itself, so a dangling link counts as standing and ends the walk, as does
        // an error other than not found.
        if (std::filesystem::symlink_status(at, ec).type() != std::filesystem::file_type::not_found)
            break;
        missing.insert(missing.begin(), at);
        // The root is its own parent, so the walk would not end there by itself.
        if (at == at.parent_path())
            break;
    }
    return missing;
}

} // namespace setup
