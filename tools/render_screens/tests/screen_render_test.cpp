// render_screens draws the boards and sprites of a generated program folder
// and reports what it could not load or draw.
#include "tools/render_screens/screen_render.h"

#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/sprite.h"
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/asset_generator.h"

#include <QImage>
#include <gtest/gtest.h>

#include <unistd.h>

namespace render_screens {
namespace {

// Keeps the top five bits of each channel, red highest: (255, 128, 0) becomes 31 << 10 | 16 << 5 |
// 0 = 0x7E00.
uint16_t to555(QRgb c) { return uint16_t(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)); }

// The assets are generated once and shared by the tests, so a test that leaves a file in the
// program folder has to remove it. The process id in the root folder's name keeps parallel runs
// apart.
class ScreenRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mkassets::ensureGuiApplication();
        root_ = std::filesystem::temp_directory_path() / ("render_screens_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(mkassets::generateAssets(root_ / "games" / "poker", mkassets::programAssets("poker")).ok());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root_); }
    void SetUp() override { earlier_ = std::filesystem::current_path(); }
    // Checks after every test, including those whose rendering fails, that the current folder was
    // put back.
    void TearDown() override { EXPECT_EQ(std::filesystem::current_path(), earlier_); }

    static std::filesystem::path program() { return root_ / "games" / "poker"; }
    static std::filesystem::path outDir() { return root_ / "screens"; }

    static inline std::filesystem::path root_;
    std::filesystem::path earlier_;
};

TEST_F(ScreenRender, WritesTheThreeScreensAtScreenSize)
{
    RenderResult r = renderScreens(program(), outDir());
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.written.size(), 3u);
    for (const char* name : {"login.png", "channel.png", "lobby.png"}) {
        QImage png(QString::fromStdString((outDir() / name).string()));
        EXPECT_EQ(png.size(), QSize(788, 572)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(program() / "sprite01.txt"));
}

// The sub-channel row background (frame 19) is drawn at (330, 110): its top
// row's pixels arrive in the picture as the sprite set holds them.
TEST_F(ScreenRender, SpritesLandWhereThePlanPutsThem)
{
    ScreenPlan plan{"one.png", "Image\\channelBoard.img", {{"Sprite\\channel.spr", 19, 330, 110}}, {}, {}};
    RenderResult r = renderScreens(program(), outDir(), {plan});
    ASSERT_TRUE(r.ok()) << r.error;
    fw2d::WorkPool pool;
    // The set is loaded a second time into a pool of its own, because the renderer keeps its sets
    // to itself.
    ASSERT_EQ(fw2d::poolCreate(pool, 1 << 20), 1);
    fw2d::SpriteSet set;
    ASSERT_EQ(fw2d::spriteSetLoad(set, (program() / "Sprite" / "channel.spr").string().c_str(), pool), 1);
    const uint16_t* words = fw2d::spriteFrameWords(set, 19);
    ASSERT_NE(words, nullptr);
    // Row 0: run count, then the first run's start, length and pixels.
    ASSERT_GE(words[4], 1);
    const uint16_t start = words[5], length = words[6];
    QImage png(QString::fromStdString((outDir() / "one.png").string()));
    // Samples every 37th pixel of the run: 0, 37, 74 and so on. Pixel i of the run lies at x = 330
    // + start + i in the picture and at word 7 + i in the frame.
    for (uint16_t i = 0; i < length; i += 37)
        EXPECT_EQ(to555(png.pixel(330 + start + i, 110)), words[7 + i]) << i;
    fw2d::poolFree(pool);
}

TEST_F(ScreenRender, AMissingBoardStopsWithItsName)
{
    ScreenPlan plan{"x.png", "Image\\noSuchBoard.img", {}, {}, {}};
    RenderResult r = renderScreens(program(), outDir(), {plan});
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("noSuchBoard"), std::string::npos) << r.error;
    // The board is loaded before anything is saved, so no path may be listed.
    EXPECT_TRUE(r.written.empty());
}

TEST_F(ScreenRender, AFrameBeyondItsSetIsReported)
{
    // Index 20 lies past the end of this set. All files load, so the error can come only from the
    // debug file check after drawing.
    ScreenPlan plan{"y.png", "Image\\lobyBoard.img", {{"Sprite\\lobyRoom.spr", 20, 0, 0}}, {}, {}};
    RenderResult r = renderScreens(program(), outDir(), {plan});
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("debug file"), std::string::npos) << r.error;
    // The folder is shared, and the test of the three screens expects this file to be absent.
    std::filesystem::remove(program() / "sprite01.txt");
}

} // namespace
} // namespace render_screens
