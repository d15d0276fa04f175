// Every generated sprite and image loads with the 2D framework's own readers,
// with the frame counts and sizes of the catalogue and the pixels drawn.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"
#include "platform/assetio/asset_writers.h"
#include "tools/mkassets/tests/generated_folder.h"

#include <gtest/gtest.h>

namespace mkassets {
namespace {

using testing::generatedFolder;

class FrameworkReaders : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(fw2d::poolCreate(pool, 8 << 20), 1); }
    void TearDown() override { fw2d::poolFree(pool); }
    fw2d::WorkPool pool;
};

TEST_F(FrameworkReaders, EverySpriteLoadsWithItsFrames)
{
    const auto& g = generatedFolder();
    int sprites = 0;
    for (const Asset& a : g.catalogue) {
        if (a.type != AssetType::Sprite)
            continue;
        ++sprites;
        fw2d::poolReset(pool);
        fw2d::SpriteSet set;
        const std::string path = assetFilePath(g.program, a).string();
        ASSERT_EQ(fw2d::spriteSetLoad(set, path.c_str(), pool), 1) << a.path;
        ASSERT_EQ(set.frameCount, a.frames.size()) << a.path;
        for (size_t i = 0; i < a.frames.size(); ++i) {
            EXPECT_EQ(fw2d::spriteFrameWidth(set, int32_t(i)), a.frames[i].width) << a.path << " frame " << i;
            EXPECT_EQ(fw2d::spriteFrameHeight(set, int32_t(i)), a.frames[i].height) << a.path << " frame " << i;
        }
        EXPECT_EQ(fw2d::spriteFrameWidth(set, int32_t(a.frames.size())), 0) << a.path;
    }
    EXPECT_GT(sprites, 100);
}

TEST_F(FrameworkReaders, EveryBoardLoadsAtItsSize)
{
    const auto& g = generatedFolder();
    for (const Asset& a : g.catalogue) {
        if (a.type != AssetType::Image)
            continue;
        fw2d::poolReset(pool);
        fw2d::BoardImage image;
        const std::string path = assetFilePath(g.program, a).string();
        ASSERT_EQ(fw2d::imageLoad(image, path.c_str(), 0, &pool), 1) << a.path;
        EXPECT_EQ(image.width, a.width) << a.path;
        EXPECT_EQ(image.height, a.height) << a.path;
        EXPECT_EQ(image.imageCount, 1u) << a.path;
    }
}

// The user list's scroll-bar track (759-774 x 150-463) on the waiting-room
// board carries the track colour, converted to the surfaces' 5-5-5.
TEST_F(FrameworkReaders, BoardPixelsArriveConverted)
{
    const auto& g = generatedFolder();
    fw2d::BoardImage image;
    const std::string path = (g.program / "Image" / "lobyBoard.img").string();
    ASSERT_EQ(fw2d::imageLoad(image, path.c_str(), 0, &pool), 1);
    EXPECT_EQ(image.pixels[300 * image.width + 766], fw2d::rgb565To555(assets::rgb565(28, 56, 28)));
}

// The avatar cache reads single frames: face code 1203 of a male, body 2,
// is frame 7 of mFace0012; there is no frame 9.
TEST_F(FrameworkReaders, AvatarPartsLoadFrameByFrame)
{
    const auto& g = generatedFolder();
    const std::string path = (g.root / "games" / "VelkorCharacter" / "mFace0012.spr").string();
    fw2d::LoadedFrame frame;
    EXPECT_EQ(fw2d::spriteLoadFrame(frame, path.c_str(), 7, pool), fw2d::FrameLoadDone);
    EXPECT_EQ(fw2d::spriteLoadFrame(frame, path.c_str(), 9, pool), fw2d::FrameLoadBadIndex);
}

} // namespace
} // namespace mkassets
