/*
 * Turns the numbered command lines of the setup file into programs ready to start, then starts
 * them in order. The work has two halves: programsAtTheEnd reads, splits and resolves every line
 * without starting anything, and runProgramsAtTheEnd needs only the list that gives. So the lookup
 * can run while the installer's folder still holds its files, and the starting can come later.
 */
#include "setup/install/execute_files.h"

#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/process/process.h"
#include "setup/config/comma_line.h"
#include "setup/config/command_line.h"
#include "setup/config/registry_data.h"
#include "setup/config/relative_path.h"
#include "setup/config/setup_file.h"
#include "setup/install/boxes.h"
#include "setup/install/folders.h"

#include <cstdlib>
#include <unistd.h>

namespace setup {
namespace fs = std::filesystem;

namespace {

// The regular-file test is needed because X_OK also holds for a folder that may be searched. With
// the error code, a missing path gives false instead of throwing.
bool isProgramFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

constexpr std::string_view kExePathWord = "%EXEPATH%";

// A word of the command line on disk: a word that is a path under the
// install folder ("%EXEPATH%\\tools\\run") is named as every file of the
// package is (plat::diskPathOfName); elsewhere %EXEPATH% stands for the
// install folder on disk and the rest of the word is converted as text.
std::string diskWord(const std::string& word, const fs::path& installDisk)
{
    if (word.starts_with(kExePathWord)) {
        std::string_view rest = std::string_view(word).substr(kExePathWord.size());
        const std::size_t first = rest.find_first_not_of("\\/");
        if (first == std::string_view::npos)
            return installDisk.string();
        // A rest that gives no disk path falls through to the plain text replacement below.
        if (auto disk = plat::diskPathOfName(installDisk.string(), rest.substr(first)))
            return *disk;
    }
    std::string out;
    std::size_t at = 0;
    // The folder is put in unconverted, being a disk path already; only the text around it is
    // converted. For "-d=%EXEPATH%\a", next is 3, the folder follows "-d=", and at becomes 12,
    // leaving "\a" for the return.
    for (std::size_t next; (next = word.find(kExePathWord, at)) != std::string::npos; at = next + kExePathWord.size())
        out += plat::cp949ToUtf8(word.substr(at, next - at)) + installDisk.string();
    return out + plat::cp949ToUtf8(word.substr(at));
}

} // namespace

fs::path findProgram(const std::string& word, const fs::path& installerFolder, const fs::path& installFolder)
{
    if (word.find_first_of("/\\") != std::string::npos) {
        fs::path path(withSlashes(word));
        // The word arrives converted to UTF-8 by diskWord, while the lookup takes a code page 949
        // name, hence the conversion back.
        if (path.is_absolute())
            return path;
        // A relative path that would leave the install folder names nothing.
        return fs::path(plat::diskPathOfName(installFolder.string(), plat::utf8ToCp949(word)).value_or(std::string()));
    }
    for (const fs::path& folder : {installerFolder, installFolder}) {
        if (isProgramFile(folder / word))
            return folder / word;
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        std::size_t colon = folders.find(':');
        fs::path candidate = fs::path(std::string(folders.substr(0, colon))) / word;
        // An empty PATH entry leaves the bare word without a parent folder; skipping it keeps the
        // current folder out of the search.
        if (!candidate.parent_path().empty() && isProgramFile(candidate))
            return candidate;
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    }
    return fs::path(word);
}

std::vector<ProgramAtTheEnd> programsAtTheEnd(const InstallState& state)
{
    std::vector<ProgramAtTheEnd> programs;
    const uint32_t count = readInt(state.setupPath, keys::executeFileCount);
    const fs::path folder = installDiskFolder(state);
    for (uint32_t i = 1; i <= count; ++i) {
        auto line = parseCommandLine(readListLine(state.setupPath, keys::executeFileCount.section, i, commandLineBuffer));
        if (!line)
            continue;
        // Split before %EXEPATH% is replaced, so an install folder with spaces stays within one
        // argument.
        std::vector<std::string> words = splitCommandLine(line->command);
        if (words.empty())
            continue;
        ProgramAtTheEnd program;
        for (const std::string& word : words)
            program.start.argv.push_back(diskWord(word, folder));
        program.start.argv[0] = findProgram(program.start.argv[0], state.installerFolder, folder).string();
        program.start.workingFolder = folder.string();
        program.wait = line->wait;
        programs.push_back(std::move(program));
    }
    return programs;
}

void runProgramsAtTheEnd(const std::vector<ProgramAtTheEnd>& programs)
{
    for (const ProgramAtTheEnd& program : programs) {
        plat::Process process;
        // An empty argv[0] comes from a relative path that findProgram refused; a bare name found
        // nowhere is still tried.
        if (program.start.argv[0].empty() || !process.start(program.start)) {
            boxes::cannotRun();
            return;
        }
        if (program.wait) {
            while (!process.waitForExit(1000)) {
            }
        }
    }
}

void runExecuteFiles(const InstallState& state)
{
    runProgramsAtTheEnd(programsAtTheEnd(state));
}

} // namespace setup
