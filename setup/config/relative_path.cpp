#include "setup/config/relative_path.h"

namespace setup {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

PathProblem checkRelativePath(std::string_view path)
{
    if (path.empty() || isSeparator(path.back()))
        return PathProblem::empty;
    if (isSeparator(path.front()))
        return PathProblem::absolute;
    if (path.size() >= 2 && path[1] == ':')
        return PathProblem::drivePrefix;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = pos;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (path.substr(pos, end - pos) == "..")
            return PathProblem::parentFolder;
        pos = end + 1;
    }
    return PathProblem::none;
}

bool isBareName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

std::vector<std::string> pathComponents(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = pos;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        std::string_view part = path.substr(pos, end - pos);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        pos = end + 1;
    }
    return parts;
}

std::string withSlashes(std::string_view path)
{
    std::string out(path);
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    return out;
}

const char* pathProblemText(PathProblem problem)
{
    switch (problem) {
    case PathProblem::none: return "no problem";
    case PathProblem::empty: return "names no file";
    case PathProblem::absolute: return "is an absolute path";
    case PathProblem::drivePrefix: return "has a drive prefix";
    case PathProblem::parentFolder: return "climbs out with \"..\"";
    }
    return "";
}

} // namespace setup
