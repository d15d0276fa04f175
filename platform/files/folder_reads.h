#pragma once
// Reading the names in a folder whole, as the lookups that match a name
// without regard to case do. Each read is counted, so that a test or a
// benchmark can say how many times a piece of work read folders whole: one
// read costs in the number of the folder's entries, and work that reads a
// folder again for each of its files costs in their square.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace plat {

// Calls `visit` with the name of each entry of `folder` (the current folder
// when it is empty), in the order the file system gives them, until
// `visit` returns false. False when the folder cannot be read.
bool readFolderNames(const std::filesystem::path& folder, const std::function<bool(const std::string& name)>& visit);

// How many folders this process has read through readFolderNames so far;
// compare two readings.
std::uint64_t folderReadCount();

} // namespace plat
