#pragma once
// The files one installation run is about to change, beside its values in
// the same undo journal (undo_journal.h), so that a run that does not
// finish leaves the game's folder as it found it: a file it replaces is
// first moved aside into the run's keep folder, a file or folder it makes
// is noted, and a shared file it leaves waiting for the next start is
// noted with its waiting copy. Each record is in the journal, forced to
// the disk, before the change it covers.
//
// The keep folder is a hidden folder of the folder the run writes into
// (".setup-undo-<run>", where <run> is the journal's own part of its name,
// "undo-<run>.journal"), on the same file system as the files it keeps, so
// that keeping a file is one rename: no copy, no space. Nothing in it lies
// beside the game's own files under a name a person could take for one of
// them.
//
// Lines of the journal (hex keeps every byte of a path as it is):
//   kept <target hex> <aside hex> <device> <inode> <size> <modified ns>
//       the file at target was moved (or copied) to aside, and is that file
//       while these four still hold (a rename keeps them all)
//   made <target hex>            the run makes the file at target
//   folder <path hex>            the run made the folder
//   pending <target hex> <copy hex>
//       the copy waits to replace target at the next start
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What tells a kept file from any other while it lies aside: a
// FileIdentity (platform/files/file_identity.h) but for the status-change
// time, which the move aside itself changes.
struct KeptFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const KeptFileStamp&) const = default;
};

// The stamp of what the name itself is (a link is the link); nothing when
// nothing is there.
std::optional<KeptFileStamp> keptFileStamp(const std::filesystem::path& path);

struct FileUndoRecord {
    enum class Kind { kept, made, folder, pending };
    Kind kind = Kind::made;
    std::filesystem::path target;
    std::filesystem::path aside;  // kept: where the file lies; pending: the waiting copy
    KeptFileStamp stamp;          // kept

    bool operator==(const FileUndoRecord&) const = default;
};

// The line of a record, with its newline.
std::string formatFileUndoRecord(const FileUndoRecord& record);
// The record of a line (without its newline); nothing for a line that is
// no file record.
std::optional<FileUndoRecord> parseFileUndoRecord(std::string_view line);

// What the installer's copy of a file is called while it is written beside
// its target, before it takes the target's name: the target's name, this
// mark and six random characters.
inline constexpr std::string_view kInstallTemporaryMark = ".install-";

// The keep folder of a run in `folder`, and the run a keep folder's name
// names (nothing for a name that is no keep folder's).
inline constexpr std::string_view kKeepFolderPrefix = ".setup-undo-";
std::filesystem::path keepFolderIn(const std::filesystem::path& folder, std::string_view run);
std::optional<std::string> runOfKeepFolder(const std::filesystem::path& folder);

// A file that could not be put back: what the run kept of it, if anything
// is left there, stays where it lies.
struct FileNotPutBack {
    std::filesystem::path target;
    std::optional<std::filesystem::path> keptAt;

    bool operator==(const FileNotPutBack&) const = default;
};

// Puts back what the records did, the last first: a kept file goes back to
// its place over whatever the run left there, a made file goes, a made
// folder goes while it is empty, a waiting copy and its line go; the
// run's temporary copies beside its targets go too. The files that could
// not be put back (the kept one changed or gone meanwhile, or the move
// refused), in the records' order.
std::vector<FileNotPutBack> putBackFiles(const std::vector<FileUndoRecord>& records);

// The keep folders the records name, removed whole: once every file is
// back (or the run finished), nothing in them is anyone's.
void removeKeepFolders(const std::vector<FileUndoRecord>& records);

// Keep folders in `folder` whose run's journal is no longer in
// `journalFolder` are what a run killed as it finished left: they go.
void clearStrayKeepFolders(const std::filesystem::path& folder, const std::filesystem::path& journalFolder);

} // namespace plat
