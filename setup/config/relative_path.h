#pragma once
// Paths that the setup file and the install list name relative to a folder
// (the installer's, the install folder, the program group). They come from
// outside, so each must stay inside its folder.
#include <string>
#include <string_view>
#include <vector>

namespace setup {

enum class PathProblem {
    none,
    empty,         // no path, or it ends with a separator and names no file
    absolute,      // starts with a separator
    drivePrefix,   // "C:" and the like
    parentFolder,  // a ".." component
};

// What is wrong with a relative path whose components are separated by
// backslashes (or slashes).
PathProblem checkRelativePath(std::string_view path);
// A bare file name: not empty, no separator, no drive, not "." or "..".
bool isBareName(std::string_view name);
// The components of a relative path, empty and "." ones left out.
std::vector<std::string> pathComponents(std::string_view path);
// The path with its backslashes made slashes, for the file system.
std::string withSlashes(std::string_view path);

// Why such a path is refused, in Korean (UTF-8), as the installer's failure box says it.
const char* pathProblemText(PathProblem problem);

} // namespace setup
