#pragma once
// The comma-separated lines of the setup file. A field ends at the next
// comma; blanks (spaces only) before a field are skipped, blanks inside or
// after it stay part of it. A one-character field is exactly one character,
// possibly followed by blanks before its comma; its value is the character's
// digit value (c - '0', so a letter gives a number outside 0-9).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace setup {

// Reads the fields of one line in turn.
class CommaFields {
public:
    explicit CommaFields(std::string_view line) : rest_(line) {}

    struct Field {
        std::string_view text;
        bool endedByComma;  // false when the line ended inside it
    };
    // The next field; nothing once the line has ended.
    std::optional<Field> next();
    // Everything after the fields read so far, leading blanks skipped,
    // commas included; empty once the line has ended.
    std::string_view restOfLine();

private:
    std::string_view rest_;
    bool ended_ = false;
};

// A field's decimal number as the C library reads one: an optional sign and
// the leading digits (none: 0), clamped to the range of int.
int decimalValue(std::string_view field);
// The one character of a one-character field (trailing blanks allowed);
// nothing when the field is empty or longer.
std::optional<char> oneCharacter(std::string_view field);
inline int digitValue(char c) { return c - '0'; }

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
// `ColourTriplet`: exactly nine characters, three decimal groups of three
// (red, green, blue), each taken modulo 256; any other length is black.
Rgb colourTriplet(std::string_view field);

// [Title] line: face, height, colour, shadow, text.
struct TitleLine {
    std::string face;
    int height = 0;
    Rgb colour;
    bool shadow = true;
    std::string text;  // the rest of the line; one blank when empty
};
// Nothing when the face or the height is empty (the line is passed over).
std::optional<TitleLine> parseTitleLine(std::string_view line);

// [Color] line: solid, kind, colour.
struct ColourLine {
    int solid = 0;
    int kind = 0;
    Rgb colour;
};
ColourLine parseColourLine(std::string_view line);

// A value line of a [Main Registry] key: name, type, data.
struct ValueLine {
    std::string name;
    int type = 0;      // 0 number, 1 string, 2 bytes; anything else ends the step
    std::string data;  // the rest of the line, leading blanks skipped
};
// Nothing for a line without a comma after the name, a comma where the type
// should be, or no comma after the one-character type.
std::optional<ValueLine> parseValueLine(std::string_view line);

// [Shared File] line: target, name.
struct SharedFileLine {
    int target = 0;  // 0 the Windows folder, 1 the System folder
    std::string name;
};
// Nothing for a malformed line (the line is skipped).
std::optional<SharedFileLine> parseSharedFileLine(std::string_view line);

// [Program] line: type, name, show, description, target, arguments,
// workdir, icon.
struct ShortcutLine {
    int type = 0;          // 0 link in the group, 1 link on the desktop, 2 and 3 Internet shortcuts
    std::string name;      // file name without extension, not empty
    int showCode = 1;      // 1 normal, 6 minimised, 3 maximised
    std::string description;
    std::string target;    // relative to the install folder, or the address
    std::string arguments;
    std::string workdir;   // relative to the install folder, or empty
    std::string icon;      // the rest of the line: relative to the install folder, or empty
};
// Nothing for a malformed line (it ends the list): a field before the icon
// without its comma, a type other than 0-3, an empty name or target, a show
// field other than empty, 0, 1 or 2.
std::optional<ShortcutLine> parseShortcutLine(std::string_view line);

// [Execute File] line: wait, command line.
struct CommandLine {
    bool wait = false;
    std::string command;  // the rest of the line, not empty
};
// Nothing for an empty or malformed line (passed over).
std::optional<CommandLine> parseCommandLine(std::string_view line);

} // namespace setup
