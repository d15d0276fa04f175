#include "platform/registry/undo_journal.h"

#include "platform/files/atomic_file.h"
#include "platform/files/write_all.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"

#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalPrefix = "undo-";
constexpr std::string_view kJournalSuffix = ".journal";
// What a journal is called between its making and its naming.
constexpr std::string_view kUnnamedPrefix = ".undo-";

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

// A journal larger than this is no run's: it is not read (nor replayed).
constexpr std::size_t kMaxJournalBytes = 16u << 20;

// The blank-separated fields of a line.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos)
            end = line.size();
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

// A decimal number that fits in 32 bits, every character a digit.
std::optional<uint32_t> number32(std::string_view text)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

// A damaged line is passed over, as a cut one is.
std::optional<UndoRecord> parseUndoRecord(std::string_view line)
{
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() != 4 && fields.size() != 5)
        return std::nullopt;
    auto root = number32(fields[0]);
    if (!root || *root >= static_cast<uint32_t>(regRootCount))
        return std::nullopt;
    auto s = fromHex(std::string(fields[1])), n = fromHex(std::string(fields[2]));
    if (!s || !n)
        return std::nullopt;
    UndoRecord record{static_cast<RegRoot>(*root), *s, *n, std::nullopt};
    if (fields[3] == "-")
        return fields.size() == 4 ? std::optional<UndoRecord>(std::move(record)) : std::nullopt;
    auto type = number32(fields[3]);
    auto d = fields.size() == 5 ? fromHex(std::string(fields[4])) : std::nullopt;
    if (!type || !d)
        return std::nullopt;
    record.before = RegValue{*n, *type, *d};
    return record;
}

std::string formatUndoRecord(const UndoRecord& record)
{
    std::string line = std::to_string(static_cast<int>(record.root)) + " " + toHex(record.subkey) + " " + toHex(record.name) + " ";
    line += record.before ? std::to_string(record.before->type) + " " + toHex(record.before->data) : "-";
    return line + "\n";
}

namespace {

// The complete records of an open journal, in the order written; nothing
// when it cannot be read whole.
std::optional<std::vector<UndoRecord>> readRecords(int fd)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return std::nullopt;
    std::optional<std::string> text = readToEnd(fd, kMaxJournalBytes);
    if (!text)
        return std::nullopt;
    std::vector<UndoRecord> records;
    std::string_view all = *text;
    std::size_t at = 0;
    for (std::size_t end; (end = all.find('\n', at)) != std::string_view::npos; at = end + 1)
        if (auto record = parseUndoRecord(all.substr(at, end - at)))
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
    std::string pattern = (folder_ / (std::string(kUnnamedPrefix) + "XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    fs::path journal = pattern;
    journal.replace_filename(std::string(kJournalPrefix) + journal.filename().string().substr(kUnnamedPrefix.size()) + std::string(kJournalSuffix));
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
    const std::string line = formatUndoRecord(UndoRecord{root, std::string(subkey), std::string(name), before});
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

namespace {

// A regular file of the folder opened for reading and writing without
// blocking (a FIFO or a device in a journal's place is never waited on);
// -1 for anything else.
int openRegularFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Puts back the values of one journal, the last written first; true when
// every one of them is back.
bool replayJournal(RegistryStore& store, int fd)
{
    std::optional<std::vector<UndoRecord>> records = readRecords(fd);
    if (!records)
        return false;
    bool whole = true;
    for (auto r = records->rbegin(); r != records->rend(); ++r) {
        RegStatus status = r->before ? store.setValue(r->root, r->subkey, r->before->name, r->before->type, r->before->data)
                                     : store.deleteValue(r->root, r->subkey, r->name);
        // A key or value that is gone already needs nothing put back.
        whole = whole && (status == RegStatus::ok || status == RegStatus::notFound);
    }
    return whole;
}

} // namespace

int replayAbandonedRuns(RegistryStore& store, std::vector<fs::path>* keptJournals)
{
    std::error_code ec;
    int replayed = 0;
    for (fs::directory_iterator it(store.folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool journal = name.starts_with(kJournalPrefix) && name.ends_with(kJournalSuffix);
        // A journal not yet named: its run ended before its first record
        // was whole, so it holds nothing to put back.
        const bool unnamed = name.starts_with(kUnnamedPrefix) && name.size() == kUnnamedPrefix.size() + 6;
        if (!journal && !unnamed)
            continue;
        const int fd = openRegularFile(it->path());
        if (fd < 0)
            continue;
        // A journal whose run still lives is locked by it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (unnamed) {
            ::unlink(it->path().c_str());
            ::close(fd);
            continue;
        }
        // Kept for the next start when the store could not take it all;
        // the user is told that the killed run's values still stand.
        if (replayJournal(store, fd)) {
            ::unlink(it->path().c_str());
        } else {
            tellUnreplayedJournal(it->path());
            if (keptJournals)
                keptJournals->push_back(it->path());
        }
        ::close(fd);
        ++replayed;
    }
    return replayed;
}

} // namespace plat
