#pragma once
// `runExecuteFiles`: the [Execute File] programs, started once everything is
// installed. Each line is split into arguments by the original quoting rules,
// then `%EXEPATH%` is replaced in each argument; the program starts directly
// (no shell) in the install folder with no inherited descriptors.
#include "setup/config/install_state.h"

#include <filesystem>
#include <string>

namespace setup {

// The program file a command names: a path (slashes or backslashes) is
// taken as it is, relative ones under the install folder (an empty path for
// one that would leave it: "..\x"); a bare name is looked for in the
// installer's folder, the install folder, then PATH.
std::filesystem::path findProgram(const std::string& word, const std::filesystem::path& installerFolder,
                                  const std::filesystem::path& installFolder);

// Starts the programs in order; waits for those marked so. A program that
// cannot be started shows its box and ends the list.
void runExecuteFiles(const InstallState& state);

} // namespace setup
