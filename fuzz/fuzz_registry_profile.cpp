// The registry store's root files and the profile files are read from the
// user's disk, where anything can be written into them. A root file must read
// without a crash and survive being written back unchanged, the lines it
// cannot read included; a profile text must answer lookups and keep a value
// that was just set.
#include "platform/profile/profile_file.h"
#include "platform/registry/registry_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool sameRoots(const plat::RegRootRecord& a, const plat::RegRootRecord& b)
{
    if (a.keys().size() != b.keys().size() || a.damagedLines() != b.damagedLines())
        return false;
    for (auto ia = a.keys().begin(), ib = b.keys().begin(); ia != a.keys().end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.path != ib->second.path || ia->second.values != ib->second.values ||
            ia->second.keptLines != ib->second.keptLines)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);

    plat::RegRootRecord root = plat::parseRoot(text);
    plat::RegRootRecord again = plat::parseRoot(plat::formatRoot(root, "HKEY_CURRENT_USER"));
    if (!sameRoots(root, again))
        std::abort();

    plat::ProfileText profile{std::string(text)};
    (void)profile.value("Main", "Name");
    std::size_t split = size / 3;
    std::string_view section = text.substr(0, std::min<std::size_t>(split, 16));
    std::string_view key = text.substr(split, std::min<std::size_t>(split, 16));
    if (profile.set(section, key, "value")) {
        auto read = profile.value(section, key);
        if (!read || *read != "value")
            std::abort();
    }
    return 0;
}
