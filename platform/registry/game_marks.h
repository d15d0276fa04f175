#pragma once
// Which game an installation run installs. The run says it in its undo
// journal before its first change (undo_journal.h), and a program that asks
// after one game (the launcher before it starts it, an installer as it
// finishes) names the game the same way: a journal left by a run that could
// not be put back whole is then its own game's to settle, however the
// games' folders lie (one folder for several games, one game's folder
// inside another's).
//
// A game is marked by the values that are its alone: where its installed
// version and its install folder lie, and the key the launcher reads it
// from (the key its run writes a "Path" value in). Its folder and its name
// are told to the user and never compared: a folder can hold several
// games, and a key of values that several games write (a company's common
// key) marks none of them.
//
// Lines of the journal (each field as undo_files.h writes a text or a path):
//   game value <root> <subkey> <name>   one of its own values
//   game key <root> <subkey>            a key the launcher reads it from
//   game folder <path>                  the folder it is installed in
//   game name <text>                    its name (CP949)
// A later line of the same kind adds a value or a key, or replaces the
// folder or the name.
#include "platform/registry/registry_names.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// A value of the store, by where it lies.
struct RegValuePath {
    RegRoot root = RegRoot::CurrentUser;
    std::string subkey;
    std::string name;

    bool operator==(const RegValuePath&) const = default;
};

struct GameMarks {
    // Its own values: its installed version's and its install folder's.
    std::vector<RegValuePath> values;
    // The keys the launcher reads it from.
    std::vector<std::pair<RegRoot, std::string>> keys;
    // Told, not compared.
    std::filesystem::path folder;
    std::string name;

    bool namesNothing() const { return values.empty() && keys.empty(); }
    bool operator==(const GameMarks&) const = default;
};

// Whether two marks name one game: they share a value or a key (keys and
// value names compared as the store compares them, without regard to
// case). Where either names neither, the same name, when it has one.
bool sameGame(const GameMarks& a, const GameMarks& b);

// The journal lines of a game, each with its newline.
std::string formatGameLines(const GameMarks& game);
// Reads a game line into `game`; false for a line that is no game line.
bool readGameLine(std::string_view line, GameMarks& game);

} // namespace plat
