#pragma once
// Registry paths as the setup file writes them: a root name, then the
// subkey, then (for `RegistryPath`) the value name, separated by backslashes.
// The root name must be one of six exact, case-sensitive names; a text
// without any backslash names no root.
#include "platform/registry/registry_names.h"

#include <optional>
#include <string>
#include <string_view>

namespace setup {

// The root of one of the six exact names, compared in the setup file's
// order; nothing for any other text (a lower-case name included).
std::optional<plat::RegRoot> setupRootFromName(std::string_view name);

// [Version] Version Path and Install Path: ROOT\subkey\value. The subkey is
// the text between the first and the last backslash (empty when there is
// one backslash: the value of the root key itself). Parts are kept whole,
// however long.
struct RegistryPath {
    std::optional<plat::RegRoot> root;  // nothing: unknown root, or never parsed
    std::string subkey;
    std::string valueName;
};
RegistryPath parseRegistryPath(std::string_view text);

// A [Main Registry] key line ROOT\subkey: the whole rest is the subkey.
struct KeyLine {
    std::optional<plat::RegRoot> root;
    std::string subkey;
};
KeyLine parseKeyLine(std::string_view text);

} // namespace setup
