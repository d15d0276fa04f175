/*
 * Replaces a file by filling a temporary one in the same folder, syncing it and renaming it over
 * the target, and reads files whole within a size limit. Each step of a write runs only if those
 * before it succeeded, and once the temporary exists a failure removes it. The counter behind the
 * temporary names is the one state kept between calls.
 */
#include "platform/files/atomic_file.h"

#include "platform/files/disk_sync.h"
#include "platform/files/write_all.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

namespace {

// Temporary names carry this marker, the process id and a counter, so that
// two writers never share one and leftovers are easy to recognise.
constexpr std::string_view temporaryMarker = ".partial-";

} // namespace

bool writeFileAtomically(const fs::path& file, std::string_view bytes, const AtomicWriteOptions& options)
{
    static std::atomic<unsigned> counter{0};
    mode_t mode = options.newFileMode;
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    fs::path temporary = file;
    temporary += std::string(temporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The sync comes last so that it covers the mode as well as the bytes before the rename. Until
    // fchmod the file stays 0600, and fchmod, unlike open, is not narrowed by the umask.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, mode) == 0 && syncFile(fd);
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && options.beforeReplace && !options.beforeReplace(temporary))
        ok = false;
    if (ok && ::rename(temporary.c_str(), file.c_str()) == 0) {
        syncFolder(file.parent_path());
        return true;
    }
    savedErrno = errno ? errno : savedErrno;
    ::unlink(temporary.c_str());
    errno = savedErrno;
    return false;
}

std::optional<std::string> readToEnd(int fd, std::size_t maxBytes)
{
    std::string out;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return out;
        // Checked before appending, so `out` never grows past the limit; exactly maxBytes still
        // passes.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            errno = EFBIG;
            return std::nullopt;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> readWholeFile(const fs::path& file, std::size_t maxBytes)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> out = readToEnd(fd, maxBytes);
    // close may change errno, and the caller needs the one from the read, such as EFBIG.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return out;
}

void removeStaleTemporaries(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Any process id matches, so a running writer's temporary would be removed too.
        if (it->path().filename().string().find(temporaryMarker) != std::string::npos)
            fs::remove(it->path(), ec);
    }
}

} // namespace plat
