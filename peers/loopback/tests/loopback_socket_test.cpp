// The socket work every fake server shares: a wait for a client or for
// bytes ends on the stop, a closed client reads as closed, a split write
// goes out in two parts and uses the split up, and a write to a client that
// never reads gives up on the stop.
#include "peers/loopback/loopback_socket.h"

#include <gtest/gtest.h>

#include <future>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace peer {
namespace {

// Two connected stream sockets, closed at the end.
struct SocketPair {
    // An end that is -1 is skipped by the destructor, which lets a test close one itself.
    int fds[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~SocketPair()
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
};

TEST(LoopbackSocket, AWaitForAClientEndsWhenTheListenerIsWoken)
{
    LoopbackListener listener;
    ASSERT_TRUE(listener.listen(0));
    // With no time limit and no client, only the wake can end this wait. It may come before the
    // other thread polls: the byte stays in the pipe, so either order works.
    auto accepted = std::async(std::launch::async, [&] { return acceptWithin(listener, -1); });
    listener.wake();
    ASSERT_EQ(accepted.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(accepted.get(), -1);
}

TEST(LoopbackSocket, ReceivingTellsBytesNothingWokenAndClosedApart)
{
    LoopbackListener listener;
    ASSERT_TRUE(listener.listen(0));
    SocketPair link;
    uint8_t buf[16];
    // Starts at 99 so that the 0 checked below must come from receiveWithin().
    size_t got = 99;

    EXPECT_EQ(receiveWithin(link.fds[0], listener.wakeFd(), 0, buf, sizeof buf, got), Arrival::nothing);
    EXPECT_EQ(got, 0u);

    ASSERT_EQ(::send(link.fds[1], "abc", 3, MSG_NOSIGNAL), 3);
    EXPECT_EQ(receiveWithin(link.fds[0], listener.wakeFd(), 1000, buf, sizeof buf, got), Arrival::bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "abc");

    listener.wake();
    EXPECT_EQ(receiveWithin(link.fds[0], listener.wakeFd(), 1000, buf, sizeof buf, got), Arrival::woken);

    ::close(link.fds[1]);
    // Keeps the destructor from closing the same number a second time.
    link.fds[1] = -1;
    // The wake's byte is still in the pipe, so passing wakeFd() here would give `woken` again; -1
    // leaves it out.
    EXPECT_EQ(receiveWithin(link.fds[0], -1, 1000, buf, sizeof buf, got), Arrival::closed);
}

TEST(LoopbackSocket, ASplitInsideTheBytesMakesTwoWritesAndIsUsedUp)
{
    struct Case {
        size_t splitAt;
        std::vector<size_t> writes;
    };
    // No split, a split inside the bytes, one exactly at their end and one beyond it; only the
    // second makes two writes.
    const Case cases[] = {{0, {5}}, {2, {2, 3}}, {5, {5}}, {9, {5}}};
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splitAt);
        size_t splitAt = c.splitAt;
        std::vector<size_t> writes;
        std::vector<uint8_t> all;
        writePaced(bytes, sizeof bytes, splitAt, [&](const uint8_t* p, size_t n) {
            writes.push_back(n);
            all.insert(all.end(), p, p + n);
        });
        EXPECT_EQ(writes, c.writes);
        // The parts joined again must equal the input, so a lost, repeated or swapped part shows
        // up even when the sizes are right.
        EXPECT_EQ(all, std::vector<uint8_t>(bytes, bytes + 5));
        EXPECT_EQ(splitAt, 0u);
    }
}

TEST(LoopbackSocket, AWriteToAClientThatNeverReadsGivesUpOnTheStop)
{
    SocketPair link;
    // 8 MiB is far more than a socket pair buffers by default, so with no reader send() runs out
    // of room and writeAll() has to ask about the stop.
    const std::vector<uint8_t> lot(8 << 20, 0x5A);
    int asked = 0;
    auto written = std::async(std::launch::async, [&] {
        return writeAll(link.fds[0], lot.data(), lot.size(), [&] { return ++asked >= 1; });
    });
    ASSERT_EQ(written.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(written.get());
    // The first question is answered with true, so a count of 1 shows that writing ended there
    // without another try. The count is read after get(), when the writing thread is done with it.
    EXPECT_EQ(asked, 1);
}

TEST(LoopbackSocket, AWriteToAClientThatReadsGoesOutWhole)
{
    SocketPair link;
    const std::vector<uint8_t> lot(1 << 20, 0xA5);
    // The reader works alongside the writer, because 1 MiB does not fit the default buffers either
    // and the write needs room made for it.
    auto read = std::async(std::launch::async, [&] {
        std::vector<uint8_t> got;
        uint8_t buf[65536];
        // The reader counts bytes because the writing end stays open until the test ends, so no
        // end of stream would tell it to stop.
        while (got.size() < lot.size()) {
            ssize_t n = ::recv(link.fds[1], buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    });
    EXPECT_TRUE(writeAll(link.fds[0], lot.data(), lot.size(), [] { return false; }));
    EXPECT_EQ(read.get(), lot);
}

} // namespace
} // namespace peer
