#include "platform/registry/undo_files.h"

#include "platform/files/disk_sync.h"
#include "platform/files/folder_reads.h"
#include "platform/registry/registry_file.h"
#include "platform/shell/pending_renames.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

namespace {

// The random tail of an installer's temporary copy's name.
constexpr std::size_t kTemporaryTail = 6;

template <typename Number> std::optional<Number> numberOf(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Whether `path` is absolute and holds no part that normalising would
// change: no empty part (a doubled or trailing separator), no "." or "..".
bool isPlainAbsolute(std::string_view path)
{
    if (!path.starts_with('/'))
        return false;
    if (path.size() == 1)
        return true;
    for (std::size_t at = 1; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        at = end + 1;
    }
    return true;
}

// `base` / `relative`, normalised, by the bytes alone where both are of the
// shape a journal writes (a plain folder; "../" parts, then plain ones):
// the same path lexically_normal() gives, without its cost for each of
// thousands of records. Nothing for any other shape.
std::optional<std::string> joinedPlainly(std::string_view base, std::string_view relative)
{
    if (!isPlainAbsolute(base))
        return std::nullopt;
    std::string joined(base);
    while (relative.starts_with("../")) {
        if (joined.size() <= 1)
            return std::nullopt;  // above the root
        joined.resize(std::max<std::size_t>(joined.rfind('/'), 1));
        relative.remove_prefix(3);
    }
    if (relative.empty() || !isPlainAbsolute("/" + std::string(relative)))
        return std::nullopt;
    if (joined.size() > 1)
        joined += '/';
    joined += relative;
    return joined;
}

// The folder of a path as parent_path() gives it, as bytes (cut from a
// plain path, without the cost of parent_path() for each of thousands).
std::string folderOf(const fs::path& path)
{
    const std::string& native = path.native();
    if (!isPlainAbsolute(native) || native.size() == 1)
        return path.parent_path().native();
    const std::size_t slash = native.rfind('/');
    return native.substr(0, slash == 0 ? 1 : slash);
}

// The last part of a path as filename() gives it, as bytes.
std::string nameOf(const fs::path& path)
{
    const std::string& native = path.native();
    if (!isPlainAbsolute(native) || native.size() == 1)
        return path.filename().native();
    return native.substr(native.rfind('/') + 1);
}

// Whether a folder, as bytes, is a keep folder by its name (runOfKeepFolder).
bool isKeepFolder(std::string_view folder)
{
    const std::size_t slash = folder.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
    return name.starts_with(kKeepFolderPrefix) && name.size() > kKeepFolderPrefix.size();
}

bool isFileOrLink(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

bool escapedInField(unsigned char byte)
{
    return byte <= 0x20 || byte == 0x7f || byte == '%';
}

std::optional<std::string> unescaped(std::string_view field)
{
    std::string bytes;
    bytes.reserve(field.size());
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '%') {
            // The run of bytes up to the next escape, whole.
            std::size_t end = at;
            while (end < field.size() && field[end] != '%') {
                if (escapedInField(static_cast<unsigned char>(field[end])))
                    return std::nullopt;
                ++end;
            }
            bytes.append(field, at, end - at);
            at = end - 1;
            continue;
        }
        if (at + 2 >= field.size())
            return std::nullopt;
        const int high = hexDigitValue(field[at + 1]), low = hexDigitValue(field[at + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return bytes;
}

// The aside of a record as written: relative to its target's folder where
// it lies in a folder of that folder or of one above it (a keep folder, or
// beside the target) and that reads back as the same path, which keeps a
// journal of many files small.
std::string asideField(const fs::path& aside, const fs::path& target)
{
    const fs::path folder = target.parent_path();
    const fs::path relative = aside.lexically_relative(folder);
    std::size_t up = 0, parts = 0;
    for (const fs::path& part : relative) {
        ++parts;
        up += part == "..";
    }
    if (!relative.empty() && parts - up <= 2 && (folder / relative).lexically_normal() == aside)
        return "./" + journalPathField(relative);
    return journalPathField(aside);
}

// The run's temporary copies beside its targets that a kill left, each
// named as the installer names it (a long target's name cut as it cuts
// it): each folder is read once, however many of the run's files lie in it.
void removeTemporaries(const std::vector<FileUndoRecord>& records)
{
    std::unordered_map<std::string, std::unordered_set<std::string>> targetsByFolder;
    for (const FileUndoRecord& record : records) {
        if (record.kind == FileUndoRecord::Kind::kept || record.kind == FileUndoRecord::Kind::made)
            targetsByFolder[folderOf(record.target)].insert(nameOf(record.target));
    }
    for (const auto& byFolder : targetsByFolder) {
        const std::string& folder = byFolder.first;
        const std::unordered_set<std::string>& targets = byFolder.second;
        const std::size_t nameLimit = fileNameLimitIn(folder);
        std::unordered_set<std::string> stems;
        for (const std::string& target : targets)
            stems.insert(installTemporaryStem(target, nameLimit));
        readFolderNames(folder, [&](const std::string& name) {
            if (name.size() > kTemporaryTail && stems.contains(name.substr(0, name.size() - kTemporaryTail))) {
                const fs::path temporary = fs::path(folder) / name;
                if (isFileOrLink(temporary))
                    ::unlink(temporary.c_str());
            }
            return true;
        });
    }
}

// The length of the longest start of `name` of at most `limit` bytes that
// ends between two characters: a UTF-8 character is at most four bytes,
// its later ones 10xxxxxx. Bytes that are no UTF-8 are cut where they fall.
std::size_t characterCut(std::string_view name, std::size_t limit)
{
    if (name.size() <= limit)
        return name.size();
    for (std::size_t cut = limit; cut > 0 && limit - cut < 4; --cut) {
        if ((static_cast<unsigned char>(name[cut]) & 0xC0) != 0x80)
            return cut;
    }
    return limit;
}

bool holdsKeptFile(const fs::path& path, const KeptFileStamp& stamp)
{
    const std::optional<KeptFileStamp> found = keptFileStamp(path);
    return found && found->sameFileAs(stamp);
}

// The files a run noted it wrote, told apart as kept files are (the device
// aside), and which of the files at its made names are the run's.
class RunsFiles {
public:
    RunsFiles(const std::vector<FileUndoRecord>& records, MadeFiles made) : made_(made)
    {
        for (const FileUndoRecord& record : records)
            if (record.kind == FileUndoRecord::Kind::wrote)
                written_.emplace(record.stamp.inode, record.stamp.size, record.stamp.modifiedNs);
    }
    // Whether the file at `path` is one the run wrote.
    bool wrote(const fs::path& path) const
    {
        const std::optional<KeptFileStamp> found = keptFileStamp(path);
        return found && written_.contains({found->inode, found->size, found->modifiedNs});
    }
    // Whether the file at a made name is the run's: one it wrote, or a copy
    // in its own keep folder, which it made fresh and nobody else writes in.
    bool made(const fs::path& path) const
    {
        return made_ == MadeFiles::anyAtTheName || isKeepFolder(folderOf(path)) || wrote(path);
    }
    // Whether the run tells its own files (a journal of an earlier version
    // does not).
    bool tells() const { return made_ == MadeFiles::noted; }

private:
    MadeFiles made_;
    std::set<std::tuple<uint64_t, uint64_t, int64_t>> written_;
};

// Which records of a run count: of the records naming one aside, the last
// (a record noted ahead of its move and noted again when the file had
// changed by then names the same aside); of those naming one target, the
// first is what the file was before the run.
struct RecordRoles {
    std::vector<bool> lastOfAside;
    std::vector<bool> firstOfTarget;
};

RecordRoles rolesOf(const std::vector<FileUndoRecord>& records)
{
    using Kind = FileUndoRecord::Kind;
    RecordRoles roles{std::vector<bool>(records.size()), std::vector<bool>(records.size())};
    // By the paths' bytes, as the records spell them: a run names each of
    // its files one way.
    std::unordered_map<std::string_view, std::size_t> lastAside;
    std::unordered_set<std::string_view> targetsSeen;
    lastAside.reserve(records.size());
    targetsSeen.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FileUndoRecord& record = records[i];
        if (record.kind == Kind::kept)
            lastAside[record.aside.native()] = i;
        if ((record.kind == Kind::kept || record.kind == Kind::made) && targetsSeen.insert(record.target.native()).second)
            roles.firstOfTarget[i] = true;
    }
    for (const auto& [aside, i] : lastAside)
        roles.lastOfAside[i] = true;
    return roles;
}

// A kept file back in its place; what could not be put back, if anything.
std::optional<FileNotPutBack> putBackKept(const FileUndoRecord& record, bool firstOfTarget, const RunsFiles& runs)
{
    if (const std::optional<KeptFileStamp> aside = keptFileStamp(record.aside)) {
        if (aside->sameFileAs(record.stamp) && ::rename(record.aside.c_str(), record.target.c_str()) == 0)
            return std::nullopt;
        return FileNotPutBack{record.target, record.aside};
    }
    // Not aside: never moved (the run ended before it came to the file),
    // or back already (a put-back before this one). A later record of the
    // file is a state the run itself made, which its first record puts
    // right.
    if (!firstOfTarget || holdsKeptFile(record.target, record.stamp))
        return std::nullopt;
    // Neither aside nor in its place: lost only where the run's own file
    // stands there; otherwise the run never reached it, and what stands
    // there (or nothing) is as someone else left it.
    if (runs.tells() && !runs.wrote(record.target))
        return std::nullopt;
    return FileNotPutBack{record.target, std::nullopt};
}

// What a made file or folder that cannot be removed is; nothing when it
// went, was not there, or is not the run's to remove (a file it did not
// write, a folder someone has put things in since).
std::optional<FileNotPutBack> removeMade(const FileUndoRecord& record, const RunsFiles& runs)
{
    if (record.kind == FileUndoRecord::Kind::made) {
        // Only a file: a folder in its place is none of the run's.
        if (!isFileOrLink(record.target) || !runs.made(record.target) || ::unlink(record.target.c_str()) == 0 ||
            errno == ENOENT)
            return std::nullopt;
    } else if (::rmdir(record.target.c_str()) == 0 || errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST ||
               errno == ENOTDIR) {
        return std::nullopt;
    }
    return FileNotPutBack{record.target, std::nullopt, true};
}

} // namespace

std::vector<std::string_view> journalLineWords(std::string_view line)
{
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at <= line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::optional<KeptFileStamp> keptFileStamp(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return keptFileStamp(st);
}

KeptFileStamp keptFileStamp(const struct stat& st)
{
    return KeptFileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                         static_cast<uint64_t>(st.st_size),
                         static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::string journalPathField(const fs::path& path)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string field;
    for (unsigned char byte : path.native()) {
        if (escapedInField(byte)) {
            field += '%';
            field += kHex[byte >> 4];
            field += kHex[byte & 15];
        } else {
            field += static_cast<char>(byte);
        }
    }
    return field;
}

std::string journalTextField(std::string_view bytes)
{
    return "=" + journalPathField(fs::path(std::string(bytes)));
}

std::optional<std::string> textOfJournalField(std::string_view field)
{
    if (!field.starts_with('='))
        return std::nullopt;
    std::optional<std::string> bytes = unescaped(field.substr(1));
    if (!bytes || bytes->find('\0') != std::string::npos)
        return std::nullopt;
    return bytes;
}

namespace {

// pathOfJournalField, its folder as bytes.
std::optional<fs::path> pathOfField(std::string_view field, std::string_view relativeTo)
{
    std::optional<std::string> bytes;
    bool relative = false;
    if (field.starts_with('/')) {
        bytes = unescaped(field);
    } else if (field.starts_with("./")) {
        bytes = unescaped(field.substr(2));
        relative = true;
    } else {
        bytes = fromHexPairs(field);
    }
    if (!bytes || bytes->empty() || bytes->find('\0') != std::string::npos)
        return std::nullopt;
    if (!relative)
        return fs::path(std::move(*bytes));
    if (relativeTo.empty())
        return std::nullopt;
    if (std::optional<std::string> joined = joinedPlainly(relativeTo, *bytes))
        return fs::path(std::move(*joined));
    return (fs::path(relativeTo) / *bytes).lexically_normal();
}

} // namespace

std::optional<fs::path> pathOfJournalField(std::string_view field, const fs::path& relativeTo)
{
    return pathOfField(field, relativeTo.native());
}

std::string formatFileUndoRecord(const FileUndoRecord& record)
{
    using Kind = FileUndoRecord::Kind;
    std::string line;
    switch (record.kind) {
    case Kind::kept:
        line = "kept " + journalPathField(record.target) + " " + asideField(record.aside, record.target) + " " +
               std::to_string(record.stamp.device) + " " + std::to_string(record.stamp.inode) + " " +
               std::to_string(record.stamp.size) + " " + std::to_string(record.stamp.modifiedNs);
        break;
    case Kind::made:
        line = "made " + journalPathField(record.target);
        break;
    case Kind::folder:
        line = "folder " + journalPathField(record.target);
        break;
    case Kind::pending:
        line = "pending " + journalPathField(record.target) + " " + asideField(record.aside, record.target);
        break;
    case Kind::wrote:
        line = "wrote " + journalPathField(record.target) + " " + std::to_string(record.stamp.device) + " " +
               std::to_string(record.stamp.inode) + " " + std::to_string(record.stamp.size) + " " +
               std::to_string(record.stamp.modifiedNs);
        break;
    }
    return line + "\n";
}

namespace {

// The stamp written in the four words from `first` on (device, inode, size,
// time); nothing when one is no number.
std::optional<KeptFileStamp> stampOfWords(const std::vector<std::string_view>& words, std::size_t first)
{
    auto device = numberOf<uint64_t>(words[first]), inode = numberOf<uint64_t>(words[first + 1]),
         size = numberOf<uint64_t>(words[first + 2]);
    auto modified = numberOf<int64_t>(words[first + 3]);
    if (!device || !inode || !size || !modified)
        return std::nullopt;
    return KeptFileStamp{*device, *inode, *size, *modified};
}

// Whether a field reads as an absolute path (pathOfJournalField), without
// making the path.
bool isAbsolutePathField(std::string_view field)
{
    if (!field.starts_with('/')) {
        const std::optional<std::string> bytes = field.starts_with("./") ? std::nullopt : fromHexPairs(field);
        return bytes && bytes->starts_with('/') && bytes->find('\0') == std::string::npos;
    }
    // As unescaped() reads it, the bytes checked where they lie.
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '%') {
            if (escapedInField(static_cast<unsigned char>(field[at])))
                return false;
            continue;
        }
        if (at + 2 >= field.size())
            return false;
        const int high = hexDigitValue(field[at + 1]), low = hexDigitValue(field[at + 2]);
        if (high < 0 || low < 0 || high * 16 + low == 0)
            return false;
        at += 2;
    }
    return true;
}

} // namespace

std::optional<FileUndoRecord> parseWrittenFile(std::string_view line)
{
    if (!line.starts_with("wrote "))
        return std::nullopt;
    const std::vector<std::string_view> words = journalLineWords(line);
    if (words.size() != 6 || !isAbsolutePathField(words[1]))
        return std::nullopt;
    const std::optional<KeptFileStamp> stamp = stampOfWords(words, 2);
    if (!stamp)
        return std::nullopt;
    return FileUndoRecord{FileUndoRecord::Kind::wrote, {}, {}, *stamp};
}

std::optional<FileUndoRecord> parseFileUndoRecord(std::string_view line)
{
    using Kind = FileUndoRecord::Kind;
    const std::vector<std::string_view> words = journalLineWords(line);
    FileUndoRecord record;
    const std::string_view kind = words[0];
    std::size_t expected = 0;
    if (kind == "kept") {
        record.kind = Kind::kept;
        expected = 7;
    } else if (kind == "made" || kind == "folder") {
        record.kind = kind == "made" ? Kind::made : Kind::folder;
        expected = 2;
    } else if (kind == "pending") {
        record.kind = Kind::pending;
        expected = 3;
    } else if (kind == "wrote") {
        record.kind = Kind::wrote;
        expected = 6;
    } else {
        return std::nullopt;
    }
    if (words.size() != expected)
        return std::nullopt;
    auto target = pathOfJournalField(words[1]);
    if (!target || target->is_relative())
        return std::nullopt;
    record.target = std::move(*target);
    if (record.kind == Kind::wrote) {
        const std::optional<KeptFileStamp> stamp = stampOfWords(words, 2);
        if (!stamp)
            return std::nullopt;
        record.stamp = *stamp;
        return record;
    }
    if (expected >= 3) {
        auto aside = pathOfField(words[2], folderOf(record.target));
        if (!aside || aside->is_relative())
            return std::nullopt;
        record.aside = std::move(*aside);
    }
    if (record.kind == Kind::kept) {
        const std::optional<KeptFileStamp> stamp = stampOfWords(words, 3);
        if (!stamp)
            return std::nullopt;
        record.stamp = *stamp;
    }
    return record;
}

std::string installTemporaryStem(std::string_view targetName, std::size_t nameLimit)
{
    const std::size_t rest = kInstallTemporaryMark.size() + kTemporaryTail;
    const std::size_t room = nameLimit > rest ? nameLimit - rest : 0;
    return std::string(targetName.substr(0, characterCut(targetName, room))) + std::string(kInstallTemporaryMark);
}

std::size_t fileNameLimitIn(const fs::path& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

fs::path keepFolderIn(const fs::path& folder, std::string_view run)
{
    return folder / (std::string(kKeepFolderPrefix) + std::string(run));
}

std::optional<std::string> runOfKeepFolder(const fs::path& folder)
{
    const std::string name = folder.filename().string();
    if (!name.starts_with(kKeepFolderPrefix) || name.size() == kKeepFolderPrefix.size())
        return std::nullopt;
    return name.substr(kKeepFolderPrefix.size());
}

std::vector<FileNotPutBack> putBackFiles(const std::vector<FileUndoRecord>& records, MadeFiles made)
{
    using Kind = FileUndoRecord::Kind;
    std::vector<FileNotPutBack> notBack;
    removeTemporaries(records);
    const RecordRoles roles = rolesOf(records);
    const RunsFiles runs(records, made);
    for (std::size_t i = records.size(); i-- > 0;) {
        const FileUndoRecord& record = records[i];
        std::optional<FileNotPutBack> left;
        switch (record.kind) {
        case Kind::kept:
            if (roles.lastOfAside[i])
                left = putBackKept(record, roles.firstOfTarget[i], runs);
            break;
        case Kind::made:
        case Kind::folder:
            left = removeMade(record, runs);
            break;
        case Kind::pending:
            cancelPendingRename(record.target, record.aside);
            break;
        case Kind::wrote:
            break;  // what tells the run's files
        }
        if (left)
            notBack.push_back(std::move(*left));
    }
    // In the records' order.
    std::reverse(notBack.begin(), notBack.end());
    return notBack;
}

bool syncFileSystemsOf(const std::vector<FileUndoRecord>& records)
{
    std::unordered_set<std::string> folders;
    std::set<uint64_t> devices;
    bool synced = true;
    for (const FileUndoRecord& record : records) {
        // A file the run wrote lies where a record of its making or keeping
        // says.
        if (record.kind == FileUndoRecord::Kind::wrote)
            continue;
        // A folder the put-back removed is taken by the folder it was in.
        fs::path folder = folderOf(record.target);
        if (!folders.insert(folder.native()).second)
            continue;
        struct stat st {};
        while (::stat(folder.c_str(), &st) != 0 && folder.has_relative_path())
            folder = folder.parent_path();
        if (devices.insert(static_cast<uint64_t>(st.st_dev)).second)
            synced = syncFileSystemOf(folder) && synced;
    }
    return synced;
}

void letKeptFilesGo(const std::vector<FileUndoRecord>& records)
{
    using Kind = FileUndoRecord::Kind;
    const RecordRoles roles = rolesOf(records);
    std::unordered_set<std::string> keepFolders;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FileUndoRecord& record = records[i];
        // Only what lies in a keep folder under a record's name: the keep
        // folder is the run's own, and nothing else in it is touched.
        if (record.kind == Kind::kept && roles.lastOfAside[i]) {
            std::string keep = folderOf(record.aside);
            if (!isKeepFolder(keep))
                continue;
            if (isFileOrLink(record.aside))
                ::unlink(record.aside.c_str());
            keepFolders.insert(std::move(keep));
        }
        if (record.kind == Kind::folder && runOfKeepFolder(record.target))
            keepFolders.insert(record.target.native());
    }
    for (const std::string& folder : keepFolders)
        ::rmdir(folder.c_str());  // only while it is empty
}

} // namespace plat
