// Every line of a package's setup file comes from the package: each line
// parser must take any bytes, and what it hands on must be pieces of the line.
#include "setup/config/comma_line.h"
#include "setup/config/command_line.h"
#include "setup/config/install_text.h"
#include "setup/config/registry_data.h"
#include "setup/config/registry_path.h"
#include "setup/config/version_info.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool within(std::string_view piece, std::string_view line)
{
    return piece.size() <= line.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view line(reinterpret_cast<const char*>(data), size);

    if (auto title = setup::parseTitleLine(line))
        check(!title->face.empty() && !title->text.empty() && within(title->text, line));
    (void)setup::parseColourLine(line);
    if (auto value = setup::parseValueLine(line)) {
        check(within(value->name, line) && within(value->data, line));
        check(setup::bytesFromHexPairs(value->data).size() <= value->data.size() / 2);
        (void)setup::dwordFromDecimal(value->data);
        // Seven characters for each nine-character marker: never longer.
        check(setup::expandExePath(value->data, "/folder").size() <= value->data.size());
    }
    if (auto shared = setup::parseSharedFileLine(line))
        check(!shared->name.empty() && within(shared->name, line));
    if (auto shortcut = setup::parseShortcutLine(line)) {
        check(shortcut->type >= 0 && shortcut->type <= 3 && !shortcut->name.empty() && !shortcut->target.empty());
        check(shortcut->showCode == 1 || shortcut->showCode == 3 || shortcut->showCode == 6);
    }
    if (auto command = setup::parseCommandLine(line)) {
        check(!command->command.empty() && within(command->command, line));
        std::size_t bytes = 0;
        for (const std::string& word : setup::splitCommandLine(command->command))
            bytes += word.size();
        check(bytes <= command->command.size());
    }
    // Install Text is never a format: "%s" gives way to one character at most twice.
    if (!line.empty())
        check(setup::installDescription(line, "N", "V").size() <= line.size());

    setup::RegistryPath path = setup::parseRegistryPath(line);
    check(path.subkey.size() + path.valueName.size() <= line.size());
    setup::KeyLine key = setup::parseKeyLine(line);
    check(key.subkey.size() <= line.size());
    if (auto info = setup::parseVersionInfo(line))
        check(setup::parseVersionInfo(setup::formatVersionInfo(*info)) == info);
    return 0;
}
