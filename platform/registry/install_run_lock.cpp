#include "platform/registry/install_run_lock.h"

#include "platform/files/error_text.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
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
    return fileErrorText(error);
}

constexpr std::pair<InstallLockHolder, std::string_view> kHolderWords[] = {
    {InstallLockHolder::installer, "installer"},
    {InstallLockHolder::upgrade, "upgrade"},
    {InstallLockHolder::launcher, "launcher"},
};

// The holder's word in the lock file: what it is and its process.
void sayHolder(int fd, InstallLockHolder holder)
{
    std::string word;
    for (const auto& [which, text] : kHolderWords)
        if (which == holder)
            word = std::string(text) + " " + std::to_string(::getpid()) + "\n";
    // Unsaid (a full disk), the holder is waited for as one that has not
    // said yet: nothing worse.
    if (::ftruncate(fd, 0) == 0 && !word.empty())
        (void)!::pwrite(fd, word.data(), word.size(), 0);
}

// Who holds the lock by its word, when that process still lives: a word
// left by a killed holder names a process that is gone.
InstallLockHolder holderOf(int fd)
{
    char buffer[64] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return InstallLockHolder::unknown;
    const std::string_view said(buffer, static_cast<size_t>(n));
    for (const auto& [which, text] : kHolderWords) {
        if (!said.starts_with(std::string(text) + " "))
            continue;
        char* end = nullptr;
        const long pid = std::strtol(buffer + text.size() + 1, &end, 10);
        if (pid <= 0 || end == buffer + text.size() + 1 || *end != '\n')
            return InstallLockHolder::unknown;
        const bool lives = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        return lives ? which : InstallLockHolder::unknown;
    }
    return InstallLockHolder::unknown;
}

// Held until its work is done: not to be waited for.
bool holdsForItsWork(InstallLockHolder holder)
{
    return holder == InstallLockHolder::installer || holder == InstallLockHolder::upgrade;
}

} // namespace

fs::path InstallRunLock::fileIn(const fs::path& storeFolder) { return storeFolder / "install.lock"; }

InstallRunLockAttempt InstallRunLock::attempt(const fs::path& storeFolder, std::chrono::milliseconds patience,
                                              InstallLockHolder as)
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
            sayHolder(fd, as);
            result.outcome = InstallRunLockAttempt::Outcome::taken;
            result.lock = InstallRunLock(fd);
            return result;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            result.why = fileErrorText(error);
            break;
        }
        if (error == EWOULDBLOCK)
            result.holder = holderOf(fd);
        if (error == EWOULDBLOCK && (holdsForItsWork(result.holder) || std::chrono::steady_clock::now() >= giveUp)) {
            result.outcome = InstallRunLockAttempt::Outcome::held;
            break;
        }
        if (error == EWOULDBLOCK)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    return result;
}

std::optional<InstallRunLock> InstallRunLock::take(const fs::path& storeFolder, std::chrono::milliseconds patience,
                                                   InstallLockHolder as)
{
    return std::move(attempt(storeFolder, patience, as).lock);
}

InstallRunLock::~InstallRunLock() { letGo(); }

void InstallRunLock::letGo()
{
    if (fd_ < 0)
        return;
    // The word goes first: whoever finds the lock held meanwhile waits.
    (void)!::ftruncate(fd_, 0);
    ::close(std::exchange(fd_, -1));  // closing lets go of the lock
}

InstallRunLock::InstallRunLock(InstallRunLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstallRunLock& InstallRunLock::operator=(InstallRunLock&& other) noexcept
{
    if (this != &other) {
        letGo();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

} // namespace plat
