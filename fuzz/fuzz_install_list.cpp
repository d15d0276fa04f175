// The install list comes with the package: any bytes must give entries that
// are either good relative paths inside the install folder or errors.
#include "setup/config/install_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto list = setup::readInstallList(std::span<const uint8_t>(data, size));
    if (!list) {
        if (size >= 8)
            std::abort();
        return 0;
    }
    if (list->entries.size() > list->count || list->entries.size() > size / 4)
        std::abort();
    for (const auto& entry : list->entries) {
        if (entry.error != setup::ListEntryError::none)
            continue;
        if (entry.path.empty() || entry.path.size() >= setup::maxListedPathBytes ||
            entry.path.find('\0') != std::string::npos ||
            setup::checkRelativePath(entry.path) != setup::PathProblem::none)
            std::abort();
    }
    return 0;
}
