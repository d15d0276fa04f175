/*
 * Turns a server's file name into the name to ask the download server for and into a path below
 * the game folder. For the remote side, ftpRemoteName builds the name and ftpNameSpellings gives
 * the case variants of a path, both resting on a case change that steps over double-byte
 * characters. For the local side, gameFileParts first splits and checks the name, and its parts
 * then go to prepareGameFile or findGameFile. These two share one walk down the folders and differ
 * only in whether missing entries are accepted and missing folders made. No state is kept between
 * calls.
 */
#include "launcher/upgrade/upgrade_names.h"

#include "platform/files/paths.h"

#include <cerrno>
#include <sys/stat.h>

namespace launcher {
namespace {

// Applies `change` to single bytes only: a byte from 0x81 to 0xFE takes the next byte with it, and
// both stay as they are. Such a byte at the very end has no partner and goes through `change`,
// which leaves it alone because it is no ASCII letter.
template <typename Change>
std::string changeCase(const std::string& s, Change change)
{
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
            ++i;  // the trail byte of a double-byte character
            continue;
        }
        out[i] = static_cast<char>(change(c));
    }
    return out;
}

unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

} // namespace

std::string lowerAscii949(const std::string& s) { return changeCase(s, lower); }
std::string upperAscii949(const std::string& s) { return changeCase(s, upper); }
bool equalIgnoringCase949(const std::string& a, const std::string& b) { return lowerAscii949(a) == lowerAscii949(b); }

std::string ftpRemoteName(const std::string& serverName, bool compressed)
{
    // The download server's folders are separated by "/".
    std::string name = serverName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (!compressed)
        return upperAscii949(name);
    // Only the last part is reshaped, so a dot in a folder name is not mistaken for the start of
    // the extension.
    size_t slash = name.rfind('/');
    size_t baseAt = slash == std::string::npos ? 0 : slash + 1;
    std::string folder = name.substr(0, baseAt);
    std::string file = name.substr(baseAt);
    // The first dot counts, not the last: "a.b.c" has the base "a" and the extension ".b.c", and
    // becomes "A._.C".
    size_t dot = file.find('.');
    std::string base = file.substr(0, dot);
    std::string extension = dot == std::string::npos ? "._" : file.substr(dot);
    // A name that ends in its dot has no character to replace, so '_' is added: "readme." gives
    // "README._", just as "readme" does.
    if (extension.size() == 1)
        extension += '_';
    else
        extension[1] = '_';
    if (base.size() > 8)
        base = base.substr(0, 6) + "~1";
    return upperAscii949(folder + base + extension);
}

std::vector<std::string> ftpNameSpellings(const std::string& remotePath, size_t nameLength)
{
    // The minimum keeps the subtraction from wrapping below zero; a nameLength above the path's
    // length makes the whole path the name.
    size_t nameAt = remotePath.size() - std::min(nameLength, remotePath.size());
    // With a nameLength of 0 the name starts at the end, and the minimum keeps the split from
    // passing it.
    size_t split = std::min(remotePath.size(), nameAt + 1);
    return {upperAscii949(remotePath.substr(0, split)) + lowerAscii949(remotePath.substr(split)), upperAscii949(remotePath),
            lowerAscii949(remotePath)};
}

std::optional<std::vector<std::string>> gameFileParts(const std::string& serverName)
{
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end with a made-up separator, so the last part is checked by the same
    // code. An empty name or a trailing separator thus shows up as an empty part and is refused.
    for (size_t i = 0; i <= serverName.size(); ++i) {
        char c = i < serverName.size() ? serverName[i] : '\\';
        if (c == '\\' || c == '/') {
            if (part.empty() || part == "." || part == "..")
                return std::nullopt;
            parts.push_back(part);
            part.clear();
        } else {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return std::nullopt;
            part += c;
        }
    }
    // There is a first part here, since an empty name was refused in the loop.
    const std::string& first = parts.front();
    if (first.size() >= 2 && first[1] == ':' && ((first[0] >= 'a' && first[0] <= 'z') || (first[0] >= 'A' && first[0] <= 'Z')))
        return std::nullopt;
    return parts;
}

std::string joinParts(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

namespace {

// Goes down one part at a time, each looked up under the path accepted just before. With no parts
// the result is `folder` itself.
std::optional<std::string> walkGameFile(const std::string& folder, const std::vector<std::string>& parts, bool makeFolders)
{
    std::string at = folder;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The part as it is on disk: in UTF-8, as the installer wrote it,
        // and spelt as the existing entry is.
        auto disk = plat::diskPathOfName(at, parts[i]);
        if (!disk)
            return std::nullopt;
        const std::string& next = *disk;
        struct stat st;
        bool last = i + 1 == parts.size();
        // lstat reports a link itself and not what it points to; with stat, the link check below
        // could never hold.
        if (::lstat(next.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                return std::nullopt;
            if (last ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode))
                return std::nullopt;
        } else if (!makeFolders || (!last && ::mkdir(next.c_str(), 0755) != 0 && errno != EEXIST)) {
            // When lstat fails, the lookup without makeFolders ends here. With it, a folder part
            // is made, while the last part is left unmade and its path is still returned.
            return std::nullopt;
        }
        at = next;
    }
    return at;
}

} // namespace

std::optional<std::string> prepareGameFile(const std::string& folder, const std::vector<std::string>& parts)
{
    return walkGameFile(folder, parts, true);
}

std::optional<std::string> findGameFile(const std::string& folder, const std::vector<std::string>& parts)
{
    return walkGameFile(folder, parts, false);
}

} // namespace launcher
