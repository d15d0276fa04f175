// The room's set-up when something it needs is missing: one message box
// with the caption and text of the part that failed, then the room is left
// for the quit sequence. Files are taken away in the waiting room, after the
// program's own start-up has loaded what it needs; the scroll bar's and the
// level badges' sprites are cut short in memory for the set-up tick alone.
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "gostop/room/tests/integration/gostop_road_fixture.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"

#include <filesystem>

namespace gostop {
namespace {

struct MissingPart {
    const char* missing;  // a file of the program folder, or what is cut short
    const char* caption;  // UTF-8
    const char* text;
};

const MissingPart missingParts[] = {
    // The board's box names the palette file of the original format.
    {"Image\\gostopBoard.img", "에러", "Image\\gostopBoard.vlt 파일이 없습니다."},
    {"Sprite\\gostopCard.spr", "에러", "Sprite\\gostopCard.spr 파일이 없습니다."},
    {"Sprite\\gostopGame.spr", "에러", "Sprite\\gostopGame.spr 파일이 없습니다."},
    {"scroll bar", "에러", "데이터가 잘못됐습니다.1"},
    {"level badges", "에러", "데이터가 잘못됐습니다.2"},
    {"Sound\\myOrder.wav", "에러", "데이터가 잘못됐습니다.3"},
    {"Sound\\alarm.wav", "에러", "데이터가 잘못됐습니다.4"},
    {"Sound\\cardDeal.wav", "에러", "데이터가 잘못됐습니다.5"},
    // The fourth sound, with the plain text of slots 3 to 10.
    {"Sound\\openCardDeal.wav", "에러", "데이터가 잘못됐습니다."},
    {"Sound\\actionCard.wav", "에러", "데이터가 잘못됐습니다."},
    {"Sound\\go.wav", "에러", "데이터가 잘못됐습니다."},
    {"Sound\\bbuk.wav", "에러", "데이터가 잘못됐습니다.6"},
    {"Sound\\bomb.wav", "에러", "데이터가 잘못됐습니다.7"},
};

class GostopRoomSetUpFailure : public GostopRoadFixture, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(GostopRoomSetUpFailure, ShowsItsBoxAndLeavesTheRoom)
{
    const MissingPart& c = GetParam();
    const std::string missing = c.missing;
    beforeJoin = [&] {
        if (missing.find('\\') != std::string::npos) {
            ASSERT_TRUE(std::filesystem::remove(plat::resolvePath(missing)));
        }
    };
    peer::Script s;
    peer::addGostopEntry(s, 0);
    reachTheRoom(std::move(s));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == gostopRoomScreenState; }));
    ASSERT_EQ(fw2d::screenSubStates().room, 0u) << "the set-up has not run yet";
    // Cut short for the set-up tick: the scroll bar needs the frames from 9
    // on, the chat's icons at least one badge.
    fw2d::SpriteSet& winButton = fw2d::appResources().winButton;
    fw2d::SpriteSet& badges = fw2d::playerContext().levelBadges;
    const int32_t winFrames = winButton.frameCount;
    const int32_t badgeFrames = badges.frameCount;
    if (missing == "scroll bar")
        winButton.frameCount = 9;
    if (missing == "level badges")
        badges.frameCount = 0;
    d->clearBoxes();
    d->tick();
    winButton.frameCount = winFrames;
    badges.frameCount = badgeFrames;
    ASSERT_EQ(d->boxes().size(), 1u);
    EXPECT_EQ(plat::cp949ToUtf8(d->boxes()[0].caption), c.caption);
    EXPECT_EQ(plat::cp949ToUtf8(d->boxes()[0].text), c.text);
    EXPECT_NE(d->screenState(), gostopRoomScreenState) << "the room is left";
}

INSTANTIATE_TEST_SUITE_P(Table, GostopRoomSetUpFailure, ::testing::ValuesIn(missingParts));

} // namespace
} // namespace gostop
