/*
 * Sends and receives fixed-size messages over Unix datagram sockets whose file names carry the
 * receiver's handle. A receiver binds such a name, and a Qt notifier on its socket drains the
 * waiting datagrams, checks each one and queues a call of the handler on the event loop. Posting
 * derives the same path from the handle, connects and sends one encoded datagram. Both sides rely
 * on the same byte layout and path rule, so a change to either must reach both.
 */
#include "platform/crossprocess/cross_process.h"

#include "platform/files/runtime_folder.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

// Written low byte first, the number puts the letters X, M, S, G in this order at the start of the
// datagram.
constexpr uint32_t kMagic = 0x47534D58;  // "XMSG"
constexpr int kSendWaitMs = 500;

// Writes the low byte first whatever the machine's own byte order: 0x464 in 4 bytes becomes 64 04
// 00 00.
void putLe(uint8_t* p, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t getLe(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

std::string folderOr(const std::string& folder) { return folder.empty() ? runtimeFolder() : folder; }

// The path must leave room for its terminating zero in sun_path. A longer one is refused rather
// than cut, since a cut path would name another socket.
bool makeAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Draws again on 0, because handle 0 means that there is no receiver.
uint32_t randomHandle()
{
    uint32_t h = 0;
    while (h == 0) {
        if (::getrandom(&h, sizeof h, 0) != static_cast<ssize_t>(sizeof h))
            h = std::random_device{}();
    }
    return h;
}

// A name taken by a socket nobody reads any more (its program died) is
// free again; one that is answered belongs to a living program.
bool nameIsStale(const sockaddr_un& addr)
{
    int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    // Only a refused connection counts as stale; after another error the name is left alone. errno
    // is read here, before close can change it.
    bool stale = ::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 && errno == ECONNREFUSED;
    ::close(s);
    return stale;
}

} // namespace

// The sender's pid is not written, as the receiver takes it from the kernel's credentials. A
// parameter of -1 becomes eight bytes of 0xFF and reads back as -1.
void encodeCrossProcessDatagram(const CrossProcessMessage& m, uint8_t out[kCrossProcessDatagramSize])
{
    putLe(out, kMagic, 4);
    putLe(out + 4, m.msg, 4);
    putLe(out + 8, static_cast<uint64_t>(m.wParam), 8);
    putLe(out + 16, static_cast<uint64_t>(m.lParam), 8);
}

std::optional<CrossProcessMessage> decodeCrossProcessDatagram(const uint8_t* bytes, size_t size,
                                                              const ::ucred* credentials, uid_t ownUid)
{
    if (!credentials || credentials->uid != ownUid)
        return std::nullopt;
    // The size is compared first, so that the magic and the fields are read only from a whole
    // datagram.
    if (size != kCrossProcessDatagramSize || getLe(bytes, 4) != kMagic)
        return std::nullopt;
    CrossProcessMessage m;
    m.msg = static_cast<UINT>(getLe(bytes + 4, 4));
    m.wParam = static_cast<WPARAM>(getLe(bytes + 8, 8));
    m.lParam = static_cast<LPARAM>(getLe(bytes + 16, 8));
    m.senderPid = credentials->pid;
    return m;
}

// Eight hex digits with leading zeros give each handle one name of fixed length: 0x1a2b becomes
// "/xmsg-00001a2b.sock".
std::string crossProcessSocketPath(const std::string& folder, uint32_t handle)
{
    char name[32];
    std::snprintf(name, sizeof name, "/xmsg-%08x.sock", handle);
    return folder + name;
}

struct CrossProcessReceiver::Impl {
    Handler handler;
    std::string path;
    uint32_t handle = 0;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    // Queued deliveries are dropped with it when the receiver goes.
    std::unique_ptr<QObject> context;

    void onReadable()
    {
        // Each datagram becomes a posted call of its own, so that a handler
        // that opens a modal box lets the next ones through its loop.
        for (;;) {
            // One byte more than a message, so that a longer datagram shows a size of 25 and is
            // refused instead of passing as its first 24 bytes.
            uint8_t data[kCrossProcessDatagramSize + 1];
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(::ucred))];
            iovec iov{data, sizeof data};
            msghdr mh{};
            mh.msg_iov = &iov;
            mh.msg_iovlen = 1;
            mh.msg_control = control;
            mh.msg_controllen = sizeof control;
            ssize_t n = ::recvmsg(fd, &mh, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // Usually the queue is empty here (EAGAIN); the notifier calls again when more
                // arrives.
                return;
            }
            const ::ucred* cred = nullptr;
            for (cmsghdr* c = CMSG_FIRSTHDR(&mh); c; c = CMSG_NXTHDR(&mh, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                    c->cmsg_len >= CMSG_LEN(sizeof(::ucred)))
                    cred = reinterpret_cast<const ::ucred*>(CMSG_DATA(c));
            size_t size = (mh.msg_flags & MSG_TRUNC) ? sizeof data : static_cast<size_t>(n);
            std::optional<CrossProcessMessage> m = decodeCrossProcessDatagram(data, size, cred, ::getuid());
            if (!m)
                continue;
            // The message is copied into the queued call, because m ends with this round of the
            // loop. With `context` as the receiver object, the handler runs in the thread that
            // opened the socket.
            QMetaObject::invokeMethod(
                context.get(), [this, msg = *m] { handler(msg); }, Qt::QueuedConnection);
        }
    }

    bool open(const std::string& folder)
    {
        if (folder.empty() || !QCoreApplication::instance())
            return false;
        fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        int one = 1;
        // Asked for before the bind: once the socket has a name others can send to it, and a
        // datagram without credentials would be refused.
        if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &one, sizeof one) != 0)
            return false;
        // A taken name is reused only if its socket is stale; otherwise the next round draws
        // another handle. After 64 rounds without a bind the handle is still 0 and opening fails.
        for (int attempt = 0; attempt < 64; ++attempt) {
            uint32_t h = randomHandle();
            std::string p = crossProcessSocketPath(folder, h);
            sockaddr_un addr;
            if (!makeAddress(p, addr))
                return false;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                handle = h;
                path = p;
                break;
            }
            if (errno != EADDRINUSE)
                return false;
            if (nameIsStale(addr) && ::unlink(p.c_str()) == 0 &&
                ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                handle = h;
                path = p;
                break;
            }
        }
        if (handle == 0)
            return false;
        ::chmod(path.c_str(), 0600);
        context = std::make_unique<QObject>();
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { onReadable(); });
        return true;
    }

    ~Impl()
    {
        // The notifier goes before the descriptor it watches is closed, and the context takes
        // along the queued calls that still point to this object. The path is set only after a
        // successful bind, so a failed open removes no other program's socket.
        notifier.reset();
        context.reset();
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

CrossProcessReceiver::CrossProcessReceiver(Handler handler, std::string folder) : impl_(std::make_unique<Impl>())
{
    impl_->handler = std::move(handler);
    if (!impl_->open(folderOr(folder))) {
        // The fresh Impl has handle 0, and destroying the old one closes a socket that was opened
        // only halfway.
        impl_ = std::make_unique<Impl>();
    }
}

CrossProcessReceiver::~CrossProcessReceiver() = default;

uint32_t CrossProcessReceiver::handle() const { return impl_->handle; }

bool postCrossProcessMessage(uint32_t handle, UINT msg, WPARAM wParam, LPARAM lParam, const std::string& folder)
{
    if (handle == 0)
        return false;
    sockaddr_un addr;
    if (!makeAddress(crossProcessSocketPath(folderOr(folder), handle), addr))
        return false;
    int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    bool sent = false;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        uint8_t data[kCrossProcessDatagramSize];
        encodeCrossProcessDatagram(CrossProcessMessage{msg, wParam, lParam, 0}, data);
        for (;;) {
            // MSG_NOSIGNAL makes a vanished receiver an error result instead of a SIGPIPE that
            // could end the program.
            ssize_t n = ::send(s, data, sizeof data, MSG_NOSIGNAL);
            if (n == static_cast<ssize_t>(sizeof data)) {
                sent = true;
                break;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // A full queue: wait a little for the receiver to read.
            pollfd p{s, POLLOUT, 0};
            // Only a full queue is worth another try, and only once poll reports a change within
            // the wait. Another error, a timeout or a failed poll ends the loop with `sent` still
            // false.
            if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || ::poll(&p, 1, kSendWaitMs) <= 0)
                break;
        }
    }
    ::close(s);
    return sent;
}

} // namespace plat
