#pragma once
// The files of a package that its setup file names as programs to run: the
// game's `Exec` value among the [Main Registry] values, the targets of the
// [Program] shell links and the programs of [Execute File]. They are
// installed executable, whatever mode the package gave them.
#include "setup/config/install_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct NamedPrograms {
    // Paths under the install folder (CP949, "/" between the parts).
    std::vector<std::string> paths;
    // Bare file names, wherever the file lies (an `Exec` value names the
    // program inside the game's folder).
    std::vector<std::string> names;

    // Whether the listed file (CP949, "\" or "/" between its parts) is one
    // of them; names compared without regard to the case of single-byte
    // letters (the second byte of a double-byte character keeps its value).
    bool contains(std::string_view listedPath) const;
};

NamedPrograms namedPrograms(const InstallState& state);

} // namespace setup
