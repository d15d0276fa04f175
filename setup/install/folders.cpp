#include "setup/install/folders.h"

#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/files/xdg_folders.h"
#include "setup/config/relative_path.h"
#include "setup/install/boxes.h"

#include <cerrno>
#include <sys/stat.h>

namespace setup {
namespace fs = std::filesystem;

fs::path fsPath(std::string_view cp949)
{
    return fs::path(withSlashes(plat::cp949ToUtf8(cp949)));
}

fs::path installPath(std::string_view installFolder)
{
    fs::path path = fs::path(plat::cp949ToUtf8(installFolder));
    std::error_code ec;
    return path.empty() || path.is_absolute() ? path : fs::absolute(path, ec);
}

std::string trimTrailingSeparator(std::string folder)
{
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string absoluteInstallFolder(std::string_view installFolder)
{
    const std::string folder = plat::cp949ToUtf8(installFolder);
    if (folder.empty())
        return std::string(installFolder);
    fs::path path(folder);
    if (folder == "~" || folder.starts_with("~/"))
        path = plat::homeFolder() / folder.substr(std::min<std::size_t>(folder.size(), 2));
    std::error_code ec;
    if (!path.is_absolute()) {
        path = fs::absolute(path, ec);
        if (ec)
            return std::string(installFolder);
    }
    std::string normal = path.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return plat::utf8ToCp949(normal);
}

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
    if (up.empty() || (::stat(up.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode)))
        return FolderState::leafMissing;
    return FolderState::pathMissing;
}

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
        if (part.empty())
            continue;
        prefix /= part;
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (::mkdir(prefix.c_str(), 0755) != 0)
            return false;
    }
    return true;
}

bool makeDirectoryTree(const fs::path& base, std::string_view relative)
{
    fs::path prefix = base;
    for (const std::string& part : pathComponents(relative)) {
        // A folder installed before under another case is the one the
        // files go to; making the list's spelling beside it would split them.
        prefix = plat::diskPathOfName(prefix.string(), part);
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (::mkdir(prefix.c_str(), 0755) != 0) {
            boxes::lastError(errno);
            return false;
        }
    }
    return true;
}

} // namespace setup
