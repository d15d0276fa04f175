// The catalogue holds every file the start-up and the screens load, with the
// frames they draw and the sizes their layouts assume.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/frame_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace mkassets {
namespace {

const Asset* find(const std::vector<Asset>& all, const std::string& path)
{
    for (const Asset& a : all)
        if (a.path == path)
            return &a;
    return nullptr;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

TEST(Catalogue, PathsAreUniqueEvenIgnoringCaseAndSitInTheProgramsFolders)
{
    for (const std::string& program : programNames()) {
    SCOPED_TRACE(program);
    std::set<std::string> seen;
    for (const Asset& a : programAssets(program)) {
        EXPECT_TRUE(seen.insert(lower(a.path)).second) << a.path;
        const std::string ext = a.path.substr(a.path.size() - 4);
        switch (a.type) {
        case AssetType::Sprite:
            EXPECT_EQ(ext, ".spr") << a.path;
            EXPECT_TRUE(a.path.rfind("Sprite/", 0) == 0 || a.path.rfind("../VelkorCharacter/", 0) == 0) << a.path;
            break;
        case AssetType::Image:
            EXPECT_EQ(ext, ".img") << a.path;
            EXPECT_EQ(a.path.rfind("Image/", 0), 0u) << a.path;
            break;
        case AssetType::Sound:
            EXPECT_EQ(ext, ".wav") << a.path;
            EXPECT_EQ(a.path.rfind("Sound/", 0), 0u) << a.path;
            break;
        }
    }
    }
}

TEST(Catalogue, AProgramsOwnFileTakesThePlaceOfTheFrameworksFileOfThatName)
{
    // Every program's folder holds the framework's files, its own or the shared ones.
    for (const std::string& program : programNames()) {
        std::set<std::string> paths;
        for (const Asset& a : programAssets(program))
            paths.insert(lower(a.path));
        for (const Asset& a : frameworkAssets())
            EXPECT_EQ(paths.count(lower(a.path)), 1u) << program << ": " << a.path;
    }
    EXPECT_THROW(programAssets("no-such-program"), std::invalid_argument);
}

TEST(Catalogue, EveryFrameAndImageHasAPositiveSize)
{
    for (const std::string& program : programNames())
    for (const Asset& a : programAssets(program)) {
        if (a.type == AssetType::Sprite) {
            EXPECT_FALSE(a.frames.empty()) << a.path;
            for (const FrameSpec& f : a.frames)
                EXPECT_TRUE(f.width > 0 && f.height > 0) << a.path;
        } else if (a.type == AssetType::Image) {
            EXPECT_TRUE(a.width > 0 && a.height > 0) << a.path;
        } else {
            EXPECT_TRUE(a.toneHz > 0 && a.toneMs > 0) << a.path;
        }
    }
}

// Frame counts: the highest frame each screen draws, plus one.
TEST(Catalogue, SpritesHoldEveryFrameTheScreensDraw)
{
    struct Case {
        const char* path;
        size_t frames;
    };
    const Case cases[] = {
        {"Sprite/basicPopup.spr", 35},    // slices 0-8, six button kinds 9-26, icons 27-34
        {"Sprite/WinButton.spr", 32},     // scroll groups 9 and 18, capture 27, hint 31
        {"Sprite/basicCharacter.spr", 12},
        {"Sprite/channel.spr", 30},       // hover line 29
        {"Sprite/loby.spr", 33},          // tab marks 31 and 32
        {"Sprite/lobyRoom.spr", 20},      // room numbers 10-19
        {"Sprite/gameLoby.spr", 19},      // tab marks 17 and 18
        {"Sprite/userinfo.spr", 10},      // find button 7-9
        {"Sprite/playerLevel.spr", 32},
    };
    const std::vector<Asset> all = frameworkAssets();
    for (const Case& c : cases) {
        const Asset* a = find(all, c.path);
        ASSERT_NE(a, nullptr) << c.path;
        EXPECT_EQ(a->frames.size(), c.frames) << c.path;
    }
}

TEST(Catalogue, BoardsHaveTheSizesOfTheirScreensAndWindows)
{
    struct Case {
        const char* path;
        int w, h;
    };
    const Case cases[] = {
        {"Image/loginBoardInstall.img", 788, 572}, {"Image/channelBoard.img", 788, 572},
        {"Image/lobyBoard.img", 788, 572},         {"Image/lobyWideBoard.img", 788, 572},
        {"Image/pokerLobyBoard.img", 788, 572},    {"Image/pokerLobyWideboard.img", 788, 572},
        {"Image/sayboard.img", 380, 252},
    };
    const std::vector<Asset> all = frameworkAssets();
    for (const Case& c : cases) {
        const Asset* a = find(all, c.path);
        ASSERT_NE(a, nullptr) << c.path;
        EXPECT_EQ(a->width, c.w) << c.path;
        EXPECT_EQ(a->height, c.h) << c.path;
    }
    const Asset* info = find(all, "Sprite/userinfo.spr");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frames[0].width, 252);
    EXPECT_EQ(info->frames[0].height, 360);
}

// Each look of a button covers the button's hit rectangle, so the looks
// line up with what the board shows at rest.
TEST(Catalogue, ButtonLooksHaveTheSizeOfTheirHitRectangles)
{
    struct Case {
        const char* path;
        int first, count, w, h;
    };
    const Case cases[] = {
        {"Sprite/channel.spr", 0, 2, 105, 20},    // refresh 561-665 x 542-561
        {"Sprite/channel.spr", 4, 6, 105, 20},    // sound switches 364-468
        {"Sprite/channel.spr", 10, 4, 63, 25},    // enter 629-691 x 115-139
        {"Sprite/loby.spr", 2, 4, 105, 20},       // quit, back
        {"Sprite/loby.spr", 6, 2, 111, 21},       // user information 556-666 x 473-493
        {"Sprite/loby.spr", 17, 6, 54, 20},       // whisper 561-614 x 507-526
        {"Sprite/loby.spr", 23, 4, 14, 14},       // layout 513-526 x 548-561
        {"Sprite/loby.spr", 27, 6, 111, 16},      // tabs 556-666 x 126-141
        {"Sprite/lobyRoom.spr", 2, 6, 63, 25},    // join and make: left + 188 .. + 250
        {"Sprite/gameLoby.spr", 0, 2, 83, 21},    // 556-638 x 473-493
        {"Sprite/gameLoby.spr", 2, 5, 69, 21},    // 1:1 and invite
        {"Sprite/WinButton.spr", 27, 2, 36, 25},  // capture 745-780 x 505-529
        {"Sprite/userinfo.spr", 7, 3, 37, 20},    // find 204-240 x 293-312
        // The popup takes every button's size from frames 15 and 18.
        {"Sprite/basicPopup.spr", 9, 18, PopupGeometry::buttonW, PopupGeometry::buttonH},
    };
    const std::vector<Asset> all = frameworkAssets();
    for (const Case& c : cases) {
        const Asset* a = find(all, c.path);
        ASSERT_NE(a, nullptr) << c.path;
        for (int i = c.first; i < c.first + c.count; ++i) {
            EXPECT_EQ(a->frames[i].width, c.w) << c.path << " frame " << i;
            EXPECT_EQ(a->frames[i].height, c.h) << c.path << " frame " << i;
        }
    }
}

TEST(Catalogue, ScrollGroupsAreAsWideAsTheBarsAndLargeEnough)
{
    const std::vector<Asset> all = frameworkAssets();
    const Asset* win = find(all, "Sprite/WinButton.spr");
    ASSERT_NE(win, nullptr);
    for (int group : {9, 18})
        for (int i = group; i < group + 9; ++i)
            EXPECT_EQ(win->frames[i].width, 16) << i;  // bars are 16 pixels wide (524-539)
    // The shortest bar (the wide layout's room list, 88-281) fits both arrows and the thumb.
    EXPECT_LT(win->frames[9].height + win->frames[12].height + win->frames[15].height, 281 - 88 + 1);
}

TEST(Catalogue, PopupSlicesMatchTheGeometryTheFormsAreLaidOutWith)
{
    const std::vector<Asset> all = frameworkAssets();
    const Asset* popup = find(all, "Sprite/basicPopup.spr");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->frames[0].width, PopupGeometry::sliceW);
    EXPECT_EQ(popup->frames[1].width, PopupGeometry::sliceW);
    EXPECT_EQ(popup->frames[2].width, PopupGeometry::sliceW);
    EXPECT_EQ(popup->frames[0].height, PopupGeometry::cornerH);
    EXPECT_EQ(popup->frames[3].height, PopupGeometry::rowH);
    EXPECT_EQ(popup->frames[6].height, PopupGeometry::cornerH);
}

// The make-room and password forms are centred where the popup puts a
// picture, so the edit controls the screen places land on their fields.
TEST(Catalogue, FormFieldsLieUnderTheEditControls)
{
    struct Case {
        int frame, columns, rows;
        int editX, editY, editW, editH;
    };
    const Case cases[] = {
        {0, 20, 8, 273, 255, 244, 16},  // room title
        {0, 20, 8, 453, 283, 64, 16},   // new-room password
        {1, 20, 7, 371, 298, 64, 16},   // secret-room password
    };
    const std::vector<Asset> all = frameworkAssets();
    const Asset* loby = find(all, "Sprite/loby.spr");
    ASSERT_NE(loby, nullptr);
    for (const Case& c : cases) {
        const FrameSpec& f = loby->frames[c.frame];
        Point o = popupPictureOrigin(c.columns, c.rows, true, f.width, f.height);
        bool found = false;
        for (const Region& r : f.regions)
            if (r.style == RegionStyle::Field && r.left + o.x == c.editX && r.top + o.y == c.editY &&
                r.right - r.left + 1 == c.editW && r.bottom - r.top + 1 == c.editH)
                found = true;
        EXPECT_TRUE(found) << "edit control at " << c.editX << "," << c.editY;
        EXPECT_GE(c.editY, o.y + f.transparentTop);
        EXPECT_LE(c.editY + c.editH, o.y + f.height);
    }
}

TEST(Catalogue, PopupPictureOriginFollowsThePopupLayout)
{
    // A 20 x 5 page with buttons is 352 x 132 at (218, 220); its content
    // area starts 16 below the top and holds 5 x 20 - 22 - 4 = 74 rows.
    Point p = popupPictureOrigin(20, 5, true, 100, 40);
    EXPECT_EQ(p.x, 218 + 176 - 50);
    EXPECT_EQ(p.y, 220 + 16 + 37 - 20);
    Point q = popupPictureOrigin(20, 5, false, 100, 40);
    EXPECT_EQ(q.y, 220 + 16 + 50 - 20);
}

TEST(Catalogue, AvatarPartFilesCoverTheCodesTheLookupsProduce)
{
    const std::vector<Asset> parts = avatarAssets();
    // Face code 1203 of a male with body type 2: frame 2 + 9 - 4 = 7 of mFace0012.
    const Asset* face = find(parts, "../VelkorCharacter/mFace0012.spr");
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->frames.size(), 7u);
    // Clothes code 2005 with body type 1: frame 1 + 15 - 1 = 15 of the shirts.
    const Asset* shirts = find(parts, "../VelkorCharacter/fShirts.spr");
    ASSERT_NE(shirts, nullptr);
    EXPECT_GT(shirts->frames.size(), 15u);
    for (const char* prefix : {"mFace", "fFace", "mHair", "fHair", "sMFace", "sFFace", "sMHair", "sFHair"})
        for (int n = 1; n <= avatarFileNumbers; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "../VelkorCharacter/%s%04d.spr", prefix, n);
            const Asset* a = find(parts, name);
            ASSERT_NE(a, nullptr) << name;
            // Hair frame = variant - 1; face frame = body + 3 x variant - 4.
            size_t want = std::string(prefix).find("Hair") != std::string::npos ? avatarVariants : 3 * avatarVariants;
            EXPECT_EQ(a->frames.size(), want) << name;
        }
    for (const char* name : {"../VelkorCharacter/mAcc0001.spr", "../VelkorCharacter/fAcc0005.spr",
                             "../VelkorCharacter/mPants.spr", "../VelkorCharacter/fPants.spr"})
        EXPECT_NE(find(parts, name), nullptr) << name;
}

TEST(Catalogue, SoundsHaveDifferentPitches)
{
    std::set<int> pitches;
    size_t sounds = 0;
    for (const Asset& a : frameworkAssets())
        if (a.type == AssetType::Sound) {
            ++sounds;
            pitches.insert(a.toneHz);
        }
    EXPECT_EQ(sounds, 3u);  // Button.wav, ButtonOn.wav, myOrder.wav
    EXPECT_EQ(pitches.size(), sounds);
}

TEST(SpriteRows, AGroupOffItsFrameNumberIsRefused)
{
    SpriteRows rows("Sprite/x.spr");
    rows.at(0, kind1Button(10, 10, "a", 0));
    EXPECT_THROW(rows.at(3, kind1Button(10, 10, "b", 0)), std::logic_error);
    EXPECT_NO_THROW(rows.at(2, kind2Button(10, 10, "b", 0)));
    EXPECT_EQ(rows.next(), 5);
}

} // namespace
} // namespace mkassets
