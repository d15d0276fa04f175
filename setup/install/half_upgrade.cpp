#include "setup/install/half_upgrade.h"

#include "platform/files/half_upgrade_files.h"

#include <unistd.h>

namespace setup {

void endHalfUpgradeIn(const std::filesystem::path& folder)
{
    // The launcher writes the names in lower case, exactly so; the log goes
    // first (a record left alone counts nothing without its log).
    ::unlink((folder / plat::kDownloadLogName).c_str());
    ::unlink((folder / plat::kDownloadLogIdentitiesName).c_str());
}

} // namespace setup
