/*
 * Creates pipes and moves bytes through them, reporting trouble in results instead of signals.
 * pipeReadSome and pipeWriteSome make one transfer and sort its outcome into bytes, would block,
 * broken or failed. The exact versions repeat them, waiting in waitReady before each attempt,
 * until all bytes are moved, the wait fails or an attempt ends in anything but bytes or would
 * block.
 */
#include "platform/pipe/pipe.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace plat {
namespace {

// A write into a pipe whose reader has gone must come back as an error,
// never end the program.
void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

using SteadyClock = std::chrono::steady_clock;

int msUntil(SteadyClock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    // Zero once the deadline has passed, since poll takes a negative timeout as no limit.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the descriptor is ready for `events` or the deadline passes.
bool waitReady(int fd, short events, SteadyClock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, msUntil(deadline));
        // This also covers a hang-up or an error on the descriptor; the read or write that follows
        // finds out which.
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        // A signal only restarts the wait, and the time left is worked out anew, so interruptions
        // do not extend it.
        if (errno != EINTR)
            return false;
    }
}

} // namespace

bool createPipe(PipeEnds& ends, size_t bufferBytes)
{
    ignoreBrokenPipes();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    ends.readEnd = fds[0];
    ends.writeEnd = fds[1];
    // The size is a request whose failure is ignored; pipeBufferSize tells what the pipe really
    // has.
    if (bufferBytes > 0)
        ::fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(bufferBytes));
    return true;
}

long pipeBufferSize(int fd)
{
    int size = ::fcntl(fd, F_GETPIPE_SZ);
    return size < 0 ? -1 : size;
}

bool setNonBlocking(int fd, bool nonBlocking)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Marked as closed, so that a second call does nothing and cannot close a descriptor since
    // reused.
    fd = -1;
}

void closePipe(PipeEnds& ends)
{
    closeDescriptor(ends.readEnd);
    closeDescriptor(ends.writeEnd);
}

PipeIo pipeWriteSome(int fd, const void* data, size_t n)
{
    // Repeated here for descriptors that did not come from createPipe.
    ignoreBrokenPipes();
    PipeIo io;
    if (n == 0)
        return io;
    ssize_t r;
    do
        r = ::write(fd, data, n);
    while (r < 0 && errno == EINTR);
    if (r >= 0)
        io.bytes = r;
    else if (errno == EAGAIN || errno == EWOULDBLOCK)
        io.wouldBlock = true;
    else if (errno == EPIPE)
        io.broken = true;
    else
        io.failed = true;
    return io;
}

PipeIo pipeReadSome(int fd, void* buffer, size_t n)
{
    PipeIo io;
    // Must return early: a read of zero bytes gives 0, which below means that the writers have
    // gone.
    if (n == 0)
        return io;
    ssize_t r;
    do
        r = ::read(fd, buffer, n);
    while (r < 0 && errno == EINTR);
    if (r > 0)
        io.bytes = r;
    else if (r == 0)
        io.broken = true;
    else if (errno == EAGAIN || errno == EWOULDBLOCK)
        io.wouldBlock = true;
    else
        io.failed = true;
    return io;
}

size_t pipeReadExact(int fd, void* buffer, size_t n, uint32_t timeoutMs)
{
    // One deadline covers the whole transfer, not each part of it.
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    auto* p = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    // Waiting first makes the read safe on a blocking end too.
    while (done < n && waitReady(fd, POLLIN, deadline)) {
        PipeIo io = pipeReadSome(fd, p + done, n - done);
        if (io.bytes > 0)
            done += static_cast<size_t>(io.bytes);
        else if (!io.wouldBlock)
            break;
    }
    return done;
}

size_t pipeWriteExact(int fd, const void* data, size_t n, uint32_t timeoutMs)
{
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    auto* p = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < n && waitReady(fd, POLLOUT, deadline)) {
        PipeIo io = pipeWriteSome(fd, p + done, n - done);
        if (io.bytes > 0)
            done += static_cast<size_t>(io.bytes);
        else if (!io.wouldBlock)
            break;
    }
    // Fewer than n means it stopped early; the bytes counted are already in the pipe, so a retry
    // must start after them.
    return done;
}

} // namespace plat
