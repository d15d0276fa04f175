#pragma once
// Which file a name stands for, so that a program can tell afterwards
// whether the name still stands for the file it found (or put there). A
// file fetched again (written anew and renamed over the name) is another
// file, with another inode; one rewritten where it lies has another
// status-change time, which nobody can set back (its size and
// modification time can be).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace plat {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
    int64_t changedNs = 0;   // status-change time, likewise

    bool operator==(const FileIdentity&) const = default;
};

// What the name itself is (a link is the link): nothing when there is
// nothing there.
std::optional<FileIdentity> nameIdentity(const std::filesystem::path& path);

// The plain file read through the name, when it opens for reading: nothing
// when it is gone, cannot be read, or is no plain file (a folder).
std::optional<FileIdentity> readableFileIdentity(const std::filesystem::path& path);

} // namespace plat
