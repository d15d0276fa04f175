#include "platform/files/disk_sync.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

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

// Opens a folder for a sync only; -1 when it cannot, or is no folder.
// Only a folder is opened: a FIFO where a recorded folder was would hold
// the opening until something wrote to it, with the install lock held,
// and a device may do anything on an open. No O_NOFOLLOW: a game's folder
// may well be a link to a folder on another disk, and the folder it names
// is the one written.
int openFolderForSync(const std::filesystem::path& folder)
{
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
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
    const int fd = openFolderForSync(folder);
    if (fd < 0)
        return false;
    const bool synced = syncFile(fd);
    ::close(fd);
    return synced;
}

bool syncFileSystemOf(const std::filesystem::path& anyPath)
{
    return FileSystemSyncPoint(anyPath).sync();
}

FileSystemSyncPoint::FileSystemSyncPoint(const std::filesystem::path& folder) : folder_(folder)
{
    // What is not a folder (a file, a FIFO, a name under one) is taken by
    // the folder it lies in, as a folder that is gone is: on the same file
    // system as whatever stands there.
    std::filesystem::path at = folder;
    fd_ = openFolderForSync(at);
    while (fd_ < 0 && (errno == ENOENT || errno == ENOTDIR) && at.has_relative_path()) {
        at = at.parent_path();
        fd_ = openFolderForSync(at);
    }
}

FileSystemSyncPoint::~FileSystemSyncPoint()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileSystemSyncPoint::FileSystemSyncPoint(FileSystemSyncPoint&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1))
{
}

FileSystemSyncPoint& FileSystemSyncPoint::operator=(FileSystemSyncPoint&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        folder_ = std::move(other.folder_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileSystemSyncPoint::sync()
{
    return fd_ >= 0 && counted(::syncfs(fd_));
}

std::uint64_t forcedWriteCount()
{
    return counter().load(std::memory_order_relaxed);
}

} // namespace plat
