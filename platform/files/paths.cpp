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

namespace {

bool isNameSeparator(char c) { return c == '\\' || c == '/'; }

// A name that stays under the folder it is given to.
bool staysInside(std::string_view name)
{
    if (name.empty() || isNameSeparator(name.front()))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isNameSeparator(name[i])) {
            // A lead byte takes the next byte as its trail, whatever it is.
            if (isCp949LeadByte(static_cast<uint8_t>(name[i]))) {
                if (i + 1 >= name.size() || isNameSeparator(name[i + 1]))
                    return false;
                ++i;
            }
            continue;
        }
        if (name.substr(start, i - start) == "..")
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

std::optional<std::string> diskPathOfName(std::string_view folder, std::string_view cp949Name)
{
    if (!staysInside(cp949Name))
        return std::nullopt;
    return resolveUnder(fs::path(folder), toSlashes(cp949ToUtf8(cp949Name))).string();
}

std::optional<std::string> diskPathOfFolder(std::string_view cp949Folder)
{
    if (cp949Folder.empty() || !isNameSeparator(cp949Folder.front()))
        return std::nullopt;
    std::size_t first = cp949Folder.find_first_not_of("\\/");
    if (first == std::string_view::npos)
        return std::string("/");
    return diskPathOfName("/", cp949Folder.substr(first));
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
