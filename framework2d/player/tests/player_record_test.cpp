#include "framework2d/player/player_record.h"

#include "framework2d/player/level_badge.h"
#include "platform/encoding/cp949.h"
#include "player_fixture.h"

#include <cstring>

namespace fw2d {
namespace {

using testing::PlayerTest;
using testing::partPixel;
using testing::partPixel565;

struct PlayerRecordTest : PlayerTest {
    // Badges 0-3: 2x2 frames, pixel by frame, hot spot at the top-left.
    void writeBadges()
    {
        std::vector<assets::SpriteFrameImage> frames;
        for (int f = 0; f < 4; ++f) {
            assets::SpriteFrameImage img(2, 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    img.set(x, y, partPixel565(badgeTag, f));
            frames.push_back(img);
        }
        ASSERT_TRUE(assets::writeBytes((root_ / "prog" / "Sprite" / "playerLevel.spr").string(),
                                       assets::encodeSprite(frames)));
    }
    static constexpr int badgeTag = 9;
};

TEST_F(PlayerRecordTest, InitTakesTheRecordLoadsTheBadgesAndResets)
{
    writeBadges();
    ASSERT_EQ(playerRecordInit(mainPool), 1);
    PlayerRecord* r = playerRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(boxes_.boxes().empty());
    EXPECT_EQ(playerContext().levelBadges.frameCount, 4);
    EXPECT_EQ(r->lastChatTime, 5000u);
    EXPECT_EQ(r->inviteAccept, 1u);
    EXPECT_EQ(r->whisperAccept, 1u);
    EXPECT_EQ(r->wideLayout, 0u);
    EXPECT_EQ(r->waitingOnly, 0u);

    // A later reset puts the chat and channel state back and keeps the rest.
    std::strcpy(r->lastChatText, "hello");
    r->channelGroup = 3;
    r->subChannelIndex = 2;
    r->whisperAccept = 0;
    r->wideLayout = 1;
    r->money = 77;
    clock_.advance(250);
    playerRecordReset();
    EXPECT_EQ(r->lastChatTime, 5250u);
    EXPECT_STREQ(r->lastChatText, "");
    EXPECT_EQ(r->channelGroup, 0u);
    EXPECT_EQ(r->subChannelIndex, 0u);
    EXPECT_EQ(r->whisperAccept, 1u);
    EXPECT_EQ(r->wideLayout, 0u);
    EXPECT_EQ(r->money, 77u);
}

TEST_F(PlayerRecordTest, InitFailuresShowTheirBoxes)
{
    // No badge file.
    EXPECT_EQ(playerRecordInit(mainPool), 0);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].caption, plat::cp949("에러"));
    EXPECT_EQ(boxes_.boxes()[0].text, plat::cp949("Sprite\\playerLevel.spr 파일이 없습니다."));

    // No room for the record.
    boxes_.clear();
    WorkPool tiny;
    ASSERT_EQ(poolCreate(tiny, 16), 1);
    writeBadges();
    EXPECT_EQ(playerRecordInit(tiny), 0);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, plat::cp949("메모리가 모자랍니다."));
    poolFree(tiny);
}

TEST_F(PlayerRecordTest, BadgeFrameIsTheLevelAndUnknownLevelsDrawNothing)
{
    writeBadges();
    ASSERT_EQ(playerRecordInit(mainPool), 1);
    drawLevelBadge(4, 4, 2);
    EXPECT_EQ(px(4, 4), partPixel(badgeTag, 2));
    EXPECT_EQ(px(5, 5), partPixel(badgeTag, 2));
    EXPECT_EQ(px(6, 4), background);

    playerRecord()->level = 3;
    drawMyLevelBadge(10, 4);
    EXPECT_EQ(px(10, 4), partPixel(badgeTag, 3));

    // A level from the server beyond the badges, or negative.
    drawLevelBadge(20, 4, 4);
    drawLevelBadge(24, 4, -1);
    EXPECT_EQ(px(20, 4), background);
    EXPECT_EQ(px(24, 4), background);
    EXPECT_FALSE(std::filesystem::exists("sprite01.txt"));
}

} // namespace
} // namespace fw2d
