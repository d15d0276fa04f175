/*
 * Reads and writes the binary install list: a 32-bit total and a 32-bit count, then for each entry
 * a 32-bit length and that many bytes, the last being a zero terminator when written here. Reading
 * keeps bad entries in the result with an error set instead of rejecting the list; only a header
 * that is too short gives nothing. Entry paths also go through checkRelativePath, whose answer is
 * mapped to the list's own error codes.
 */
#include "setup/config/install_list.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/paths.h"

namespace setup {

std::filesystem::path installListIn(const std::filesystem::path& installerFolder)
{
    return plat::resolvePath((installerFolder / installListName).string());
}

namespace {


ListEntryError pathError(std::string_view path)
{
    switch (checkRelativePath(path)) {
    case PathProblem::none: return ListEntryError::none;
    case PathProblem::empty: return ListEntryError::empty;
    case PathProblem::absolute: return ListEntryError::absolute;
    case PathProblem::drivePrefix: return ListEntryError::drivePrefix;
    case PathProblem::parentFolder: return ListEntryError::parentFolder;
    }
    return ListEntryError::empty;
}

} // namespace

std::optional<InstallList> readInstallList(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 8)
        return std::nullopt;
    InstallList list;
    list.total = plat::loadU32(bytes.data() + 0);
    list.count = plat::loadU32(bytes.data() + 4);
    std::size_t at = 8;
    for (uint32_t i = 0; i < list.count; ++i) {
        InstallListEntry entry;
        // The position never passes the end, so this unsigned subtraction cannot wrap; adding to
        // the position instead could.
        if (bytes.size() - at < 4) {
            entry.error = ListEntryError::runsPastEnd;
            list.entries.push_back(entry);
            // Without a usable length the start of the next entry is unknown, so reading stops,
            // and entries can hold fewer items than count says.
            break;
        }
        uint32_t length = plat::loadU32(bytes.data() + at);
        at += 4;
        if (bytes.size() - at < length) {
            entry.error = ListEntryError::runsPastEnd;
            list.entries.push_back(entry);
            break;
        }
        std::string_view raw(reinterpret_cast<const char*>(bytes.data() + at), length);
        // Moved on before the content is judged, so a bad entry does not disturb the ones after
        // it.
        at += length;
        std::size_t zero = raw.find('\0');
        if (length == 0)
            entry.error = ListEntryError::empty;
        else if (length > maxListedPathBytes)
            entry.error = ListEntryError::tooLong;
        else if (zero == std::string_view::npos)
            entry.error = ListEntryError::noTerminator;
        else {
            // The path ends at the first zero: length 4 with the bytes a, 0, b, c gives "a". The
            // path is kept even when pathError refuses it, so check error before using it.
            entry.path = std::string(raw.substr(0, zero));
            entry.error = pathError(entry.path);
        }
        list.entries.push_back(std::move(entry));
    }
    // The total is passed on as read, without comparing it with the entries, and bytes after the
    // last entry are ignored.
    return list;
}

std::string encodeInstallList(uint32_t total, const std::vector<std::string>& paths)
{
    std::string out;
    plat::appendLe32(out, total);
    plat::appendLe32(out, static_cast<uint32_t>(paths.size()));
    for (const std::string& path : paths) {
        // The length counts the terminator: "a.txt" is written as 6 and takes 10 bytes in all.
        plat::appendLe32(out, static_cast<uint32_t>(path.size() + 1));
        out += path;
        out += '\0';
    }
    return out;
}

// Path problems take their wording from pathProblemText; the faults of the list format have their
// own here.
const char* listEntryErrorText(ListEntryError error)
{
    switch (error) {
    case ListEntryError::none: return "오류 없음";
    case ListEntryError::runsPastEnd: return "목록의 끝을 넘어갑니다";
    case ListEntryError::empty: return pathProblemText(PathProblem::empty);
    case ListEntryError::tooLong: return "260바이트보다 깁니다";
    case ListEntryError::noTerminator: return "끝을 나타내는 0이 없습니다";
    case ListEntryError::absolute: return pathProblemText(PathProblem::absolute);
    case ListEntryError::drivePrefix: return pathProblemText(PathProblem::drivePrefix);
    case ListEntryError::parentFolder: return pathProblemText(PathProblem::parentFolder);
    }
    return "";
}

} // namespace setup
