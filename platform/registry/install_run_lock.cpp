#include "platform/registry/install_run_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace plat {
namespace fs = std::filesystem;

namespace {

// Why the lock file could not be opened, from open()'s error.
std::string whyNotOpened(const fs::path& file, int error)
{
    struct stat st {};
    if (error == ELOOP && ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return "심볼릭 링크입니다";
    if (error == EISDIR)
        return "폴더입니다";
    return std::strerror(error);
}

} // namespace

fs::path InstallRunLock::fileIn(const fs::path& storeFolder) { return storeFolder / "install.lock"; }

InstallRunLockAttempt InstallRunLock::attempt(const fs::path& storeFolder, std::chrono::milliseconds patience)
{
    InstallRunLockAttempt result;
    result.file = fileIn(storeFolder);
    // The store's folder is the user's own, as the store makes it.
    std::error_code ec;
    if (fs::create_directories(storeFolder, ec))
        ::chmod(storeFolder.c_str(), 0700);
    // Never waited on (a FIFO in its place), never followed (a link to
    // another file), never a terminal.
    const int fd = ::open(result.file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        result.why = whyNotOpened(result.file, errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.why = "일반 파일이 아닙니다";
        ::close(fd);
        return result;
    }
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            result.outcome = InstallRunLockAttempt::Outcome::taken;
            result.lock = InstallRunLock(fd);
            return result;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            result.why = std::strerror(error);
            break;
        }
        if (error == EWOULDBLOCK && std::chrono::steady_clock::now() >= giveUp) {
            result.outcome = InstallRunLockAttempt::Outcome::held;
            break;
        }
        if (error == EWOULDBLOCK)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    return result;
}

std::optional<InstallRunLock> InstallRunLock::take(const fs::path& storeFolder, std::chrono::milliseconds patience)
{
    return std::move(attempt(storeFolder, patience).lock);
}

InstallRunLock::~InstallRunLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing lets go of the lock
}

InstallRunLock::InstallRunLock(InstallRunLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstallRunLock& InstallRunLock::operator=(InstallRunLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

} // namespace plat
