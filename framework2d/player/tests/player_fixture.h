#pragma once
// Shared set-up of the player tests: a fresh display and player context, a
// program folder as the current folder with the character folder beside it,
// pools, a test clock and recorded message boxes. Part files are written
// with frames whose pixels tell which file and frame were drawn.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/player/avatar_cache.h"
#include "framework2d/player/player_context.h"
#include "platform/assetio/asset_writers.h"
#include "platform/dialogs/message_box.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fw2d::testing {

// Every part kind draws into its own 2x2 cell, column k at x + 3k, so one
// pixel per column shows what was drawn for that kind. Default avatar frames
// land in the column of the kind they stand in for.
constexpr int32_t cellSize = 2;
constexpr int32_t cellStride = 3;
constexpr int32_t defaultAvatarTag = 1;

inline int32_t defaultFrameColumn(int32_t frame)
{
    if (frame < 8)
        return frame % 4;  // face, hair, clothes, pants
    return frame % 2 == 0 ? AvatarSmallFace : AvatarSmallHair;
}

// The 5-6-5 file pixel of frame `frame` of the file tagged `tag`.
inline uint16_t partPixel565(int tag, int frame)
{
    return static_cast<uint16_t>(((tag & 31) << 11) | (((frame % 31) + 1) << 6) | 1);
}
// What the same pixel is once loaded.
inline uint16_t partPixel(int tag, int frame) { return rgb565To555(partPixel565(tag, frame)); }

inline std::vector<uint8_t> partFile(int tag, int column, int frames)
{
    std::vector<assets::SpriteFrameImage> out;
    for (int f = 0; f < frames; ++f) {
        assets::SpriteFrameImage img(cellSize, cellSize, -cellStride * column, 0);
        for (int y = 0; y < cellSize; ++y)
            for (int x = 0; x < cellSize; ++x)
                img.set(x, y, partPixel565(tag, f));
        out.push_back(img);
    }
    return assets::encodeSprite(out);
}

class PlayerTest : public ::testing::Test {
protected:
    static constexpr int32_t W = 64;
    static constexpr int32_t H = 32;
    static constexpr uint16_t background = 0x0421;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("fw2d_player_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "prog");
        std::filesystem::create_directories(root_ / "VelkorCharacter");
        earlierDir_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "prog");
        ASSERT_EQ(displayInit(7, W, H, 3), 1);
        ASSERT_EQ(poolCreate(mainPool, 1 << 18), 1);
        ASSERT_EQ(poolCreate(avatarPool, 1 << 18), 1);
        fillAll();
    }

    void TearDown() override
    {
        poolFree(mainPool);
        poolFree(avatarPool);
        std::filesystem::current_path(earlierDir_);
        std::filesystem::remove_all(root_);
    }

    // The default avatar, 12 frames, tagged defaultAvatarTag.
    void writeDefaultAvatar()
    {
        std::vector<assets::SpriteFrameImage> frames;
        for (int f = 0; f < 12; ++f) {
            assets::SpriteFrameImage img(cellSize, cellSize, -cellStride * defaultFrameColumn(f), 0);
            for (int y = 0; y < cellSize; ++y)
                for (int x = 0; x < cellSize; ++x)
                    img.set(x, y, partPixel565(defaultAvatarTag, f));
            frames.push_back(img);
        }
        ASSERT_TRUE(assets::writeBytes((root_ / "prog" / "Sprite" / "basicCharacter.spr").string(),
                                       assets::encodeSprite(frames)));
    }

    // A part file in the character folder; returns its tag (2, 3, ...).
    int writePart(const std::string& name, AvatarPart column, int frames)
    {
        const int tag = nextTag_++;
        tags_[name] = tag;
        EXPECT_TRUE(assets::writeBytes(partPath(name), partFile(tag, column, frames)));
        return tag;
    }
    std::string partPath(const std::string& name) const { return (root_ / "VelkorCharacter" / name).string(); }
    int tagOf(const std::string& name) const { return tags_.at(name); }

    void initAvatars()
    {
        writeDefaultAvatar();
        ASSERT_EQ(avatarInit(mainPool, avatarPool), 1);
    }

    void fillAll()
    {
        std::fill(drawTarget().pixels, drawTarget().pixels + W * H, background);
    }
    uint16_t px(int32_t x, int32_t y) const { return display().target.pixels[y * W + x]; }
    // What was drawn in a kind's column for an avatar drawn at (x, y).
    uint16_t column(int32_t x, int32_t y, int32_t kind) const { return px(x + cellStride * kind, y); }

    void clipAll()
    {
        spriteClipRect() = {0, 0, W, H};
        frameClipRect() = {0, 0, W, H};
    }

    ScopedDisplay display_;
    ScopedPlayerContext player_;
    plat::MessageBoxRecorder boxes_;
    plat::ManualClock clock_{5000};
    plat::ScopedClock scopedClock_{clock_};
    WorkPool mainPool;
    WorkPool avatarPool;
    std::filesystem::path root_;
    std::filesystem::path earlierDir_;
    std::map<std::string, int> tags_;
    int nextTag_ = 2;
};

} // namespace fw2d::testing
