#include "framework2d/login/login_screen.h"

#include "platform/encoding/cp949.h"

#include <cctype>
#include <cstring>
#include <string_view>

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

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool parseSupportAddress(const char* iniText, std::size_t length, char* out, std::size_t outSize)
{
    if (!iniText || !out || outSize == 0)
        return false;
    std::string_view text(iniText, length);
    bool inLogin = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            inLogin = close != std::string_view::npos && sameName(trim(line.substr(1, close - 1)), "Login");
            continue;
        }
        std::size_t eq = line.find('=');
        if (!inLogin || eq == std::string_view::npos || !sameName(trim(line.substr(0, eq)), "SupportAddress"))
            continue;
        // The settings file is UTF-8; the page shows CP949.
        std::string value = plat::cp949(trim(line.substr(eq + 1)));
        std::size_t n = plat::cp949FitLength(value.data(), value.size(), outSize - 1);
        std::memcpy(out, value.data(), n);
        out[n] = '\0';
        return true;
    }
    out[0] = '\0';
    return false;
}

} // namespace fw2d
