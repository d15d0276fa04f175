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
// installer lets go of it with its last descriptor.
#include "platform/registry/undo_journal.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace plat {

class RegistryStore;

class InstallRunLock {
public:
    // The lock, when no other process holds it; held ones are tried again
    // until `patience` has passed (a launcher holds it only for its replay).
    static std::optional<InstallRunLock> take(const std::filesystem::path& storeFolder,
                                              std::chrono::milliseconds patience = std::chrono::milliseconds(0));
    ~InstallRunLock();
    InstallRunLock(InstallRunLock&& other) noexcept;
    InstallRunLock& operator=(InstallRunLock&& other) noexcept;
    InstallRunLock(const InstallRunLock&) = delete;
    InstallRunLock& operator=(const InstallRunLock&) = delete;

private:
    explicit InstallRunLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// The launcher's start: puts back the runs that ended without finishing,
// unless an installer runs now (it did so at its start): what the replay
// found and did; nothing replayed while an installer runs.
JournalReplay replayAbandonedRunsUnlessInstalling(RegistryStore& store);

} // namespace plat
