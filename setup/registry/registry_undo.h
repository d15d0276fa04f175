#pragma once
// What one installation run wrote into the registry, and what each value
// held before it, so that a run that fails, is cancelled or is ended from
// outside leaves the registry as it found it: the launcher must never take a
// game whose files were not all copied for an installed and current one.
// Each value is journalled beside the registry store before it is written
// (plat::UndoJournal), so a run killed or crashed in between is put back by
// the next start of the installer or the launcher.
#include "platform/registry/registry_store.h"
#include "platform/registry/undo_journal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

class RegistryUndo {
public:
    // Before a value is written: keeps what it holds now (nothing when it
    // is not there), in memory and in the journal. False when the journal
    // cannot be written, or when the run is over (the undo is closed): the
    // value must then not be written.
    bool remember(const plat::RegistryStore& store, plat::RegRoot root, std::string_view subkey, std::string_view name);
    // Puts every value remembered back as it was, the last written first,
    // so a value written twice ends as it was before the first write; a
    // value that was not there is removed. Keys the run made stay.
    // When every value is back it forgets them all and the journal goes;
    // otherwise (the store cannot be written) the journal stays, for the
    // next start to put back, and the result is false (also when the
    // values are back but the journal can be neither removed nor emptied).
    // The run is over either way: the undo is closed, and a step still
    // under way (one that waited in a box while the run was ended) can
    // remember, and so write, nothing more.
    bool restore(plat::RegistryStore& store);
    // The run finished: what it wrote stays, and the journal goes. False
    // when the journal can be neither removed nor emptied: a later start
    // would put its records back over the finished run, so the run must
    // not count as finished (it is remembered still, for restore).
    bool forget();
    bool closed() const { return closed_; }

private:
    struct Write {
        plat::RegRoot root;
        std::string subkey;
        std::string name;
        std::optional<plat::RegValue> before;
    };
    std::vector<Write> writes_;
    std::unique_ptr<plat::UndoJournal> journal_;
    bool closed_ = false;
};

} // namespace setup
