/*
 * Splits registry path texts at their backslashes and maps the part before the first one to a
 * root. Both parsers look the root up through setupRootFromName; an unknown root leaves the
 * optional empty while the other parts are still filled, so callers must test root.
 */
#include "setup/config/registry_path.h"

namespace setup {

std::optional<plat::RegRoot> setupRootFromName(std::string_view name)
{
    struct Entry {
        std::string_view name;
        plat::RegRoot root;
    };
    static constexpr Entry order[] = {
        {"HKEY_CURRENT_USER", plat::RegRoot::CurrentUser},   {"HKEY_CLASSES_ROOT", plat::RegRoot::ClassesRoot},
        {"HKEY_CURRENT_CONFIG", plat::RegRoot::CurrentConfig}, {"HKEY_LOCAL_MACHINE", plat::RegRoot::LocalMachine},
        {"HKEY_USERS", plat::RegRoot::Users},                  {"HKEY_DYN_DATA", plat::RegRoot::DynData},
    };
    for (const Entry& e : order) {
        if (name == e.name)
            return e.root;
    }
    return std::nullopt;
}

RegistryPath parseRegistryPath(std::string_view text)
{
    std::size_t first = text.find('\\');
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.rfind('\\');
    RegistryPath path;
    path.root = setupRootFromName(text.substr(0, first));
    path.valueName = std::string(text.substr(last + 1));
    // With one backslash, last - first - 1 would wrap to the largest length and put the value name
    // into the subkey. "HKEY_USERS\A\B\v" gives the subkey "A\B" and the value name "v".
    if (last > first)
        path.subkey = std::string(text.substr(first + 1, last - first - 1));
    return path;
}

KeyLine parseKeyLine(std::string_view text)
{
    std::size_t first = text.find('\\');
    if (first == std::string_view::npos)
        return {};
    return KeyLine{setupRootFromName(text.substr(0, first)), std::string(text.substr(first + 1))};
}

} // namespace setup
