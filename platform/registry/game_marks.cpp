/*
 * Compares the marks of two games and turns marks into journal lines and back. formatGameLines
 * writes one line per mark and readGameLine takes them one at a time, adding to the same
 * GameMarks, so a game is rebuilt by feeding it each line in order. sameGame looks for a shared
 * value or key first and turns to the name only when one side has neither.
 */
#include "platform/registry/game_marks.h"

#include "platform/encoding/cp949_case.h"
#include "platform/registry/undo_files.h"

#include <charconv>
#include <optional>

namespace plat {
namespace {

constexpr std::string_view kGameWord = "game";

// A key path's components, each folded as the store folds them.
std::optional<std::vector<std::string>> foldedKey(std::string_view subkey)
{
    std::optional<std::vector<std::string>> parts = splitKeyPath(subkey);
    if (parts)
        for (std::string& part : *parts)
            part = foldCp949Case(part);
    return parts;
}

// Compares whole paths component by component after folding case, so a key never matches its
// parent.
bool sameKey(RegRoot rootA, std::string_view a, RegRoot rootB, std::string_view b)
{
    if (rootA != rootB)
        return false;
    const auto foldedA = foldedKey(a);
    // Two paths that cannot be split would compare equal as empty optionals; the first test makes
    // them differ.
    return foldedA && foldedA == foldedKey(b);
}

std::optional<RegRoot> rootOf(std::string_view field)
{
    int root = -1;
    const char* end = field.data() + field.size();
    auto [stop, error] = std::from_chars(field.data(), end, root);
    // The number must fill the field: "1x" stops before the end, and "-1" parses but is out of
    // range.
    if (field.empty() || error != std::errc() || stop != end || root < 0 || root >= regRootCount)
        return std::nullopt;
    return static_cast<RegRoot>(root);
}

std::string rootField(RegRoot root)
{
    return std::to_string(static_cast<int>(root));
}

} // namespace

bool sameGame(const GameMarks& a, const GameMarks& b)
{
    for (const RegValuePath& x : a.values)
        for (const RegValuePath& y : b.values)
            if (sameKey(x.root, x.subkey, y.root, y.subkey) && equalsCp949NoCase(x.name, y.name))
                return true;
    for (const auto& [rootX, x] : a.keys)
        for (const auto& [rootY, y] : b.keys)
            if (sameKey(rootX, x, rootY, y))
                return true;
    // Names are compared byte for byte, case included, and two empty names do not match.
    return (a.namesNothing() || b.namesNothing()) && !a.name.empty() && a.name == b.name;
}

std::string formatGameLines(const GameMarks& game)
{
    const std::string word = std::string(kGameWord) + " ";
    std::string lines;
    for (const RegValuePath& value : game.values)
        lines += word + "value " + rootField(value.root) + " " + journalTextField(value.subkey) + " " +
                 journalTextField(value.name) + "\n";
    for (const auto& [root, key] : game.keys)
        lines += word + "key " + rootField(root) + " " + journalTextField(key) + "\n";
    // An empty or relative folder is left out, as readGameLine accepts only one that starts with
    // '/'.
    if (game.folder.is_absolute())
        lines += word + "folder " + journalPathField(game.folder) + "\n";
    if (!game.name.empty())
        lines += word + "name " + journalTextField(game.name) + "\n";
    return lines;
}

// Changes game only once every field of the line has been decoded, so a refused line leaves it as
// it was.
bool readGameLine(std::string_view line, GameMarks& game)
{
    const std::vector<std::string_view> fields = journalLineWords(line);
    // The count is checked first because fields[0] and fields[1] are read next.
    if (fields.size() < 3 || fields[0] != kGameWord)
        return false;
    const std::string_view kind = fields[1];
    // Each kind needs its exact number of words, here five with "game" and "value" included.
    if (kind == "value" && fields.size() == 5) {
        const auto root = rootOf(fields[2]);
        auto subkey = textOfJournalField(fields[3]), name = textOfJournalField(fields[4]);
        if (!root || !subkey || !name)
            return false;
        game.values.push_back(RegValuePath{*root, std::move(*subkey), std::move(*name)});
        return true;
    }
    if (kind == "key" && fields.size() == 4) {
        const auto root = rootOf(fields[2]);
        auto subkey = textOfJournalField(fields[3]);
        if (!root || !subkey)
            return false;
        game.keys.emplace_back(*root, std::move(*subkey));
        return true;
    }
    if (kind == "folder" && fields.size() == 3) {
        const auto folder = fields[2].starts_with('/') ? pathOfJournalField(fields[2]) : std::nullopt;
        if (!folder)
            return false;
        game.folder = *folder;
        return true;
    }
    if (kind == "name" && fields.size() == 3) {
        auto name = textOfJournalField(fields[2]);
        if (!name)
            return false;
        game.name = std::move(*name);
        return true;
    }
    return false;
}

} // namespace plat
