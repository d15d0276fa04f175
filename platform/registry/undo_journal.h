#pragma once
// The values that one run of a program is about to change in the registry
// store, each with what it held before, kept in a file beside the store
// ("undo-*.journal") so that a run ended by a kill, a crash or a logout is
// put back by the next program of the suite that starts.
//
// A journal is written before each value it covers (and forced to the disk),
// so whatever the moment of the end, every value the run may have written is
// in it. The running program holds a lock on its journal; a journal whose
// lock can be taken belongs to a run that has ended without finishing
// (finished runs remove theirs, or empty them), and replayAbandonedRuns
// puts its values back, the last written first.
//
// Lines of the file (text, one record each; hex keeps every byte as it is):
// first "format 2" (the run notes the files it writes, undo_files.h) and
// the lines that say which game the run installs (game_marks.h), written
// with its first record, then
//   <root number> <subkey hex> <name hex> -                 the value was not there
//   <root number> <subkey hex> <name hex> <type> <data hex> it held this
// and the lines of the files the run changes (undo_files.h), which a replay
// puts back before the values. A run that finishes writes, forced to the
// disk in one write, the journals of earlier runs its finished values and
// files replace, then its last line:
//   retire <journal name>
//   done
// From then on nothing of it is put back: its kept files and its keep
// folders go, then the journals it names, then the journal itself, and a
// start that finds a finished journal (the run was ended on the way) does
// the same. A last line without its newline was cut by the end and is not
// read. Any other line that does not read as a record makes the journal
// damaged.
//
// A journal is only ever the user's own regular file, with one name, that
// the user may read and write, of at most 64 MB (a run writes no record
// past that, so that every journal a run writes is read): anything else
// under a journal's name is named to the user and never opened.
#include "platform/registry/game_marks.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/undo_files.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// The size no journal is larger than.
inline constexpr std::size_t kMaxUndoJournalBytes = 64u << 20;

// One line of a journal: a value as it stood before a run wrote it.
struct UndoRecord {
    RegRoot root;
    std::string subkey;
    std::string name;
    std::optional<RegValue> before;  // nothing: the value was not there
};

// The line of a record, with its newline.
std::string formatUndoRecord(const UndoRecord& record);
// The record of a line (without its newline); nothing for a line that no
// run writes: a field too many or too few, a number beyond 32 bits or out
// of range, hex that is not pairs of hex digits.
std::optional<UndoRecord> parseUndoRecord(std::string_view line);

class UndoJournal {
public:
    // No file yet: the first record makes it.
    explicit UndoJournal(std::filesystem::path storeFolder);
    // Closes the file; a journal neither discarded nor put back stays for
    // the next start to replay.
    ~UndoJournal();
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;

    // The game the run installs, written before its first record (or at
    // once when the journal holds records already). False when it cannot
    // be written.
    bool identify(const GameMarks& game);
    // Records what the value holds now (`before`, nothing when it is not
    // there) and forces it to the disk. False when it cannot be written:
    // the value must then not be written either.
    bool record(RegRoot root, std::string_view subkey, std::string_view name, const std::optional<RegValue>& before);
    // Records a change of the files likewise, before it is made.
    bool recordFile(const FileUndoRecord& record);
    // Records what tells a change already covered (a file the run wrote),
    // not forced: a kill of the run leaves it, and the next forced write
    // takes it to the disk.
    bool recordFileUnforced(const FileUndoRecord& record);
    // Records changes of the files that are to come, all forced to the disk
    // at once: the changes may then be made in any order.
    bool recordFiles(const std::vector<FileUndoRecord>& records);
    // The run has finished: its values and files stand, and `superseded`
    // (journals of earlier runs, in the same folder) are replaced by them.
    // Forced to the disk; from here a replay puts nothing of it back, but
    // completes it (finishedRunCompleted). False when it cannot be written:
    // the run has not finished.
    bool finish(const std::vector<std::filesystem::path>& superseded);
    // The run's own part of the journal's name (undo-<run>.journal), the
    // file made if it is not yet: what names the run's keep folders.
    // Nothing when the file cannot be made.
    std::optional<std::string> run();
    // The run is over (finished, or its values put back): the file goes, or
    // when it cannot be removed it is emptied, so that no replay puts its
    // records back. False when it can be neither: the records stay, and
    // the journal stays open and locked (a later discard may try again).
    bool discard();

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    bool open();

    bool append(const std::string& records, bool forced = true);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    int fd_ = -1;
    std::size_t written_ = 0;
    // The run's game, and whether the lines that begin the journal (its
    // format, then the game) are in.
    std::string gameLines_;
    bool headWritten_ = false;
};

// What a replay at a program's start found and did. Journals it could not
// finish with are kept, named in one of the lists, and told to the user
// once in each process; while any is listed, values that killed runs wrote
// may still stand, and the store's values are not to be trusted.
struct JournalReplay {
    // Journals of ended runs that were read and put back, whole or in part.
    int replayed = 0;
    // Journals of runs that finished and were ended before they let go of
    // what they kept: completed (their kept files, the journals they
    // replaced and they themselves gone), nothing put back.
    int completed = 0;
    // Journals whose runs still live (locked by them): left alone.
    int live = 0;
    // Put back as far as their records read, and kept: a line in the middle
    // (or a file's whole text) is no record, so the run may have written
    // values that nothing puts back. An installer that finishes removes
    // the damaged journals it found at its start (retireJournal).
    std::vector<std::filesystem::path> damaged;
    // Kept for the next start: the store could not take their values now,
    // or the journal could be neither removed nor emptied after.
    std::vector<std::filesystem::path> unreplayed;
    // Never opened: not the user's own regular file with one name that the
    // user may read and write, within the size limit, or it cannot be
    // opened.
    std::vector<std::filesystem::path> refused;
    // Put back as far as they could be, and kept: files the run replaced
    // or removed could not be put back (changed or gone meanwhile), or
    // files and folders it made could not be removed, so the game's folder
    // is not as the run found it and the game is to be installed again.
    // Told with the files and the game; a finished installation of the same
    // game (journalConcernsGame) removes these as it removes the damaged ones.
    std::vector<std::filesystem::path> filesNotPutBack;
    // The game each journal in `damaged` and `filesNotPutBack` says its run
    // installs (gameOfJournal; nothing: it names none).
    std::map<std::filesystem::path, std::optional<GameMarks>> games;
    // Records that no store can ever take (a key path holding a zero byte):
    // told once and dropped with their journal, never replayed again.
    int setAsideRecords = 0;

    // Every ended run's values are back (or were never written).
    bool allPutBack() const
    {
        return damaged.empty() && unreplayed.empty() && refused.empty() && filesNotPutBack.empty();
    }
    // The number of journals replayed, as callers have counted it.
    operator int() const { return replayed; }
};

// Completes the journals of runs that finished (see above), then puts back
// the files and then the values of every journal in the store's folder
// whose run has ended without finishing, the last written first and each
// root file written once, and removes those journals with their keep
// folders. The latest run goes back first, so that each finds the files as
// the run after it found them. Journals of runs that still live are left
// alone. Run again, or after a replay that was itself ended part way, it
// ends the same.
JournalReplay replayAbandonedRuns(RegistryStore& store);

// Removes a journal that a run found at its start and whose values the run
// has since replaced with its own finished ones (a damaged journal, or one
// whose files could not be put back), with the files it kept and its keep
// folders: emptied when it cannot be removed. False when it can be
// neither, or it is no longer a journal this store may open; true when it
// is gone already.
bool retireJournal(const std::filesystem::path& journal);

// The game a journal's run installs, as the run said it; a journal of an
// earlier version, which says nothing of it, is told by the values it
// wrote (its game's own, and the keys it wrote a "Path" in). Nothing when
// the journal cannot be read or names no game.
std::optional<GameMarks> gameOfJournal(const std::filesystem::path& journal);
// Whether a journal is the game's (sameGame). One that names no game, or
// cannot be read, may be any game's: it is every game's.
bool journalConcernsGame(const std::filesystem::path& journal, const GameMarks& game);

// The journal of a run (as UndoJournal::run names it) in the store's folder.
std::filesystem::path journalOfRun(const std::filesystem::path& storeFolder, std::string_view run);

// The file records of a journal as far as they read (the journal damaged
// or not); nothing when it cannot be read.
std::optional<std::vector<FileUndoRecord>> fileRecordsOf(const std::filesystem::path& journal);

} // namespace plat
