#pragma once
// The installer's registry writes: the keys and values of [Main Registry],
// the installed version and folder once the copying is over, and the
// browser start page when the user agrees. Boxes go through the platform's
// message boxes, so tests answer them.
#include "platform/registry/game_marks.h"
#include "platform/registry/registry_store.h"
#include "setup/config/install_state.h"
#include "setup/registry/registry_undo.h"

#include <filesystem>
#include <vector>

namespace setup {

enum class MainRegistryResult {
    done,            // every key line was handled
    malformedLine,   // a value line without its commas or of another type ended the step
    keyNotCreated,   // a key could not be made ("RegCreateKeyEx Error" was shown)
    storeFailed,     // a value's old state could not be journalled, or the store refused the value
    runEnded,        // the run was ended while the step waited (its undo closed): nothing more was written
};

// Writes every [Main Registry] key and its values: type 0 a REG_DWORD from
// decimal, 1 a REG_SZ with %EXEPATH% replaced, 2 a REG_BINARY from hex pairs.
// Key lines with an unknown root (or no backslash) are passed over; values
// written before an early end stay. With `undo`, what each value held before
// it is written is kept there, and once the undo is closed (the run was
// ended while a box of the store waited) no key or value more is written.
MainRegistryResult writeMainRegistry(const InstallState& state, const plat::RegistryStore& store,
                                     RegistryUndo* undo = nullptr);

enum class VersionWriteResult {
    done,
    noKey,        // a path never parsed or a key that cannot be made: "RegCreateKeyEx Error" was shown
    storeFailed,  // a value's old state could not be journalled, or the store refused the value
    runEnded,     // the run was ended while the step waited (its undo closed): nothing more was written
};

// Writes packageVersion under versionKey and installFolder under
// installPathKey. A path that was never parsed (empty in the setup file) or
// a key that cannot be made shows "RegCreateKeyEx Error" and stops. With
// `undo`, what each value held before it is written is kept there, as for
// the [Main Registry] values.
VersionWriteResult writeVersionRegistry(const InstallState& state, const plat::RegistryStore& store,
                                        RegistryUndo* undo = nullptr);

// The game this run installs, as its journal says it and as it tells the
// journals of earlier runs that are its own: the values of its installed
// version and folder, the [Main Registry] keys it writes its "Path" in
// (the launcher's), its install folder and its name.
plat::GameMarks installedGameMarks(const InstallState& state);

// The folders a launcher keeps its upgrade's work in for this game: those
// its profile's "Path" values name, as this run writes them (a
// [Main Registry] string value of that name), on disk.
std::vector<std::filesystem::path> launcherGameFolders(const InstallState& state);

// Asks whether startPageUrl should become the browser's start page (when
// the flag is not 0) and writes it on Yes, only into an existing key.
void offerStartPage(const InstallState& state, const plat::RegistryStore& store);

// The key and value of the browser's start page.
inline constexpr const char* startPageKey = "Software\\Microsoft\\Internet Explorer\\Main";
inline constexpr const char* startPageValue = "Start Page";

} // namespace setup
