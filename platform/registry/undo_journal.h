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
// (finished runs remove theirs), and replayAbandonedRuns puts its values
// back, the last written first.
//
// Lines of the file (text, one record each; hex keeps every byte as it is):
//   <root number> <subkey hex> <name hex> -                 the value was not there
//   <root number> <subkey hex> <name hex> <type> <data hex> it held this
// A last line without its newline was cut by the end and is not read.
#include "platform/registry/registry_store.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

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

    // Records what the value holds now (`before`, nothing when it is not
    // there) and forces it to the disk. False when it cannot be written:
    // the value must then not be written either.
    bool record(RegRoot root, std::string_view subkey, std::string_view name, const std::optional<RegValue>& before);
    // The run is over (finished, or its values put back): the file goes.
    void discard();

    const std::filesystem::path& file() const { return file_; }

private:
    bool open();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    int fd_ = -1;
};

// Puts back the values of every journal in the store's folder whose run has
// ended without finishing, and removes those journals. Journals of runs
// that still live are left alone. The number of journals replayed.
// Journals that could not be put back whole are kept for the next start
// and, when `keptJournals` is given, added to it.
int replayAbandonedRuns(RegistryStore& store, std::vector<std::filesystem::path>* keptJournals = nullptr);

} // namespace plat
