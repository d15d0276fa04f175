/*
 * Takes a file's stat fields as a snapshot to compare later. One function asks about the name
 * itself with lstat, the other opens it and asks the descriptor, so its answer is about the very
 * file that opened.
 */
#include "platform/files/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileIdentity identityOfStat(const struct stat& st)
{
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

} // namespace

std::optional<FileIdentity> nameIdentity(const std::filesystem::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return identityOfStat(st);
}

std::optional<FileIdentity> readableFileIdentity(const std::filesystem::path& path)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; this way it opens and S_ISREG
    // turns it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!plain)
        return std::nullopt;
    return identityOfStat(st);
}

} // namespace plat
