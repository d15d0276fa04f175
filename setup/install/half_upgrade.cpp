#include "setup/install/half_upgrade.h"

#include <unistd.h>

namespace setup {

void endHalfUpgradeIn(const std::filesystem::path& folder)
{
    // The launcher writes the name in lower case, exactly so.
    ::unlink((folder / "downlog").c_str());
}

} // namespace setup
