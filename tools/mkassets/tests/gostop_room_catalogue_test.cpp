// The Go-Stop room's sprites as a player sees them at rest.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/tests/generated_folder.h"

#include <gtest/gtest.h>

namespace mkassets {
namespace {

// The hints toggle is a button of the kind that draws nothing at rest: the
// room draws its base frame under it (74 under "힌트 켜기", 77 under
// "힌트 끄기"), and that base is all the player sees until the pointer comes.
// A working button must not rest in the disabled look.
TEST(GoStopRoomCatalogue, TheHintsToggleRestsInAnEnabledLook)
{
    const std::vector<Asset> all = programAssets("gostop");
    const Asset* game = testing::findAsset(all, "Sprite/gostopGame.spr");
    ASSERT_NE(game, nullptr);
    for (size_t base : {74u, 77u}) {
        ASSERT_GT(game->frames.size(), base + 2);
        EXPECT_EQ(game->frames[base].look, Look::ButtonNormal) << "frame " << base;
        EXPECT_EQ(game->frames[base].label, game->frames[base + 1].label) << "frame " << base;
    }
}

} // namespace
} // namespace mkassets
