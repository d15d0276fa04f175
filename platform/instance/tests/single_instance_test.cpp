// One copy per program name: the lock in the runtime folder, released when
// its holder goes, and the knock through the local socket with its topic
// and the holder's answer.
#include "platform/instance/single_instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <poll.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, so its locks and sockets never meet those of another test
// or of a running program.
struct SingleInstanceTest : ::testing::Test {
    std::string folder;
    void SetUp() override
    {
        // mkdtemp writes the unique name over the six X characters in place, so it needs a
        // writable string; the result is then read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "single-instance-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Waits until a knock is waiting at the holder.
    static bool knockWaiting(const SingleInstance& holder)
    {
        // A connection queued on the listening socket makes it readable. The wait ends after 5000
        // ms with 0, which fails the test instead of hanging it.
        pollfd p{holder.listenDescriptor(), POLLIN, 0};
        return ::poll(&p, 1, 5000) == 1;
    }
};

TEST_F(SingleInstanceTest, TheSecondIsRefusedUntilTheFirstIsGoneAndOtherNamesRunBeside)
{
    auto first = std::make_unique<SingleInstance>("client", folder);
    EXPECT_TRUE(first->acquired());
    {
        SingleInstance second("client", folder);
        EXPECT_FALSE(second.acquired());
        SingleInstance other("launcher", folder);
        EXPECT_TRUE(other.acquired());
    }
    // The process lives on here, so it is the destructor that has to give up the lock before the
    // third copy tries for it.
    first.reset();
    SingleInstance third("client", folder);
    EXPECT_TRUE(third.acquired());
}

TEST_F(SingleInstanceTest, AKnockCarriesItsTopicAndTheKnockerWaitsForTheAnswer)
{
    SingleInstance first("launcher", folder);
    ASSERT_TRUE(first.acquired());
    EXPECT_FALSE(first.takeKnock());
    SingleInstance second("launcher", folder);
    // A waiting knock blocks its thread, so it runs beside the test while this thread plays the
    // holder.
    auto knocked = std::async(std::launch::async, [&] { return second.knock("A_TOPIC", true); });
    ASSERT_TRUE(knockWaiting(first));
    std::optional<Knock> k = first.takeKnock();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->topic(), "A_TOPIC");
    EXPECT_EQ(knocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "waits until answered";
    k->answer();
    EXPECT_TRUE(knocked.get());
}

TEST_F(SingleInstanceTest, AKnockClosedUnansweredLetsTheKnockerGoWithFalse)
{
    SingleInstance first("launcher", folder);
    SingleInstance second("launcher", folder);
    auto knocked = std::async(std::launch::async, [&] { return second.knock("OTHER", true); });
    ASSERT_TRUE(knockWaiting(first));
    { std::optional<Knock> k = first.takeKnock(); }
    // The block above destroyed the knock without answer(), which closed the connection; that
    // alone must end the wait, with false.
    EXPECT_FALSE(knocked.get());
}

TEST_F(SingleInstanceTest, AWakeRequestIsTakenOnce)
{
    SingleInstance first("client", folder);
    ASSERT_TRUE(first.acquired());
    EXPECT_FALSE(first.takeWakeRequest());
    SingleInstance second("client", folder);
    // Without waiting, the knock succeeds before the holder has looked at it; the connection stays
    // queued until takeWakeRequest.
    EXPECT_TRUE(second.knock("wake", false));
    ASSERT_TRUE(knockWaiting(first));
    EXPECT_TRUE(first.takeWakeRequest());
    EXPECT_FALSE(first.takeWakeRequest());
}

TEST_F(SingleInstanceTest, AStaleSocketFileDoesNotStopTheNextHolder)
{
    auto crashed = std::make_unique<SingleInstance>("client", folder);
    SingleInstance knocker("client", folder);
    ASSERT_FALSE(knocker.acquired());
    // Frees the lock, yet the refused copy does not become the holder; it stays as the one that
    // knocks.
    crashed.reset();
    fs::path sock = fs::path(folder) / "client.sock";
    {
        std::FILE* f = std::fopen(sock.c_str(), "w");  // left behind as a plain file
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_FALSE(knocker.knock("wake", true)) << "nobody listens: no wait";
    SingleInstance next("client", folder);
    ASSERT_TRUE(next.acquired());
    // This succeeds if the new holder has replaced the plain file with a listening socket.
    EXPECT_TRUE(knocker.knock("wake", false));
    ASSERT_TRUE(knockWaiting(next));
    EXPECT_TRUE(next.takeWakeRequest());
}

} // namespace
} // namespace plat
