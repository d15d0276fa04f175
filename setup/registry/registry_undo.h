#pragma once
// What one installation run wrote into the registry, and what each value
// held before it, so that a run that fails, is cancelled or is ended from
// outside leaves the registry as it found it: the launcher must never take a
// game whose files were not all copied for an installed and current one.
// Each value is journalled beside the registry store before it is written
// (in the run's plat::UndoJournal, which its files share), so a run killed
// or crashed in between is put back by the next start of the installer or
// the launcher. The journal is the run's to remove once it is over.
#include "platform/registry/registry_store.h"
#include "platform/registry/undo_journal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

class RegistryUndo {
public:
    explicit RegistryUndo(plat::UndoJournal& journal) : journal_(journal) {}

    // Before a value is written: keeps what it holds now (nothing when it
    // is not there), in memory and in the journal. False when the journal
    // cannot be written, or when the run is over (the undo is closed): the
    // value must then not be written.
    bool remember(const plat::RegistryStore& store, plat::RegRoot root, std::string_view subkey, std::string_view name);
    // Puts every value remembered back as it was, the last written first,
    // so a value written twice ends as it was before the first write; a
    // value that was not there is removed. Keys the run made stay. False
    // when the store cannot take them all: the journal is then to stay,
    // for the next start to put back. The run is over either way: the undo
    // is closed, and a step still under way (one that waited in a box
    // while the run was ended) can remember, and so write, nothing more.
    bool restore(plat::RegistryStore& store);
    // The run finished, or its values are back, and its journal is gone:
    // nothing more is to be put back.
    void forget() { writes_.clear(); }
    bool closed() const { return closed_; }

private:
    struct Write {
        plat::RegRoot root;
        std::string subkey;
        std::string name;
        std::optional<plat::RegValue> before;
    };
    plat::UndoJournal& journal_;
    std::vector<Write> writes_;
    bool closed_ = false;
};

} // namespace setup
