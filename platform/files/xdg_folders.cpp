/*
 * Works out the per-user folders from the environment, with fallbacks, and keeps no state between
 * calls. homeFolder is the root of the fallbacks: configHome and dataHome build on it, and the
 * application and suite folders build on those two. desktopFolder also reads a settings file and
 * leaves its parsing to userDirsValue, which touches neither disk nor environment. The functions
 * only compute paths and create no folder.
 */
#include "platform/files/xdg_folders.h"

#include "platform/files/atomic_file.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

namespace {

// The folder the suite keeps its files in under the base folders.
constexpr const char* suiteFolderName = "game-portal-suite";

// An unset, empty or relative value gives nothing, so that the caller's default takes its place.
std::optional<fs::path> absoluteFromEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value && value[0] == '/')
        return fs::path(value);
    return std::nullopt;
}

// The text of a shell word in double quotes (the quotes already removed):
// a backslash takes the next character literally.
std::string unquote(std::string_view quoted)
{
    std::string out;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (quoted[i] == '\\' && i + 1 < quoted.size())
            ++i;
        out += quoted[i];
    }
    return out;
}

} // namespace

fs::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return fs::path(entry->pw_dir);
    return fs::path("/");
}

fs::path configHome()
{
    return absoluteFromEnv("XDG_CONFIG_HOME").value_or(homeFolder() / ".config");
}

fs::path dataHome()
{
    return absoluteFromEnv("XDG_DATA_HOME").value_or(homeFolder() / ".local" / "share");
}

// The first line that carries the name with a value decides: if that value is neither form, the
// result is nothing and later lines are not looked at.
std::optional<fs::path> userDirsValue(std::string_view text, std::string_view name, const fs::path& home)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // After a last line without a line feed this is one past the size, which ends the loop.
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        // The '=' must follow the name directly, so XDG_DESKTOP does not match a line for
        // XDG_DESKTOP_DIR. The length test comes first and keeps the index in range.
        if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name || line[name.size()] != '=')
            continue;
        std::string_view value = line.substr(name.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        std::string path = unquote(value);
        if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) {
            std::string rest = path.substr(5);
            // An absolute right-hand side of the path operator / replaces the left one: with home
            // /home/u, joining "/Desktop" would give /Desktop and lose the home folder.
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            return rest.empty() ? home : home / rest;
        }
        if (!path.empty() && path[0] == '/')
            return fs::path(path);
        return std::nullopt;
    }
    return std::nullopt;
}

fs::path desktopFolder()
{
    fs::path home = homeFolder();
    if (auto text = readWholeFile(configHome() / "user-dirs.dirs", 1u << 16)) {
        if (auto desktop = userDirsValue(*text, "XDG_DESKTOP_DIR", home))
            return *desktop;
    }
    return home / "Desktop";
}

fs::path applicationsFolder()
{
    return dataHome() / "applications";
}

fs::path suiteConfigFolder()
{
    return configHome() / suiteFolderName;
}

fs::path suiteDataFolder()
{
    return dataHome() / suiteFolderName;
}

std::filesystem::path portalDownloadFolder() { return dataHome() / "Orvanta" / "install"; }

} // namespace plat
