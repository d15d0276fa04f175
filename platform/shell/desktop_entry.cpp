/*
 * Builds the text of a shortcut file from a DesktopEntry and hands it to the atomic file writer. A
 * command passes through two layers in a fixed order: each argument is quoted for Exec, then the
 * joined line gets the string escapes that the other text values get directly. An entry lacking
 * what its type needs yields empty text, which the writing step takes as failure.
 */
#include "platform/shell/desktop_entry.h"

#include "platform/files/atomic_file.h"

namespace plat {
namespace {

// Characters that make an Exec argument need its quotes.
constexpr std::string_view reservedInExec = " \t\n\"'\\><~|&;$*?#()`";

std::string quoteArgument(std::string_view argument)
{
    std::string text;
    for (char c : argument) {
        if (c == '%')
            text += "%%";
        else
            text += c;
    }
    // An empty argument goes on to the quotes and becomes "", or it would vanish from the command.
    // A percent sign alone needs no quotes: 50% gives 50%%.
    if (!argument.empty() && text.find_first_of(reservedInExec) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

DesktopEntry DesktopEntry::application(std::string name, std::vector<std::string> command)
{
    DesktopEntry entry;
    entry.type = Type::Application;
    entry.name = std::move(name);
    entry.command = std::move(command);
    return entry;
}

DesktopEntry DesktopEntry::link(std::string name, std::string url)
{
    DesktopEntry entry;
    entry.type = Type::Link;
    entry.name = std::move(name);
    entry.url = std::move(url);
    return entry;
}

std::string escapeDesktopString(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        // Only the first blank is escaped, so two leading blanks become \s and a plain blank.
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string desktopExecValue(const std::vector<std::string>& command)
{
    std::string quoted;
    for (const std::string& argument : command) {
        // No quoted argument is ever empty, so an empty string here means the first argument.
        if (!quoted.empty())
            quoted += ' ';
        quoted += quoteArgument(argument);
    }
    // Escaping must come last, as it doubles the backslashes that quoting added: a$b becomes
    // "a\$b", then "a\\$b".
    return escapeDesktopString(quoted);
}

std::string desktopEntryText(const DesktopEntry& entry)
{
    bool application = entry.type == DesktopEntry::Type::Application;
    // The emptiness test guards command[0].
    if (entry.name.empty() || (application ? entry.command.empty() || entry.command[0].empty() : entry.url.empty()))
        return {};
    std::string text = "[Desktop Entry]\n";
    text += application ? "Type=Application\n" : "Type=Link\n";
    text += "Version=1.0\n";
    text += "Name=" + escapeDesktopString(entry.name) + "\n";
    if (!entry.comment.empty())
        text += "Comment=" + escapeDesktopString(entry.comment) + "\n";
    if (application) {
        text += "Exec=" + desktopExecValue(entry.command) + "\n";
        if (!entry.workingFolder.empty())
            text += "Path=" + escapeDesktopString(entry.workingFolder) + "\n";
        text += "Terminal=false\n";
    } else {
        text += "URL=" + escapeDesktopString(entry.url) + "\n";
    }
    if (!entry.icon.empty())
        text += "Icon=" + escapeDesktopString(entry.icon) + "\n";
    text += std::string(showCodeKey) + "=" + std::to_string(entry.showCode) + "\n";
    return text;
}

bool writeDesktopEntry(const std::filesystem::path& file, const DesktopEntry& entry)
{
    std::string text = desktopEntryText(entry);
    // Empty text stops here, before the writer is called.
    return !text.empty() && writeFileAtomically(file, text);
}

} // namespace plat
