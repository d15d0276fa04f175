#include "setup/install/execute_files.h"

#include "platform/encoding/cp949.h"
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

bool isProgramFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

fs::path findProgram(const std::string& word, const fs::path& installerFolder, const fs::path& installFolder)
{
    if (word.find_first_of("/\\") != std::string::npos) {
        fs::path path(withSlashes(word));
        return path.is_absolute() ? path : installFolder / path;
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
        if (!candidate.parent_path().empty() && isProgramFile(candidate))
            return candidate;
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    }
    return fs::path(word);
}

void runExecuteFiles(const InstallState& state)
{
    const uint32_t count = readInt(state.setupPath, keys::executeFileCount);
    const fs::path folder = installPath(state.installFolder);
    for (uint32_t i = 1; i <= count; ++i) {
        auto line = parseCommandLine(readListLine(state.setupPath, keys::executeFileCount.section, i, commandLineBuffer));
        if (!line)
            continue;
        std::vector<std::string> words = splitCommandLine(line->command);
        if (words.empty())
            continue;
        plat::ProcessStart start;
        for (const std::string& word : words)
            start.argv.push_back(plat::cp949ToUtf8(expandExePath(word, state.installFolder)));
        start.argv[0] = findProgram(start.argv[0], state.installerFolder, folder).string();
        start.workingFolder = folder.string();
        plat::Process process;
        if (!process.start(start)) {
            boxes::cannotRun();
            return;
        }
        if (line->wait) {
            while (!process.waitForExit(1000)) {
            }
        }
    }
}

} // namespace setup
