#include "platform/files/paths.h"

#include "platform/compiler/false_alarms.h"
#include "platform/encoding/ascii_case.h"
#include "platform/encoding/cp949.h"
#include "platform/files/folder_reads.h"
#include "platform/files/xdg_folders.h"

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
    if (fs::exists(dir / name, ec))
        return name;
    std::string found = name;
    readFolderNames(dir, [&](const std::string& entry) {
        if (!equalsAsciiNoCase(entry, name))
            return true;
        found = entry;
        return false;
    });
    return found;
}

// `base` followed by each component of `slashed`, matched as `match` does
// (matchEntry, or an index of the same answers); "." and ".." as they are.
template <typename Match = decltype(&matchEntry)>
fs::path resolveUnder(fs::path result, const std::string& slashed, Match&& match = &matchEntry)
{
    std::size_t pos = 0;
    while (pos <= slashed.size()) {
        std::size_t next = slashed.find('/', pos);
        if (next == std::string::npos)
            next = slashed.size();
        std::string component = slashed.substr(pos, next - pos);
        if (component == "." || component == "..")
            result /= component;
        else if (!component.empty())
            result /= match(result, component);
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

std::optional<std::string> diskPathOfName(std::string_view folder, std::string_view cp949Name,
                                          const EntryOfName& entryOf)
{
    if (!staysInside(cp949Name))
        return std::nullopt;
    return resolveUnder(fs::path(folder), toSlashes(cp949ToUtf8(cp949Name)), entryOf).string();
}

std::optional<std::string> diskPathOfName(std::string_view folder, std::string_view cp949Name)
{
    return diskPathOfName(folder, cp949Name, matchEntry);
}

namespace {

// The home folder as an absolute path without a trailing separator; nothing
// when it is relative or the root (where "~" would name every folder).
std::optional<fs::path> homeForTilde()
{
    fs::path home = homeFolder().lexically_normal();
    if (!home.is_absolute())
        return std::nullopt;
    std::string text = home.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text == "/")
        return std::nullopt;
    return fs::path(text);
}

// The parts of `folder` below `base`, when `folder` is `base` or under it.
std::optional<fs::path> partsBelow(const fs::path& folder, const fs::path& base)
{
    auto f = folder.begin(), b = base.begin();
    for (; b != base.end(); ++b, ++f) {
        if (f == folder.end() || *f != *b)
            return std::nullopt;
    }
    fs::path rest;
    for (; f != folder.end(); ++f) {
        if (!f->empty())
            rest /= *f;
    }
    return rest;
}

} // namespace

std::optional<std::string> diskPathOfFolder(std::string_view cp949Folder)
{
    std::string base = "/";
    if (cp949Folder == "~" || cp949Folder.starts_with("~/") || cp949Folder.starts_with("~\\")) {
        auto home = homeForTilde();
        if (!home)
            return std::nullopt;
        base = home->string();
        cp949Folder.remove_prefix(1);
    }
    if (cp949Folder.empty() && base != "/")
        return base;
    if (cp949Folder.empty() || !isNameSeparator(cp949Folder.front()))
        return std::nullopt;
    std::size_t first = cp949Folder.find_first_not_of("\\/");
    if (first == std::string_view::npos)
        return base;
    return diskPathOfName(base, cp949Folder.substr(first));
}

std::optional<std::string> storedFolderText(const fs::path& diskFolder)
{
    if (!diskFolder.is_absolute())
        return std::nullopt;
    const fs::path folder = diskFolder.lexically_normal();
    std::string prefix;
    fs::path rest = folder.relative_path();
    if (auto home = homeForTilde()) {
        if (auto below = partsBelow(folder, *home)) {
            // g++ 12's false alarm on assigning a short literal to a string (see platform/compiler/false_alarms.h)
            SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
            prefix = "~";
            SUITE_GCC_FALSE_ALARM_END
            rest = *below;
        }
    }
    std::string text = rest.string();
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    // A backslash in a name would be read back as a separator: "we\ird"
    // would come back as two folders.
    if (text.find('\\') != std::string::npos)
        return std::nullopt;
    auto bytes = exactCp949(text);
    if (!bytes)
        return std::nullopt;
    if (prefix.empty())
        return "/" + *bytes;
    return bytes->empty() ? prefix : prefix + "/" + *bytes;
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
