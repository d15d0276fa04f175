#pragma once
// One installer at a time per registry store. An installer's undo journal
// holds what each value was before its run wrote it; two runs whose writes
// interleave cannot both be put back by such records (whichever order a
// replay takes, one run's "before" is the other's "after"), so a second
// installer does not start while one runs. The launcher's replay at start
// takes the same lock, briefly: a live installer has replayed at its own
// start, and its journal must not be replayed under it.
//
// The lock is flock() on "install.lock" in the store's folder, so a killed
// installer lets go of it with its last descriptor. Its holder writes what
// it is into the file while it holds it ("<holder> <pid>"), so that one who
// finds it held knows whether to wait: a launcher holds it for a moment (its
// replay at start, its check as it starts a game), an installer for its
// run, and a launcher's upgrade for as long as it writes into a game folder.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

// Who holds the lock. `unknown`: a holder that has not said yet (it has
// just taken the lock), or one that is gone and left its word behind.
enum class InstallLockHolder { unknown, installer, upgrade, launcher };

// What came of asking for the lock: taken, held by another process (a
// live installer), or unusable (the lock file cannot be made, opened or
// locked: it is a folder, a FIFO, a symbolic link, the store's folder
// cannot be written...), with the file and the reason.
struct InstallRunLockAttempt;

class InstallRunLock {
public:
    // The lock file of a store's folder.
    static std::filesystem::path fileIn(const std::filesystem::path& storeFolder);
    // Asks for the lock `as` the holder it will be; one held by another
    // process for a moment (a launcher, or a holder that has not said what
    // it is) is asked for again until `patience` has passed. One held by an
    // installer or an upgrade is refused at once: either holds it until its
    // work is done, and whoever comes meanwhile is not to start after it
    // over what it wrote.
    static InstallRunLockAttempt attempt(const std::filesystem::path& storeFolder,
                                         std::chrono::milliseconds patience = std::chrono::milliseconds(0),
                                         InstallLockHolder as = InstallLockHolder::installer);
    // The lock when it could be taken, for either reason of not.
    static std::optional<InstallRunLock> take(const std::filesystem::path& storeFolder,
                                              std::chrono::milliseconds patience = std::chrono::milliseconds(0),
                                              InstallLockHolder as = InstallLockHolder::installer);
    ~InstallRunLock();
    InstallRunLock(InstallRunLock&& other) noexcept;
    InstallRunLock& operator=(InstallRunLock&& other) noexcept;
    InstallRunLock(const InstallRunLock&) = delete;
    InstallRunLock& operator=(const InstallRunLock&) = delete;

private:
    explicit InstallRunLock(int fd) : fd_(fd) {}
    void letGo();
    int fd_ = -1;
};

struct InstallRunLockAttempt {
    enum class Outcome { taken, held, unusable };
    Outcome outcome = Outcome::unusable;
    std::optional<InstallRunLock> lock;  // when taken
    InstallLockHolder holder = InstallLockHolder::unknown;  // when held: who holds it
    std::filesystem::path file;          // the lock file
    std::string why;                     // when unusable: what is wrong with it (UTF-8)
};

} // namespace plat
