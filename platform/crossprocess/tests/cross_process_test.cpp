// Messages between programs: a datagram to the receiver's handle, delivered
// through the event loop, refused from other users.
#include "platform/crossprocess/cross_process.h"

#include "platform/window/window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;

// The application object is made once for the suite, since a receiver cannot open without it. Each
// test has its own folder for sockets and its own list of received messages.
struct CrossProcessTest : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(applicationInit()); }
    fs::path folder;
    std::vector<CrossProcessMessage> got;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "xmsg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The handler keeps a pointer to the fixture, so a receiver using it must end before the
    // fixture does, as those local to a test body do.
    CrossProcessReceiver::Handler recorder()
    {
        return [this](const CrossProcessMessage& m) { got.push_back(m); };
    }

    // Pumps the event loop until n messages arrived (or a few seconds passed).
    void pumpUntil(size_t n)
    {
        // The time limit turns a lost message into a failed size check in the test instead of an
        // endless wait.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < n && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(CrossProcessTest, APostArrivesThroughTheEventLoopWithItsSender)
{
    CrossProcessReceiver receiver(recorder(), folder.string());
    ASSERT_NE(receiver.handle(), 0u);
    EXPECT_TRUE(fs::exists(crossProcessSocketPath(folder.string(), receiver.handle())));
    ASSERT_TRUE(postCrossProcessMessage(receiver.handle(), 0x464, 0, 1234, folder.string()));
    ASSERT_TRUE(postCrossProcessMessage(receiver.handle(), 0x466, 7, -1, folder.string()));
    // Both datagrams already wait in the socket, but no event loop has run since the posts, so the
    // handler cannot have been called.
    EXPECT_TRUE(got.empty()) << "delivered by the loop, not inside the post";
    pumpUntil(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, 0x464u);
    EXPECT_EQ(got[0].lParam, 1234);
    EXPECT_EQ(got[1].msg, 0x466u);
    EXPECT_EQ(got[1].wParam, 7u);
    EXPECT_EQ(got[1].lParam, -1);
    // The test posts to itself, so the kernel names this very process as the sender.
    EXPECT_EQ(got[0].senderPid, ::getpid());
}

TEST_F(CrossProcessTest, HandlesDifferAndAGoneReceiverTakesNoMore)
{
    auto first = std::make_unique<CrossProcessReceiver>(recorder(), folder.string());
    CrossProcessReceiver second(recorder(), folder.string());
    ASSERT_NE(first->handle(), 0u);
    EXPECT_NE(first->handle(), second.handle());
    // The handle is kept aside because the receiver is destroyed before the post that must fail.
    uint32_t gone = first->handle();
    first.reset();
    EXPECT_FALSE(fs::exists(crossProcessSocketPath(folder.string(), gone)));
    EXPECT_FALSE(postCrossProcessMessage(gone, 0x466, 0, 0, folder.string()));
    EXPECT_FALSE(postCrossProcessMessage(0, 0x466, 0, 0, folder.string()));
}

// Calls the decoder directly with made-up credentials, since a test running as one user cannot
// send as another. Each refusal changes one thing from the accepted case: the user, the presence
// of credentials, the size (23 bytes instead of 24) or the magic.
TEST_F(CrossProcessTest, OnlyWholeDatagramsOfThisUserAreTaken)
{
    uint8_t bytes[kCrossProcessDatagramSize];
    encodeCrossProcessDatagram({0x466, 2, 3, 0}, bytes);
    const uid_t me = ::getuid();
    ::ucred mine{4321, me, ::getgid()};
    ::ucred foreign{4321, me + 1, ::getgid()};
    auto decoded = decodeCrossProcessDatagram(bytes, sizeof bytes, &mine, me);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->msg, 0x466u);
    EXPECT_EQ(decoded->wParam, 2u);
    EXPECT_EQ(decoded->lParam, 3);
    EXPECT_EQ(decoded->senderPid, 4321);
    EXPECT_FALSE(decodeCrossProcessDatagram(bytes, sizeof bytes, &foreign, me)) << "another user";
    EXPECT_FALSE(decodeCrossProcessDatagram(bytes, sizeof bytes, nullptr, me)) << "no credentials";
    EXPECT_FALSE(decodeCrossProcessDatagram(bytes, sizeof bytes - 1, &mine, me)) << "short";
    // Flips one bit of the first magic byte, from 0x58 to 0x59, and leaves the size and
    // credentials right.
    bytes[0] ^= 1;
    EXPECT_FALSE(decodeCrossProcessDatagram(bytes, sizeof bytes, &mine, me)) << "not ours";
}

TEST_F(CrossProcessTest, AStrangerOnTheSocketIsIgnoredAndTheNextPostStillArrives)
{
    CrossProcessReceiver receiver(recorder(), folder.string());
    ASSERT_NE(receiver.handle(), 0u);
    int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = crossProcessSocketPath(folder.string(), receiver.handle());
    // At most size - 1 bytes are copied into the zeroed address, so the path stays terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    // With its terminator the text is 42 bytes long. It comes from the same user, so its size and
    // not its credentials gets it refused.
    const char junk[] = "not a message at all, and longer than one";
    ASSERT_GT(::sendto(s, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);
    ASSERT_TRUE(postCrossProcessMessage(receiver.handle(), 0x464, 0, 5, folder.string()));
    // The junk was sent first and is read first. The receiver must drop it and go on reading, so
    // that the one message to arrive is the real post with 5.
    pumpUntil(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lParam, 5);
}

} // namespace
} // namespace plat
