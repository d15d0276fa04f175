#include "platform/shell/file_system.h"

#include "platform/files/atomic_file.h"

#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace plat {
namespace fs = std::filesystem;

namespace {

// File systems whose data lies on another machine.
bool isNetworkType(unsigned long type)
{
    switch (type) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x564C:      // NCP
    case 0x5346414F:  // AFS
    case 0x00C36400:  // Ceph
    case 0x73757245:  // Coda
    case 0x01021997:  // 9P
    case 0x65735546:  // FUSE (sshfs and the like)
        return true;
    default:
        return false;
    }
}

// True when the block device behind `dev` (or the disk a partition of it
// belongs to) says it is removable.
bool isRemovableDevice(dev_t dev)
{
    if (major(dev) == 0)
        return false;  // no block device (tmpfs, overlay...)
    fs::path device = "/sys/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    std::error_code ec;
    fs::path real = fs::canonical(device, ec);
    if (ec)
        return false;
    for (const fs::path& candidate : {real / "removable", real.parent_path() / "removable"}) {
        if (auto text = readWholeFile(candidate, 16))
            return !text->empty() && (*text)[0] == '1';
    }
    return false;
}

} // namespace

std::optional<FileSystemSpace> fileSystemSpace(const fs::path& path)
{
    fs::path existing = path.empty() ? fs::path(".") : path;
    std::error_code ec;
    while (!fs::exists(existing, ec) && existing.has_parent_path() && existing.parent_path() != existing)
        existing = existing.parent_path();
    struct statvfs vfs {};
    struct statfs info {};
    struct stat st {};
    if (::statvfs(existing.c_str(), &vfs) != 0 || ::statfs(existing.c_str(), &info) != 0 ||
        ::stat(existing.c_str(), &st) != 0)
        return std::nullopt;
    FileSystemSpace space;
    space.freeBytes = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
    if (isNetworkType(static_cast<unsigned long>(info.f_type)))
        space.kind = DriveKind::network;
    else if (isRemovableDevice(st.st_dev))
        space.kind = DriveKind::removable;
    return space;
}

} // namespace plat
