#include "framework2d/player/avatar_draw.h"

#include "player_fixture.h"

namespace fw2d {
namespace {

using testing::defaultAvatarTag;
using testing::partPixel;
using testing::PlayerTest;

constexpr int32_t man = 1;
constexpr int32_t woman = 0;
constexpr int32_t X = 4;
constexpr int32_t Y = 4;

// What a column shows: a frame of a file, a default frame, or nothing.
struct Shown {
    int tag = 0;  // 0: nothing
    int frame = 0;
};

struct AvatarDrawTest : PlayerTest {
    void SetUp() override
    {
        PlayerTest::SetUp();
        initAvatars();
        clipAll();
        for (const char* sex : {"m", "f"}) {
            const std::string s(sex);
            writePart(s + "Face0012.spr", AvatarFace, 9);
            writePart(s + "Hair0007.spr", AvatarHair, 3);
            writePart(s + "Shirts.spr", AvatarClothes, 30);
            writePart(s + "Pants.spr", AvatarPants, 30);
            writePart(s + "Acc0002.spr", AvatarAccessory, 3);
        }
        writePart("sMFace0012.spr", AvatarSmallFace, 9);
        writePart("sMHair0007.spr", AvatarSmallHair, 3);
    }

    Shown part(const std::string& file, int frame) const { return {tagOf(file), frame}; }
    static Shown byDefault(int frame) { return {defaultAvatarTag, frame}; }
    static Shown nothing() { return {}; }

    void expectColumns(const std::vector<Shown>& expected, const char* what)
    {
        for (int k = 0; k < avatarPartKinds; ++k) {
            const Shown e = k < int(expected.size()) ? expected[k] : Shown{};
            const uint16_t want = e.tag ? partPixel(e.tag, e.frame) : background;
            EXPECT_EQ(column(X, Y, k), want) << what << ": column " << k << " tag " << e.tag << " frame " << e.frame;
        }
    }
};

TEST_F(AvatarDrawTest, ListAvatarDrawsFaceHairClothesAndAccessory)
{
    struct Case {
        const char* what;
        int32_t sex, body, face, hair, clothes, accessory;
        std::vector<Shown> (*expected)(const AvatarDrawTest&);
    };
    const Case cases[] = {
        {"all parts", man, 2, 1203, 702, 2005, 203,
         [](const AvatarDrawTest& t) {
             return std::vector<Shown>{t.part("mFace0012.spr", 7), t.part("mHair0007.spr", 1),
                                       t.part("mShirts.spr", 2 + 15 - 1), nothing(), t.part("mAcc0002.spr", 2)};
         }},
        {"female parts", woman, 1, 1201, 703, 4, 201,
         [](const AvatarDrawTest& t) {
             return std::vector<Shown>{t.part("fFace0012.spr", 0), t.part("fHair0007.spr", 2),
                                       t.part("fShirts.spr", 12), nothing(), t.part("fAcc0002.spr", 0)};
         }},
        {"missing parts fall back", man, 3, 1303, 800, 40, 500,
         [](const AvatarDrawTest&) {
             return std::vector<Shown>{byDefault(0), byDefault(1), byDefault(2), nothing(), nothing()};
         }},
        {"hair variant 0 is the default hair", woman, 2, 1203, 700, 1, 1000,
         [](const AvatarDrawTest& t) {
             return std::vector<Shown>{t.part("fFace0012.spr", 7), byDefault(5), t.part("fShirts.spr", 4), nothing(),
                                       nothing()};
         }},
        {"body 0", man, 0, 1203, 702, 2005, 203,
         [](const AvatarDrawTest&) {
             return std::vector<Shown>{byDefault(0), byDefault(1), byDefault(2), nothing(), nothing()};
         }},
        {"body 4, female", woman, 4, 1203, 702, 2005, 203,
         [](const AvatarDrawTest&) {
             return std::vector<Shown>{byDefault(4), byDefault(5), byDefault(6), nothing(), nothing()};
         }},
    };
    for (const Case& c : cases) {
        fillAll();
        drawAvatar(X, Y, c.sex, c.body, c.face, c.hair, c.clothes, c.accessory);
        expectColumns(c.expected(*this), c.what);
    }
    EXPECT_FALSE(std::filesystem::exists("sprite01.txt"));
}

TEST_F(AvatarDrawTest, InfoAvatarAddsPantsExceptUnderAOnePiece)
{
    drawInfoAvatar(X, Y, man, 1, 1203, 702, 2005, 3, 203);
    expectColumns({part("mFace0012.spr", 6), part("mHair0007.spr", 1), part("mShirts.spr", 15), nothing(),
                   part("mAcc0002.spr", 2)},
                  "one-piece");

    fillAll();
    drawInfoAvatar(X, Y, man, 1, 1203, 702, 1005, 3, 203);
    expectColumns({part("mFace0012.spr", 6), part("mHair0007.spr", 1), part("mShirts.spr", 15),
                   part("mPants.spr", 1 + 9 - 1), part("mAcc0002.spr", 2)},
                  "two pieces");

    fillAll();
    drawInfoAvatar(X, Y, man, 2, 1203, 702, 5, 20, 0);  // pants file has no frame 61
    expectColumns({part("mFace0012.spr", 7), part("mHair0007.spr", 1), part("mShirts.spr", 16), byDefault(3)},
                  "missing pants");

    fillAll();
    drawInfoAvatar(X, Y, woman, 0, 1203, 702, 5, 3, 203);
    expectColumns({byDefault(4), byDefault(5), byDefault(6), byDefault(7)}, "body 0");
}

TEST_F(AvatarDrawTest, SmallAvatarDrawsSmallFaceAndHair)
{
    drawSmallAvatar(X, Y, man, 3, 1202, 703);
    expectColumns({{}, {}, {}, {}, {}, part("sMFace0012.spr", 3 + 6 - 4), part("sMHair0007.spr", 2)}, "found");

    fillAll();
    drawSmallAvatar(X, Y, man, 1, 1209, 700);  // no such face frame, hair variant 0
    expectColumns({{}, {}, {}, {}, {}, byDefault(8), byDefault(9)}, "defaults");

    fillAll();
    drawSmallAvatar(X, Y, woman, 0, 1202, 703);
    expectColumns({{}, {}, {}, {}, {}, byDefault(10), byDefault(11)}, "body 0");
}

TEST_F(AvatarDrawTest, ListAndSmallAvatarsKeepToTheClipRectanglesAndTheInfoAvatarDoesNot)
{
    // Only the face column is inside both clip rectangles.
    spriteClipRect() = {X, 0, X + 2, H};
    frameClipRect() = {X, 0, X + 2, H};
    drawAvatar(X, Y, man, 2, 1203, 702, 5, 203);
    expectColumns({part("mFace0012.spr", 7)}, "clipped");

    fillAll();
    drawAvatar(X, Y, man, 0, 0, 0, 0, 0);
    expectColumns({byDefault(0)}, "clipped default");

    fillAll();
    drawInfoAvatar(X, Y, man, 2, 1203, 702, 5, 3, 203);
    EXPECT_EQ(column(X, Y, AvatarPants), partPixel(tagOf("mPants.spr"), 10));

    // An empty frame clip rectangle hides loaded parts, the sprite one defaults.
    fillAll();
    frameClipRect() = {0, 0, 0, 0};
    spriteClipRect() = {0, 0, W, H};
    drawSmallAvatar(X, Y, man, 3, 1202, 700);
    expectColumns({{}, {}, {}, {}, {}, nothing(), byDefault(9)}, "split clips");
}

TEST_F(AvatarDrawTest, MyAvatarUsesThePlayersCodes)
{
    PlayerRecord record{};
    record.sex = 1;
    record.bodyType = 2;
    record.face = 1203;
    record.hair = 702;
    record.clothes = 2005;
    record.pants = 3;
    record.accessory = 203;
    playerContext().record = &record;

    drawMyAvatar(X, Y);
    expectColumns({part("mFace0012.spr", 7), part("mHair0007.spr", 1), part("mShirts.spr", 16), nothing(),
                   part("mAcc0002.spr", 2)},
                  "list");
    fillAll();
    record.clothes = 5;
    drawMyInfoAvatar(X, Y);
    expectColumns({part("mFace0012.spr", 7), part("mHair0007.spr", 1), part("mShirts.spr", 16),
                   part("mPants.spr", 10), part("mAcc0002.spr", 2)},
                  "info");
}

TEST_F(AvatarDrawTest, RedrawingReadsNoFile)
{
    drawAvatar(X, Y, man, 2, 1203, 702, 5, 203);
    const int32_t frames = playerContext().avatars.frameCount;
    std::filesystem::remove_all(root_ / "VelkorCharacter");
    fillAll();
    drawAvatar(X, Y, man, 2, 1203, 702, 5, 203);
    EXPECT_EQ(playerContext().avatars.frameCount, frames);
    expectColumns({part("mFace0012.spr", 7), part("mHair0007.spr", 1), part("mShirts.spr", 16), nothing(),
                   part("mAcc0002.spr", 2)},
                  "cached");
}

} // namespace
} // namespace fw2d
