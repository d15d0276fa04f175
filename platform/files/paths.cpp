#include "platform/files/paths.h"

#include "platform/encoding/ascii_case.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace plat {
namespace fs = std::filesystem;

namespace {

// The entry of `dir` named `name` without regard to case; `name` itself when
// it exists as written or nothing matches.
std::string matchEntry(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    if (name == "." || name == ".." || fs::exists(dir / name, ec))
        return name;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalsAsciiNoCase(entry, name))
            return entry;
    }
    return name;
}

// `base` followed by each component of `slashed`, matched as matchEntry does.
fs::path resolveUnder(fs::path result, const std::string& slashed)
{
    std::size_t pos = 0;
    while (pos <= slashed.size()) {
        std::size_t next = slashed.find('/', pos);
        if (next == std::string::npos)
            next = slashed.size();
        std::string component = slashed.substr(pos, next - pos);
        if (!component.empty())
            result /= matchEntry(result, component);
        pos = next + 1;
    }
    return result;
}

} // namespace

std::string toSlashes(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string resolvePath(std::string_view path)
{
    std::string slashed = toSlashes(path);
    fs::path base = (!slashed.empty() && slashed[0] == '/') ? fs::path("/") : fs::path();
    return resolveUnder(base, slashed).string();
}

std::string diskPathOfName(std::string_view folder, std::string_view cp949Name)
{
    return resolveUnder(fs::path(folder), toSlashes(cp949ToUtf8(cp949Name))).string();
}

std::FILE* openFile(std::string_view path, const char* mode)
{
    return std::fopen(resolvePath(path).c_str(), mode);
}

bool fileExists(std::string_view path)
{
    std::error_code ec;
    return fs::is_regular_file(resolvePath(path), ec);
}

} // namespace plat
