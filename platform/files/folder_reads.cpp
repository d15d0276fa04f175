#include "platform/files/folder_reads.h"

#include <atomic>
#include <dirent.h>
#include <string>

namespace plat {
namespace fs = std::filesystem;

namespace {

std::atomic<std::uint64_t>& readsCounter()
{
    static std::atomic<std::uint64_t> count{0};
    return count;
}

} // namespace

bool readFolderNames(const fs::path& folder, const std::function<bool(const std::string& name)>& visit)
{
    // The entries' names as the folder gives them, without making a path of
    // each: a folder of thousands is read for a few of them.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    readsCounter().fetch_add(1, std::memory_order_relaxed);
    std::string name;
    while (const dirent* entry = ::readdir(dir)) {
        name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!visit(name))
            break;
    }
    ::closedir(dir);
    return true;
}

std::uint64_t folderReadCount()
{
    return readsCounter().load(std::memory_order_relaxed);
}

} // namespace plat
