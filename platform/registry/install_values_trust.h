#pragma once
// Whether the values installers write into the registry store (a game's
// Version, Path, Exec) can be taken as they stand. They can when no
// installer runs now (it holds the store's install lock: it may have
// written values for files it has not copied yet) and no journal of a run
// that ended half way is left (its values could not be put back). The
// launcher asks before it takes a game for installed and current; an
// installer starts only on such a store, so that no older run's "before"
// is ever put back over the values of a later run that finished.
#include "platform/registry/install_run_lock.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/undo_journal.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct InstallValuesState {
    enum class Kind {
        trusted,            // no installer runs, nothing is left to put back
        runLive,            // an installer runs now, or a launcher's upgrade (holder)
        unfinishedRunLeft,  // a run that ended half way could not be put back
        lockUnusable,       // the install lock cannot be used: nothing is known
    };
    Kind kind = Kind::trusted;
    InstallLockHolder holder = InstallLockHolder::unknown;  // runLive: what holds the lock
    std::filesystem::path lockFile;                  // lockUnusable: the lock file
    std::string why;                                 // lockUnusable: what is wrong with it (UTF-8)
    std::vector<std::filesystem::path> keptJournals;  // unfinishedRunLeft: the journals left (damaged ones too)
};

// A journal whose files or values could not be put back whole is its
// game's (journalConcernsGame): asked with `game`, the values are
// unfinished only when one of the game's is left, or one that cannot be
// read (whose game cannot be told); without, when any is. The game's
// values may be taken while another game's unfinished run is left: its
// values and files are that game's own.

// How long a launcher waits for another one that holds the lock for a
// moment (its replay, its check as it starts a game).
inline constexpr std::chrono::milliseconds kLauncherLockPatience{2000};

// The launcher's question. When no installer runs, puts back what runs
// that ended half way left (holding the lock only for that: every box the
// replay asks for is shown after the lock is let go, so an installer
// started meanwhile is not turned away).
InstallValuesState settleInstallValues(RegistryStore& store, const GameMarks* game = nullptr);
// The same for a caller that holds the lock already (a launcher writing an
// upgrade into a game folder holds it from its first write): asking for
// it again would be refused by the caller's own lock, which belongs to the
// file's other opening. The replay's boxes are shown at once: while the
// caller holds the lock, an installer is to be turned away.
InstallValuesState settleInstallValues(RegistryStore& store, const InstallRunLock& held,
                                       const GameMarks* game = nullptr);

// An installer's start: takes the lock for the run (waiting up to
// `patience` for a launcher's replay), to be let go once the run's outcome
// is settled: its values final and its journal gone, or its values back. The run may start only when `values`
// is trusted; `lock` is then held, and the run's first step puts back what
// earlier runs left, under it (and stops when it cannot: its own values
// would otherwise be put back later by an older run's journal).
struct InstallRunStart {
    InstallValuesState values;
    std::optional<InstallRunLock> lock;
};
InstallRunStart beginInstallRun(RegistryStore& store, std::chrono::milliseconds patience);

// The launcher's question made one step with what it does next: the
// values settled as settleInstallValues does, with the lock taken `as` the
// holder the launcher then is, and kept (`lock`): until the game has
// started (`launcher`: an installer comes either before the question, and
// the game is not started, or after the game has started), or for the
// upgrade's writes (`upgrade`). The lock is kept only when the values are
// trusted and the replay had nothing to tell; a replay that had something
// is told with the lock let go, and the caller goes no further.
InstallRunStart holdInstallValues(RegistryStore& store, InstallLockHolder as, const GameMarks* game = nullptr);

} // namespace plat
