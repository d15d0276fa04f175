/*
 * Drives a non-blocking TCP socket from the Qt event loop and turns readiness into window
 * messages. After open, selectEvents creates two notifiers, which start disabled and are armed
 * when there is something to wait for: the read side once connected, the write side during a
 * connect or after a send that would block. Each firing disables its notifier, and a receive, a
 * rearmRead or a blocked send arms it again. The state flags decide what may be armed, and closing
 * drops the notifiers, the descriptor and the flags together.
 */
#include "platform/net/stream_socket.h"

#include "platform/net/socket_codes.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {
namespace {

// A write to a connection the peer has dropped must come back as an error,
// never end the program.
void ignoreBrokenPipes()
{
    // The signal setting belongs to the whole process, so it is made once, however many sockets
    // are opened.
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Handles come from a counter and not from the descriptor, whose number the system soon reuses; a
// message still queued for a closed socket thus carries a different handle from its successor's.
// When the 32-bit counter wraps, 0 is skipped because it means no socket.
SocketHandle nextHandle()
{
    static std::atomic<SocketHandle> counter{0};
    SocketHandle h;
    do
        h = ++counter;
    while (h == kNoSocket);
    return h;
}

} // namespace

struct StreamSocket::Impl {
    int fd = -1;
    SocketHandle handle = kNoSocket;
    HWND window = 0;
    UINT message = 0;
    int events = 0;
    bool connecting = false;
    bool connected = false;
    // Once set, armRead does nothing more, which keeps the close notification to one per opened
    // socket.
    bool closeNotified = false;
    bool writeWanted = false;  // a send would have blocked: tell when it can go on
    std::unique_ptr<QSocketNotifier> readNotifier;
    std::unique_ptr<QSocketNotifier> writeNotifier;

    // Drops events the program did not select. State changes are made by the callers regardless,
    // so the socket's flags stay right even when nothing is posted.
    void post(int event, int error)
    {
        if (window != 0 && (events & event))
            postMessage(window, message, handle, makeSelectReply(event, error));
    }

    // The peer's close is discovered by reading, so FD_CLOSE alone also needs the read notifier.
    bool wantsReadSide() const { return (events & (FD_READ | FD_CLOSE)) != 0; }

    // If bytes are still waiting, the enabled notifier fires on the next turn of the loop; this is
    // how a partial read leads to another FD_READ.
    void armRead()
    {
        if (readNotifier && connected && !closeNotified && wantsReadSide())
            readNotifier->setEnabled(true);
    }

    // A connect under way needs the write side whatever events were selected, since onWritable is
    // what marks the socket connected.
    void armWrite()
    {
        if (writeNotifier && (connecting || (writeWanted && (events & FD_WRITE))))
            writeNotifier->setEnabled(true);
    }

    void onReadable()
    {
        // Level-triggered underneath: stay quiet until the program reads.
        readNotifier->setEnabled(false);
        if (!connected || closeNotified)
            return;
        // Waiting bytes are reported before a close. A count of 0 leaves three cases open: the
        // peer has closed, the connection failed, or the wakeup was idle. The one-byte peek tells
        // them apart and takes nothing from the stream.
        int pending = 0;
        if (::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0) {
            post(FD_READ, 0);
            return;
        }
        char probe;
        ssize_t r = ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (r > 0) {
            post(FD_READ, 0);
        } else if (r == 0) {
            closeNotified = true;
            post(FD_CLOSE, 0);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            // Nothing to report after all, so keep watching; the program was told nothing and
            // would not read to arm it again.
            armRead();
        } else {
            closeNotified = true;
            post(FD_CLOSE, socketErrorFromErrno(errno));
        }
    }

    void onWritable()
    {
        writeNotifier->setEnabled(false);
        // A finished connect makes the socket writable whether it succeeded or failed, and
        // SO_ERROR says which. After a failure connected stays false, so the read side stays
        // quiet.
        if (connecting) {
            connecting = false;
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                err = errno;
            if (err != 0) {
                post(FD_CONNECT, socketErrorFromErrno(err));
                return;
            }
            connected = true;
            post(FD_CONNECT, 0);
            post(FD_WRITE, 0);
            armRead();
            return;
        }
        if (writeWanted) {
            // Cleared before posting, so one blocked send brings one FD_WRITE and not a stream of
            // them while the socket stays writable.
            writeWanted = false;
            post(FD_WRITE, 0);
        }
    }

    // Creates the pair once per descriptor. A new QSocketNotifier starts enabled, hence the
    // disabling before any state is checked. The handlers capture this Impl, which owns the
    // notifiers and so outlives them.
    void makeNotifiers()
    {
        if (readNotifier || fd < 0)
            return;
        readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        readNotifier->setEnabled(false);
        QObject::connect(readNotifier.get(), &QSocketNotifier::activated, [this] { onReadable(); });
        writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        writeNotifier->setEnabled(false);
        QObject::connect(writeNotifier.get(), &QSocketNotifier::activated, [this] { onWritable(); });
    }

    void closeNow()
    {
        // The notifiers go before the descriptor is closed; otherwise the loop could watch a
        // number that is invalid or already belongs to another file. Calling this on a closed
        // socket is harmless.
        readNotifier.reset();
        writeNotifier.reset();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        handle = kNoSocket;
        window = 0;
        events = 0;
        connecting = connected = closeNotified = writeWanted = false;
    }
};

StreamSocket::StreamSocket() : impl_(std::make_unique<Impl>()) {}

StreamSocket::~StreamSocket() { impl_->closeNow(); }

bool StreamSocket::open(int& error)
{
    ignoreBrokenPipes();
    // Closing also clears the window and the event mask, so after each open the program must call
    // selectEvents again.
    impl_->closeNow();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = socketErrorFromErrno(errno);
        return false;
    }
    impl_->fd = fd;
    impl_->handle = nextHandle();
    error = 0;
    return true;
}

bool StreamSocket::isOpen() const { return impl_->fd >= 0; }

SocketHandle StreamSocket::handle() const { return impl_->handle; }

bool StreamSocket::setBufferSizes(int receiveBytes, int sendBytes, int& error)
{
    if (impl_->fd < 0) {
        error = WSAENOTSOCK;
        return false;
    }
    if (::setsockopt(impl_->fd, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes) != 0 ||
        ::setsockopt(impl_->fd, SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof sendBytes) != 0) {
        error = socketErrorFromErrno(errno);
        return false;
    }
    error = 0;
    return true;
}

bool StreamSocket::selectEvents(HWND window, UINT message, int events, int& error)
{
    Impl& s = *impl_;
    if (s.fd < 0) {
        error = WSAENOTSOCK;
        return false;
    }
    // Stopping with events 0 passes without a valid window, so a program can stop after its window
    // has gone.
    if (events != 0 && (!QCoreApplication::instance() || !isWindow(window))) {
        error = WSAEINVAL;
        return false;
    }
    s.window = events != 0 ? window : 0;
    s.message = message;
    s.events = events;
    s.makeNotifiers();
    // Both sides go quiet first and are then armed from the new mask and the present state, so a
    // repeated call can drop events as well as add them.
    s.readNotifier->setEnabled(false);
    s.writeNotifier->setEnabled(false);
    s.armRead();
    s.armWrite();
    error = 0;
    return true;
}

int StreamSocket::connect(const SocketAddressIn& address, int& error)
{
    Impl& s = *impl_;
    if (s.fd < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    sockaddr_in sa{};
    sa.sin_family = address.family == kAddressFamilyInet ? AF_INET : address.family;
    // The port is already in network order; swapping it here would undo the caller's swap.
    sa.sin_port = address.portNetworkOrder;
    std::memcpy(&sa.sin_addr, address.address, 4);
    int rc;
    do
        rc = ::connect(s.fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        // A connect that succeeds at once posts the same pair of events as onWritable does for a
        // delayed one.
        s.connected = true;
        s.post(FD_CONNECT, 0);
        s.post(FD_WRITE, 0);
        s.armRead();
        error = 0;
        return 0;
    }
    int err = errno;
    if (err == EINPROGRESS) {
        // If no notifiers exist yet, armWrite does nothing, but the flag stays set and a later
        // selectEvents arms the write side.
        s.connecting = true;
        s.armWrite();
        error = WSAEWOULDBLOCK;
        return -1;
    }
    // Over loopback the answer can be known before the call returns; the
    // programs expect it as the connect notification all the same.
    if ((err == ECONNREFUSED || err == ETIMEDOUT) && s.window != 0 && (s.events & FD_CONNECT)) {
        s.post(FD_CONNECT, socketErrorFromErrno(err));
        error = WSAEWOULDBLOCK;
        return -1;
    }
    // Other failures, such as an unreachable network, are returned from the call itself without a
    // notification.
    error = socketErrorFromErrno(err);
    return -1;
}

int StreamSocket::send(const void* data, int length, int& error)
{
    Impl& s = *impl_;
    if (s.fd < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    if (length <= 0) {
        error = 0;
        return 0;
    }
    ssize_t r;
    do
        r = ::send(s.fd, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    while (r < 0 && errno == EINTR);
    if (r < 0) {
        error = socketErrorFromErrno(errno);
        if (error == WSAEWOULDBLOCK) {
            // Remembered even when FD_WRITE is not selected; selecting it later arms the write
            // side from this flag.
            s.writeWanted = true;
            s.armWrite();
        }
        return -1;
    }
    error = 0;
    // This may be less than the length asked for; the caller has to send the rest.
    return static_cast<int>(r);
}

int StreamSocket::receive(void* buffer, int length, int& error)
{
    Impl& s = *impl_;
    if (s.fd < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    if (length <= 0) {
        error = WSAEINVAL;
        return -1;
    }
    ssize_t r;
    do
        r = ::recv(s.fd, buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    while (r < 0 && errno == EINTR);
    // Saved before armRead, whose calls into Qt could change errno.
    int err = r < 0 ? errno : 0;
    // Armed whatever the result: after "would block" to hear of new data, after a partial read for
    // the rest, and after a 0 so that FD_CLOSE still follows.
    s.armRead();
    if (r < 0) {
        error = socketErrorFromErrno(err);
        return -1;
    }
    error = 0;
    return static_cast<int>(r);
}

bool StreamSocket::peerClosed() const
{
    if (impl_->fd < 0)
        return false;
    // Asks without waiting. POLLRDHUP shows the peer's close even behind unread bytes, where a
    // read would still return data; hang-up and error are reported without being requested.
    pollfd p{impl_->fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) != 1)
        return false;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

int StreamSocket::pendingBytes(int& error)
{
    if (impl_->fd < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    int pending = 0;
    if (::ioctl(impl_->fd, FIONREAD, &pending) != 0) {
        error = socketErrorFromErrno(errno);
        return -1;
    }
    error = 0;
    return pending;
}

void StreamSocket::rearmRead() { impl_->armRead(); }

void StreamSocket::close() { impl_->closeNow(); }

} // namespace plat
