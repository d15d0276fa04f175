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
//
// Forcing the journal to the disk is what the undo costs: the changes of a
// batch of files to come are noted together (plan), with one forced write,
// and then made one by one as the copy reaches them.
#include "platform/files/disk_sync.h"
#include "platform/registry/undo_files.h"
#include "platform/registry/undo_journal.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace setup {

// How the run forces the files it wrote to the disk: each file system is
// held from the run's first write there (plat::FileSystemSyncPoint), so
// that forcing it tells of every write of the run that did not reach the
// disk. Tests see through it when each is held and the order of the
// forcing.
struct FileSystemSync {
    std::function<plat::FileSystemSyncPoint(const std::filesystem::path& folder)> hold =
        [](const std::filesystem::path& folder) { return plat::FileSystemSyncPoint(folder); };
    std::function<bool(plat::FileSystemSyncPoint& point)> force = [](plat::FileSystemSyncPoint& point) {
        return point.sync();
    };
};

class FileUndo {
public:
    explicit FileUndo(plat::UndoJournal& journal, FileSystemSync sync = {}) : journal_(journal), sync_(std::move(sync))
    {
    }

    // A write to come: the file at `target`, in the folder `area` the run
    // writes into, after the folders `folders` (outermost first) are made.
    struct PlannedWrite {
        std::filesystem::path target;
        std::filesystem::path area;
        std::vector<std::filesystem::path> folders;
    };
    // Notes the changes of writes to come (the folders to make, the file
    // there now to move aside or the file to make), all with one forced
    // write of the journal. Each is then made by beforeMakingFolder and
    // beforeWrite without a write of its own, while what stands at its
    // target is what was noted. False when they cannot be noted: each is
    // then noted when it comes.
    bool plan(const std::vector<PlannedWrite>& writes);

    // Before the folder is made for the run's files.
    bool beforeMakingFolder(const std::filesystem::path& folder, int& error);
    // Folders about to be made for the run, the outermost first (the
    // install folder and its missing parents).
    bool beforeMakingFolders(const std::vector<std::filesystem::path>& folders);

    // Before the file at `target` is written (replaced or made), in the
    // folder `area` the run writes into, whose keep folder takes what
    // stands there now. What stands there goes aside (a folder stays: the
    // write fails on it as it would have), or that nothing does is noted.
    // False with the error number when it cannot be kept (the journal
    // cannot be written, the file cannot be moved) or the run is over (the
    // undo is closed): the file must then not be written.
    bool beforeWrite(const std::filesystem::path& target, const std::filesystem::path& area, int& error);
    // The file at `target` is to be gone for the rest of the run: moved
    // aside as before a write, and nothing written in its place. A run that
    // does not finish puts it back; one that finishes lets it go with the
    // other kept files.
    bool remove(const std::filesystem::path& target, const std::filesystem::path& area, int& error);
    // Before a shared file is left waiting to replace `target` at the next
    // start as `waitingCopy`: a copy of the file there now is kept (the
    // file itself stays in use), and the waiting copy is noted, so that
    // both the line and the copy go and the file comes back even where the
    // replacement was made meanwhile. False as above.
    bool beforeScheduling(const std::filesystem::path& target, const std::filesystem::path& waitingCopy, int& error);

    // The run's own file, whole as `temporary`, is about to take the name
    // `target` (by a rename, which keeps what tells the file): noted as the
    // run's, so that a put-back removes it and nothing else that takes the
    // name. Not forced (see plat::UndoJournal::recordFileUnforced). False
    // with the error number when it cannot be noted: the file must then
    // not take the name.
    bool beforeNaming(const std::filesystem::path& temporary, const std::filesystem::path& target, int& error);
    // The run is about to write into `folder` before the file it replaces
    // there is kept (a shared file is copied beside its target first): the
    // folder's file system is held from now, as beforeWrite holds it.
    void aboutToWriteIn(const std::filesystem::path& folder) { wroteIn(folder); }

    // A point to put back to (putBackSince), before writes that may fail.
    std::size_t mark() const { return writes_.size(); }
    // The writes prepared since `mark` did not all happen: what they moved
    // aside goes back now, and what they made goes.
    void putBackSince(std::size_t mark);

    // Every file system the run wrote a file on is forced to the disk: as
    // it finishes, so that its new files are there before the old ones it
    // kept may go; once put back, so that the old ones are there again
    // before the journal goes. False when one cannot be.
    bool forceWrittenFiles();

    // Puts back everything the run did to the files, the last first. The
    // run is over: the undo is closed. The files that could not be put
    // back; when there are none, the keep folders go once the journal has
    // (forget).
    std::vector<plat::FileNotPutBack> restore();
    // The run finished, or everything is back: what it kept goes, and its
    // keep folders.
    void forget();
    bool closed() const { return closed_; }

private:
    // Writes `records` into the journal (one forced write) and remembers
    // them; false with the error number when they cannot be written.
    bool note(const std::vector<plat::FileUndoRecord>& records, int& error);
    // The run's keep folder in `folder`, noted and made on first use.
    std::optional<std::filesystem::path> keepFolder(const std::filesystem::path& folder, int& error);
    // The folder whose keep folder takes the file at `target`: `area`
    // where it is on the same file system (a move never copies), else the
    // target's own folder.
    std::filesystem::path keepingFolder(const std::filesystem::path& target, const std::filesystem::path& area,
                                        uint64_t device) const;
    // A fresh name in a keep folder.
    std::filesystem::path freshAside(const std::filesystem::path& keep) { return keep / std::to_string(++kept_); }
    // Moves the file at `target` aside (or notes that nothing is there),
    // using what was planned for it while it still holds.
    bool keepAside(const std::filesystem::path& target, const std::filesystem::path& area, int& error);
    void wroteIn(const std::filesystem::path& folder);

    plat::UndoJournal& journal_;
    FileSystemSync sync_;
    // Every record in the journal, in its order: what a replay would read.
    std::vector<plat::FileUndoRecord> records_;
    // The records each write used, in the order of the writes.
    std::vector<std::size_t> writes_;
    // Noted ahead: the record of each target, and the folders to make.
    std::map<std::filesystem::path, std::size_t> planned_;
    std::set<std::filesystem::path> plannedFolders_;
    std::map<std::filesystem::path, std::filesystem::path> keepFolders_;
    // Each file system the run wrote a file on, held since its first write
    // there, and the folders already counted.
    std::map<uint64_t, plat::FileSystemSyncPoint> writtenFileSystems_;
    std::set<std::filesystem::path> foldersWritten_;
    unsigned kept_ = 0;
    bool closed_ = false;
};

} // namespace setup
