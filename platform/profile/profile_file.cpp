/*
 * Reads and edits INI text as byte ranges, leaving alone the lines it does not touch. forEachLine
 * cuts the text into lines, classify tells headers, keys and the rest apart, and entries() and
 * set() each walk the lines with a flag for being inside the wanted section. value() searches what
 * entries() collected. The file functions load the whole file on each call, work through a
 * ProfileText and keep nothing between calls, so a write is a read, a set() and a replacement of
 * the file.
 */
#include "platform/profile/profile_file.h"

#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"
#include "platform/encoding/cp949_case.h"
#include "platform/files/atomic_file.h"

#include <cerrno>

namespace plat {
namespace {

// Profile files larger than this are treated as unreadable.
constexpr std::size_t maxProfileBytes = 4u << 20;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Offsets into the text. In "a\r\nb" the first line is begin 0, end 1, next 3, and the second is
// begin 3, end 4, next 4.
struct Line {
    std::size_t begin;  // first byte
    std::size_t end;    // one past the last byte before the line break
    std::size_t next;   // first byte of the next line
};

enum class LineKind { other, section, key };

// What a line is, with the section's or the key's name and the key's value.
LineKind classify(std::string_view line, std::string_view& name, std::string_view& value)
{
    std::string_view t = trim(line);
    // Comments are ruled out before the search for '=', since a comment may well contain one.
    if (t.empty() || t.front() == ';')
        return LineKind::other;
    if (t.front() == '[') {
        std::size_t close = t.find(']');
        // For "[Main]" close is 5, so 4 bytes are taken from offset 1. Without a ']' the rest of
        // the line is the name.
        name = trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return LineKind::section;
    }
    // The first '=' splits the line, so a value may contain others.
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return LineKind::other;
    name = trim(t.substr(0, eq));
    value = trim(t.substr(eq + 1));
    return LineKind::key;
}

// Calls visit for each line until it returns false. A visitor that changes the text must return
// false, because the line's offsets no longer fit afterwards. Text ending in a line break gives no
// extra empty line.
template <typename Visit>
void forEachLine(const std::string& text, Visit visit)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        Line line{pos, nl == std::string::npos ? text.size() : nl, nl == std::string::npos ? text.size() : nl + 1};
        if (line.end > line.begin && text[line.end - 1] == '\r')
            --line.end;
        if (!visit(line))
            return;
        pos = line.next;
    }
}

// A value without one pair of enclosing quotes ("..." or '...').
std::string_view unquote(std::string_view value)
{
    // The size check keeps a lone quote whole; it would otherwise match itself as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool fitsOnOneLine(std::string_view s)
{
    return s.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

std::vector<std::pair<std::string, std::string>> ProfileText::entries(std::string_view section) const
{
    section = trim(section);
    std::vector<std::pair<std::string, std::string>> found;
    bool inSection = false, sectionSeen = false;
    forEachLine(text_, [&](const Line& line) {
        std::string_view name, value;
        switch (classify(std::string_view(text_).substr(line.begin, line.end - line.begin), name, value)) {
        case LineKind::section:
            // The header after the wanted section ends the scan, whatever its name, so a later
            // section of the same name is not merged in.
            if (sectionSeen)
                return false;
            inSection = equalsCp949NoCase(name, section);
            sectionSeen = inSection;
            return true;
        case LineKind::key:
            if (inSection)
                found.emplace_back(std::string(name), std::string(unquote(value)));
            return true;
        case LineKind::other:
            return true;
        }
        return true;
    });
    return found;
}

std::optional<std::string> ProfileText::value(std::string_view section, std::string_view key) const
{
    key = trim(key);
    for (auto& [name, value] : entries(section)) {
        // The pairs belong to a temporary vector that lives as long as the loop, so the value can
        // be moved out.
        if (equalsCp949NoCase(name, key))
            return std::move(value);
    }
    return std::nullopt;
}

bool ProfileText::set(std::string_view section, std::string_view key, std::optional<std::string_view> value)
{
    section = trim(section);
    key = trim(key);
    // Refuses names that classify would read back differently: a ']' ends a section name early, a
    // '=' splits a key, and a leading '[' or ';' turns the key line into a header or a comment.
    if (!fitsOnOneLine(section) || section.find(']') != std::string_view::npos || !fitsOnOneLine(key) ||
        key.empty() || key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        (value && !fitsOnOneLine(*value)))
        return false;

    // Used for added lines only; one "\r\n" anywhere in the text selects it. A replaced line keeps
    // its own break.
    const std::string newline = text_.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    bool inSection = false, sectionSeen = false, done = false;
    std::size_t insertAt = std::string::npos;  // after the section's last non-blank line
    forEachLine(text_, [&](const Line& line) {
        std::string_view name, old;
        switch (classify(std::string_view(text_).substr(line.begin, line.end - line.begin), name, old)) {
        case LineKind::section:
            if (sectionSeen)
                return false;
            inSection = equalsCp949NoCase(name, section);
            sectionSeen = inSection;
            // A section without keys takes the new key right below its header.
            if (inSection)
                insertAt = line.next;
            return true;
        case LineKind::key:
            if (inSection && equalsCp949NoCase(name, key)) {
                if (value) {
                    std::string kept(name);  // the key keeps its spelling
                    // Stops before line.end, so the line break stays. The replacement is built
                    // before text_ changes, as name points into text_.
                    text_.replace(line.begin, line.end - line.begin, kept + "=" + std::string(*value));
                } else {
                    // Erases up to line.next, taking the line break too, so no blank line is left.
                    text_.erase(line.begin, line.next - line.begin);
                }
                done = true;
                return false;
            }
            break;
        case LineKind::other:
            break;
        }
        // Comments move the insertion point but blank lines do not, so a new key lands before the
        // blank lines that separate two sections.
        if (inSection && !trim(std::string_view(text_).substr(line.begin, line.end - line.begin)).empty())
            insertAt = line.next;
        return true;
    });
    // Removing a key that is not there counts as success.
    if (done || !value)
        return true;

    std::string keyLine = std::string(key) + "=" + std::string(*value) + newline;
    if (insertAt != std::string::npos) {
        // The section's last line ends the text without a break; without adding one, the new key
        // would run into that line.
        if (insertAt == text_.size() && text_.back() != '\n') {
            text_ += newline;
            insertAt = text_.size();
        }
        text_.insert(insertAt, keyLine);
        return true;
    }
    if (!text_.empty() && text_.back() != '\n')
        text_ += newline;
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    text_ += "[" + std::string(section) + "]" + newline + keyLine;
    SUITE_GCC_FALSE_ALARM_END
    return true;
}

uint32_t parseProfileInt(std::string_view value, uint32_t defaultValue)
{
    value = trim(value);
    if (value.empty())
        return defaultValue;
    bool negative = false;
    if (value.front() == '+' || value.front() == '-') {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    uint32_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        // Unsigned arithmetic wraps, so "4294967296" gives 0.
        n = n * 10u + static_cast<uint32_t>(c - '0');
    }
    // "-1" becomes 0u - 1, which is 4294967295.
    return negative ? 0u - n : n;
}

std::string profileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize)
{
    std::string value(defaultValue);
    if (auto text = readWholeFile(file, maxProfileBytes)) {
        if (auto found = ProfileText(std::move(*text)).value(section, key))
            value = std::move(*found);
    }
    // Handled first, as bufferSize - 1 would wrap to a huge length.
    if (bufferSize == 0)
        return {};
    // The default is cut here as well. With a buffer of 4, 3 bytes fit.
    value.resize(cp949FitLength(value.data(), value.size(), bufferSize - 1));
    return value;
}

uint32_t profileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    uint32_t defaultValue)
{
    auto text = readWholeFile(file, maxProfileBytes);
    if (!text)
        return defaultValue;
    auto found = ProfileText(std::move(*text)).value(section, key);
    return found ? parseProfileInt(*found, defaultValue) : defaultValue;
}

bool writeProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value)
{
    auto text = readWholeFile(file, maxProfileBytes);
    // A missing file counts as empty text and is created below. Other read errors stop here, so a
    // file that could not be read is not replaced by one holding just this key.
    if (!text && errno != ENOENT)
        return false;
    ProfileText profile(text.value_or(std::string{}));
    if (!profile.set(section, key, value))
        return false;
    // An edit that changes nothing leaves the file untouched. A file that was missing is written
    // even when the text is empty.
    if (text && profile.text() == *text)
        return true;
    return writeFileAtomically(file, profile.text());
}

} // namespace plat
