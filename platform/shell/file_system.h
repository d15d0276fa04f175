#pragma once
// The file system behind a folder: its free space for the user (64-bit) and
// whether it is a fixed disk, a network file system or removable media.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace plat {

enum class DriveKind { fixed, network, removable };

struct FileSystemSpace {
    uint64_t freeBytes = 0;  // available to an unprivileged user
    DriveKind kind = DriveKind::fixed;
};

// The file system of `path`, or of its nearest existing parent when the path
// does not exist yet; nothing when no part of it can be read.
std::optional<FileSystemSpace> fileSystemSpace(const std::filesystem::path& path);

} // namespace plat
