/*
 * Notes each change to the game's files in the journal before it is made, so that it can be put
 * back. Records enter records_ only once the journal has taken them, in the same order; planned_
 * and writes_ hold positions in that list, which only grows until forget empties it. A batch can
 * start with plan, whose records beforeMakingFolder and beforeWrite then rely on; beforeNaming
 * follows for the finished temporary file. putBackSince undoes the later writes and leaves the run
 * open, restore undoes everything and closes it, and forget comes last.
 */
#include "setup/install/file_undo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace fs = std::filesystem;
using Record = plat::FileUndoRecord;

namespace {

// Uses lstat, so a link gives the file system it lies on, not its target's. An empty result equals
// no device number, which sends keepingFolder to the target's own folder.
std::optional<uint64_t> deviceOf(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(st.st_dev);
}

bool isFileOrLink(const struct stat& st)
{
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

// A copy of the file at `from` as `to`, on the disk before it counts.
bool copyToDisk(const fs::path& from, const fs::path& to, int& error)
{
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
        error = ec.value();
        return false;
    }
    const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && plat::syncFile(fd);
    // Read before close and unlink can change errno; the value counts only when false is returned.
    error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        ::unlink(to.c_str());
    return synced;
}

} // namespace

bool FileUndo::note(const std::vector<Record>& records, int& error)
{
    if (closed_) {
        error = ECANCELED;
        return false;
    }
    // Cleared so that a failure that sets no errno is told as EIO and not as some older error.
    errno = 0;
    if (!journal_.recordFiles(records)) {
        error = errno ? errno : EIO;
        return false;
    }
    records_.insert(records_.end(), records.begin(), records.end());
    return true;
}

fs::path FileUndo::keepingFolder(const fs::path& target, const fs::path& area, uint64_t device) const
{
    // A folder of the game on a file system of its own (a link, a mount)
    // keeps its files in a keep folder of its own: a move never copies.
    return deviceOf(area) == device ? area : target.parent_path();
}

std::optional<fs::path> FileUndo::keepFolder(const fs::path& folder, int& error)
{
    // A keep folder this run made is answered from here; the lstat below would find it and refuse
    // it with EEXIST.
    if (auto known = keepFolders_.find(folder); known != keepFolders_.end())
        return known->second;
    const std::optional<std::string> run = journal_.run();
    if (!run) {
        error = errno ? errno : EIO;
        return std::nullopt;
    }
    // Only a folder this run makes is its keep folder: whatever else
    // stands under the name is left alone, and nothing is kept there.
    const fs::path keep = plat::keepFolderIn(folder, *run);
    struct stat st {};
    if (::lstat(keep.c_str(), &st) == 0) {
        error = EEXIST;
        return std::nullopt;
    }
    // Noted before mkdir: a run ended between the two leaves a record without a folder, not a
    // folder that no record tells of.
    if (!note({Record{Record::Kind::folder, keep, {}, {}}}, error))
        return std::nullopt;
    if (::mkdir(keep.c_str(), 0700) != 0) {
        error = errno;
        return std::nullopt;
    }
    keepFolders_.emplace(folder, keep);
    return keep;
}

void FileUndo::wroteIn(const fs::path& folder)
{
    // A folder's device is looked up once; folders on one file system share the hold taken for the
    // first.
    if (!foldersWritten_.insert(folder).second)
        return;
    // Held from before the run's first file there is written: forced as the
    // run finishes, it tells of any of the run's writes there that failed.
    if (auto device = deviceOf(folder); device && !writtenFileSystems_.contains(*device))
        writtenFileSystems_.emplace(*device, sync_.hold(folder));
}

// Collects the records in `lines`, writes them with one note, then makes the keep folders and
// turns positions in `lines` into positions in records_. Nothing on the disk changes before the
// note succeeds. A target that cannot be settled here is passed over without failing the batch;
// keepAside looks at it again when its write comes.
bool FileUndo::plan(const std::vector<PlannedWrite>& writes)
{
    if (closed_)
        return false;
    const std::optional<std::string> run = journal_.run();
    if (!run)
        return false;
    std::vector<Record> lines;
    std::map<fs::path, std::size_t> targets;      // the line of each target
    std::set<fs::path> folders;                    // folders to make
    std::map<fs::path, fs::path> keepsToMake;      // keep folder by the folder it lies in
    std::set<fs::path> keepsInUse;
    for (const PlannedWrite& write : writes) {
        for (const fs::path& folder : write.folders) {
            if (!plannedFolders_.contains(folder) && folders.insert(folder).second)
                lines.push_back(Record{Record::Kind::folder, folder, {}, {}});
        }
        // A target listed twice gets one record, for what stands there before the batch; the
        // second write finds no plan left and is noted by keepAside.
        if (planned_.contains(write.target) || targets.contains(write.target))
            continue;
        struct stat st {};
        if (::lstat(write.target.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                targets.emplace(write.target, lines.size());
                lines.push_back(Record{Record::Kind::made, write.target, {}, {}});
            }
            continue;
        }
        if (!isFileOrLink(st))
            continue;
        const std::optional<plat::KeptFileStamp> stamp = plat::keptFileStamp(st);
        const fs::path folder = keepingFolder(write.target, write.area, stamp->device);
        fs::path keep;
        if (auto known = keepFolders_.find(folder); known != keepFolders_.end()) {
            // A keep folder this batch is going to make: its record is in `lines`, but
            // keepFolders_ learns of it only after mkdir.
            keep = known->second;
        } else if (auto making = keepsToMake.find(folder); making != keepsToMake.end()) {
            keep = making->second;
        } else {
            keep = plat::keepFolderIn(folder, *run);
            struct stat taken {};
            if (::lstat(keep.c_str(), &taken) == 0)
                continue;  // no keep folder of this run's: the write finds that out alone
            keepsToMake.emplace(folder, keep);
            lines.push_back(Record{Record::Kind::folder, keep, {}, {}});
        }
        targets.emplace(write.target, lines.size());
        lines.push_back(Record{Record::Kind::kept, write.target, freshAside(keep), *stamp});
    }
    int error = 0;
    if (lines.empty())
        return true;
    if (!note(lines, error))
        return false;
    const std::size_t base = records_.size() - lines.size();
    std::set<fs::path> keepsNotMade;
    for (const auto& [folder, keep] : keepsToMake) {
        if (::mkdir(keep.c_str(), 0700) == 0)
            keepFolders_.emplace(folder, keep);
        else
            keepsNotMade.insert(keep);
    }
    for (const auto& [target, line] : targets) {
        const Record& record = records_[base + line];
        // Without its keep folder the aside cannot take the file, so the target gets no plan and
        // keepAside goes through keepFolder when the write comes.
        if (record.kind == Record::Kind::kept && keepsNotMade.contains(record.aside.parent_path()))
            continue;
        planned_.emplace(target, base + line);
    }
    plannedFolders_.insert(folders.begin(), folders.end());
    return true;
}

bool FileUndo::beforeMakingFolder(const fs::path& folder, int& error)
{
    if (closed_) {
        error = ECANCELED;
        return false;
    }
    return plannedFolders_.contains(folder) || note({Record{Record::Kind::folder, folder, {}, {}}}, error);
}

bool FileUndo::beforeMakingFolders(const std::vector<fs::path>& folders)
{
    std::vector<Record> lines;
    for (const fs::path& folder : folders)
        lines.push_back(Record{Record::Kind::folder, folder, {}, {}});
    int error = 0;
    return lines.empty() || note(lines, error);
}

bool FileUndo::keepAside(const fs::path& target, const fs::path& area, int& error)
{
    if (closed_) {
        error = ECANCELED;
        return false;
    }
    std::optional<std::size_t> plannedLine;
    // A plan serves one write. A second write to the same target meets the file the first one put
    // there, which needs a record and an aside of its own.
    if (auto planned = planned_.find(target); planned != planned_.end()) {
        plannedLine = planned->second;
        planned_.erase(planned);
    }
    // Points into records_, which note may move as it appends, so it is not read after a note;
    // plannedLine, a position, stays good.
    const Record* plannedRecord = plannedLine ? &records_[*plannedLine] : nullptr;
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = errno;
            return false;
        }
        // A plan to keep a file that has vanished since no longer fits: its absence is noted as a
        // new record.
        if (!plannedRecord || plannedRecord->kind != Record::Kind::made) {
            if (!note({Record{Record::Kind::made, target, {}, {}}}, error))
                return false;
            plannedLine = records_.size() - 1;
        }
        writes_.push_back(*plannedLine);
        wroteIn(target.parent_path());
        return true;
    }
    if (!isFileOrLink(st))
        return true;
    const std::optional<plat::KeptFileStamp> stamp = plat::keptFileStamp(st);
    std::size_t line = 0;
    if (plannedRecord && plannedRecord->kind == Record::Kind::kept && plannedRecord->stamp == *stamp) {
        line = *plannedLine;
    } else {
        // Not planned, or changed since it was: noted now. A changed file
        // takes the aside planned for it, whose last record then counts.
        std::optional<fs::path> aside;
        if (plannedRecord && plannedRecord->kind == Record::Kind::kept) {
            aside = plannedRecord->aside;
        } else if (auto keep = keepFolder(keepingFolder(target, area, stamp->device), error)) {
            aside = freshAside(*keep);
        }
        if (!aside || !note({Record{Record::Kind::kept, target, *aside, *stamp}}, error))
            return false;
        line = records_.size() - 1;
    }
    // The record is in the journal by now. If the rename fails, restore still sees that record,
    // but writes_ does not get it, so putBackSince passes it over.
    if (::rename(target.c_str(), records_[line].aside.c_str()) != 0) {
        error = errno;
        return false;
    }
    writes_.push_back(line);
    wroteIn(target.parent_path());
    return true;
}

bool FileUndo::beforeWrite(const fs::path& target, const fs::path& area, int& error)
{
    return keepAside(target, area, error);
}

bool FileUndo::remove(const fs::path& target, const fs::path& area, int& error)
{
    struct stat st {};
    // Unlike beforeWrite, this notes no `made` record for a missing file. Other lstat errors go on
    // to keepAside.
    if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT)
        return true;  // nothing to keep, and nothing is written there
    return keepAside(target, area, error);
}

// A regular file at the target gives three records in turn, besides one for a new keep folder: the
// copy as made, the target as kept in that copy, the waiting copy as pending. A missing target
// gives two, made and pending. Their positions go into writes_, so putBackSince covers them.
bool FileUndo::beforeScheduling(const fs::path& target, const fs::path& waitingCopy, int& error)
{
    if (closed_) {
        error = ECANCELED;
        return false;
    }
    struct stat st {};
    const bool found = ::lstat(target.c_str(), &st) == 0;
    if (!found && errno != ENOENT) {
        error = errno;
        return false;
    }
    if (!found) {
        if (!note({Record{Record::Kind::made, target, {}, {}}}, error))
            return false;
        writes_.push_back(records_.size() - 1);
    } else if (S_ISREG(st.st_mode)) {
        std::optional<fs::path> keep = keepFolder(target.parent_path(), error);
        if (!keep)
            return false;
        // The copy is noted as made before it is made, so that a copy cut
        // short goes with the run; once whole, it is the kept file.
        const fs::path aside = freshAside(*keep);
        if (!note({Record{Record::Kind::made, aside, {}, {}}}, error))
            return false;
        writes_.push_back(records_.size() - 1);
        if (!copyToDisk(target, aside, error))
            return false;
        // The stamp is that of the copy, not of the target, since the copy is the file that lies
        // at the aside.
        const std::optional<plat::KeptFileStamp> stamp = plat::keptFileStamp(aside);
        if (!stamp || !note({Record{Record::Kind::kept, target, aside, *stamp}}, error))
            return false;
        writes_.push_back(records_.size() - 1);
    }
    if (!note({Record{Record::Kind::pending, target, waitingCopy, {}}}, error))
        return false;
    writes_.push_back(records_.size() - 1);
    wroteIn(target.parent_path());
    return true;
}

bool FileUndo::beforeNaming(const fs::path& temporary, const fs::path& target, int& error)
{
    if (closed_) {
        error = ECANCELED;
        return false;
    }
    const std::optional<plat::KeptFileStamp> stamp = plat::keptFileStamp(temporary);
    if (!stamp) {
        error = errno ? errno : ENOENT;
        return false;
    }
    const Record record{Record::Kind::wrote, target, {}, *stamp};
    errno = 0;
    if (!journal_.recordFileUnforced(record)) {
        error = errno ? errno : EIO;
        return false;
    }
    // Not entered in writes_, which is why putBackSince gathers the `wrote` records from the whole
    // list.
    records_.push_back(record);
    return true;
}

void FileUndo::putBackSince(std::size_t mark)
{
    if (mark >= writes_.size())
        return;
    // The records stay: put back once more at the end, they find their
    // files back already. What tells the run's files comes along.
    std::vector<Record> since;
    for (const Record& record : records_)
        if (record.kind == Record::Kind::wrote)
            since.push_back(record);
    // With mark 2 and writes_ holding 4, 7, 9 and 10, records 9 and 10 are added.
    for (std::size_t i = mark; i < writes_.size(); ++i)
        since.push_back(records_[writes_[i]]);
    plat::putBackFiles(since);
}

bool FileUndo::forceWrittenFiles()
{
    bool forced = true;
    // The force stands before `&& forced`, so that a failure on one file system does not skip the
    // others.
    for (auto& [device, point] : writtenFileSystems_)
        forced = sync_.force(point) && forced;
    return forced;
}

std::vector<plat::FileNotPutBack> FileUndo::restore()
{
    // From here the calls that note a change refuse with ECANCELED. records_ stays, as forget
    // needs it to find the kept files.
    closed_ = true;
    planned_.clear();
    return plat::putBackFiles(records_);
}

void FileUndo::forget()
{
    // Must come before records_ is cleared, since the records name the asides. closed_ and kept_
    // are left as they are: after a restore the undo stays closed, and no aside number is used
    // twice.
    plat::letKeptFilesGo(records_);
    keepFolders_.clear();
    records_.clear();
    writes_.clear();
    planned_.clear();
    plannedFolders_.clear();
    writtenFileSystems_.clear();
    foldersWritten_.clear();
}

} // namespace setup
