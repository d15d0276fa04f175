#pragma once
// A folder that a program may fill with files of its own and empty again:
// a folder itself, not a link to one somewhere else, and this user's.
#include <filesystem>

namespace plat {

// Whether `folder` is a directory itself (its last component no symbolic
// link) owned by this user. What lies behind a link is somebody's own
// folder, not one the suite made.
bool isOwnRealFolder(const std::filesystem::path& folder);

} // namespace plat
