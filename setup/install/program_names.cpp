/*
 * Gathers the programs that a package's setup file names in its registry values, shortcuts and
 * commands, so that a listed file can be tested against them. namedPrograms() fills two lists,
 * paths below the install folder and bare names, and contains() looks a listed path up in both
 * without regard to case. Stored and listed paths both go through joined(), so they compare in one
 * form.
 */
#include "setup/install/program_names.h"

#include "platform/encoding/cp949_case.h"
#include "setup/config/comma_line.h"
#include "setup/config/command_line.h"
#include "setup/config/registry_path.h"
#include "setup/config/relative_path.h"
#include "setup/config/setup_file.h"

namespace setup {
namespace {

constexpr std::string_view kExePath = "%EXEPATH%";

// The path with "/" between its parts, "." parts left out.
std::string joined(std::string_view path)
{
    std::string out;
    for (const std::string& part : pathComponents(path))
        out += (out.empty() ? "" : "/") + part;
    return out;
}

// The program word of a command line: under the install folder when it
// starts with %EXEPATH%, a bare name when it has no folder part.
void addCommandWord(NamedPrograms& programs, const std::string& word)
{
    // "%EXEPATH%/bin/a.exe" is kept as "bin/a.exe", and "%EXEPATH%" alone adds nothing. A word
    // with a folder part but without this prefix is dropped.
    if (word.starts_with(kExePath)) {
        std::string rest = joined(std::string_view(word).substr(kExePath.size()));
        if (!rest.empty())
            programs.paths.push_back(rest);
    } else if (isBareName(word)) {
        programs.names.push_back(word);
    }
}

} // namespace

bool NamedPrograms::contains(std::string_view listedPath) const
{
    const std::string path = joined(listedPath);
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A stored path must match as a whole, while a bare name matches in any folder: "a.exe" covers
    // "bin/a.exe".
    for (const std::string& p : paths)
        if (plat::equalsCp949NoCase(p, path))
            return true;
    for (const std::string& n : names)
        if (plat::equalsCp949NoCase(n, name))
            return true;
    return false;
}

NamedPrograms namedPrograms(const InstallState& state)
{
    NamedPrograms programs;
    const uint32_t keyCount = readInt(state.setupPath, keys::mainRegistryCount);
    for (uint32_t i = 1; i <= keyCount; ++i) {
        const std::string keyLine = readListLine(state.setupPath, keys::mainRegistryCount.section, i, keyLineBuffer);
        if (keyLine.empty())
            continue;
        // The key's line is itself the name of the section that lists its values.
        const uint32_t valueCount = readListCount(state.setupPath, keyLine);
        for (uint32_t j = 1; j <= valueCount; ++j) {
            auto value = parseValueLine(readListLine(state.setupPath, keyLine, j, valueLineBuffer));
            // The data is taken whole as one word, not split as the commands below are.
            if (value && value->type == 1 && plat::equalsCp949NoCase(value->name, "Exec"))
                addCommandWord(programs, value->data);
        }
    }
    const uint32_t shortcutCount = readInt(state.setupPath, keys::programCount);
    for (uint32_t i = 1; i <= shortcutCount; ++i) {
        auto line = parseShortcutLine(readListLine(state.setupPath, keys::programCount.section, i, shortcutLineBuffer));
        // A target that fails the path check is left out, since paths holds only places below the
        // install folder.
        if (line && (line->type == 0 || line->type == 1) && checkRelativePath(line->target) == PathProblem::none)
            programs.paths.push_back(joined(line->target));
    }
    const uint32_t commandCount = readInt(state.setupPath, keys::executeFileCount);
    for (uint32_t i = 1; i <= commandCount; ++i) {
        auto line = parseCommandLine(readListLine(state.setupPath, keys::executeFileCount.section, i, commandLineBuffer));
        if (!line)
            continue;
        std::vector<std::string> words = splitCommandLine(line->command);
        // Only the first word names the program; the rest are its arguments.
        if (!words.empty())
            addCommandWord(programs, words.front());
    }
    return programs;
}

} // namespace setup
