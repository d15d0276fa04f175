/*
 * Checks a folder with one lstat, so type and owner describe the same entry.
 */
#include "platform/files/own_folder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace plat {

bool isOwnRealFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace plat
