// The gallery drawn from a generated program folder: the PNG is written,
// no frame index fell beyond its set, and the widgets' sprites and the fills
// are where the layout put them.
#include "platform/compiler/false_alarms.h"
#include "tools/widget_gallery/gallery_render.h"

#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/roomlist/room_list_layout.h"
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/asset_generator.h"

#include <QImage>
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include <unistd.h>

namespace widget_gallery {
namespace {

uint16_t to555(QRgb c) { return uint16_t(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)); }

const char* const debugFiles[] = {"sprite01.txt", "sprite02.txt", "sprite03.txt"};

class GalleryRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mkassets::ensureGuiApplication();
        root_ = std::filesystem::temp_directory_path() / ("widget_gallery_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(mkassets::generateAssets(program(), mkassets::programAssets("poker")).ok());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root_); }
    void SetUp() override
    {
        earlier_ = std::filesystem::current_path();
        ASSERT_EQ(fw2d::poolCreate(pool_, 4 << 20), 1);
    }
    void TearDown() override
    {
        fw2d::poolFree(pool_);
        EXPECT_EQ(std::filesystem::current_path(), earlier_);
    }

    static std::filesystem::path program() { return root_ / "games" / "poker"; }
    static std::filesystem::path png(const char* name) { return root_ / "out" / name; }

    // A sprite file of the generated folder ('/'-separated, relative to the program).
    const fw2d::SpriteSet& load(const std::string& relative)
    {
        sets_.emplace_back();
        EXPECT_EQ(fw2d::spriteSetLoad(sets_.back(), (program() / relative).lexically_normal().string().c_str(), pool_),
                  1)
            << relative;
        return sets_.back();
    }

    // Every pixel the frame covers, drawn with its hot spot at (x, y), is in
    // the picture as the set holds it.
    static void expectFrameAt(const QImage& image, const fw2d::SpriteSet& set, int frame, int x, int y,
                              const std::string& what)
    {
        const uint16_t* words = fw2d::spriteFrameWords(set, frame);
        ASSERT_NE(words, nullptr) << what;
        const int height = int16_t(words[1]);
        const int left = x - int16_t(words[2]), top = y - int16_t(words[3]);
        const uint16_t* p = words + 4;
        int compared = 0, wrong = 0;
        std::string first;
        for (int row = 0; row < height; ++row) {
            const uint16_t runs = *p++;
            for (uint16_t r = 0; r < runs; ++r) {
                const int start = p[0], length = p[1];
                for (int i = 0; i < length; ++i, ++compared) {
                    const int px = left + start + i, py = top + row;
                    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
                    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
                    if (to555(image.pixel(px, py)) != p[2 + i] && wrong++ == 0)
                        first = "(" + std::to_string(px) + ", " + std::to_string(py) + ")";
                    SUITE_GCC_FALSE_ALARM_END
                }
                p += 2 + length;
            }
        }
        EXPECT_GT(compared, 0) << what;
        EXPECT_EQ(wrong, 0) << what << ": " << wrong << " of " << compared << " pixels differ, first at " << first;
    }

    static inline std::filesystem::path root_;
    std::filesystem::path earlier_;
    fw2d::WorkPool pool_;
    std::deque<fw2d::SpriteSet> sets_;
};

TEST_F(GalleryRender, DrawsEveryWidgetWhereTheLayoutPutsIt)
{
    const GalleryResult r = renderGallery(program(), png("widgets.png"));
    ASSERT_TRUE(r.ok()) << r.error;
    QImage image(QString::fromStdString(png("widgets.png").string()));
    ASSERT_EQ(image.size(), QSize(788, 572));
    for (const char* name : debugFiles)
        EXPECT_FALSE(std::filesystem::exists(program() / name)) << name;

    const GalleryPlaces& p = galleryPlaces;
    auto at = [&](int x, int y) { return to555(image.pixel(x, y)); };
    // The fill, and the blend over the fill and over the screen.
    EXPECT_EQ(at(p.fill.left + 10, p.fill.bottom - 2), fillColour);
    EXPECT_EQ(at(p.blend.left + 4, p.fill.bottom - 2), fw2d::mixHalf(fillColour, blendColour));
    EXPECT_EQ(at(p.blend.right - 4, p.blend.top + 4), fw2d::mixHalf(screenColour, blendColour));

    // The popup frame's top-left slice.
    expectFrameAt(image, load("Sprite/basicPopup.spr"), 0, p.popup.x, p.popup.y, "popup corner");
    // Three-frame buttons at rest, hovered and pressed; a two-frame one hovered and pressed.
    const fw2d::SpriteSet& room = load("Sprite/lobyRoom.spr");
    for (int look = 0; look < 3; ++look)
        expectFrameAt(image, room, p.threeFrameButton + look, p.threeFrame[look].x, p.threeFrame[look].y,
                      "three-frame button, look " + std::to_string(look));
    const fw2d::SpriteSet& lobby = load("Sprite/loby.spr");
    for (int look = 0; look < 2; ++look)
        expectFrameAt(image, lobby, p.twoFrameButton + look, p.twoFrame[look].x, p.twoFrame[look].y,
                      "two-frame button, look " + std::to_string(look));
    // The first scroll bar's back arrow and its thumb at the top of the track.
    const fw2d::SpriteSet& win = load("Sprite/WinButton.spr");
    const Box& bar = p.scrollBars[0];
    const int first = p.scrollFirstFrames[0];
    expectFrameAt(image, win, first, bar.left, bar.top, "scroll arrow");
    expectFrameAt(image, win, first + 6, bar.left, bar.top + fw2d::spriteFrameHeight(win, first), "scroll thumb");
    // A level badge of the grid.
    const int level = 17;
    expectFrameAt(image, load("Sprite/playerLevel.spr"), level, p.badges.x + (level % p.badgeColumns) * p.badgeStep,
                  p.badges.y + (level / p.badgeColumns) * p.badgeStep, "level badge");
    // The male avatar's pants, a part from the character folder (frame body + 3 x code - 1).
    const AvatarCodes& male = p.avatarCodes[0];
    expectFrameAt(image, load("../VelkorCharacter/mPants.spr"), male.body + 3 * male.pants - 1, p.avatars[0].x,
                  p.avatars[0].y, "avatar pants");
    // The first room's last empty seat (five seats, three taken) and the free slot's make button.
    const fw2d::RoomListLayout& l = fw2d::pokerRoomListLayout();
    expectFrameAt(image, room, l.seatFrame, p.roomList.x + 4 * l.faceStep + l.seatFrameAt.x,
                  p.roomList.y + l.seatFrameAt.y, "empty seat");
    expectFrameAt(image, room, l.makeFrame, p.roomList.x + l.makeButton.left,
                  p.roomList.y + l.cellStepY + l.makeButton.top, "make-room button");
}

// Nothing is written when the folder lacks the assets, or when a widget
// draws a frame its set does not have (the debug file the framework leaves).
TEST_F(GalleryRender, WritesNoPictureWhenSomethingIsWrong)
{
    const std::filesystem::path empty = root_ / "games" / "empty";
    std::filesystem::create_directories(empty);
    GalleryPlaces beyond;
    beyond.threeFrameButton = 200;
    struct Case {
        std::filesystem::path folder;
        GalleryPlaces places;
        const char* named;  // in the error
        const char* png;
    };
    const Case cases[] = {
        {empty, galleryPlaces, "playerLevel.spr", "empty.png"},
        {program(), beyond, "debug file", "beyond.png"},
    };
    for (const Case& c : cases) {
        const GalleryResult r = renderGallery(c.folder, png(c.png), c.places);
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
        EXPECT_FALSE(std::filesystem::exists(png(c.png))) << c.png;
        for (const char* name : debugFiles)
            std::filesystem::remove(c.folder / name);
    }
}

} // namespace
} // namespace widget_gallery
