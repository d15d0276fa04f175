// The socket against a plain listener on 127.0.0.1: what notifications the
// window sees for a refused connect, data, a graceful close and a reset.
#include "platform/net/socket_codes.h"
#include "platform/net/stream_socket.h"
#include "platform/time/clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

constexpr UINT kSocketMessage = WM_USER + 1;

// One message as the window received it, with the second parameter already split into its two
// halves.
struct Notification {
    WPARAM socket;
    int event;
    int error;
};

// A listening socket on 127.0.0.1 with a free port.
struct Listener {
    int fd = -1;
    uint16_t port = 0;
    Listener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(fd, 4);
        // The port was left 0 at bind, so the system picked a free one; getsockname tells which.
        socklen_t len = sizeof sa;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
        port = ntohs(sa.sin_port);
    }
    ~Listener()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Blocks until a client is there, so the connect has to be started first.
    int accept() { return ::accept(fd, nullptr, nullptr); }
};

SocketAddressIn loopback(uint16_t port)
{
    SocketAddressIn a;
    a.portNetworkOrder = hostToNetwork16(port);
    // Bytes 1 and 2 keep their default 0, which gives 127.0.0.1.
    a.address[0] = 127;
    a.address[3] = 1;
    return a;
}

struct LoopbackFixture : ::testing::Test {
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv, so they must live as long as it
            // does. The application itself is needed because selectEvents refuses to work without
            // one.
            static int argc = 1;
            static char arg0[] = "test";
            static char* argv[] = {arg0, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    std::vector<Notification> seen;
    // Records the messages in order of arrival. They are handled while a test pumps the loop, so a
    // test sees nothing new between two pumps.
    HWND hwnd = registerWindowProc([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == kSocketMessage)
            seen.push_back({w, selectEvent(l), selectError(l)});
        return 0;
    });
    StreamSocket socket;
    void TearDown() override { unregisterWindowProc(hwnd); }

    // Runs the event loop until the condition holds; gives up after a while
    // so that a fault fails the test instead of hanging it.
    bool pumpUntil(const std::function<bool()>& done)
    {
        // At most 2000 rounds with 2 ms of sleep each, so a failing wait takes about four seconds
        // or somewhat more.
        for (int i = 0; i < 2000; ++i) {
            processPendingMessages();
            if (done())
                return true;
            sleepMs(2);
        }
        return false;
    }
    // For proving that something does not happen: gives an unwanted notification time to arrive
    // before the test counts.
    void pumpIdle(int rounds = 20)
    {
        for (int i = 0; i < rounds; ++i) {
            processPendingMessages();
            sleepMs(1);
        }
    }
    int count(int event) const
    {
        int n = 0;
        for (const auto& s : seen)
            n += s.event == event;
        return n;
    }
    // The pointer leads into the vector and can dangle after the next notification is added, so
    // use it before pumping again.
    const Notification* find(int event) const
    {
        for (const auto& s : seen)
            if (s.event == event)
                return &s;
        return nullptr;
    }

    // The selection must follow open, which clears it, and precede connect, so that the outcome
    // can be posted. FD_WRITE is left out, and the one that follows a successful connect is
    // therefore dropped.
    void openAndSelect()
    {
        int error = -1;
        ASSERT_TRUE(socket.open(error));
        ASSERT_TRUE(socket.setBufferSizes(65536, 65536, error));
        ASSERT_TRUE(socket.selectEvents(hwnd, kSocketMessage, FD_READ | FD_CONNECT | FD_CLOSE, error));
    }

    // Connects to the listener and returns the server's end.
    int connectTo(Listener& listener)
    {
        int error = 0;
        int rc = socket.connect(loopback(listener.port), error);
        EXPECT_TRUE(rc == 0 || error == WSAEWOULDBLOCK) << error;
        // The system completes the handshake for a listening socket by itself, so accept returns
        // before the client's event loop has run. The client learns of its success in the pumping
        // below.
        int server = listener.accept();
        EXPECT_TRUE(pumpUntil([&] { return find(FD_CONNECT) != nullptr; }));
        EXPECT_EQ(find(FD_CONNECT)->error, 0);
        return server;
    }
};

TEST_F(LoopbackFixture, RefusedConnectArrivesAsTheConnectNotification)
{
    uint16_t freePort;
    {
        Listener l;
        // The listener closes at the end of the block, which leaves a port that nobody listens on
        // and that refuses the connect.
        freePort = l.port;
    }
    openAndSelect();
    int error = 0;
    EXPECT_EQ(socket.connect(loopback(freePort), error), -1);
    // Holds on both paths: the refusal may be known during the call or arrive later through the
    // write notifier. Either way the call says "would block" and the notification carries the
    // refusal.
    EXPECT_EQ(error, WSAEWOULDBLOCK);
    ASSERT_TRUE(pumpUntil([&] { return find(FD_CONNECT) != nullptr; }));
    EXPECT_EQ(find(FD_CONNECT)->error, WSAECONNREFUSED);
    EXPECT_EQ(find(FD_CONNECT)->socket, socket.handle());
    EXPECT_EQ(count(FD_READ) + count(FD_CLOSE), 0);
}

TEST_F(LoopbackFixture, OneReadNotificationUntilTheProgramReadsThenCloseOnce)
{
    Listener listener;
    openAndSelect();
    int server = connectTo(listener);
    ASSERT_EQ(::send(server, "abcde", 5, 0), 5);
    ASSERT_TRUE(pumpUntil([&] { return count(FD_READ) == 1; }));
    pumpIdle();  // nothing read: no second notification, no busy loop
    EXPECT_EQ(count(FD_READ), 1);

    // The same five bytes are still waiting, so arming alone brings the second notification.
    socket.rearmRead();  // a reader that made room asks again
    ASSERT_TRUE(pumpUntil([&] { return count(FD_READ) == 2; }));

    int error = 0;
    EXPECT_EQ(socket.pendingBytes(error), 5);
    char buf[8] = {};
    // Takes 3 of 5 bytes; receive arms the read side again and the 2 left over cause the third
    // notification.
    EXPECT_EQ(socket.receive(buf, 3, error), 3);  // part of what waits
    ASSERT_TRUE(pumpUntil([&] { return count(FD_READ) == 3; }));
    // Asks for 5 and gets the 2 that are there. This read arms the notifier once more, which lets
    // the close be noticed later.
    EXPECT_EQ(socket.receive(buf + 3, 5, error), 2);
    EXPECT_EQ(std::string(buf, 5), "abcde");

    ::close(server);
    ASSERT_TRUE(pumpUntil([&] { return find(FD_CLOSE) != nullptr; }));
    EXPECT_EQ(find(FD_CLOSE)->error, 0);
    pumpIdle();
    EXPECT_EQ(count(FD_CLOSE), 1);
    // With no bytes left the close is posted as FD_CLOSE alone, without another FD_READ before it.
    EXPECT_EQ(count(FD_READ), 3);
}

TEST_F(LoopbackFixture, ThePeersCloseIsKnownWhileItsLastBytesWaitUnread)
{
    Listener listener;
    openAndSelect();
    int server = connectTo(listener);
    ASSERT_EQ(::send(server, "ab", 2, 0), 2);
    ASSERT_TRUE(pumpUntil([&] { return count(FD_READ) == 1; }));
    EXPECT_FALSE(socket.peerClosed()) << "open, with bytes waiting";

    ::shutdown(server, SHUT_WR);
    // Pumping gives the close time to arrive. The read notifier has been off since the first
    // FD_READ, so no further event is posted meanwhile.
    EXPECT_TRUE(pumpUntil([&] { return socket.peerClosed(); }));
    int error = 0;
    EXPECT_EQ(socket.pendingBytes(error), 2) << "nothing read meanwhile";
    EXPECT_EQ(count(FD_CLOSE), 0) << "its notification waits for the read";
    socket.close();
    EXPECT_FALSE(socket.peerClosed()) << "a closed socket has no peer";
    ::close(server);
}

TEST_F(LoopbackFixture, ResetByThePeerGivesCloseWithResetAndSendFailsQuietly)
{
    Listener listener;
    openAndSelect();
    int server = connectTo(listener);
    // Lingering switched on with a time of 0 makes close send a reset instead of an orderly end.
    linger hard{1, 0};
    ::setsockopt(server, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(server);
    ASSERT_TRUE(pumpUntil([&] { return find(FD_CLOSE) != nullptr; }));
    EXPECT_EQ(find(FD_CLOSE)->error, WSAECONNRESET);

    // Writing on the dead connection is an error number, not a signal.
    int error = 0;
    int rc = 0;
    // Stops at the first failure and allows up to three tries, so the test does not depend on the
    // very first write failing.
    for (int i = 0; i < 3 && rc >= 0; ++i)
        rc = socket.send("x", 1, error);
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(error == WSAECONNRESET || error == WSAENOTCONN) << error;
}

TEST_F(LoopbackFixture, NotificationsStopWhenTheSocketCloses)
{
    Listener listener;
    openAndSelect();
    int server = connectTo(listener);
    // Closed before the server writes, so the notifiers are gone when the data and the close
    // arrive.
    socket.close();
    ::send(server, "ab", 2, MSG_NOSIGNAL);
    ::close(server);
    pumpIdle();
    EXPECT_EQ(count(FD_READ) + count(FD_CLOSE), 0);
}

} // namespace
} // namespace plat
