#include "platform/files/folder_reads.h"

#include <atomic>
#include <system_error>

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
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec)
        return false;
    readsCounter().fetch_add(1, std::memory_order_relaxed);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!visit(it->path().filename().string()))
            break;
    }
    return true;
}

std::uint64_t folderReadCount()
{
    return readsCounter().load(std::memory_order_relaxed);
}

} // namespace plat
