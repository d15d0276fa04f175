// The puzzle rooms' files: the game sprites hold every frame the rooms draw,
// at the sizes of the room's cells and boxes, and each program's folder has
// its own board, sprite and the eight sounds.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/tests/generated_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace mkassets {
namespace {

TEST(PuzzleRoomCatalogue, EachProgramHasItsBoardSpriteAndSounds)
{
    struct Program {
        const char* name;
        const char* board;
        const char* sprite;
        size_t frames;
        int itemBase;  // the first own item marker less one
    } programs[] = {
        {"beadfall", "Image/BeadfallBoard.img", "Sprite/BeadfallGame.spr", 221, 140},
        {"hexa", "Image/HexaBoard.img", "Sprite/HexaGame.spr", 209, 128},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::vector<Asset> all = programAssets(p.name);
        ASSERT_NE(testing::findAsset(all, p.board), nullptr);
        const Asset* sprite = testing::findAsset(all, p.sprite);
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->frames.size(), p.frames);
        const auto size = [&](int frame) { return std::make_pair(sprite->frames[frame].width, sprite->frames[frame].height); };
        EXPECT_EQ(size(113), std::make_pair(27, 27));  // own board cell
        EXPECT_EQ(size(121), std::make_pair(13, 13));  // small board cell
        EXPECT_EQ(size(33), std::make_pair(74, 70));   // chain number, own board
        EXPECT_EQ(size(80), std::make_pair(38, 36));   // chain number, small board
        EXPECT_EQ(size(88), std::make_pair(74, 70));   // attack number
        EXPECT_EQ(size(74), std::make_pair(74, 72));   // shield mark
        EXPECT_EQ(size(p.itemBase + 16 * 4 + 1), std::make_pair(32, 32));  // the first flying item
        EXPECT_EQ(size(int(p.frames) - 1), std::make_pair(32, 32));         // the last
        for (const char* sound : {"space", "extraUp", "clear", "die", "alarm", "win", "itemWing", "itemReturn"})
            EXPECT_NE(testing::findAsset(all, std::string("Sound/") + sound + ".wav"), nullptr) << sound;
    }
}

} // namespace
} // namespace mkassets
