#pragma once
// The upgrade's hold on the registry store's install lock, the one every
// installer holds for its run. The upgrade takes it at its first write into
// the game folder (or the download folder) and keeps it until the values
// it writes are written or it has stopped, so that an installer started
// meanwhile refuses instead of copying into the same folder, and an upgrade
// does not begin under a running installer. It is never held while the
// launcher starts a program: an installer it starts must get it.
//
// The lock is flock() on a file: it belongs to the one opening of that
// file, and a second opening by the same process is refused like anyone
// else's. Whatever the launcher asks of the store while it holds the lock
// goes through this record's lock.
#include "platform/registry/install_run_lock.h"

#include <optional>
#include <utility>

namespace launcher {

class UpgradeWriteLock {
public:
    bool held() const { return lock_.has_value(); }
    // The upgrade held the lock and has let it go: it writes nothing more.
    bool over() const { return over_; }
    const plat::InstallRunLock& lock() const { return *lock_; }

    void hold(plat::InstallRunLock lock)
    {
        lock_ = std::move(lock);
        over_ = false;
    }
    void letGo()
    {
        if (lock_)
            over_ = true;
        lock_.reset();
    }

private:
    std::optional<plat::InstallRunLock> lock_;
    bool over_ = false;
};

} // namespace launcher
