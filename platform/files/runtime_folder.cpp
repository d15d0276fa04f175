/*
 * Chooses the folder anew on each call; an empty variable counts as unset.
 */
#include "platform/files/runtime_folder.h"

#include "platform/files/own_folder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::string runtimeFolder()
{
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return dir;
    // mkdir may fail because the folder exists already; the check below decides.
    std::string dir = "/tmp/velkor-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    return isOwnRealFolder(dir) ? dir : std::string();
}

} // namespace plat
