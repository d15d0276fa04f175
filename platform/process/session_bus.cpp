/*
 * Decides from the environment and the file system whether a session bus could be found, and names
 * an impossible address only when every check fails. The checks stop at the first success and
 * leave the environment untouched.
 */
#include "platform/process/session_bus.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool nonEmpty(const char* value) { return value != nullptr && *value != '\0'; }

// Whether a program of this name is on the PATH, as the library's exec would
// find it (an empty entry is the current folder).
bool onPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string_view left(path);
    while (true) {
        const std::size_t colon = left.find(':');
        const std::string_view folder = left.substr(0, colon);
        std::string candidate(folder.empty() ? std::string_view(".") : folder);
        candidate += '/';
        candidate += program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        // Tested only after the entry was tried, so the last one counts too: "/bin:" gives "/bin",
        // then an empty entry read as ".".
        if (colon == std::string_view::npos)
            return false;
        left.remove_prefix(colon + 1);
    }
}

} // namespace

bool markUnreachableSessionBus(const std::string& launcher)
{
    if (nonEmpty(std::getenv("DBUS_SESSION_BUS_ADDRESS")))
        return false;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); nonEmpty(runtime)) {
        struct stat seen;
        if (::stat((std::string(runtime) + "/bus").c_str(), &seen) == 0)
            return false;
    }
    if (::access(launcher.c_str(), X_OK) == 0 || onPath("dbus-launch"))
        return false;
    // The overwrite flag is needed because the variable may be present but empty.
    return ::setenv("DBUS_SESSION_BUS_ADDRESS", unreachableSessionBus.c_str(), 1) == 0;
}

} // namespace plat
