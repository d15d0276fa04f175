// The named texture list over a recording device.
#include "platform/3d/recording_device.h"
#include "platform/3d/texture_list.h"
#include "platform/assetio/asset_writers.h"
#include "platform/assetio/billiards_writers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace plat3d {
namespace {

// Exercises the texture list with real BMP files and a recording device. The fixture fills a
// folder named after the process id with two readable pictures and one broken one, then makes it
// the current directory so that bare file names resolve there. The tests add names, restore them
// onto a device and check what the lookups return before and after a release.
class TextureListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("plat3d_textures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // Read before the directory changes, because TearDown has to return to it.
        earlier_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // The spelling on disk differs from those the tests ask for, so on a case-sensitive file
        // system adding works only if the path lookup ignores case.
        assets::writeBytes("Ball1.BMP", assets::encodeBmp(4, 2, std::vector<uint32_t>(8, 0xFF0000)));
        assets::writeBytes("01.bmp", assets::encodeBmp(2, 2, {0, 0xFFFFFF, 0xFFFFFF, 0}));
        // Thirty bytes of value 7 lack the "BM" a BMP starts with: the file opens but does not
        // decode.
        assets::writeBytes("broken.bmp", std::vector<uint8_t>(30, 7));
    }
    void TearDown() override
    {
        std::filesystem::current_path(earlier_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, earlier_;
};

TEST_F(TextureListTest, NamesAreFoundWithoutRegardToCaseAndListedOnce)
{
    TextureList list;
    EXPECT_EQ(list.addTexture("ball1.bmp"), ok3d);
    EXPECT_EQ(list.addTexture("BALL1.bmp"), ok3d);
    EXPECT_EQ(list.addTexture("01.bmp", true), ok3d);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.surface("ball1.bmp"), nullptr);  // not on a device yet

    RecordingDevice3D device;
    ASSERT_EQ(list.restoreAll(device), ok3d);
    Texture* ball = list.surface("BALL1.BMP");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->width(), 4);
    // The first spelling added is the one kept, whatever spelling the lookup used.
    EXPECT_EQ(list.nameOf(ball), "ball1.bmp");
    auto* digit = dynamic_cast<RecordingTexture*>(list.surface("01.BMP"));
    ASSERT_NE(digit, nullptr);
    EXPECT_TRUE(digit->transparentBlack());
}

TEST_F(TextureListTest, MissingAndBrokenFilesAreNotListed)
{
    TextureList list;
    EXPECT_NE(list.addTexture("nothere.bmp"), ok3d);
    EXPECT_NE(list.addTexture("broken.bmp"), ok3d);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_FALSE(list.contains("nothere.bmp"));
}

TEST_F(TextureListTest, ReleasingKeepsTheNamesForTheNextRestore)
{
    TextureList list;
    list.addTexture("ball1.bmp");
    RecordingDevice3D first, second;
    list.restoreAll(first);
    list.surface("ball1.bmp")->setColourKeyBlack();
    list.releaseAll();
    EXPECT_EQ(list.surface("ball1.bmp"), nullptr);
    EXPECT_TRUE(list.contains("ball1.bmp"));
    list.restoreAll(second);
    ASSERT_NE(list.surface("ball1.bmp"), nullptr);
    EXPECT_FALSE(list.surface("ball1.bmp")->hasColourKey());  // a new surface
}

} // namespace
} // namespace plat3d
