#pragma once
// The setup file and the install list a run found beside the installer at
// its start. Every step reads them again by name; should they go or change
// under the run (the launcher fetching the next set into the same folder,
// another run taking its set away), the run would install another set, or
// take a package whose list has gone for one with nothing to copy and say
// it succeeded. The copy begins only while both are still what the run
// found.
#include "setup/config/install_state.h"
#include "setup/install/file_identity.h"

#include <optional>
#include <string>

namespace setup {

struct PackageAtStart {
    // Nothing for a file that was not there (or could not be read) at the
    // start: a package without a list has nothing to copy.
    std::optional<FileIdentity> setupFile;
    std::optional<FileIdentity> installList;
};

PackageAtStart packageAtStart(const InstallState& state);

// The name of the first of the two that the run found at its start and
// that is now gone, cannot be read, or is another file; nothing when both
// are as the run found them.
std::optional<std::string> packageFileChanged(const InstallState& state, const PackageAtStart& start);

} // namespace setup
