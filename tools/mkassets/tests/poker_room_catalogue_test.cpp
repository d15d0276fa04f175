// The card table's files: every frame the poker room draws, at the sizes of
// the room's layout, and cards that cover their whole frame.
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/tests/generated_folder.h"
#include "tools/mkassets/asset_generator.h"
#include "tools/mkassets/painting.h"

#include "framework2d/gfx/blend_tables.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace mkassets {
namespace {

TEST(PokerRoomCatalogue, SpritesHoldEveryFrameTheRoomDrawsAtItsLayoutSizes)
{
    const std::vector<Asset> all = programAssets("poker");
    const Asset* cards = testing::findAsset(all, "Sprite/pokerCard.spr");
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->frames.size(), 53u);  // 52 faces and the back
    for (const FrameSpec& f : cards->frames) {
        EXPECT_EQ(f.width, 70);
        EXPECT_EQ(f.height, 95);
    }
    const Asset* game = testing::findAsset(all, "Sprite/pokerGame.spr");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->frames.size(), 44u);  // the vote time bar piece is 43
    struct Case {
        int first, count, w, h;
    };
    const Case cases[] = {
        {0, 1, 404, 226},  // result box (190,155)-(593,380)
        {1, 4, 70, 95},    // card cover and the choice pulse
        {16, 2, 124, 20},  // leave (654,544)-(777,563)
        {19, 3, 77, 21},   // die (534,319)-(610,339)
        {22, 3, 78, 21},   // check (614,319)-(691,339)
        {25, 3, 75, 21},   // call (696,319)-(770,339)
        {28, 3, 77, 21},   // ping (534,346)-(610,366)
        {31, 3, 78, 21},   // 따당 (614,346)-(691,366)
        {34, 3, 75, 21},   // max (696,346)-(770,366)
        {37, 1, 288, 205}, // own seat area (231,363)-(518,567)
        {38, 1, 181, 218}, // another seat's area, e.g. (9,302)-(189,519)
        {40, 2, 125, 20},  // waiting-room window (526,544)-(650,563)
    };
    for (const Case& c : cases)
        for (int i = c.first; i < c.first + c.count; ++i) {
            EXPECT_EQ(game->frames[i].width, c.w) << "frame " << i;
            EXPECT_EQ(game->frames[i].height, c.h) << "frame " << i;
        }
    // Digits sit 11 pixels apart with a comma between groups.
    for (int d = 5; d <= 14; ++d)
        EXPECT_LE(game->frames[d].width, 10) << d;
    const Asset* win = testing::findAsset(all, "Sprite/WinButton.spr");
    ASSERT_NE(win, nullptr);
    for (int i : {29, 30}) {  // the table's capture button (38,541)-(73,565)
        EXPECT_EQ(win->frames[i].width, 36);
        EXPECT_EQ(win->frames[i].height, 25);
    }
    const Asset* board = testing::findAsset(all, "Image/pokerBoard.img");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 788);
    EXPECT_EQ(board->height, 572);
}

// The last winner's mark (frame 39) is laid over the seat's avatar box,
// (239, 371) at the own seat, in the room's blend mode 0: whatever lies
// under it there (the board's seat panel, the avatar's hair), its label must
// still read apart from its box.
TEST(PokerRoomCatalogue, TheLastWinnersLabelReadsApartFromItsBoxInTheRoomsBlend)
{
    ensureGuiApplication();
    const std::vector<Asset> all = programAssets("poker");
    const Asset* game = testing::findAsset(all, "Sprite/pokerGame.spr");
    const Asset* board = testing::findAsset(all, "Image/pokerBoard.img");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(board, nullptr);
    const QImage mark = paintFrame(game->frames.at(39));
    const QImage seats = paintBoard(*board);
    constexpr int markX = 239, markY = 371;
    constexpr int leadMarkBlendMode = 0;

    // The box is the mark's commonest colour inside its border; the label
    // what differs from it there.
    std::map<QRgb, int> counts;
    for (int y = 1; y + 1 < mark.height(); ++y)
        for (int x = 1; x + 1 < mark.width(); ++x)
            if (qAlpha(mark.pixel(x, y)) == 255)
                ++counts[mark.pixel(x, y) | 0xFF000000u];
    ASSERT_FALSE(counts.empty());
    QRgb box = counts.begin()->first;
    for (const auto& [colour, n] : counts)
        if (n > counts[box])
            box = colour;
    const auto far = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96;
    };
    // A pixel of the mark blended on a background, as the room draws it
    // (five bits a channel), and its luminance from 0 to 1.
    const auto shown = [](QRgb source, QRgb under) {
        const auto channel = [&](int s, int d) {
            return double(fw2d::blendValue(leadMarkBlendMode, uint32_t(s >> 3), uint32_t(d >> 3))) / 31.0;
        };
        return 0.299 * channel(qRed(source), qRed(under)) + 0.587 * channel(qGreen(source), qGreen(under)) +
               0.114 * channel(qBlue(source), qBlue(under));
    };
    struct Under {
        const char* what;
        bool board;  // the board's pixels, else one colour
        QRgb colour;
    };
    const Under unders[] = {{"the seat panel", true, 0}, {"dark hair", false, qRgb(0x3A, 0x2A, 0x1A)}};
    for (const Under& u : unders) {
        SCOPED_TRACE(u.what);
        double labelSum = 0, boxSum = 0;
        int labelCount = 0, boxCount = 0;
        for (int y = 1; y + 1 < mark.height(); ++y)
            for (int x = 1; x + 1 < mark.width(); ++x) {
                const QRgb p = mark.pixel(x, y);
                if (qAlpha(p) != 255)
                    continue;
                const QRgb under = u.board ? seats.pixel(markX + x, markY + y) : u.colour;
                if (far(p, box)) {
                    labelSum += shown(p, under);
                    ++labelCount;
                } else {
                    boxSum += shown(p, under);
                    ++boxCount;
                }
            }
        ASSERT_GE(labelCount, 30) << "the label has strokes of its own colour";
        ASSERT_GT(boxCount, labelCount);
        EXPECT_GE(std::abs(labelSum / labelCount - boxSum / boxCount), 0.3)
            << "label " << labelSum / labelCount << ", box " << boxSum / boxCount;
    }
}

TEST(PokerRoomCatalogue, EverySoundOfTheRoomIsThere)
{
    const std::vector<Asset> all = programAssets("poker");
    for (const char* name : {"manmax", "mandie", "mancall", "mandda", "manping", "mancheck", "hermax", "herdie",
                             "hercall", "herdda", "herping", "hercheck", "cardDeal", "myOrder", "alarm", "win",
                             "winSpecial"}) {
        const Asset* a = testing::findAsset(all, std::string("Sound/") + name + ".wav");
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->type, AssetType::Sound);
    }
}

TEST(PokerRoomCatalogue, CardsCoverTheirFrameAndNoTwoLookAlike)
{
    ensureGuiApplication();
    const std::vector<Asset> all = programAssets("poker");
    const Asset* cards = testing::findAsset(all, "Sprite/pokerCard.spr");
    ASSERT_NE(cards, nullptr);
    std::set<size_t> looks;
    for (const FrameSpec& f : cards->frames) {
        const QImage img = paintFrame(f);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(qAlpha(img.pixel(x, y)), 255) << "card " << f.variant << " at " << x << "," << y;
        looks.insert(qHash(QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes()))));
    }
    EXPECT_EQ(looks.size(), cards->frames.size());
}

} // namespace
} // namespace mkassets
