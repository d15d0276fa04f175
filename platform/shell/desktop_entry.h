#pragma once
// Shortcuts as freedesktop desktop entries: a program started with its
// arguments in its folder (Type=Application), or an address (Type=Link).
// Menu entries live under $XDG_DATA_HOME/applications (applicationsFolder()),
// desktop shortcuts in the desktop folder (desktopFolder()). Every text is
// UTF-8 here; callers convert the programs' CP949 at this edge. Values are
// escaped as the Desktop Entry rules require (the string escapes, the Exec
// quoting, "%%" for a percent sign), so the files pass desktop-file-validate.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct DesktopEntry {
    enum class Type { Application, Link };

    Type type = Type::Application;
    std::string name;
    std::string comment;               // empty: no Comment key
    std::vector<std::string> command;  // Application: the program, then its arguments
    std::string workingFolder;         // Application: empty for no Path key
    std::string icon;                  // an absolute path or an icon name; empty for none
    std::string url;                   // Link: the address
    int showCode = 1;                  // the window's show code, kept for the program

    static DesktopEntry application(std::string name, std::vector<std::string> command);
    static DesktopEntry link(std::string name, std::string url);
};

// The key that keeps the show code (1 normal, 3 maximised, 6 minimised).
inline constexpr std::string_view showCodeKey = "X-GamePortal-ShowCommand";

// The text of the entry's file; empty when the entry lacks what its type
// needs (a name; a command, or an address).
std::string desktopEntryText(const DesktopEntry& entry);

// Writes the entry to `file` (which should end with ".desktop"), replacing
// an older one whole; the folder must exist. False when the entry is
// incomplete or the file cannot be written.
bool writeDesktopEntry(const std::filesystem::path& file, const DesktopEntry& entry);

// A value with the string escapes (\\, \n, \t, \r; \s for a leading blank).
std::string escapeDesktopString(std::string_view value);
// The Exec value of a command: each argument quoted where it holds a
// reserved character, percent signs doubled, then the string escapes.
std::string desktopExecValue(const std::vector<std::string>& command);

} // namespace plat
