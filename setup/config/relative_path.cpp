/*
 * Checks and splits relative paths as plain text, without touching the disk. checkRelativePath
 * reports the first problem it finds; pathComponents and withSlashes check nothing and would pass
 * a ".." through, so a path from outside has to go through checkRelativePath before them.
 */
#include "setup/config/relative_path.h"

namespace setup {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

PathProblem checkRelativePath(std::string_view path)
{
    // This test comes first because back() and front() need a non-empty text. A lone "\" therefore
    // counts as empty, not absolute.
    if (path.empty() || isSeparator(path.back()))
        return PathProblem::empty;
    if (isSeparator(path.front()))
        return PathProblem::absolute;
    if (path.size() >= 2 && path[1] == ':')
        return PathProblem::drivePrefix;
    std::size_t pos = 0;
    // Each pass takes one component; end + 1 steps over its separator, and after the last one pos
    // is path.size() + 1, which ends the loop. Only a whole ".." is refused, so "a\..b" passes.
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
    // A colon is refused at any position here, while checkRelativePath looks for it only as the
    // second character.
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
    case PathProblem::none: return "문제 없음";
    case PathProblem::empty: return "파일 이름이 없습니다";
    case PathProblem::absolute: return "절대 경로입니다";
    case PathProblem::drivePrefix: return "드라이브 이름으로 시작합니다";
    case PathProblem::parentFolder: return "\"..\"로 상위 폴더를 가리킵니다";
    }
    return "";
}

} // namespace setup
