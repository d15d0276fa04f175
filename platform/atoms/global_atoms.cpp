/*
 * Keeps a table of numbered names in a file that processes of the same user can share. Every
 * operation opens the file, takes a lock, reads the whole table into a map and works on that;
 * changes write the whole map back. The lock lasts as long as the TableFile object, so reading,
 * deciding and writing form one step for other users of the same lock.
 */
#include "platform/atoms/global_atoms.h"

#include "platform/files/runtime_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr uint16_t kFirstAtom = 0xC000;
constexpr size_t kMaxName = 255;

// The table file, opened (and created) user-only, locked as asked.
class TableFile {
public:
    TableFile(const std::string& folder, int lockKind)
    {
        std::string dir = folder.empty() ? runtimeFolder() : folder;
        if (dir.empty())
            return;
        // Opens no symbolic link in the last path component, and the descriptor is not passed on
        // to executed programs.
        fd_ = ::open((dir + "/global-atoms").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        struct stat st {};
        // Checks the descriptor already opened, not the path, so the answer concerns the very file
        // that will be used: a regular one owned by this user.
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())) {
            ::close(fd_);
            fd_ = -1;
        }
        // Waits while another holder has a conflicting lock.
        if (fd_ >= 0)
            ::flock(fd_, lockKind);
    }
    ~TableFile()
    {
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
    }
    bool ok() const { return fd_ >= 0; }

    // Lines "NUMBER NAME".
    std::map<uint16_t, std::string> read() const
    {
        std::map<uint16_t, std::string> atoms;
        std::string text;
        char buf[4096];
        ::lseek(fd_, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(n));
        size_t at = 0;
        while (at < text.size()) {
            size_t eol = text.find('\n', at);
            std::string line = text.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
            at = eol == std::string::npos ? text.size() : eol + 1;
            // Only the first blank separates, so names may contain blanks: "49152 My App" gives
            // atom 49152 and "My App".
            size_t blank = line.find(' ');
            if (blank == std::string::npos)
                continue;
            unsigned long number = std::strtoul(line.c_str(), nullptr, 10);
            if (number >= kFirstAtom && number <= 0xFFFF)
                atoms[static_cast<uint16_t>(number)] = line.substr(blank + 1);
        }
        return atoms;
    }

    bool write(const std::map<uint16_t, std::string>& atoms) const
    {
        std::string text;
        for (const auto& [number, name] : atoms)
            text += std::to_string(number) + " " + name + "\n";
        // The old text must go first, or a shorter table would leave the tail of the longer one
        // behind it.
        if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
            return false;
        return ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

private:
    int fd_ = -1;
};

bool nameIsAcceptable(std::string_view name)
{
    if (name.empty() || name.size() > kMaxName)
        return false;
    // A line break inside a name would split its record in two when the table is read back.
    for (char c : name)
        if (c == '\n' || c == '\0')
            return false;
    return true;
}

} // namespace

std::optional<std::string> globalGetAtomName(uint16_t atom, size_t bufferSize, const std::string& folder)
{
    TableFile file(folder, LOCK_SH);
    if (!file.ok() || bufferSize == 0)
        return std::nullopt;
    auto atoms = file.read();
    auto it = atoms.find(atom);
    if (it == atoms.end())
        return std::nullopt;
    // One place is set aside as for a terminator: a size of 4 turns "Table" into "Tab", and a size
    // of 1 gives an empty string, not nullopt.
    return it->second.substr(0, bufferSize - 1);
}

uint16_t globalAddAtom(std::string_view name, const std::string& folder)
{
    if (!nameIsAcceptable(name))
        return 0;
    TableFile file(folder, LOCK_EX);
    if (!file.ok())
        return 0;
    auto atoms = file.read();
    uint16_t next = kFirstAtom;
    for (const auto& [number, known] : atoms) {
        if (known.size() == name.size() && ::strncasecmp(known.data(), name.data(), name.size()) == 0)
            return number;
        // The map runs in ascending order, so next ends one above the highest number. Gaps below
        // it are not refilled: with 0xC000 and 0xC002 taken, the next is 0xC003.
        if (number >= next)
            next = static_cast<uint16_t>(number + 1);
    }
    // After 0xFFFF the 16-bit sum wraps to 0, which falls below the first atom.
    if (next < kFirstAtom)
        return 0;  // the table is full
    atoms[next] = std::string(name);
    return file.write(atoms) ? next : 0;
}

bool globalDeleteAtom(uint16_t atom, const std::string& folder)
{
    TableFile file(folder, LOCK_EX);
    if (!file.ok())
        return false;
    auto atoms = file.read();
    // An unknown atom returns false and leaves the file as it was.
    if (!atoms.erase(atom))
        return false;
    return file.write(atoms);
}

} // namespace plat
