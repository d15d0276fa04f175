/*
 * Takes a non-blocking lock on a file in a per-user folder, and while holding it listens on a Unix
 * socket beside that file. A process that did not get the lock can connect to the socket, and the
 * holder notices this when it polls takeWakeRequest. The lock alone decides who is the one
 * instance: the socket is set up only after it, and a failure there leaves the lock in place.
 */
#include "framework2d/shell/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fw2d {
namespace {

constexpr const char* lockName = "velkor-2d-client.lock";
constexpr const char* socketName = "velkor-2d-client.sock";

bool makeAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The terminating zero must fit too: with Linux's 108-byte sun_path, 107 characters pass and
    // 108 are refused.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

std::string SingleInstance::runtimeFolder()
{
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return dir;
    // Without a runtime folder: a private one of this user under /tmp, used
    // only when it is really ours.
    std::string dir = "/tmp/velkor-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    // mkdir's result is ignored because the folder usually exists already; this check decides
    // instead. lstat does not follow a symbolic link, so a link under this name fails the
    // directory test.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return dir;
}

SingleInstance::SingleInstance(const std::string& folder) : folder_(folder.empty() ? runtimeFolder() : folder)
{
    if (folder_.empty())
        return;
    std::string lockPath = folder_ + "/" + lockName;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    // LOCK_NB makes a second client fail here at once instead of waiting until the first one ends;
    // lockFd_ then stays -1.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    lockFd_ = fd;

    // The lock is ours, so a socket file left by a crashed client is stale.
    std::string socketPath = folder_ + "/" + socketName;
    sockaddr_un addr;
    if (!makeAddress(socketPath, addr))
        return;
    ::unlink(socketPath.c_str());
    // The listener is non-blocking so that accept4 in takeWakeRequest returns when nobody has
    // knocked.
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 4) != 0) {
        ::close(s);
        return;
    }
    listenFd_ = s;
}

SingleInstance::~SingleInstance()
{
    // The socket file goes while the lock is still held; once it is released, a new client may
    // have bound its own socket at this path.
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink((folder_ + "/" + socketName).c_str());
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);  // releases the lock
}

void SingleInstance::wakeRunningInstance() const
{
    if (folder_.empty())
        return;
    sockaddr_un addr;
    if (!makeAddress(folder_ + "/" + socketName, addr))
        return;
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        // The byte's value is never read, as the connection itself is the knock. MSG_NOSIGNAL
        // keeps a closed peer from raising SIGPIPE.
        char knock = 'w';
        [[maybe_unused]] ssize_t n = ::send(s, &knock, 1, MSG_NOSIGNAL);
    }
    ::close(s);
}

bool SingleInstance::takeWakeRequest()
{
    if (listenFd_ < 0)
        return false;
    bool woken = false;
    // Empties the whole queue, so several knocks between two calls give a single true.
    for (;;) {
        int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            break;
        // Only a client of the same user may bring this one to the front.
        ucred cred {};
        socklen_t len = sizeof cred;
        if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid())
            woken = true;
        ::close(c);
    }
    return woken;
}

} // namespace fw2d
