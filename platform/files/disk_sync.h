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
// nearest folder above it that is still there.
bool syncFileSystemOf(const std::filesystem::path& anyPath);

// How many forced writes this process has made so far through the calls
// above; compare two readings.
std::uint64_t forcedWriteCount();

} // namespace plat
