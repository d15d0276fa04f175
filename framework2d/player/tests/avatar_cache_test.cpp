#include "framework2d/player/avatar_cache.h"

#include "platform/encoding/cp949.h"
#include "player_fixture.h"

namespace fw2d {
namespace {

using testing::PlayerTest;

constexpr int32_t male = 1;
constexpr int32_t female = 2;

TEST(AvatarPartSourceTest, EachCodeNamesItsFileAndFrame)
{
    struct Case {
        AvatarPart part;
        int32_t sex, code, body;
        const char* file;  // null: no part
        int32_t frame;
    };
    const Case cases[] = {
        // face: number = code / 100, frame = body + 3 x variant - 4
        {AvatarFace, male, 1203, 2, "..\\VelkorCharacter\\mFace0012.spr", 7},
        {AvatarFace, female, 101, 1, "..\\VelkorCharacter\\fFace0001.spr", 0},
        {AvatarFace, 0, 101, 3, "..\\VelkorCharacter\\fFace0001.spr", 2},  // not 1: female
        {AvatarFace, male, 1200, 2, nullptr, 0},                           // variant 0
        {AvatarFace, male, 3, 2, nullptr, 0},                              // number 0
        {AvatarFace, male, 1203, 0, nullptr, 0},                           // no body type
        {AvatarFace, male, 1203, 4, nullptr, 0},
        // hair: frame = variant - 1; variant 0 is no part, never frame -1
        {AvatarHair, male, 702, 0, "..\\VelkorCharacter\\mHair0007.spr", 1},
        {AvatarHair, female, 501, 0, "..\\VelkorCharacter\\fHair0005.spr", 0},
        {AvatarHair, male, 700, 0, nullptr, 0},
        {AvatarHair, male, 0, 0, nullptr, 0},
        {AvatarHair, male, 99, 0, nullptr, 0},
        {AvatarHair, male, -101, 0, nullptr, 0},  // a negative code from a signed seat field
        // clothes: code mod 1000, frame = body + 3 x c - 1
        {AvatarClothes, male, 2005, 1, "..\\VelkorCharacter\\mShirts.spr", 15},
        {AvatarClothes, female, 4, 3, "..\\VelkorCharacter\\fShirts.spr", 14},
        {AvatarClothes, male, 0, 1, "..\\VelkorCharacter\\mShirts.spr", 0},
        // pants: frame = body + 3 x code - 1
        {AvatarPants, male, 3, 2, "..\\VelkorCharacter\\mPants.spr", 10},
        {AvatarPants, female, 0, 1, "..\\VelkorCharacter\\fPants.spr", 0},
        // accessory: 0 < code < 1000, neither digit part 0; frame = code mod 100 - 1
        {AvatarAccessory, male, 203, 0, "..\\VelkorCharacter\\mAcc0002.spr", 2},
        {AvatarAccessory, female, 999, 0, "..\\VelkorCharacter\\fAcc0009.spr", 98},
        {AvatarAccessory, male, 1000, 0, nullptr, 0},
        {AvatarAccessory, male, 500, 0, nullptr, 0},
        {AvatarAccessory, male, 0, 0, nullptr, 0},
        {AvatarAccessory, male, 42, 0, nullptr, 0},
        {AvatarAccessory, male, 1203, 0, nullptr, 0},
        // small parts: their own files, the big parts' rules
        {AvatarSmallFace, female, 1203, 3, "..\\VelkorCharacter\\sFFace0012.spr", 8},
        {AvatarSmallFace, male, 1200, 3, nullptr, 0},
        {AvatarSmallHair, male, 702, 0, "..\\VelkorCharacter\\sMHair0007.spr", 1},
        {AvatarSmallHair, female, 300, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        const AvatarPartSource s = avatarPartSource(c.part, c.sex, c.code, c.body);
        SCOPED_TRACE(::testing::Message() << "part " << c.part << " sex " << c.sex << " code " << c.code << " body "
                                          << c.body);
        ASSERT_EQ(s.exists, c.file != nullptr);
        if (c.file) {
            EXPECT_STREQ(s.file, c.file);
            EXPECT_EQ(s.frame, c.frame);
        }
    }
}

TEST(AvatarPartSourceTest, KeysTellPartsApart)
{
    // Clothes 2005 and 5 are the same picture; faces of two body types are not.
    EXPECT_EQ(avatarPartSource(AvatarClothes, male, 2005, 1).key, avatarPartSource(AvatarClothes, male, 5, 1).key);
    EXPECT_NE(avatarPartSource(AvatarFace, male, 1203, 1).key, avatarPartSource(AvatarFace, male, 1203, 2).key);
    EXPECT_NE(avatarPartSource(AvatarHair, male, 702, 0).key, avatarPartSource(AvatarHair, male, 703, 0).key);
}

struct AvatarCacheTest : PlayerTest {
    void SetUp() override
    {
        PlayerTest::SetUp();
        initAvatars();
    }
    const AvatarCache& cache() const { return playerContext().avatars; }
};

TEST_F(AvatarCacheTest, InitFailsWithItsBoxWithoutTheDefaultAvatar)
{
    std::filesystem::remove(root_ / "prog" / "Sprite" / "basicCharacter.spr");
    EXPECT_EQ(avatarInit(mainPool, avatarPool), 0);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].caption, plat::cp949("에러"));
    EXPECT_EQ(boxes_.boxes()[0].text, plat::cp949("Sprite\\basicCharacter.spr 파일이 없습니다."));

    // A main pool too small for the tables fails quietly.
    boxes_.clear();
    WorkPool tiny;
    ASSERT_EQ(poolCreate(tiny, 256), 1);
    EXPECT_EQ(avatarInit(tiny, avatarPool), 0);
    EXPECT_TRUE(boxes_.boxes().empty());
    poolFree(tiny);
}

TEST_F(AvatarCacheTest, APartIsReadOnceAndThenFoundInItsTable)
{
    writePart("mHair0007.spr", AvatarHair, 3);
    const int32_t first = avatarLoadHair(male, 702);
    ASSERT_GE(first, 0);
    EXPECT_EQ(cache().frameCount, 1);
    EXPECT_EQ(cache().tables[AvatarHair][0].count, 1);

    // Without the file, the same key is still found; another key of it is not.
    std::filesystem::remove(partPath("mHair0007.spr"));
    EXPECT_EQ(avatarLoadHair(male, 702), first);
    EXPECT_EQ(avatarLoadHair(male, 703), -1);
    EXPECT_EQ(cache().frameCount, 1);
    // The other sex has its own table.
    EXPECT_EQ(avatarLoadHair(female, 702), -1);
}

TEST_F(AvatarCacheTest, MissingFilesFramesAndPartsGiveMinusOne)
{
    writePart("mAcc0002.spr", AvatarAccessory, 2);
    EXPECT_EQ(avatarLoadAccessory(male, 203), -1);       // frame 2 of 2
    EXPECT_EQ(avatarLoadAccessory(male, 303), -1);       // no file
    EXPECT_EQ(avatarLoadAccessory(male, 500), -1);       // no part
    EXPECT_EQ(avatarLoadHair(male, 0), -1);
    EXPECT_EQ(cache().frameCount, 0);
    EXPECT_GE(avatarLoadAccessory(male, 202), 0);
    EXPECT_FALSE(std::filesystem::exists("sprite01.txt"));
}

// Avatars are drawn every tick: a part whose file or frame is missing is
// looked for once, then remembered as missing until the cache is flushed.
TEST_F(AvatarCacheTest, AMissingPartIsLookedForOnceUntilTheCacheIsFlushed)
{
    writePart("mAcc0002.spr", AvatarAccessory, 2);
    EXPECT_EQ(avatarLoadHair(male, 702), -1);       // no file
    EXPECT_EQ(avatarLoadAccessory(male, 203), -1);  // no such frame
    writePart("mHair0007.spr", AvatarHair, 3);
    writePart("mAcc0002.spr", AvatarAccessory, 3);
    EXPECT_EQ(avatarLoadHair(male, 702), -1);
    EXPECT_EQ(avatarLoadAccessory(male, 203), -1);
    EXPECT_EQ(cache().frameCount, 0);
    avatarCacheFlush();
    EXPECT_GE(avatarLoadHair(male, 702), 0);
    EXPECT_GE(avatarLoadAccessory(male, 203), 0);
}

TEST_F(AvatarCacheTest, The129thHairOfOneSexFlushesAndLoadsIntoAFreshCache)
{
    writePart("mHair0001.spr", AvatarHair, 99);
    writePart("mHair0002.spr", AvatarHair, 99);
    writePart("mFace0001.spr", AvatarFace, 3);
    const int32_t face = avatarLoadFace(male, 101, 1);
    ASSERT_EQ(face, 0);
    for (int i = 0; i < avatarTableMax; ++i) {
        const int32_t code = i < 99 ? 101 + i : 201 + (i - 99);
        ASSERT_EQ(avatarLoadHair(male, code), i + 1) << code;
    }
    EXPECT_EQ(cache().tables[AvatarHair][0].count, avatarTableMax);
    EXPECT_EQ(cache().frameCount, avatarTableMax + 1);

    // The 129th different hair: everything goes, the new hair is frame 0.
    EXPECT_EQ(avatarLoadHair(male, 250), 0);
    EXPECT_EQ(cache().frameCount, 1);
    EXPECT_EQ(cache().tables[AvatarHair][0].count, 1);
    EXPECT_EQ(cache().tables[AvatarFace][0].count, 0);
    // Earlier parts load again behind it.
    EXPECT_EQ(avatarLoadFace(male, 101, 1), 1);
}

TEST_F(AvatarCacheTest, A512thFrameFlushesWhenNoTableIsFull)
{
    // 4 kinds x 2 sexes x 64 frames fill the frame array without filling a table.
    struct File { const char* male; const char* female; AvatarPart part; };
    const File files[] = {{"mFace0001.spr", "fFace0001.spr", AvatarFace},
                          {"mHair0001.spr", "fHair0001.spr", AvatarHair},
                          {"mShirts.spr", "fShirts.spr", AvatarClothes},
                          {"mPants.spr", "fPants.spr", AvatarPants}};
    for (const File& f : files) {
        writePart(f.male, f.part, 198);
        writePart(f.female, f.part, 198);
    }
    int32_t loaded = 0;
    for (int32_t sex : {male, female})
        for (int i = 0; i < 64; ++i) {
            // Distinct keys of each kind: variants or codes 1..64 with body 1.
            ASSERT_EQ(avatarLoadFace(sex, 100 + 1 + i, 1), loaded++);
            ASSERT_EQ(avatarLoadHair(sex, 100 + 1 + i), loaded++);
            ASSERT_EQ(avatarLoadClothes(sex, i, 1), loaded++);
            ASSERT_EQ(avatarLoadPants(sex, i, 1), loaded++);
        }
    EXPECT_EQ(cache().frameCount, avatarFrameMax);
    writePart("mAcc0001.spr", AvatarAccessory, 2);
    EXPECT_EQ(avatarLoadAccessory(male, 101), 0);
    EXPECT_EQ(cache().frameCount, 1);
}

TEST_F(AvatarCacheTest, AFullAvatarPoolFlushesAndLoadsAgain)
{
    writePart("mPants.spr", AvatarPants, 30);
    // Room for two frames of 2x2 pixels (4 header words + 2 rows of 1 run).
    const uint32_t frameBytes = 2 * (4 + 2 * (1 + 2 + 2));
    poolFree(avatarPool);
    ASSERT_EQ(poolCreate(avatarPool, 2 * frameBytes), 1);
    EXPECT_EQ(avatarLoadPants(male, 0, 1), 0);
    EXPECT_EQ(avatarLoadPants(male, 1, 1), 1);
    EXPECT_EQ(avatarLoadPants(male, 2, 1), 0);  // pool full: flushed, loaded again
    EXPECT_EQ(cache().frameCount, 1);
    EXPECT_EQ(avatarLoadPants(male, 2, 1), 0);

    // A frame that does not fit even an empty pool.
    poolFree(avatarPool);
    ASSERT_EQ(poolCreate(avatarPool, 8), 1);
    EXPECT_EQ(avatarLoadPants(male, 3, 1), -1);
    EXPECT_EQ(cache().frameCount, 0);
}

TEST(AvatarCacheWithoutInitTest, LookupsGiveMinusOne)
{
    ScopedPlayerContext scoped;
    EXPECT_EQ(avatarLoadHair(male, 702), -1);
    avatarCacheFlush();
    EXPECT_EQ(scoped->avatars.frameCount, 0);
}

} // namespace
} // namespace fw2d
