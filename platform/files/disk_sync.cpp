#include "platform/files/disk_sync.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace {

std::atomic<std::uint64_t>& counter()
{
    static std::atomic<std::uint64_t> count{0};
    return count;
}

bool counted(int result)
{
    counter().fetch_add(1, std::memory_order_relaxed);
    return result == 0;
}

// Opens a folder (or any file) for a sync only; -1 when it cannot.
int openForSync(const std::filesystem::path& path)
{
    return ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC);
}

} // namespace

bool syncFileData(int fd)
{
    return counted(::fdatasync(fd));
}

bool syncFile(int fd)
{
    return counted(::fsync(fd));
}

bool syncFolder(const std::filesystem::path& folder)
{
    const int fd = openForSync(folder);
    if (fd < 0)
        return false;
    const bool synced = syncFile(fd);
    ::close(fd);
    return synced;
}

bool syncFileSystemOf(const std::filesystem::path& anyPath)
{
    std::filesystem::path at = anyPath;
    int fd = openForSync(at);
    while (fd < 0 && errno == ENOENT && at.has_relative_path()) {
        at = at.parent_path();
        fd = openForSync(at);
    }
    if (fd < 0)
        return false;
    const bool synced = counted(::syncfs(fd));
    ::close(fd);
    return synced;
}

std::uint64_t forcedWriteCount()
{
    return counter().load(std::memory_order_relaxed);
}

} // namespace plat
