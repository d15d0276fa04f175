#include "setup/install/file_undo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace fs = std::filesystem;
using Record = plat::FileUndoRecord;

namespace {

std::optional<uint64_t> deviceOf(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(st.st_dev);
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
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        ::unlink(to.c_str());
    return synced;
}

} // namespace

bool FileUndo::note(const Record& record, int& error)
{
    if (!journal_.recordFile(record)) {
        error = errno ? errno : EIO;
        return false;
    }
    records_.push_back(record);
    return true;
}

FileUndo::Found FileUndo::look(const fs::path& target, struct stat& st, int& error)
{
    if (closed_) {
        error = ECANCELED;
        return Found::failed;
    }
    if (::lstat(target.c_str(), &st) == 0)
        return Found::something;
    if (errno != ENOENT) {
        error = errno;
        return Found::failed;
    }
    return note(Record{Record::Kind::made, target, {}, {}}, error) ? Found::nothing : Found::failed;
}

std::optional<fs::path> FileUndo::keepFolder(const fs::path& folder, int& error)
{
    if (auto known = keepFolders_.find(folder); known != keepFolders_.end())
        return known->second;
    const std::optional<std::string> run = journal_.run();
    if (!run) {
        error = errno ? errno : EIO;
        return std::nullopt;
    }
    fs::path keep = plat::keepFolderIn(folder, *run);
    struct stat st {};
    if (::mkdir(keep.c_str(), 0700) != 0 &&
        !(errno == EEXIST && ::lstat(keep.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())) {
        error = errno;
        return std::nullopt;
    }
    keepFolders_.emplace(folder, keep);
    return keep;
}

std::optional<fs::path> FileUndo::asideFor(const fs::path& target, const fs::path& area, uint64_t device, int& error)
{
    // A folder of the game on a file system of its own (a link, a mount)
    // keeps its files in a keep folder of its own: a move never copies.
    std::optional<fs::path> keep = keepFolder(area, error);
    if (!keep || deviceOf(*keep) != device)
        keep = keepFolder(target.parent_path(), error);
    if (!keep)
        return std::nullopt;
    return *keep / std::to_string(++kept_);
}

bool FileUndo::beforeWrite(const fs::path& target, const fs::path& area, int& error)
{
    struct stat st {};
    const Found found = look(target, st, error);
    if (found != Found::something)
        return found == Found::nothing;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return true;
    const std::optional<plat::KeptFileStamp> stamp = plat::keptFileStamp(target);
    const std::optional<fs::path> aside = stamp ? asideFor(target, area, stamp->device, error) : std::nullopt;
    if (!aside)
        return false;
    if (!note(Record{Record::Kind::kept, target, *aside, *stamp}, error))
        return false;
    if (::rename(target.c_str(), aside->c_str()) != 0) {
        error = errno;
        return false;
    }
    return true;
}

bool FileUndo::beforeScheduling(const fs::path& target, const fs::path& waitingCopy, int& error)
{
    struct stat st {};
    const Found found = look(target, st, error);
    if (found == Found::failed)
        return false;
    if (found == Found::something && S_ISREG(st.st_mode)) {
        // The copy is made before it is noted: a copy nothing notes lies in
        // a keep folder only, which the next run clears.
        std::optional<fs::path> keep = keepFolder(target.parent_path(), error);
        if (!keep)
            return false;
        const fs::path aside = *keep / std::to_string(++kept_);
        if (!copyToDisk(target, aside, error))
            return false;
        const std::optional<plat::KeptFileStamp> stamp = plat::keptFileStamp(aside);
        if (!stamp || !note(Record{Record::Kind::kept, target, aside, *stamp}, error))
            return false;
    }
    return note(Record{Record::Kind::pending, target, waitingCopy, {}}, error);
}

bool FileUndo::madeFolders(const std::vector<fs::path>& folders)
{
    int error = 0;
    for (const fs::path& folder : folders) {
        if (closed_ || !note(Record{Record::Kind::folder, folder, {}, {}}, error)) {
            // Made after the run was over, or unnoted: they go at once
            // while they are empty.
            for (auto it = folders.rbegin(); it != folders.rend(); ++it)
                ::rmdir(it->c_str());
            return false;
        }
    }
    return true;
}

void FileUndo::clearLeftovers(const fs::path& folder) const
{
    plat::clearStrayKeepFolders(folder, journal_.folder());
}

void FileUndo::putBackSince(std::size_t mark)
{
    if (mark >= records_.size())
        return;
    // The records stay: put back once more at the end, they find their
    // files back already.
    plat::putBackFiles(std::vector<Record>(records_.begin() + static_cast<std::ptrdiff_t>(mark), records_.end()));
}

std::vector<plat::FileNotPutBack> FileUndo::restore()
{
    closed_ = true;
    return plat::putBackFiles(records_);
}

void FileUndo::forget()
{
    for (const auto& [folder, keep] : keepFolders_) {
        std::error_code ec;
        fs::remove_all(keep, ec);
    }
    keepFolders_.clear();
    records_.clear();
}

} // namespace setup
