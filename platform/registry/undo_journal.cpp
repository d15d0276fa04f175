#include "platform/registry/undo_journal.h"

#include "platform/files/write_all.h"
#include "platform/registry/registry_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalPrefix = "undo-";
constexpr std::string_view kJournalSuffix = ".journal";

// A field of a record: its bytes as hex pairs, "." for none (a field is
// never empty, so the blanks between fields stay unambiguous).
std::string toHex(std::string_view bytes)
{
    return bytes.empty() ? "." : hexPairs(bytes);
}

std::optional<std::string> fromHex(const std::string& text)
{
    return text == "." ? std::optional<std::string>(std::string()) : fromHexPairs(text);
}

struct JournalRecord {
    RegRoot root;
    std::string subkey, name;
    std::optional<RegValue> before;
};

std::optional<JournalRecord> parseRecord(const std::string& line)
{
    std::istringstream in(line);
    int root = -1;
    std::string subkey, name, type, data;
    if (!(in >> root >> subkey >> name >> type) || root < 0 || root >= regRootCount)
        return std::nullopt;
    JournalRecord record{static_cast<RegRoot>(root), "", "", std::nullopt};
    auto s = fromHex(subkey), n = fromHex(name);
    if (!s || !n)
        return std::nullopt;
    record.subkey = *s;
    record.name = *n;
    if (type == "-")
        return record;
    auto d = (in >> data) ? fromHex(data) : std::nullopt;
    if (!d || type.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    record.before = RegValue{*n, static_cast<uint32_t>(std::stoul(type)), *d};
    return record;
}

// The complete records of an open journal, in the order written.
std::vector<JournalRecord> readRecords(int fd)
{
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    std::vector<JournalRecord> records;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (auto record = parseRecord(text.substr(at, end - at)))
            records.push_back(std::move(*record));
    return records;
}

void syncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

UndoJournal::UndoJournal(fs::path storeFolder) : folder_(std::move(storeFolder)) {}

UndoJournal::~UndoJournal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool UndoJournal::open()
{
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Made and locked under a name no replay looks at, then given its
    // journal name: a journal is never seen unlocked while its run lives.
    std::string pattern = (folder_ / ".undo-XXXXXX").string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    fs::path journal = pattern;
    journal.replace_filename(std::string(kJournalPrefix) + journal.filename().string().substr(6) + std::string(kJournalSuffix));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(pattern.c_str(), journal.c_str()) != 0) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    syncFolder(folder_);
    fd_ = fd;
    file_ = journal;
    return true;
}

bool UndoJournal::record(RegRoot root, std::string_view subkey, std::string_view name,
                         const std::optional<RegValue>& before)
{
    if (fd_ < 0 && !open())
        return false;
    std::string line = std::to_string(static_cast<int>(root)) + " " + toHex(subkey) + " " + toHex(name) + " ";
    line += before ? std::to_string(before->type) + " " + toHex(before->data) : "-";
    line += "\n";
    return writeAll(fd_, line.data(), line.size()) && ::fdatasync(fd_) == 0;
}

void UndoJournal::discard()
{
    if (fd_ < 0)
        return;
    ::unlink(file_.c_str());
    syncFolder(folder_);
    ::close(fd_);
    fd_ = -1;
    file_.clear();
}

int replayAbandonedRuns(RegistryStore& store)
{
    std::error_code ec;
    int replayed = 0;
    for (fs::directory_iterator it(store.folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kJournalPrefix) || !name.ends_with(kJournalSuffix))
            continue;
        int fd = ::open(it->path().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A journal whose run still lives is locked by it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        std::vector<JournalRecord> records = readRecords(fd);
        bool whole = true;
        for (auto r = records.rbegin(); r != records.rend(); ++r) {
            RegStatus status = r->before ? store.setValue(r->root, r->subkey, r->before->name, r->before->type, r->before->data)
                                         : store.deleteValue(r->root, r->subkey, r->name);
            // A key or value that is gone already needs nothing put back.
            whole = whole && (status == RegStatus::ok || status == RegStatus::notFound);
        }
        // Kept for the next start when the store could not take it all.
        if (whole)
            ::unlink(it->path().c_str());
        ::close(fd);
        ++replayed;
    }
    return replayed;
}

} // namespace plat
