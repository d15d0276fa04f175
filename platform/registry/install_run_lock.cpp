#include "platform/registry/install_run_lock.h"

#include "platform/registry/registry_store.h"
#include "platform/registry/undo_journal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace plat {
namespace fs = std::filesystem;

std::optional<InstallRunLock> InstallRunLock::take(const fs::path& storeFolder, std::chrono::milliseconds patience)
{
    // The store's folder is the user's own, as the store makes it.
    std::error_code ec;
    if (fs::create_directories(storeFolder, ec))
        ::chmod(storeFolder.c_str(), 0700);
    const int fd = ::open((storeFolder / "install.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return InstallRunLock(fd);
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= giveUp)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    return std::nullopt;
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

JournalReplay replayAbandonedRunsUnlessInstalling(RegistryStore& store)
{
    auto lock = InstallRunLock::take(store.folder());
    return lock ? replayAbandonedRuns(store) : JournalReplay{};
}

} // namespace plat
