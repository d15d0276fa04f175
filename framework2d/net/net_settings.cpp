#include "framework2d/net/net_settings.h"

#include "platform/files/paths.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace fw2d {
namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<uint32_t> parseNumber(std::string_view text, uint32_t max)
{
    std::string s(trim(text));
    if (s.empty() || s.size() > 16 || s[0] == '-' || s[0] == '+')
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v > max)
        return std::nullopt;
    return static_cast<uint32_t>(v);
}

} // namespace

bool parseNetSettings(std::string_view text, NetSettings& out)
{
    std::optional<uint32_t> seed, key, stamp;
    bool inNetwork = false;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            inNetwork = close != std::string_view::npos && equalsNoCase(trim(line.substr(1, close - 1)), "Network");
            continue;
        }
        size_t eq = line.find('=');
        if (!inNetwork || eq == std::string_view::npos)
            continue;
        std::string_view name = trim(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        if (equalsNoCase(name, "SendScramblerSeed"))
            seed = parseNumber(value, 0xFFFF);
        else if (equalsNoCase(name, "ReceiveScramblerKey"))
            key = parseNumber(value, 0xFF);
        else if (equalsNoCase(name, "ClientStampValue"))
            stamp = parseNumber(value, 0xFFFFFFFFu);
    }
    if (!seed || !key || !stamp)
        return false;
    out.sendSeed = static_cast<uint16_t>(*seed);
    out.receiveKey = static_cast<uint8_t>(*key);
    out.clientStamp = *stamp;
    return true;
}

bool loadNetSettings(std::string_view path, NetSettings& out)
{
    std::FILE* f = plat::openFile(path, "rb");
    if (!f)
        return false;
    std::string text;
    char chunk[4096];
    size_t n;
    // A settings file is a few lines; anything far larger is not one.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() < (1u << 20))
        text.append(chunk, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed && parseNetSettings(text, out);
}

} // namespace fw2d
