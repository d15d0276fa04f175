// sprview draws a frame or picture with the framework's blitters and writes
// what was drawn, pixel for pixel.
#include "tools/sprview/asset_view.h"

#include "platform/assetio/asset_writers.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace sprview {
namespace {

// Renders small assets built on the spot and reads the PNG back to check its pixels, and checks
// the result codes for bad input. Each test runs in a folder of its own that is also the current
// folder, so stray files show up there. Colours are compared after this helper cuts each 8-bit
// channel to its top five bits: red 255 becomes 31, and 31 << 10 is 0x7C00.
uint16_t to555(QRgb c) { return uint16_t(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)); }
constexpr uint16_t red555 = 0x7C00;
constexpr uint16_t blue555 = 0x001F;

class AssetView : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() / ("sprview_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Saved before the switch, because TearDown has to go back there.
        earlier_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);  // where a blitter would leave its debug file
    }
    void TearDown() override
    {
        // Leave the folder before deleting it, or the process would be left standing in a removed
        // directory.
        std::filesystem::current_path(earlier_);
        std::filesystem::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // A 3 x 2 frame with its hot spot at (1, 1): red, gap, blue / blue, blue, red.
    std::string twoFrameSprite()
    {
        // Only five of the six pixels are set; (1, 0) stays a gap.
        assets::SpriteFrameImage f(3, 2, 1, 1);
        f.set(0, 0, assets::rgb565(255, 0, 0));
        f.set(2, 0, assets::rgb565(0, 0, 255));
        f.set(0, 1, assets::rgb565(0, 0, 255));
        f.set(1, 1, assets::rgb565(0, 0, 255));
        f.set(2, 1, assets::rgb565(255, 0, 0));
        assets::SpriteFrameImage g(1, 1);
        g.set(0, 0, assets::rgb565(255, 0, 0));
        // The 1 x 1 frame goes first, so index 1 is the 3 x 2 frame. EXPECT is used because ASSERT
        // returns without a value, which a function returning a string cannot do.
        EXPECT_TRUE(assets::writeBytes(path("a.spr"), assets::encodeSprite({g, f})));
        return path("a.spr");
    }

    std::filesystem::path dir_, earlier_;
};

TEST_F(AssetView, AFrameIsDrawnFromItsCornerWithGapsShowingTheBackground)
{
    ViewOutcome out = renderAssetToPng(twoFrameSprite(), 1, path("f.png"));
    ASSERT_EQ(out.result, ViewResult::Written);
    QImage png(QString::fromStdString(path("f.png")));
    // The size must be the frame's own 3 x 2, not widened by the hot spot at (1, 1).
    ASSERT_EQ(png.width(), 3);
    ASSERT_EQ(png.height(), 2);
    EXPECT_EQ(to555(png.pixel(0, 0)), red555);
    EXPECT_EQ(to555(png.pixel(1, 0)), viewBackground);
    EXPECT_EQ(to555(png.pixel(2, 0)), blue555);
    EXPECT_EQ(to555(png.pixel(1, 1)), blue555);
    EXPECT_EQ(to555(png.pixel(2, 1)), red555);
}

TEST_F(AssetView, AnIndexPastTheSetIsRefusedWithoutADebugFile)
{
    // The sprite holds frames 0 and 1, so 2 is the first index beyond it.
    EXPECT_EQ(renderAssetToPng(twoFrameSprite(), 2, path("f.png")).result, ViewResult::BadIndex);
    EXPECT_FALSE(std::filesystem::exists(path("f.png")));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sprite01.txt"));
}

TEST_F(AssetView, ImagesRenderThePictureAskedFor)
{
    std::vector<uint16_t> first(4 * 2, assets::rgb565(255, 0, 0)), second(4 * 2, assets::rgb565(0, 0, 255));
    ASSERT_TRUE(assets::writeBytes(path("b.img"), assets::encodeImage(4, 2, 0, {first, second})));
    ASSERT_EQ(renderAssetToPng(path("b.img"), 1, path("b.png")).result, ViewResult::Written);
    QImage png(QString::fromStdString(path("b.png")));
    ASSERT_EQ(png.size(), QSize(4, 2));
    // Picture 0 is all red and picture 1 all blue, so blue in the far corner shows that the second
    // was drawn, right to its last pixel.
    EXPECT_EQ(to555(png.pixel(3, 1)), blue555);
    EXPECT_EQ(renderAssetToPng(path("b.img"), 2, path("c.png")).result, ViewResult::BadIndex);
}

TEST_F(AssetView, FailuresAreTold)
{
    // Written first, since the last case needs a sprite that loads before it can fail at writing.
    const std::string sprite = twoFrameSprite();
    struct Case {
        std::string asset;
        std::string png;
        ViewResult result;
    };
    // A directory already has the output's name, so no file can be opened there.
    std::filesystem::create_directories(dir_ / "folder.png");
    ASSERT_TRUE(assets::writeBytes(path("short.spr"), {1, 2, 3}));
    const Case cases[] = {
        {path("missing.spr"), path("m.png"), ViewResult::CannotLoad},
        {path("short.spr"), path("s.png"), ViewResult::CannotLoad},
        {path("a.bmp"), path("x.png"), ViewResult::CannotLoad},
        {sprite, path("folder.png"), ViewResult::CannotWrite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(renderAssetToPng(c.asset, 0, c.png).result, c.result) << c.asset << " -> " << c.png;
}

} // namespace
} // namespace sprview
