#include "platform/registry/undo_files.h"

#include "platform/registry/registry_file.h"
#include "platform/registry/undo_journal.h"
#include "platform/shell/pending_renames.h"

#include <cerrno>
#include <charconv>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

namespace {

// The random tail of an installer's temporary copy's name.
constexpr std::size_t kTemporaryTail = 6;

std::string pathHex(const fs::path& path)
{
    return hexPairs(path.native());
}

std::optional<fs::path> pathOfHex(std::string_view hex)
{
    auto bytes = fromHexPairs(hex);
    if (!bytes || bytes->empty() || bytes->find('\0') != std::string::npos)
        return std::nullopt;
    return fs::path(*bytes);
}

template <typename Number> std::optional<Number> numberOf(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::vector<std::string_view> wordsOf(std::string_view line)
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

bool isFileOrLink(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

// The run's temporary copies beside its targets that a kill left: each
// folder is read once, however many of the run's files lie in it.
void removeTemporaries(const std::vector<FileUndoRecord>& records)
{
    std::map<fs::path, std::set<std::string>> targetsByFolder;
    for (const FileUndoRecord& record : records) {
        if (record.kind == FileUndoRecord::Kind::kept || record.kind == FileUndoRecord::Kind::made)
            targetsByFolder[record.target.parent_path()].insert(record.target.filename().string());
    }
    for (const auto& [folder, targets] : targetsByFolder) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::size_t mark = name.size() >= kTemporaryTail + kInstallTemporaryMark.size()
                                         ? name.size() - kTemporaryTail - kInstallTemporaryMark.size()
                                         : std::string::npos;
            if (mark != std::string::npos && name.compare(mark, kInstallTemporaryMark.size(), kInstallTemporaryMark) == 0 &&
                targets.contains(name.substr(0, mark)) && isFileOrLink(it->path()))
                ::unlink(it->path().c_str());
        }
    }
}

// A kept file back in its place; false when it cannot be.
bool putBackKept(const FileUndoRecord& record)
{
    if (keptFileStamp(record.aside) == record.stamp)
        return ::rename(record.aside.c_str(), record.target.c_str()) == 0;
    // Not aside: never moved (the run ended just before), or back already
    // (a replay before this one). Anything else is not the file kept.
    return !keptFileStamp(record.aside) && keptFileStamp(record.target) == record.stamp;
}

} // namespace

std::optional<KeptFileStamp> keptFileStamp(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return KeptFileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                         static_cast<uint64_t>(st.st_size),
                         static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::string formatFileUndoRecord(const FileUndoRecord& record)
{
    using Kind = FileUndoRecord::Kind;
    std::string line;
    switch (record.kind) {
    case Kind::kept:
        line = "kept " + pathHex(record.target) + " " + pathHex(record.aside) + " " + std::to_string(record.stamp.device) +
               " " + std::to_string(record.stamp.inode) + " " + std::to_string(record.stamp.size) + " " +
               std::to_string(record.stamp.modifiedNs);
        break;
    case Kind::made:
        line = "made " + pathHex(record.target);
        break;
    case Kind::folder:
        line = "folder " + pathHex(record.target);
        break;
    case Kind::pending:
        line = "pending " + pathHex(record.target) + " " + pathHex(record.aside);
        break;
    }
    return line + "\n";
}

std::optional<FileUndoRecord> parseFileUndoRecord(std::string_view line)
{
    using Kind = FileUndoRecord::Kind;
    const std::vector<std::string_view> words = wordsOf(line);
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
    } else {
        return std::nullopt;
    }
    if (words.size() != expected)
        return std::nullopt;
    auto target = pathOfHex(words[1]);
    if (!target)
        return std::nullopt;
    record.target = *target;
    if (expected >= 3) {
        auto aside = pathOfHex(words[2]);
        if (!aside)
            return std::nullopt;
        record.aside = *aside;
    }
    if (record.kind == Kind::kept) {
        auto device = numberOf<uint64_t>(words[3]), inode = numberOf<uint64_t>(words[4]),
             size = numberOf<uint64_t>(words[5]);
        auto modified = numberOf<int64_t>(words[6]);
        if (!device || !inode || !size || !modified)
            return std::nullopt;
        record.stamp = KeptFileStamp{*device, *inode, *size, *modified};
    }
    return record;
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

std::vector<FileNotPutBack> putBackFiles(const std::vector<FileUndoRecord>& records)
{
    using Kind = FileUndoRecord::Kind;
    std::vector<FileNotPutBack> notBack;
    removeTemporaries(records);
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        switch (record->kind) {
        case Kind::kept:
            if (!putBackKept(*record)) {
                const bool keptLies = keptFileStamp(record->aside).has_value();
                notBack.insert(notBack.begin(),
                               FileNotPutBack{record->target, keptLies ? std::optional(record->aside) : std::nullopt});
            }
            break;
        case Kind::made:
            // Only a file: a folder in its place is none of the run's.
            if (isFileOrLink(record->target))
                ::unlink(record->target.c_str());
            break;
        case Kind::folder:
            ::rmdir(record->target.c_str());  // only while it is empty
            break;
        case Kind::pending:
            cancelPendingRename(record->target, record->aside);
            break;
        }
    }
    return notBack;
}

void removeKeepFolders(const std::vector<FileUndoRecord>& records)
{
    std::set<fs::path> folders;
    for (const FileUndoRecord& record : records) {
        if (record.kind == FileUndoRecord::Kind::kept && runOfKeepFolder(record.aside.parent_path()))
            folders.insert(record.aside.parent_path());
    }
    for (const fs::path& folder : folders) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

void clearStrayKeepFolders(const fs::path& folder, const fs::path& journalFolder)
{
    std::error_code ec;
    std::vector<fs::path> stray;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        auto run = runOfKeepFolder(it->path());
        std::error_code statError;
        if (run && fs::is_directory(fs::symlink_status(it->path(), statError)) &&
            !fs::exists(fs::symlink_status(journalOfRun(journalFolder, *run), statError)))
            stray.push_back(it->path());
    }
    for (const fs::path& keep : stray)
        fs::remove_all(keep, ec);
}

} // namespace plat
