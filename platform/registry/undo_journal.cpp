#include "platform/registry/undo_journal.h"

#include "platform/encoding/cp949.h"
#include "platform/encoding/cp949_case.h"
#include "platform/files/atomic_file.h"
#include "platform/files/disk_sync.h"
#include "platform/files/write_all.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <set>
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

// A journal larger than this is no run's: it is not read (nor replayed),
// and a run writes none larger. A run's file records take a few hundred
// bytes a file (paths are written as their bytes): tens of thousands of
// files fit many times over.
constexpr std::size_t kMaxJournalBytes = kMaxUndoJournalBytes;

// The first line of a journal this version writes: its run notes the files
// it writes (undo_files.h), by which a put-back tells them from others.
constexpr std::string_view kFormatLine = "format 2";

// The last line of a finished run, and the lines before it that name the
// journals it replaced.
constexpr std::string_view kFinishedLine = "done";
constexpr std::string_view kRetireWord = "retire";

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

// What a journal's text holds: its records in the order written, and
// whether any line besides a cut last one is no record.
struct JournalText {
    std::vector<UndoRecord> records;
    std::vector<FileUndoRecord> fileRecords;
    // The names of the journals a finished run replaced.
    std::vector<std::string> retired;
    // What the run said of its game (nothing in a journal of an earlier
    // version).
    std::optional<GameMarks> game;
    // The run noted the files it wrote (kFormatLine).
    bool notesWrittenFiles = false;
    bool finished = false;
    bool damaged = false;
};

// The name of a journal this store keeps (undo-<run>.journal), no path.
bool isJournalName(std::string_view name)
{
    return name.size() > kJournalPrefix.size() + kJournalSuffix.size() && name.starts_with(kJournalPrefix) &&
           name.ends_with(kJournalSuffix) && name.find('/') == std::string_view::npos;
}

// The line that names a journal a finished run replaced, which lies in the
// same folder: "retire ./<name>".
std::string retireLine(const fs::path& journal)
{
    return std::string(kRetireWord) + " ./" + journalPathField(journal.filename()) + "\n";
}

// The name of the journal a retire line names; nothing for any other line.
std::optional<std::string> retiredJournalOf(std::string_view line)
{
    if (!line.starts_with(kRetireWord) || line.size() <= kRetireWord.size() + 1 || line[kRetireWord.size()] != ' ')
        return std::nullopt;
    const std::string_view field = line.substr(kRetireWord.size() + 1);
    const auto name = field.starts_with("./") ? pathOfJournalField(field, "/") : std::nullopt;
    if (!name || name->parent_path() != "/" || !isJournalName(name->filename().string()))
        return std::nullopt;
    return name->filename().string();
}

// A last line without its newline that a run may have been writing when it
// ended: the start of a record (root digits, then hex, ".", "-" and blanks,
// no more fields than a record has).
bool couldBeCutValueRecord(std::string_view tail)
{
    if (tail.empty() || tail.front() < '0' || tail.front() > '9')
        return false;
    for (char c : tail)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '.' || c == '-' || c == ' '))
            return false;
    return fieldsOf(tail).size() <= 5;
}

// Likewise of a file record or a finished run's line: its kind, or the
// start of it, then fields of paths and numbers (no control characters).
bool couldBeCutFileRecord(std::string_view tail)
{
    const std::size_t blank = tail.find(' ');
    const std::string_view kind = tail.substr(0, blank);
    bool knownKind = false;
    for (std::string_view word : {"format", "game", "kept", "made", "folder", "pending", "wrote", "retire", "done"})
        knownKind = knownKind || (!kind.empty() && (blank == std::string_view::npos ? word.starts_with(kind) : word == kind));
    if (!knownKind)
        return false;
    if (blank == std::string_view::npos)
        return true;
    const std::string_view rest = tail.substr(blank + 1);
    for (char c : rest)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return fieldsOf(rest).size() <= 6;
}

bool couldBeCutRecord(std::string_view tail)
{
    return couldBeCutValueRecord(tail) || couldBeCutFileRecord(tail);
}

// Reads a game line into what the journal says of its game; false for a
// line that is no game line.
bool readGameOf(std::string_view line, JournalText& text)
{
    GameMarks game = text.game.value_or(GameMarks{});
    if (!readGameLine(line, game))
        return false;
    text.game = std::move(game);
    return true;
}

JournalText parseJournal(std::string_view all)
{
    JournalText text;
    std::size_t at = 0;
    for (std::size_t end; (end = all.find('\n', at)) != std::string_view::npos; at = end + 1) {
        const std::string_view line = all.substr(at, end - at);
        // A value's record begins with its root's number, a file's with a word.
        const bool valueLine = !line.empty() && line.front() >= '0' && line.front() <= '9';
        if (auto record = valueLine ? parseUndoRecord(line) : std::nullopt)
            text.records.push_back(std::move(*record));
        else if (auto written = valueLine ? std::nullopt : parseWrittenFile(line))
            text.fileRecords.push_back(std::move(*written));
        else if (auto fileRecord = valueLine ? std::nullopt : parseFileUndoRecord(line))
            text.fileRecords.push_back(std::move(*fileRecord));
        else if (auto retired = retiredJournalOf(line))
            text.retired.push_back(std::move(*retired));
        else if (line == kFinishedLine)
            text.finished = true;
        else if (line == kFormatLine)
            text.notesWrittenFiles = true;
        else if (!readGameOf(line, text))
            text.damaged = true;
    }
    if (at < all.size() && !couldBeCutRecord(all.substr(at)))
        text.damaged = true;
    return text;
}

// The game of a journal of an earlier version, which says nothing of it:
// every value it wrote may be one of its game's own, and a key it wrote a
// "Path" in is one the launcher reads its game from.
GameMarks gameOfValues(const std::vector<UndoRecord>& records)
{
    GameMarks game;
    for (const UndoRecord& record : records) {
        game.values.push_back(RegValuePath{record.root, record.subkey, record.name});
        if (equalsCp949NoCase(record.name, "Path"))
            game.keys.emplace_back(record.root, record.subkey);
    }
    return game;
}

// The game a journal's run installs (gameOfJournal).
std::optional<GameMarks> gameOf(const JournalText& text)
{
    GameMarks game = text.game ? *text.game : gameOfValues(text.records);
    if (game.namesNothing() && game.name.empty())
        return std::nullopt;
    return game;
}

// Takes a journal out of every later replay: removed, or when the folder
// will not let it go, emptied (an empty journal puts nothing back). False
// when neither could be done.
bool removeOrEmpty(const fs::path& file, int fd)
{
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) {
        syncFolder(file.parent_path());
        return true;
    }
    return ::ftruncate(fd, 0) == 0 && syncFile(fd);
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
    written_ = 0;
    headWritten_ = false;
    return true;
}

bool UndoJournal::append(const std::string& records, bool forced)
{
    if (fd_ < 0 && !open())
        return false;
    // The journal's format and the run's game come before its first record.
    const std::string lines = headWritten_ ? records : std::string(kFormatLine) + "\n" + gameLines_ + records;
    // What no replay would read is not written: the change it covers is
    // then not made either.
    if (lines.size() > kMaxJournalBytes - written_) {
        errno = EFBIG;
        return false;
    }
    if (!writeAll(fd_, lines.data(), lines.size())) {
        // A part of the lines may be in: counted, so the limit still holds.
        written_ = static_cast<std::size_t>(std::max<off_t>(::lseek(fd_, 0, SEEK_END), 0));
        return false;
    }
    written_ += lines.size();
    headWritten_ = true;
    return !forced || syncFileData(fd_);
}

bool UndoJournal::identify(const GameMarks& game)
{
    gameLines_ = formatGameLines(game);
    return !headWritten_ || append(gameLines_);
}

bool UndoJournal::record(RegRoot root, std::string_view subkey, std::string_view name,
                         const std::optional<RegValue>& before)
{
    return append(formatUndoRecord(UndoRecord{root, std::string(subkey), std::string(name), before}));
}

bool UndoJournal::recordFile(const FileUndoRecord& record)
{
    return append(formatFileUndoRecord(record));
}

bool UndoJournal::recordFileUnforced(const FileUndoRecord& record)
{
    return append(formatFileUndoRecord(record), false);
}

bool UndoJournal::recordFiles(const std::vector<FileUndoRecord>& records)
{
    std::string lines;
    for (const FileUndoRecord& record : records)
        lines += formatFileUndoRecord(record);
    return lines.empty() || append(lines);
}

bool UndoJournal::finish(const std::vector<fs::path>& superseded)
{
    std::string lines;
    for (const fs::path& journal : superseded)
        lines += retireLine(journal);
    return append(lines + std::string(kFinishedLine) + "\n");
}

std::optional<std::string> UndoJournal::run()
{
    if (fd_ < 0 && !open())
        return std::nullopt;
    const std::string name = file_.filename().string();
    return name.substr(kJournalPrefix.size(), name.size() - kJournalPrefix.size() - kJournalSuffix.size());
}

bool UndoJournal::discard()
{
    if (fd_ < 0)
        return true;
    if (!removeOrEmpty(file_, fd_))
        return false;
    ::close(fd_);
    fd_ = -1;
    file_.clear();
    headWritten_ = false;
    return true;
}

namespace {

// A journal opened for reading and writing, after its entry was checked:
// the user's own regular file with one name, that the user may read and
// write, within the size limit. The checks come before the open, so that a
// device, a FIFO, a folder, a link or a stranger's file is never opened at
// all (opening a device can act on it; opening a file linked in from
// elsewhere would replay what another wrote); the open itself neither
// follows a link nor waits, and what it opened must be what was checked.
// -1 with why in `refusal` (CP949), or with no reason when the entry has
// gone meanwhile.
int openJournal(const fs::path& file, std::string& refusal)
{
    refusal.clear();
    struct stat entry {};
    if (::lstat(file.c_str(), &entry) != 0) {
        if (errno != ENOENT)
            refusal = utf8ToCp949(std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(entry.st_mode))
        refusal = cp949("일반 파일이 아닙니다.");
    else if (entry.st_uid != ::geteuid())
        refusal = cp949("다른 사용자의 파일입니다.");
    else if (entry.st_nlink != 1)
        refusal = cp949("다른 곳의 파일에 연결된 이름입니다.");
    else if ((entry.st_mode & 0600) != 0600)
        refusal = cp949("읽고 쓸 수 있는 파일이 아닙니다.");
    else if (static_cast<std::uint64_t>(entry.st_size) > kMaxJournalBytes)
        refusal = cp949("파일이 너무 큽니다 (") + std::to_string(kMaxJournalBytes >> 20) + " MB " + cp949("초과).");
    if (!refusal.empty())
        return -1;
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            refusal = utf8ToCp949(std::strerror(errno));
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino ||
        !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
        ::close(fd);
        refusal = cp949("검사하는 사이에 다른 파일로 바뀌었습니다.");
        return -1;
    }
    return fd;
}

// The records of a journal as changes of the store, the last written first,
// by root (each root file is then read and written once).
std::array<std::vector<RegValueChange>, regRootCount> changesByRoot(const std::vector<UndoRecord>& records)
{
    std::array<std::vector<RegValueChange>, regRootCount> changes;
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        changes[static_cast<std::size_t>(r->root)].push_back(RegValueChange{r->subkey, r->name, r->before});
    return changes;
}

// The text of an opened journal; nothing when it cannot be read.
std::optional<JournalText> readJournal(int fd)
{
    std::optional<std::string> text = ::lseek(fd, 0, SEEK_SET) == 0 ? readToEnd(fd, kMaxJournalBytes) : std::nullopt;
    if (!text)
        return std::nullopt;
    return parseJournal(*text);
}

// Puts back the values of one ended run's journal and settles what becomes
// of the journal (removed, or kept and told), into `result`.
void replayJournal(RegistryStore& store, const fs::path& file, const std::optional<JournalText>& read, int fd,
                   JournalReplay& result)
{
    ++result.replayed;
    if (!read) {
        result.unreplayed.push_back(file);
        tellUnreplayedJournal(file);
        return;
    }
    const JournalText& journal = *read;
    // The files first: the values then name a game as its files are.
    const std::vector<FileNotPutBack> filesNotBack =
        putBackFiles(journal.fileRecords, journal.notesWrittenFiles ? MadeFiles::noted : MadeFiles::anyAtTheName);
    bool storeTookAll = true;
    int neverTaken = 0;
    std::vector<RegStatus> statuses;
    const auto changes = changesByRoot(journal.records);
    for (std::size_t root = 0; root < changes.size(); ++root) {
        if (changes[root].empty())
            continue;
        if (store.changeValues(static_cast<RegRoot>(root), changes[root], statuses) != RegStatus::ok) {
            storeTookAll = false;
            continue;
        }
        // A key or value that is gone already needs nothing put back; a
        // name the store refuses it will refuse at every start, and the
        // run cannot have written it either.
        for (RegStatus status : statuses)
            neverTaken += status == RegStatus::badName;
    }
    if (!storeTookAll) {
        result.unreplayed.push_back(file);
        tellUnreplayedJournal(file);
        return;
    }
    if (neverTaken > 0) {
        result.setAsideRecords += neverTaken;
        tellSetAsideJournalRecords(file, neverTaken);
    }
    if (!filesNotBack.empty() || journal.damaged)
        result.games.emplace(file, gameOf(journal));
    if (!filesNotBack.empty()) {
        result.filesNotPutBack.push_back(file);
        tellFilesNotPutBack(file, filesNotBack, journal.game ? journal.game->name : std::string());
        return;
    }
    if (journal.damaged) {
        result.damaged.push_back(file);
        tellDamagedJournal(file);
        return;
    }
    // Every kept file is back, and on the disk: its keep folders (emptied)
    // go before the journal, so that a replay ended between the two finds
    // the files back and nothing amiss.
    if (!syncFileSystemsOf(journal.fileRecords)) {
        result.unreplayed.push_back(file);
        tellUnreplayedJournal(file);
        return;
    }
    letKeptFilesGo(journal.fileRecords);
    if (!removeOrEmpty(file, fd)) {
        result.unreplayed.push_back(file);
        tellUnreplayedJournal(file);
    }
}

// What a finished run left to do once it had finished: the journals it
// replaced go, then what it kept, then the journal itself. False when a
// journal it replaced, or the journal, cannot go: it is kept, and so are
// the journals it names, which no replay then puts back.
bool completeFinishedRun(const fs::path& file, int fd, const JournalText& journal)
{
    bool retiredAll = true;
    for (const std::string& name : journal.retired)
        retiredAll = retireJournal(file.parent_path() / name) && retiredAll;
    letKeptFilesGo(journal.fileRecords);
    return retiredAll && removeOrEmpty(file, fd);
}

} // namespace

namespace {

// What tells one state of a journal's file from another: a journal read
// once is not read again while it holds.
struct JournalIdentity {
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static std::optional<JournalIdentity> of(int fd)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return std::nullopt;
        return JournalIdentity{st.st_ino, st.st_size, st.st_mtim};
    }
    bool operator==(const JournalIdentity& other) const
    {
        return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// A journal's text as read, and the state of its file then.
struct ReadJournal {
    JournalIdentity identity;
    std::optional<JournalText> text;
};

// Whether a journal's last line is its run's finished line: a run writes
// nothing after it.
bool endsFinished(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    char tail[6];
    const off_t n = std::min<off_t>(st.st_size, sizeof tail);
    if (n < 5 || ::pread(fd, tail, static_cast<std::size_t>(n), st.st_size - n) != n)
        return false;
    const std::string_view read(tail, static_cast<std::size_t>(n));
    return read == "done\n" || read == "\ndone\n";
}

// The journals and unnamed journals in the folder, the last written first
// (a run's journal is written up to its end, so a later run's is newer).
std::vector<fs::path> journalsNewestFirst(const fs::path& folder)
{
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool journal = name.starts_with(kJournalPrefix) && name.ends_with(kJournalSuffix);
        const bool unnamed = name.starts_with(kUnnamedPrefix) && name.size() == kUnnamedPrefix.size() + 6;
        if (!journal && !unnamed)
            continue;
        std::error_code timeError;
        const fs::file_time_type written = fs::last_write_time(it->path(), timeError);
        found.emplace_back(timeError ? fs::file_time_type::min() : written, it->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<fs::path> files;
    for (auto& [written, file] : found)
        files.push_back(std::move(file));
    return files;
}

} // namespace

JournalReplay replayAbandonedRuns(RegistryStore& store)
{
    JournalReplay result;
    const std::vector<fs::path> journals = journalsNewestFirst(store.folder());
    // Finished runs first: the journals they replaced are theirs to remove,
    // and are never put back over their values.
    std::set<std::string> replacedByFinished;
    // Each ended run's journal is read once, here, for its put-back below.
    std::map<std::string, ReadJournal> readOnce;
    for (const fs::path& file : journals) {
        std::string refusal;
        const int fd = isJournalName(file.filename().string()) ? openJournal(file, refusal) : -1;
        if (fd < 0)
            continue;
        const bool ended = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const std::optional<JournalIdentity> identity = JournalIdentity::of(fd);
        // A living run's journal matters here only once it has finished.
        std::optional<JournalText> journal =
            ended || endsFinished(fd) ? readJournal(fd) : std::optional<JournalText>();
        if (ended && identity && (!journal || !journal->finished)) {
            readOnce.emplace(file.filename().string(), ReadJournal{*identity, std::move(journal)});
            ::close(fd);
            continue;
        }
        if (journal && journal->finished) {
            // A finished run that still lives has its finished line in
            // whole already: the journals it names are its own to remove.
            if (!ended) {
                replacedByFinished.insert(journal->retired.begin(), journal->retired.end());
            } else {
                ++result.completed;
                if (!completeFinishedRun(file, fd, *journal)) {
                    replacedByFinished.insert(journal->retired.begin(), journal->retired.end());
                    replacedByFinished.insert(file.filename().string());
                    result.unreplayed.push_back(file);
                    tellUnreplayedJournal(file);
                }
            }
        }
        ::close(fd);
    }
    for (const fs::path& file : journals) {
        const std::string name = file.filename().string();
        const bool journal = isJournalName(name);
        // A journal not yet named: its run ended before its first record
        // was whole, so it holds nothing to put back.
        const bool unnamed = !journal;
        if (replacedByFinished.contains(name))
            continue;
        std::string refusal;
        const int fd = openJournal(file, refusal);
        if (fd < 0) {
            // What never became a journal is no run's: it is left alone;
            // a journal completed above is gone.
            if (journal && !refusal.empty()) {
                result.refused.push_back(file);
                tellRefusedJournal(file, refusal);
            }
            continue;
        }
        // A journal whose run still lives is locked by it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            result.live += journal;
            ::close(fd);
            continue;
        }
        if (unnamed) {
            ::unlink(file.c_str());
        } else {
            const auto read = readOnce.find(name);
            if (read != readOnce.end() && JournalIdentity::of(fd) == read->second.identity)
                replayJournal(store, file, read->second.text, fd, result);
            else
                replayJournal(store, file, readJournal(fd), fd, result);
        }
        ::close(fd);
    }
    return result;
}

bool retireJournal(const fs::path& journal)
{
    std::string refusal;
    const int fd = openJournal(journal, refusal);
    if (fd < 0)
        return refusal.empty();
    bool retired = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (retired) {
        // What its run kept and could not put back is superseded by the
        // finished run's files.
        if (const std::optional<JournalText> text = readJournal(fd))
            letKeptFilesGo(text->fileRecords);
        retired = removeOrEmpty(journal, fd);
    }
    ::close(fd);
    return retired;
}

fs::path journalOfRun(const fs::path& storeFolder, std::string_view run)
{
    return storeFolder / (std::string(kJournalPrefix) + std::string(run) + std::string(kJournalSuffix));
}

std::optional<std::vector<FileUndoRecord>> fileRecordsOf(const fs::path& journal)
{
    std::string refusal;
    const int fd = openJournal(journal, refusal);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text = readToEnd(fd, kMaxJournalBytes);
    ::close(fd);
    if (!text)
        return std::nullopt;
    return parseJournal(*text).fileRecords;
}

} // namespace plat

namespace plat {

std::optional<GameMarks> gameOfJournal(const fs::path& journal)
{
    std::string refusal;
    const int fd = openJournal(journal, refusal);
    if (fd < 0)
        return std::nullopt;
    const std::optional<JournalText> text = readJournal(fd);
    ::close(fd);
    if (!text)
        return std::nullopt;
    return gameOf(*text);
}

bool journalConcernsGame(const fs::path& journal, const GameMarks& game)
{
    const std::optional<GameMarks> journalsGame = gameOfJournal(journal);
    return !journalsGame || sameGame(*journalsGame, game);
}

} // namespace plat
