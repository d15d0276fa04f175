/*
 * Cuts setup file lines into fields and turns them into typed records. The parsers for the
 * different sections each run one CommaFields reader from left to right, so the order of the calls
 * to next is the field order of the line, and a last free-text field is taken with restOfLine so
 * that it may contain commas. Fields are views into the caller's line, and text is copied into
 * strings only when a record is filled. Numbers go through decimalValue, or through oneCharacter
 * and digitValue where the field must be a single character.
 */
#include "setup/config/comma_line.h"

#include <climits>

namespace setup {
namespace {

std::string_view skipBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

// A one-character field that must end with its comma.
std::optional<char> oneCharacterField(CommaFields& fields)
{
    auto field = fields.next();
    if (!field || !field->endedByComma)
        return std::nullopt;
    // "1 ," passes and "10," does not; leading blanks were already dropped by next.
    return oneCharacter(field->text);
}

} // namespace

std::optional<CommaFields::Field> CommaFields::next()
{
    if (ended_)
        return std::nullopt;
    rest_ = skipBlanks(rest_);
    std::size_t comma = rest_.find(',');
    if (comma == std::string_view::npos) {
        // The reader ends only here, not at a last comma: "a," gives "a" with its comma, then an
        // empty field without one, then nothing.
        ended_ = true;
        Field field{rest_, false};
        rest_ = {};
        return field;
    }
    Field field{rest_.substr(0, comma), true};
    rest_.remove_prefix(comma + 1);
    return field;
}

std::string_view CommaFields::restOfLine()
{
    if (ended_)
        return {};
    ended_ = true;
    std::string_view rest = skipBlanks(rest_);
    rest_ = {};
    return rest;
}

int decimalValue(std::string_view field)
{
    field = skipBlanks(field);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    long long n = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
        // Holding n one above INT_MAX keeps a long run of digits from overflowing, yet leaves room
        // for the magnitude of INT_MIN, which the negative branch needs.
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-n);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

std::optional<char> oneCharacter(std::string_view field)
{
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    if (field.size() != 1)
        return std::nullopt;
    return field.front();
}

Rgb colourTriplet(std::string_view field)
{
    if (field.size() != 9)
        return Rgb{};
    // The mask wraps instead of clamping: "256" becomes 0 and "999" becomes 231.
    auto group = [&](std::size_t at) { return static_cast<uint8_t>(decimalValue(field.substr(at, 3)) & 0xFF); };
    return Rgb{group(0), group(3), group(6)};
}

std::optional<TitleLine> parseTitleLine(std::string_view line)
{
    CommaFields fields(line);
    auto face = fields.next();
    auto height = fields.next();
    // Only an empty height rejects the line; a height without digits, such as "abc", is accepted
    // as 0.
    if (!face || face->text.empty() || !height || height->text.empty())
        return std::nullopt;
    TitleLine title;
    title.face = std::string(face->text);
    title.height = decimalValue(height->text);
    auto colour = fields.next();
    title.colour = colourTriplet(colour ? colour->text : std::string_view{});
    auto shadow = fields.next();
    // A missing or empty field means a shadow, but text without leading digits counts as 0 and
    // turns it off.
    title.shadow = !shadow || shadow->text.empty() || decimalValue(shadow->text) != 0;
    std::string_view text = fields.restOfLine();
    title.text = text.empty() ? std::string(" ") : std::string(text);
    return title;
}

ColourLine parseColourLine(std::string_view line)
{
    CommaFields fields(line);
    // Fields the line lacks keep their defaults, so "1" alone is a solid black fill.
    ColourLine colour;
    if (auto solid = fields.next())
        colour.solid = decimalValue(solid->text);
    if (auto kind = fields.next())
        colour.kind = decimalValue(kind->text);
    if (auto triplet = fields.next())
        colour.colour = colourTriplet(triplet->text);
    return colour;
}

std::optional<ValueLine> parseValueLine(std::string_view line)
{
    CommaFields fields(line);
    auto name = fields.next();
    if (!name || !name->endedByComma)
        return std::nullopt;
    auto type = oneCharacterField(fields);
    if (!type)
        return std::nullopt;
    // The type is not limited to 0-2 here; "x" passes with its digit value, and the caller has to
    // deal with it.
    return ValueLine{std::string(name->text), digitValue(*type), std::string(fields.restOfLine())};
}

std::optional<SharedFileLine> parseSharedFileLine(std::string_view line)
{
    CommaFields fields(line);
    auto target = oneCharacterField(fields);
    if (!target)
        return std::nullopt;
    std::string_view name = fields.restOfLine();
    if (name.empty())
        return std::nullopt;
    return SharedFileLine{digitValue(*target), std::string(name)};
}

std::optional<ShortcutLine> parseShortcutLine(std::string_view line)
{
    CommaFields fields(line);
    auto type = oneCharacterField(fields);
    // Compared as characters before digitValue, so a letter cannot slip through as an odd number.
    if (!type || *type < '0' || *type > '3')
        return std::nullopt;
    ShortcutLine shortcut;
    shortcut.type = digitValue(*type);
    std::optional<CommaFields::Field> parts[6];
    // Each of these six needs its own comma, even when empty; with the one after the type, a valid
    // line has at least seven.
    for (auto& part : parts) {
        part = fields.next();
        if (!part || !part->endedByComma)
            return std::nullopt;
    }
    shortcut.name = std::string(parts[0]->text);
    std::string_view show = parts[1]->text;
    // Blanks before a comma belong to the field, so "2 " must be trimmed to match "2".
    while (!show.empty() && show.back() == ' ')
        show.remove_suffix(1);
    if (show.empty() || show == "0")
        shortcut.showCode = 1;
    else if (show == "1")
        shortcut.showCode = 6;
    else if (show == "2")
        shortcut.showCode = 3;
    else
        return std::nullopt;
    shortcut.description = std::string(parts[2]->text);
    shortcut.target = std::string(parts[3]->text);
    shortcut.arguments = std::string(parts[4]->text);
    shortcut.workdir = std::string(parts[5]->text);
    shortcut.icon = std::string(fields.restOfLine());
    // Checked after trimming of leading blanks by the reader, so a name of spaces only also ends
    // up empty and is refused.
    if (shortcut.name.empty() || shortcut.target.empty())
        return std::nullopt;
    return shortcut;
}

std::optional<CommandLine> parseCommandLine(std::string_view line)
{
    CommaFields fields(line);
    auto wait = oneCharacterField(fields);
    if (!wait)
        return std::nullopt;
    std::string_view command = fields.restOfLine();
    if (command.empty())
        return std::nullopt;
    // Only the digit 1 waits; any other single character is accepted and means no waiting.
    return CommandLine{digitValue(*wait) == 1, std::string(command)};
}

} // namespace setup
