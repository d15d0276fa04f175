// One client at a time: the lock in the runtime folder, released when its
// holder goes, and the knock through the local socket that wakes the holder.
#include "framework2d/shell/single_instance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fw2d {
namespace {

struct SingleInstanceTest : ::testing::Test {
    std::string folder;
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "single-instance-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(SingleInstanceTest, TheSecondIsRefusedUntilTheFirstIsGone)
{
    auto first = std::make_unique<SingleInstance>(folder);
    EXPECT_TRUE(first->acquired());
    {
        SingleInstance second(folder);
        EXPECT_FALSE(second.acquired());
    }
    first.reset();
    SingleInstance third(folder);
    EXPECT_TRUE(third.acquired());
}

TEST_F(SingleInstanceTest, ALaterClientWakesTheRunningOne)
{
    SingleInstance first(folder);
    ASSERT_TRUE(first.acquired());
    EXPECT_FALSE(first.takeWakeRequest());
    SingleInstance second(folder);
    second.wakeRunningInstance();
    EXPECT_TRUE(first.takeWakeRequest());
    EXPECT_FALSE(first.takeWakeRequest());
}

TEST_F(SingleInstanceTest, AStaleSocketFileDoesNotStopTheNextClient)
{
    { SingleInstance crashed(folder); }
    std::filesystem::path sock = std::filesystem::path(folder) / "velkor-2d-client.sock";
    {
        std::FILE* f = std::fopen(sock.c_str(), "w");  // left behind as a plain file
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    SingleInstance next(folder);
    ASSERT_TRUE(next.acquired());
    SingleInstance later(folder);
    later.wakeRunningInstance();
    EXPECT_TRUE(next.takeWakeRequest());
}

} // namespace
} // namespace fw2d
