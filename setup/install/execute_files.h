#pragma once
// `runExecuteFiles`: the [Execute File] programs, started once everything is
// installed. Each line is split into arguments by the original quoting rules,
// then `%EXEPATH%` is replaced in each argument; the program starts directly
// (no shell) in the install folder with no inherited descriptors.
#include "platform/process/process.h"
#include "setup/config/install_state.h"

#include <filesystem>
#include <string>
#include <vector>

namespace setup {

// The program file a command names: a path (slashes or backslashes) is
// taken as it is, relative ones under the install folder (an empty path for
// one that would leave it: "..\x"); a bare name is looked for in the
// installer's folder, the install folder, then PATH.
std::filesystem::path findProgram(const std::string& word, const std::filesystem::path& installerFolder,
                                  const std::filesystem::path& installFolder);

// One line of [Execute File] as it will be started.
struct ProgramAtTheEnd {
    // argv[0] is the program file found, empty when there is none.
    plat::ProcessStart start;
    bool wait = false;
};

// The lines read and their programs found now, while the package is still
// beside the installer: the run takes its set away before it starts them.
std::vector<ProgramAtTheEnd> programsAtTheEnd(const InstallState& state);

// Starts the programs in order; waits for those marked so. A program that
// cannot be started shows its box and ends the list.
void runProgramsAtTheEnd(const std::vector<ProgramAtTheEnd>& programs);

// Both at once.
void runExecuteFiles(const InstallState& state);

} // namespace setup
