/*
 * Looks up values in INI text and reads whole files under a size limit. The lookup keeps no parsed
 * form: it scans from the top on each call and returns a view into the caller's text, which must
 * outlive the result.
 */
#include "platform/files/ini_text.h"

#include "platform/encoding/ascii_case.h"
#include "platform/files/paths.h"

#include <cctype>
#include <cstdio>

namespace plat {
namespace {

std::string_view trim(std::string_view s)
{
    // isspace is undefined for negative values, which bytes from 0x80 up become where char is
    // signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<std::string_view> iniValue(std::string_view text, std::string_view section, std::string_view name)
{
    bool inSection = false;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        // A last line without a newline must empty the text here: npos + 1 wraps to 0 and would
        // repeat that line forever.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // A header without ']' still ends the section before it.
            inSection = close != std::string_view::npos && equalsAsciiNoCase(trim(line.substr(1, close - 1)), section);
            continue;
        }
        std::size_t eq = line.find('=');
        if (inSection && eq != std::string_view::npos && equalsAsciiNoCase(trim(line.substr(0, eq)), name))
            return trim(line.substr(eq + 1));
    }
    return std::nullopt;
}

std::optional<std::string> readTextFile(std::string_view path, std::size_t maxBytes)
{
    std::FILE* f = openFile(path, "rb");
    if (!f)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    std::size_t n;
    bool tooLarge = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before appending, so a file of exactly maxBytes is still accepted.
        if (text.size() + n > maxBytes) {
            tooLarge = true;
            break;
        }
        text.append(chunk, n);
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || tooLarge)
        return std::nullopt;
    return text;
}

} // namespace plat
