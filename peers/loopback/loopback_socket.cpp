/*
 * Waits on sockets with poll(), always beside a second descriptor that can end the wait, and moves
 * bytes without blocking inside recv() or send(). A connection starts with acceptWithin(), reads
 * through receiveWithin() and writes through writeAll(). writePaced() only cuts a message and
 * leaves the writing to its callback.
 */
#include "peers/loopback/loopback_socket.h"

#include "platform/files/write_all.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace peer {

int acceptWithin(const LoopbackListener& listener, int ms, int alsoFd)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int wait = -1;
        if (ms >= 0) {
            // The time left is worked out anew on each round, so an interrupted poll does not
            // lengthen the wait: of 50 ms with 20 gone, 30 remain. It stops at 0 because poll()
            // takes a negative time as no limit.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        // poll() skips negative descriptors, so an alsoFd of -1 needs no case of its own.
        pollfd fds[3] = {{listener.listenFd(), POLLIN, 0}, {listener.wakeFd(), POLLIN, 0}, {alsoFd, POLLIN, 0}};
        int r = ::poll(fds, 3, wait);
        if (r < 0 && errno == EINTR)
            continue;
        // A wake wins over a waiting client. When only alsoFd is readable, the listener's entry is
        // not, and the call ends here too.
        if (r <= 0 || (fds[1].revents & POLLIN) || !(fds[0].revents & POLLIN))
            return -1;
        int fd = ::accept4(listener.listenFd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (ms == 0)
            return -1;
    }
}

Arrival receiveWithin(int fd, int wakeFd, int ms, uint8_t* buf, size_t size, size_t& got, int alsoFd)
{
    got = 0;
    pollfd fds[3] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}, {alsoFd, POLLIN, 0}};
    int r = ::poll(fds, 3, ms);
    // The stop is looked at first; bytes that came along with it stay unread in the socket.
    if (fds[1].revents & POLLIN)
        return Arrival::woken;
    // A hang-up or error also goes on to recv(), which still hands over bytes left in the socket
    // before it reports the end.
    if (r <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
        return Arrival::nothing;
    ssize_t n = ::recv(fd, buf, size, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return Arrival::nothing;
    if (n <= 0)
        return Arrival::closed;
    got = static_cast<size_t>(n);
    return Arrival::bytes;
}

bool writeAll(int fd, const uint8_t* p, size_t n, const std::function<bool()>& stopped)
{
    // MSG_NOSIGNAL turns a write to a client that has gone into an error instead of a SIGPIPE. The
    // stop is asked about only when the socket has no room, and each wait for room lasts at most
    // 1000 ms, so a stop is noticed within about a second.
    auto sendSome = [&](int s, const void* bytes, size_t size) -> ssize_t {
        ssize_t r = ::send(s, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A client that does not read: stay responsive to the stop.
            if (stopped && stopped())
                return -1;
            pollfd out{s, POLLOUT, 0};
            ::poll(&out, 1, 1000);
            errno = EINTR;  // written on
        }
        return r;
    };
    return plat::writeAllWith(sendSome, fd, p, n);
}

void writePaced(const uint8_t* p, size_t n, size_t& splitAt, const std::function<void(const uint8_t*, size_t)>& write)
{
    const size_t split = splitAt;
    splitAt = 0;
    // Of 5 bytes, a split at 2 gives writes of 2 and 3; a split at 0, 5 or 9 gives one write of 5,
    // so no part is ever empty.
    if (split > 0 && split < n) {
        write(p, split);
        std::this_thread::sleep_for(std::chrono::milliseconds(kSplitPauseMs));
        write(p + split, n - split);
    } else {
        write(p, n);
    }
}

void resetSocket(int fd)
{
    // Lingering for zero seconds makes close() drop unsent data and reset a TCP connection.
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

} // namespace peer
