// An undo journal is read back from the user's disk by every program of the
// suite at its start, whatever a crash or a hand left in it. A line must
// read without a crash; a line that reads as a record (of a value or of a
// file) is written back to the same record, on one line, and a line that
// says which game the run installs to lines that say the same.
#include "platform/registry/undo_journal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void checkFileRecord(std::string_view line)
{
    const std::optional<plat::FileUndoRecord> record = plat::parseFileUndoRecord(line);
    // The quick reading of a `wrote` line agrees with the whole one.
    const std::optional<plat::FileUndoRecord> written = plat::parseWrittenFile(line);
    const bool wrote = record && record->kind == plat::FileUndoRecord::Kind::wrote;
    if (written.has_value() != wrote || (written && written->stamp != record->stamp))
        std::abort();
    if (!record)
        return;
    const std::string again = plat::formatFileUndoRecord(*record);
    if (again.empty() || again.back() != '\n' || again.find('\n') != again.size() - 1)
        std::abort();
    if (plat::parseFileUndoRecord(std::string_view(again).substr(0, again.size() - 1)) != record)
        std::abort();
}

// A game line read into fresh marks is written back to lines that read to
// the same marks.
void checkGameLine(std::string_view line)
{
    plat::GameMarks game;
    if (!plat::readGameLine(line, game))
        return;
    const std::string again = plat::formatGameLines(game);
    plat::GameMarks reread;
    std::size_t at = 0;
    for (std::size_t end; (end = again.find('\n', at)) != std::string::npos; at = end + 1)
        if (!plat::readGameLine(std::string_view(again).substr(at, end - at), reread))
            std::abort();
    if (at != again.size() || !(reread == game))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view line(reinterpret_cast<const char*>(data), size);
    checkFileRecord(line);
    checkGameLine(line);
    std::optional<plat::UndoRecord> record = plat::parseUndoRecord(line);
    if (!record)
        return 0;
    const std::string again = plat::formatUndoRecord(*record);
    if (again.empty() || again.back() != '\n' || again.find('\n') != again.size() - 1)
        std::abort();
    std::optional<plat::UndoRecord> reread = plat::parseUndoRecord(std::string_view(again).substr(0, again.size() - 1));
    if (!reread || reread->root != record->root || reread->subkey != record->subkey || reread->name != record->name ||
        reread->before != record->before)
        std::abort();
    return 0;
}
