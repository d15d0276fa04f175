// The Go-Stop and puzzle clients' folders hold their own waiting room and
// room list sprites, with a frame for everything their screens draw, and
// their boards under the names their screens load.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/tests/generated_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace mkassets {
namespace {

struct ProgramSets {
    const char* program;
    size_t lobbyFrames;     // "Sprite/loby.spr": up to its last mark
    size_t roomListFrames;  // "Sprite/lobyRoom.spr": up to the last room's number
    std::vector<std::string> boards;
};

TEST(ScreenVariantCatalogue, EachClientsSpritesReachTheFramesItsScreensDraw)
{
    const ProgramSets programs[] = {
        // Marks 30 and 31; room numbers 10 + i for 15 rooms.
        {"gostop", 32, 25, {"Image/gostopLobyboard.img", "Image/gostopLobyWideBoard.img"}},
        // The framework's marks 31 and 32; flag icons 10-13, numbers 14 + i for 20 rooms.
        {"beadfall", 33, 34, {"Image/beadfallLobyBoard.img", "Image/beadfallLobyWideboard.img"}},
        {"hexa", 33, 34, {"Image/hexaLobyBoard.img", "Image/hexaLobyWideboard.img"}},
    };
    for (const ProgramSets& p : programs) {
        SCOPED_TRACE(p.program);
        const std::vector<Asset> all = programAssets(p.program);
        const Asset* lobby = testing::findAsset(all, "Sprite/loby.spr");
        const Asset* rooms = testing::findAsset(all, "Sprite/lobyRoom.spr");
        ASSERT_NE(lobby, nullptr);
        ASSERT_NE(rooms, nullptr);
        EXPECT_EQ(lobby->frames.size(), p.lobbyFrames);
        EXPECT_EQ(rooms->frames.size(), p.roomListFrames);
        for (const std::string& board : p.boards) {
            const Asset* b = testing::findAsset(all, board);
            ASSERT_NE(b, nullptr) << board;
            EXPECT_EQ(b->width, 788);
            EXPECT_EQ(b->height, 572);
        }
    }
}

TEST(ScreenVariantCatalogue, TheGoStopRoomCellsAreThreeSeatCells)
{
    const std::vector<Asset> all = programAssets("gostop");
    const Asset* rooms = testing::findAsset(all, "Sprite/lobyRoom.spr");
    ASSERT_NE(rooms, nullptr);
    // The background covers a 167 x 60 cell with both edges; a seat frame
    // the 28 x 32 face box.
    EXPECT_EQ(rooms->frames[0].width, 168);
    EXPECT_EQ(rooms->frames[0].height, 61);
    EXPECT_EQ(rooms->frames[8].width, 28);
    EXPECT_EQ(rooms->frames[8].height, 32);
}

} // namespace
} // namespace mkassets
