#pragma once
// Forcing what was written to the disk: a file's data, a folder's entries,
// or every file of one file system. Each call is counted, so that a
// benchmark can say how many forced writes a piece of work made (each may
// wait for the disk: on a busy or spinning disk, they are what an
// installation costs).
#include <cstdint>
#include <filesystem>

namespace plat {

// fdatasync: the file's data and what is needed to read it back.
bool syncFileData(int fd);
// fsync: the file's data and all its metadata.
bool syncFile(int fd);
// The entries of a folder (a rename or an unlink in it), fsync of the
// folder; false when it is no folder. Nothing but a folder is opened: the
// calls below never wait on what stands in a folder's place.
bool syncFolder(const std::filesystem::path& folder);
// Every file written on the file system that holds `anyPath` (syncfs);
// where `anyPath` is gone (a folder removed since) or is no folder, the
// nearest folder above it that is still there. A write that failed before
// the call goes untold once another syncfs was told of it: where that
// matters, a FileSystemSyncPoint held from before the writes tells.
bool syncFileSystemOf(const std::filesystem::path& anyPath);

// A file system held from a point on, so that forcing it later tells of
// every write on it since then that did not reach the disk. syncfs reports
// the write-back errors met after its descriptor was opened (Linux 5.8 on;
// one that nobody has been told of yet as well): a descriptor opened just
// before the call misses a write that failed earlier, once any program's
// syncfs was told of it. So the descriptor is opened before the writes it
// is to cover, on a folder of the file system (the nearest one there, as
// syncFileSystemOf takes it), and held: it outlives the folder.
class FileSystemSyncPoint {
public:
    explicit FileSystemSyncPoint(const std::filesystem::path& folder);
    ~FileSystemSyncPoint();
    FileSystemSyncPoint(FileSystemSyncPoint&& other) noexcept;
    FileSystemSyncPoint& operator=(FileSystemSyncPoint&& other) noexcept;
    FileSystemSyncPoint(const FileSystemSyncPoint&) = delete;
    FileSystemSyncPoint& operator=(const FileSystemSyncPoint&) = delete;

    // The folder it was opened for, as asked.
    const std::filesystem::path& folder() const { return folder_; }
    // Every file written on the file system forced to the disk (syncfs).
    // False when one could not be written, when a write there failed since
    // the point was opened (each failure is told once), or when no folder
    // could be opened.
    bool sync();

private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

// How many forced writes this process has made so far through the calls
// above; compare two readings.
std::uint64_t forcedWriteCount();

} // namespace plat
