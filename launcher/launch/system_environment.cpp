/*
 * Supplies the launch values that come from the system: a short file, a registry value and an
 * atom's name. A single try at the file sorts the outcome into read, absent or refused, and the
 * loop around it repeats for an absent file alone. The wait is passed in as a function, so the
 * loop runs without a clock of its own.
 */
#include "launcher/launch/system_environment.h"

#include "platform/atoms/global_atoms.h"
#include "platform/registry/registry_store.h"
#include "platform/time/clock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {
namespace {

constexpr size_t kLaunchFileMax = 512;
constexpr int kOpenTries = 101;
constexpr uint32_t kRetryWaitMs = 10;

enum class Read { ok, absent, refused };

Read readOnce(const std::string& path, std::string& text)
{
    // O_NOFOLLOW fails on a symbolic link in the last part of the path, and O_NONBLOCK keeps the
    // open from hanging on a pipe without a writer. The checks below ask the descriptor, not the
    // path, so they describe the very file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Read::absent : Read::refused;
    struct stat st {};
    Read result = Read::refused;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        st.st_size <= static_cast<off_t>(kLaunchFileMax)) {
        // One byte more than allowed tells a file that grew meanwhile.
        char buf[kLaunchFileMax + 1];
        size_t got = 0;
        ssize_t n;
        while (got < sizeof buf && (n = ::read(fd, buf + got, sizeof buf - got)) != 0) {
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // A read error sets the count to 513, so the test below refuses it like a file
                // that is too long.
                got = sizeof buf;
                break;
            }
            got += static_cast<size_t>(n);
        }
        if (got <= kLaunchFileMax) {
            text.assign(buf, got);
            result = Read::ok;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

std::optional<std::string> readLaunchFileWithRetries(const std::string& path, const std::function<void()>& wait)
{
    for (int attempt = 0; attempt < kOpenTries; ++attempt) {
        std::string text;
        switch (readOnce(path, text)) {
        case Read::ok:
            return text;
        case Read::refused:
            return std::nullopt;
        case Read::absent:
            // No wait follows the last try: 101 tries have 100 waits, about one second at 10 ms
            // each.
            if (attempt + 1 < kOpenTries && wait)
                wait();
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> SystemLaunchEnvironment::readLaunchFile(const std::string& path)
{
    return readLaunchFileWithRetries(path, [] { plat::sleepMs(kRetryWaitMs); });
}

void SystemLaunchEnvironment::deleteLaunchFile(const std::string& path) { ::unlink(path.c_str()); }

std::optional<std::string> SystemLaunchEnvironment::hashKey()
{
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    std::optional<plat::RegKey> key = plat::RegKey::open(store, plat::RegRoot::CurrentUser, "Software\\Orvanta\\Config");
    if (!key)
        return std::nullopt;
    if (std::optional<std::string> text = key->readString("HashKey"))
        return text;
    // A stored number is handed on as signed decimal text: 0xFFFFFFFF becomes "-1".
    if (std::optional<uint32_t> number = key->readDword("HashKey"))
        return std::to_string(static_cast<int32_t>(*number));
    return std::nullopt;
}

std::optional<std::string> SystemLaunchEnvironment::atomName(uint32_t atom, size_t bufferSize)
{
    // Atoms are 16-bit numbers; without this check the cast below would turn 0x10001 into atom 1.
    if (atom == 0 || atom > 0xFFFF)
        return std::nullopt;
    return plat::globalGetAtomName(static_cast<uint16_t>(atom), bufferSize);
}

} // namespace launcher
