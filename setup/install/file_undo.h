#pragma once
// What one installation run does to the files it installs over, so that a
// run that fails, is cancelled, meets a full disk or is ended from outside
// leaves the game's folder as it found it: a file it replaces is moved
// aside into the run's keep folder first (one rename on the same file
// system), a file or folder it makes is noted, and a shared file it leaves
// waiting for the next start is noted with a copy of the one it replaces.
// Every change is in the run's undo journal (shared with its registry
// values) before it is made, so a run killed outright is put back by the
// next start of the installer or the launcher (plat::replayAbandonedRuns).
#include "platform/registry/undo_files.h"
#include "platform/registry/undo_journal.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace setup {

class FileUndo {
public:
    explicit FileUndo(plat::UndoJournal& journal) : journal_(journal) {}

    // Before the file at `target` is written (replaced or made), in the
    // folder `area` the run writes into, whose keep folder takes what
    // stands there now. What stands there goes aside (a folder stays: the
    // write fails on it as it would have), or that nothing does is noted.
    // False with the error number when it cannot be kept (the journal
    // cannot be written, the file cannot be moved) or the run is over (the
    // undo is closed): the file must then not be written.
    bool beforeWrite(const std::filesystem::path& target, const std::filesystem::path& area, int& error);
    // Before a shared file is left waiting to replace `target` at the next
    // start as `waitingCopy`: a copy of the file there now is kept (the
    // file itself stays in use), and the waiting copy is noted, so that
    // both the line and the copy go and the file comes back even where the
    // replacement was made meanwhile. False as above.
    bool beforeScheduling(const std::filesystem::path& target, const std::filesystem::path& waitingCopy, int& error);
    // Folders just made for the run's files, the outermost first.
    bool madeFolders(const std::vector<std::filesystem::path>& folders);

    // Keep folders in `folder` that a run killed as it finished left (its
    // journal gone) go.
    void clearLeftovers(const std::filesystem::path& folder) const;

    // A point to put back to (putBackSince), before writes that may fail.
    std::size_t mark() const { return records_.size(); }
    // The writes prepared since `mark` did not all happen: what they moved
    // aside goes back now, and what they made goes.
    void putBackSince(std::size_t mark);

    // Puts back everything the run did to the files, the last first. The
    // run is over: the undo is closed. The files that could not be put
    // back; when there are none, the keep folders go once the journal has
    // (forget).
    std::vector<plat::FileNotPutBack> restore();
    // The run finished, or everything is back, and its journal is gone:
    // what it kept goes.
    void forget();
    bool closed() const { return closed_; }

private:
    bool note(const plat::FileUndoRecord& record, int& error);
    // What stands at `target` (its status in `st`): nothing, which is
    // noted as made by the run; something; or a failure (the run is over,
    // the name cannot be looked at, the note cannot be written).
    enum class Found { nothing, something, failed };
    Found look(const std::filesystem::path& target, struct stat& st, int& error);
    // The run's keep folder in `folder`, made on first use.
    std::optional<std::filesystem::path> keepFolder(const std::filesystem::path& folder, int& error);
    // A fresh name in the keep folder for the file at `target`, on the same
    // file system as `target` (in `area` where it can be, else beside
    // `target` itself).
    std::optional<std::filesystem::path> asideFor(const std::filesystem::path& target, const std::filesystem::path& area,
                                                  uint64_t device, int& error);

    plat::UndoJournal& journal_;
    std::vector<plat::FileUndoRecord> records_;
    std::map<std::filesystem::path, std::filesystem::path> keepFolders_;
    unsigned kept_ = 0;
    bool closed_ = false;
};

} // namespace setup
