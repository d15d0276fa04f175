#pragma once
// The files one installation run is about to change, beside its values in
// the same undo journal (undo_journal.h), so that a run that does not
// finish leaves the game's folder as it found it: a file it replaces is
// first moved aside into the run's keep folder, a file or folder it makes
// is noted, and a shared file it leaves waiting for the next start is
// noted with its waiting copy. Each record is in the journal, forced to
// the disk, before the change it covers; a batch of records may be forced
// at once before the changes they cover, and a record whose change never
// came puts back nothing (a file noted as kept but never moved is still in
// its place, one noted as made but never written is not there).
//
// A name noted as made may be taken by someone else's file before the run
// comes to it, or after the run is ended: a file the run makes is noted as
// the run's own (its inode, size and time, which the temporary copy has
// before it takes the name and keeps after) just before it takes its name.
// That note is not forced: a kill leaves it in the journal, and the next
// forced write takes it to the disk. A put-back removes a made file only
// while it is one the run wrote, and leaves any other where it stands,
// untold: it is not the run's. (Journals of earlier versions note no file
// the run wrote; of theirs, whatever stands at a made name goes.)
//
// The keep folder is a hidden folder of the folder the run writes into
// (".setup-undo-<run>", where <run> is the journal's own part of its name,
// "undo-<run>.journal"), on the same file system as the files it keeps, so
// that keeping a file is one rename: no copy, no space. It is noted as a
// folder the run makes before it is made, and it is only ever emptied by
// what the records name, then removed while empty: nothing else in it, or
// in any folder of that name, is ever deleted.
//
// Lines of the journal:
//   kept <target> <aside> <device> <inode> <size> <modified ns>
//       the file at target was moved (or copied) to aside, and is that file
//       while inode, size and time still hold (a rename keeps them all; the
//       device number is not compared: a disk can come back under another)
//   made <target>                the run makes the file at target
//   wrote <target> <device> <inode> <size> <modified ns>
//                                the run's file about to take the name
//   folder <path>                the run makes the folder
//   pending <target> <copy>      the copy waits to replace target at the
//                                next start
// A path is written as its bytes, "%" and two hex digits standing for a
// blank, a control character or "%" itself; one beginning "./" is relative
// to the folder of the record's target. Journals of earlier versions wrote
// every path as hex pairs, which begins with neither "/" nor ".": both read.
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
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
    // The same file, wherever its disk is mounted now: after a restart a
    // disk can come back under another device number (another loop or
    // block device name, a network or user-space home), with the same
    // inodes, sizes and times. A kept file lies in its run's own keep
    // folder, on the file system of the file it was.
    bool sameFileAs(const KeptFileStamp& other) const
    {
        return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
};

// The stamp of what the name itself is (a link is the link); nothing when
// nothing is there.
std::optional<KeptFileStamp> keptFileStamp(const std::filesystem::path& path);
// The stamp of what lstat() told of a name.
KeptFileStamp keptFileStamp(const struct stat& status);

struct FileUndoRecord {
    enum class Kind { kept, made, folder, pending, wrote };
    Kind kind = Kind::made;
    std::filesystem::path target;
    std::filesystem::path aside;  // kept: where the file lies; pending: the waiting copy
    KeptFileStamp stamp;          // kept: the file kept; wrote: the file the run wrote

    bool operator==(const FileUndoRecord&) const = default;
};

// The line of a record, with its newline.
std::string formatFileUndoRecord(const FileUndoRecord& record);
// The record of a line (without its newline); nothing for a line that is
// no file record.
std::optional<FileUndoRecord> parseFileUndoRecord(std::string_view line);
// What a put-back needs of a `wrote` line: the stamp of the file the run
// wrote (where it lies, the run's other records say), read at a fraction of
// parseFileUndoRecord's cost, which a journal of tens of thousands of files
// makes count; its target is left empty. Nothing for a line that
// parseFileUndoRecord does not read as a `wrote` record.
std::optional<FileUndoRecord> parseWrittenFile(std::string_view line);

// A path (or any bytes but a zero) as one blank-free field of a journal
// line, and back: nothing for a field that is neither such a field nor
// hex pairs. `relativeTo`, when not empty, is the folder a "./" field is
// relative to.
std::string journalPathField(const std::filesystem::path& path);
std::optional<std::filesystem::path> pathOfJournalField(std::string_view field,
                                                        const std::filesystem::path& relativeTo = {});
// The words of a journal's line of files or of a game, each blank a
// separator (two blanks make an empty word, which no such line has).
std::vector<std::string_view> journalLineWords(std::string_view line);
// Any bytes but a zero (a key, a name, a text) likewise: "=" and the bytes
// as a path's are written, so that an empty text is a field too; nothing
// for a field that is not one.
std::string journalTextField(std::string_view bytes);
std::optional<std::string> textOfJournalField(std::string_view field);

// What the installer's copy of a file is called while it is written beside
// its target, before it takes the target's name: the target's name, this
// mark and six random characters; the target's name cut where the whole
// would be longer than a name the folder's file system takes.
inline constexpr std::string_view kInstallTemporaryMark = ".install-";
// That name but for its six random characters, for a target named
// `targetName` in a folder whose names may be `nameLimit` bytes long: the
// target's name, cut (never inside a UTF-8 character) to leave room for
// the rest, and the mark.
std::string installTemporaryStem(std::string_view targetName, std::size_t nameLimit);
// The longest name the file system of `folder` takes, in bytes (NAME_MAX
// where it does not say).
std::size_t fileNameLimitIn(const std::filesystem::path& folder);

// The keep folder of a run in `folder`, and the run a keep folder's name
// names (nothing for a name that is no keep folder's).
inline constexpr std::string_view kKeepFolderPrefix = ".setup-undo-";
std::filesystem::path keepFolderIn(const std::filesystem::path& folder, std::string_view run);
std::optional<std::string> runOfKeepFolder(const std::filesystem::path& folder);

// A file or folder that could not be put back: a file the run kept, with
// where the run's copy of it lies if anything is left there (it stays
// there), or what the run made and could not remove (`madeByRun`).
struct FileNotPutBack {
    std::filesystem::path target;
    std::optional<std::filesystem::path> keptAt;
    bool madeByRun = false;

    bool operator==(const FileNotPutBack&) const = default;
};

// Which files at a made name a put-back takes for the run's: those it noted
// it wrote, or (a journal of an earlier version, which noted none) any.
enum class MadeFiles { noted, anyAtTheName };

// Puts back what the records did, the last first: a kept file goes back to
// its place over whatever the run left there, a made file the run wrote
// goes, a made folder goes while it is empty, a waiting copy and its line
// go; the run's temporary copies beside its targets go too. A file noted as
// kept that is neither aside nor in its place, where no file of the run's
// stands either, was never reached by the run (changed or removed by
// someone else meanwhile): it stays as it is, untold. Run again over the
// same records, or after a run of it that was ended part way, it ends the
// same: a file that is back already is no failure, and where the run wrote
// one file more than once, its first record says what the file was. The
// files that could not be put back (the kept one changed or gone meanwhile,
// the move refused, a made file or folder that cannot be removed), in the
// records' order.
std::vector<FileNotPutBack> putBackFiles(const std::vector<FileUndoRecord>& records,
                                         MadeFiles made = MadeFiles::noted);

// Forces to the disk every file system the records' files lie on (once
// each), so that what was put back is there before the journal that could
// put it back again goes. False when one cannot be.
bool syncFileSystemsOf(const std::vector<FileUndoRecord>& records);

// The run finished (or a finished run of its game replaced what it kept):
// each kept file its records name in a keep folder goes, and then its keep
// folders, while they are empty (what else lies there stays).
void letKeptFilesGo(const std::vector<FileUndoRecord>& records);

} // namespace plat
