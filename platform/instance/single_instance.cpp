/*
 * Lets one process per name and folder hold a file lock, and lets others reach the holder through
 * a Unix socket beside it. The constructor takes the lock first and opens the socket only when it
 * has it. Another process calls knock, which sends a topic line and may wait for one byte in
 * return. The holder collects such connections with takeKnock, and each Knock owns its connection
 * until it is answered or destroyed.
 */
#include "platform/instance/single_instance.h"

#include "platform/files/runtime_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

// A knock's topic is short; a knocker has this long to send it.
constexpr size_t kMaxTopic = 64;
constexpr int kTopicWaitMs = 1000;

bool makeAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, hence >= and not >.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool sendAll(int s, const char* p, size_t n)
{
    while (n > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE would by
        // default end the process.
        ssize_t r = ::send(s, p, n, MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The topic: bytes up to a line feed or the knocker's half-close.
std::string readTopic(int c)
{
    std::string topic;
    // knock sends at most 63 bytes and a line feed, so a full topic still ends at its line feed
    // within this bound.
    while (topic.size() < kMaxTopic) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, kTopicWaitMs) <= 0)
            break;
        char ch;
        ssize_t r = ::recv(c, &ch, 1, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || ch == '\n')
            break;
        topic.push_back(ch);
    }
    return topic;
}

} // namespace

// Closing without an answer makes a waiting knocker read the end of the stream, and its knock
// returns false.
Knock::~Knock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The source gives up the descriptor, or both destructors would close it.
Knock::Knock(Knock&& other) noexcept : fd_(other.fd_), topic_(std::move(other.topic_)) { other.fd_ = -1; }

// Works once: the descriptor is closed and cleared, and a second call does nothing.
void Knock::answer()
{
    if (fd_ < 0)
        return;
    char done = 1;
    sendAll(fd_, &done, 1);
    ::close(fd_);
    fd_ = -1;
}

SingleInstance::SingleInstance(std::string name, std::string folder)
    : name_(std::move(name)), folder_(folder.empty() ? runtimeFolder() : std::move(folder))
{
    if (folder_.empty())
        return;
    std::string lockPath = folder_ + "/" + name_ + ".lock";
    // O_CLOEXEC matters for the lock too: a flock belongs to the open file, so a started program
    // that inherited it would keep the lock held.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    // Recorded before the socket is tried: if the socket fails, the lock stays held and only
    // knocks cannot be received.
    lockFd_ = fd;

    // The lock is ours, so a socket file left by a crashed holder is stale.
    std::string socketPath = folder_ + "/" + name_ + ".sock";
    sockaddr_un addr;
    if (!makeAddress(socketPath, addr))
        return;
    ::unlink(socketPath.c_str());
    // Non-blocking, so that takeKnock returns at once when nobody is waiting.
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 8) != 0) {
        ::close(s);
        return;
    }
    ::chmod(socketPath.c_str(), 0600);
    listenFd_ = s;
}

SingleInstance::~SingleInstance()
{
    // Only the instance that listens removes the socket file, and it does so before the lock is
    // released; the other way round it could delete the socket of the next holder.
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink((folder_ + "/" + name_ + ".sock").c_str());
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);  // releases the lock
}

bool SingleInstance::knock(std::string_view topic, bool waitForAnswer) const
{
    if (folder_.empty())
        return false;
    sockaddr_un addr;
    if (!makeAddress(folder_ + "/" + name_ + ".sock", addr))
        return false;
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    bool taken = false;
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        // Cut to 63 bytes so that the line feed still fits into the 64 that are read.
        std::string line(topic.substr(0, kMaxTopic - 1));
        line.push_back('\n');
        taken = sendAll(s, line.data(), line.size());
        if (taken && waitForAnswer) {
            char answer = 0;
            ssize_t r;
            // No time limit applies here: the wait ends with the answer byte or when the holder's
            // end is closed.
            do
                r = ::recv(s, &answer, 1, 0);
            while (r < 0 && errno == EINTR);
            taken = r == 1;
        }
    }
    ::close(s);
    return taken;
}

std::optional<Knock> SingleInstance::takeKnock()
{
    if (listenFd_ < 0)
        return std::nullopt;
    // A refused connection is dropped and the next one is tried, so it cannot hide a valid knock
    // queued behind it.
    for (;;) {
        int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return std::nullopt;
        // Only a program of the same user may knock.
        ucred cred{};
        socklen_t len = sizeof cred;
        if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
            ::close(c);
            continue;
        }
        std::string topic = readTopic(c);
        return Knock(c, std::move(topic));
    }
}

// Empties the whole queue and answers each knock whatever its topic, so several knocks since the
// last call yield a single true.
bool SingleInstance::takeWakeRequest()
{
    bool woken = false;
    while (std::optional<Knock> k = takeKnock()) {
        k->answer();
        woken = true;
    }
    return woken;
}

} // namespace plat
