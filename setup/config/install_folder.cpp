#include "setup/config/install_folder.h"

#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/files/xdg_folders.h"
#include "setup/config/relative_path.h"

#include <algorithm>

namespace setup {
namespace fs = std::filesystem;

namespace {

// `text` (CP949, relative) under the disk folder `base`: each part as
// plat::diskPathOfName names it; a text with "." or ".." parts is first
// made plain, as such a folder was typed, not listed.
fs::path underDiskFolder(const fs::path& base, std::string_view text)
{
    fs::path plain = fs::path(withSlashes(text)).lexically_normal();
    std::string rest = plain.string();
    if (rest == ".")
        return base;
    if (auto disk = plat::diskPathOfName(base.string(), rest))
        return *disk;
    return (base / plat::cp949ToUtf8(rest)).lexically_normal();
}

} // namespace

fs::path absoluteInstallFolder(std::string_view installFolder)
{
    if (installFolder.empty())
        return {};
    std::string text(installFolder);
    fs::path base;
    if (text == "~" || text.starts_with("~/") || text.starts_with("~\\")) {
        base = plat::homeFolder();
        text = text.substr(std::min<std::size_t>(text.size(), 2));
    } else if (text.front() == '/' || text.front() == '\\') {
        base = "/";
        text = text.substr(text.find_first_not_of("/\\") == std::string::npos ? text.size() : text.find_first_not_of("/\\"));
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
        if (ec)
            return {};
    }
    std::string normal = (text.empty() ? base : underDiskFolder(base, text)).string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

bool settleInstallFolder(InstallState& state)
{
    state.installDisk = absoluteInstallFolder(state.installFolder);
    if (state.installDisk.empty())
        return true;  // unusable: the folder step says so
    auto text = plat::storedFolderText(state.installDisk);
    if (!text)
        return false;
    state.installFolder = *text;
    return true;
}

std::optional<std::string> folderTextOfTyped(std::string_view utf8)
{
    if (auto exact = plat::exactCp949(utf8))
        return exact;
    // The text cannot be written as it stands; the folder it names can be,
    // when it lies under the home. Made absolute as absoluteInstallFolder
    // does, on the UTF-8 text.
    std::string text(utf8);
    fs::path disk;
    if (text == "~" || text.starts_with("~/")) {
        disk = plat::homeFolder() / text.substr(std::min<std::size_t>(text.size(), 2));
    } else if (text.starts_with("/")) {
        disk = text;
    } else {
        std::error_code ec;
        disk = fs::current_path(ec) / text;
        if (ec)
            return std::nullopt;
    }
    return plat::storedFolderText(disk.lexically_normal());
}

fs::path installDiskFolder(const InstallState& state)
{
    return state.installDisk.empty() ? absoluteInstallFolder(state.installFolder) : state.installDisk;
}

} // namespace setup
