#pragma once
// Files as a user's disk may hold them where a program expects its own file:
// a FIFO, a device, a folder, links, a stranger's file, one the user cannot
// read, one too large; and the means to see that a program never opened
// them (inotify) or to make a folder or file refuse every change (the
// immutable flag, as a full or broken disk would refuse them).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace plat::test {

// Tells whether the file (or folder) was opened by anyone while it lives.
class OpenWatch {
public:
    explicit OpenWatch(const std::filesystem::path& file)
    {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_DONT_FOLLOW) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return fd_ >= 0; }
    // An open happened since the watch began (or since the last ask).
    bool opened() const
    {
        alignas(inotify_event) char events[4096];
        return fd_ >= 0 && ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_ = -1;
};

// The immutable flag on a file or folder while it lives: a folder then lets
// no name in it be removed or added, a file can be neither removed, nor
// truncated, nor written. Only a privileged user may set it: set() says.
class Immutable {
public:
    explicit Immutable(std::filesystem::path file) : file_(std::move(file)) {}
    ~Immutable()
    {
        if (set_)
            change(false);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool set() { return set_ = change(true); }
    void clear()
    {
        if (set_)
            change(false);
        set_ = false;
    }

private:
    bool change(bool on) const
    {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::filesystem::path file_;
    bool set_ = false;
};

// What may stand under a file's name instead of the user's own file.
enum class OddFile { fifo, device, folder, symlink, hardLink, anotherUsers, unreadable, tooLarge };

inline const char* describe(OddFile kind)
{
    switch (kind) {
    case OddFile::fifo: return "a FIFO";
    case OddFile::device: return "a device";
    case OddFile::folder: return "a folder";
    case OddFile::symlink: return "a symbolic link to a file elsewhere";
    case OddFile::hardLink: return "a hard link to a file elsewhere";
    case OddFile::anotherUsers: return "another user's file";
    case OddFile::unreadable: return "a file of mode 000";
    case OddFile::tooLarge: return "a file over the size limit";
    }
    return "?";
}

// Makes `file` of that kind; where it holds text it begins with `text`
// (a link's target is `elsewhere`, a file outside the folder). A file too
// large is `tooLargeBytes` long (sparse). False when this machine cannot
// make it: a device and another user's file need a privileged user.
inline bool makeOddFile(OddFile kind, const std::filesystem::path& file, const std::string& text,
                        const std::filesystem::path& elsewhere, std::uintmax_t tooLargeBytes = 0)
{
    namespace fs = std::filesystem;
    auto write = [&](const fs::path& at) { std::ofstream(at, std::ios::binary) << text; };
    std::error_code ec;
    switch (kind) {
    case OddFile::fifo:
        return ::mkfifo(file.c_str(), 0600) == 0;
    case OddFile::device:
        // The null device's numbers: opening it does nothing worse.
        return ::mknod(file.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    case OddFile::folder:
        return fs::create_directory(file, ec);
    case OddFile::symlink:
        write(elsewhere);
        fs::create_symlink(elsewhere, file, ec);
        return !ec;
    case OddFile::hardLink:
        write(elsewhere);
        fs::create_hard_link(elsewhere, file, ec);
        return !ec;
    case OddFile::anotherUsers:
        write(file);
        if (::chown(file.c_str(), 65534, 65534) == 0)
            return true;
        fs::remove(file, ec);
        return false;
    case OddFile::unreadable:
        write(file);
        return ::chmod(file.c_str(), 0) == 0;
    case OddFile::tooLarge:
        write(file);
        fs::resize_file(file, tooLargeBytes, ec);
        return !ec;
    }
    return false;
}

// The file whose opening would show that `file` of that kind was read
// (a symbolic link's target; the entry itself otherwise).
inline std::filesystem::path openedThrough(OddFile kind, const std::filesystem::path& file,
                                           const std::filesystem::path& elsewhere)
{
    return kind == OddFile::symlink ? elsewhere : file;
}

// Puts a made file right again, as its user would: owned by the user and
// readable, or removed.
inline void mendOddFile(OddFile kind, const std::filesystem::path& file)
{
    std::error_code ec;
    if (kind == OddFile::anotherUsers)
        (void)::chown(file.c_str(), ::geteuid(), ::getegid());
    else if (kind == OddFile::unreadable)
        ::chmod(file.c_str(), 0600);
    else
        std::filesystem::remove(file, ec);
}

} // namespace plat::test
