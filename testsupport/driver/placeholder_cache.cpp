/*
 * Keeps one painted asset folder per executable name and program, and repaints it only when the
 * executable has changed. A stamp file beside the folder stores the identity of the executable
 * that painted it; a caller whose own identity matches gets the folder at once. Checking,
 * clearing, painting and stamping all run under one file lock, so processes sharing a slot take
 * turns.
 */
#include "testsupport/driver/placeholder_cache.h"

#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/asset_generator.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw2d {
namespace {

// What identifies the painting code: this executable's file (a rebuild
// changes its inode or time).
std::string executableIdentity()
{
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0)
        throw std::runtime_error("cannot stat /proc/self/exe");
    std::ostringstream id;
    id << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec;
    return id.str();
}

std::string executableName()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("tests") : exe.filename().string();
}

std::string readText(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds an exclusive lock on a file for its lifetime.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // Blocks until any other holder of the lock lets go.
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + path.string());
    }
    // Closing the descriptor releases the lock, as nothing here duplicates it.
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace

std::filesystem::path placeholderGamesFolder(const std::string& program)
{
    const std::filesystem::path slot =
        std::filesystem::path(SUITE_BUILD_DIR) / "test-assets" / executableName() / program;
    std::filesystem::create_directories(slot);
    const std::filesystem::path games = slot / "games";
    const std::filesystem::path stamp = slot / "painted-by";
    const std::string identity = executableIdentity();

    // The lock file lies beside the games folder, not in it, so clearing that folder leaves the
    // lock in place.
    FileLock lock(slot / "lock");
    if (std::filesystem::exists(stamp) && readText(stamp) == identity)
        return games;
    std::filesystem::remove_all(games);
    // The old stamp goes before painting starts, so a half-painted folder cannot match an earlier
    // executable's identity.
    std::filesystem::remove(stamp);
    if (!mkassets::generateAssets(games / program, mkassets::programAssets(program)).ok())
        throw std::runtime_error("cannot paint the placeholder set of " + program);
    // Written last, so a stamp appears only after painting succeeded; if painting throws, the next
    // caller paints again. The temporary stream closes at the end of this statement, while the
    // lock is still held.
    std::ofstream(stamp, std::ios::binary) << identity;
    return games;
}

} // namespace fw2d
