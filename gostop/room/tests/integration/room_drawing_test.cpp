// The room's frame by sprite and fill pixels at the layout's places (never
// glyphs): what is drawn before the player has a seat, the timed displays on
// both sides of their times, bonus cards on one stack, the floor card under
// the pointer, the result box's flag frames, and the buttons and hovers
// that only show without a page. No frame beyond a placeholder set is ever
// asked for (the blitters would write a sprite debug file).
#include "framework2d/channel/channel_data.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "gostop/room/gostop_draw.h"
#include "gostop/room/gostop_room_assets.h"
#include "gostop/room/tests/integration/gostop_road_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace gostop {
namespace {

// A frame drawn alone into a scratch target: the pixels it covers.
struct FramePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
    static constexpr uint16_t uncovered = 0x8000;  // never a 5-5-5 pixel
};

FramePixels renderFrame(const fw2d::SpriteSet& set, int32_t frame)
{
    FramePixels out;
    out.width = fw2d::spriteFrameWidth(set, frame);
    out.height = fw2d::spriteFrameHeight(set, frame);
    out.pixels.assign(size_t(out.width * out.height), FramePixels::uncovered);
    fw2d::DrawTarget& target = fw2d::drawTarget();
    const fw2d::DrawTarget kept = target;
    target.pixels = out.pixels.data();
    target.pitch = out.width;
    target.height = out.height;
    fw2d::spriteDraw(set, 0, 0, frame);
    target = kept;
    return out;
}

class GostopRoomDrawing : public GostopRoadFixture {
protected:
    GostopRoom& r() { return *room(); }
    GostopRoomContext& c() { return gostopRoomContext(); }
    const fw2d::SpriteSet& game() { return r().gameSprites; }
    const fw2d::SpriteSet& cards() { return r().cardSprites; }

    // The share of the frame's covered pixels (the leftmost `visibleWidth`
    // columns) that the back buffer shows with its corner at (x, y).
    double shown(const fw2d::SpriteSet& set, int32_t frame, int32_t x, int32_t y, int32_t visibleWidth = 1000)
    {
        const FramePixels f = renderFrame(set, frame);
        int compared = 0, same = 0;
        for (int32_t row = 0; row < f.height; ++row)
            for (int32_t col = 0; col < f.width && col < visibleWidth; ++col) {
                const uint16_t want = f.pixels[size_t(row * f.width + col)];
                if (want == FramePixels::uncovered || x + col < 0 || y + row < 0 || x + col >= 788 || y + row >= 572)
                    continue;
                ++compared;
                same += d->pixel(x + col, y + row) == want;
            }
        return compared ? double(same) / compared : 0.0;
    }
    bool frameAt(const fw2d::SpriteSet& set, int32_t frame, int32_t x, int32_t y, int32_t visibleWidth = 1000)
    {
        return shown(set, frame, x, y, visibleWidth) == 1.0;
    }
    bool cardAt(int32_t x, int32_t y, uint8_t code, int32_t visibleWidth = 1000)
    {
        return frameAt(cards(), cardSpriteFrame(code, 0), x, y, visibleWidth);
    }
    // The board's own pixels in a rectangle.
    bool boardOnly(const RoomRect& rect)
    {
        const fw2d::BoardImage& board = r().boardImage;
        for (int32_t y = std::max(rect.top, 0); y <= std::min(rect.bottom, 571); ++y)
            for (int32_t x = std::max(rect.left, 0); x <= std::min(rect.right, 787); ++x)
                if (d->pixel(x, y) != board.pixels[size_t(y * board.width + x)])
                    return false;
        return true;
    }
    void draw() { gsDrawRoom(); }
    void playing()
    {
        r().gameRunning = 1;
        r().gamePhase = PhasePlaying;
        r().currentPlayer = 0;
    }
};

TEST_F(GostopRoomDrawing, BeforeASeatOnlyTheBoardChatTitlePopupAndButtons)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    r().ownSeat = noSeat;
    d->moveMouse(5, 5);
    draw();
    const GostopLayout& g = gsLayout();
    for (int32_t p = 0; p < seatCount; ++p) {
        EXPECT_TRUE(boardOnly(g.rects[RectAvatar + p])) << "seat " << p;
        EXPECT_TRUE(boardOnly(g.rects[RectHandSlot + 7 * p + 2])) << "hand " << p;
    }
    for (int32_t k = 0; k < floorStackCount; ++k)
        EXPECT_TRUE(boardOnly(g.rects[RectFloorStack + k])) << "stack " << k;
    EXPECT_TRUE(boardOnly(RoomRect{361, 247, 400, 300})) << "the deck";
    // The buttons still answer the pointer.
    d->moveMouse(700, 395);
    draw();
    EXPECT_TRUE(frameAt(game(), FrameLeaveButton, 681, 387));
}

// While the hands are hidden the other players' cards lie wholly off the
// screen: no strip of the top player's hand shows above its panel.
TEST_F(GostopRoomDrawing, HiddenHandsLieWhollyOffTheScreen)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(r().seats[(r().ownSeat + 2) % seatCount].handCount, 0);
    ASSERT_EQ(r().showAllHands, 0);
    d->moveMouse(5, 5);
    draw();
    const GostopLayout& g = gsLayout();
    for (int32_t p = 1; p < seatCount; ++p)
        for (int32_t i = 0; i < handSlots; ++i) {
            const RoomRect& slot = g.rects[RectHandSlot + 7 * p + i];
            EXPECT_TRUE(slot.right < 0 || slot.bottom < 0) << "seat " << p << " slot " << i << " reaches the screen";
        }
    EXPECT_TRUE(boardOnly(RoomRect{413, 0, 413 + 43 * handSlots, 1})) << "the top edge shows the board";
}

// The turn mark at the corner of the seat whose turn it is shows whole:
// the avatar, the texts and the hand drawn after it leave it uncovered.
TEST_F(GostopRoomDrawing, TheOwnTurnMarkShowsWhole)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    d->moveMouse(5, 5);
    draw();
    const RoomRect& area = gsLayout().rects[RectSeatArea];
    EXPECT_TRUE(frameAt(game(), FrameTurnMarker, area.left, area.top))
        << int(100 * shown(game(), FrameTurnMarker, area.left, area.top)) << "% of the mark shows";
}

// The floor hint over an own card leaves the card's month label readable:
// "10월" to "12월" reach 28 columns into the card's top left.
TEST_F(GostopRoomDrawing, TheFloorHintLeavesTheMonthLabelReadable)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(r().hintsOn, 1);
    d->moveMouse(5, 5);
    draw();
    const GostopSeat& own = r().seats[r().ownSeat];
    int hinted = 0;
    for (int32_t j = 0; j < own.handCount; ++j) {
        const uint8_t code = own.hand[j];
        if (isBonusCard(code) || gsFloorStackOfMonth(r(), code) == noSeat)
            continue;
        ++hinted;
        const RoomRect& slot = gsLayout().rects[RectHandSlot + j];
        EXPECT_TRUE(cardAt(slot.left, slot.top, code, 29)) << "card " << j << " of month " << (code >> 4) + 1;
    }
    EXPECT_GT(hinted, 0) << "no card of the hand has its month on the floor";
}

TEST_F(GostopRoomDrawing, TheTimedDisplaysEndThemselves)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    playing();
    d->moveMouse(5, 5);
    const uint32_t start = d->clock().now();
    CardRevealBox& v = *c().reveal;
    v.state = 1;
    v.seat = 0;
    v.shownTime = start;
    struct Step {
        uint32_t at;
        bool reveal;
        bool go;
        uint16_t inGame;
        bool result;
    };
    // go: the banner is still up after the frame (at 3000 ms it is drawn once more and ends).
    const Step steps[] = {{2249, true, true, 1, true},  {2250, true, true, 0, true},  {2999, true, true, 0, true},
                          {3000, false, false, 0, true}, {4499, false, false, 0, true}, {4500, false, false, 0, false}};
    // A corner of the reveal box that neither the result box nor its shadow covers.
    const RoomRect revealCorner{585, 420, 600, 480};
    GostopBanner& b = *c().banner;
    b.state = BannerGo;
    b.goTime = start;
    b.goNumber = 0;
    GostopResultBox& box = *c().result;
    box.shown = 1;
    box.shownTime = start;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        d->clock().set(start + s.at);
        r().inGame = s.at < 2250 ? 1 : r().inGame;
        draw();
        // The result box is drawn over the others: what shows of them is
        // checked only where it does not cover them.
        EXPECT_EQ(v.state != 0, s.reveal);
        EXPECT_EQ(boardOnly(revealCorner), !s.reveal);
        EXPECT_EQ(b.state == BannerGo, s.go);
        EXPECT_EQ(r().inGame, s.inGame);
        EXPECT_EQ(frameAt(game(), FrameResultBox, box.box.left, box.box.top, 9), s.result);
    }
}

TEST_F(GostopRoomDrawing, BonusCardsOnOneStackInPlaceOrderAndTheHoveredCardOnTop)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    playing();
    std::memset(r().floorCounts, 0, sizeof r().floorCounts);
    const RoomRect& stack = gsLayout().rects[RectFloorStack + 5];
    // Recorded out of code order: places 2, 0, 1.
    r().floorBonusStack[0] = 5;
    r().floorBonusPlace[0] = 2;
    r().floorBonusStack[1] = 5;
    r().floorBonusPlace[1] = 0;
    r().floorBonusStack[2] = 5;
    r().floorBonusPlace[2] = 1;
    d->moveMouse(5, 5);
    draw();
    EXPECT_TRUE(cardAt(stack.left, stack.top, 0xC1, 11));
    EXPECT_TRUE(cardAt(stack.left + 11, stack.top + 9, 0xC2, 11));
    EXPECT_TRUE(cardAt(stack.left + 22, stack.top + 18, 0xC0));

    // Two cards on stack 0; the pointer over the lower one's hidden part.
    std::memset(r().floorBonusStack, noStack, sizeof r().floorBonusStack);
    r().floorCounts[0] = 2;
    r().floorCards[0][0] = 0x40;
    r().floorCards[1][0] = 0x41;
    const RoomRect& s0 = gsLayout().rects[RectFloorStack];
    d->moveMouse(s0.left + 25, s0.top + 30);
    draw();
    EXPECT_TRUE(cardAt(s0.left, s0.top, 0x40)) << "the hovered card on top";
    d->moveMouse(5, 5);
    draw();
    EXPECT_TRUE(cardAt(s0.left + 11, s0.top + 9, 0x41));
    EXPECT_FALSE(cardAt(s0.left, s0.top, 0x40)) << "for that frame only";
}

TEST_F(GostopRoomDrawing, TheResultBoxFlagFrames)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    playing();
    d->moveMouse(5, 5);
    GostopResultBox& box = *c().result;
    struct Row {
        const char* what;
        std::function<void(GostopResultBox&)> set;
        // Frame, x and y from the box's corner, and the columns that show
        // (a digit is drawn over the go badge); 0: all of them.
        std::vector<std::array<int32_t, 4>> frames;
        std::vector<std::array<int32_t, 4>> absent;
    };
    const Row rows[] = {
        {"the winner's flags and go count",
         [](GostopResultBox& b) {
             b.winner.flags[WinnerFlagSecond] = 1;
             b.winner.flags[WinnerFlagGoCount] = 3;
             b.winner.flags[WinnerFlagFirst] = 1;
             b.winner.flags[WinnerFlagThird] = 1;
         },
         {{FrameBadgeDeclared, 134, 67}, {FrameBadgeGo, 167, 67, 2}, {FrameWinnerFirstFlag, 200, 67},
          {FrameWinnerThirdFlag, 254, 67}},
         {}},
        {"a chongtong winner shows that alone",
         [](GostopResultBox& b) {
             b.winner.flags[WinnerFlagChongtong] = 1;
             b.winner.flags[WinnerFlagFirst] = 1;
         },
         {{FrameChongtong, 134, 67}},
         {{FrameWinnerFirstFlag, 200, 67}}},
        {"the losers' flags",
         [](GostopResultBox& b) {
             b.others[0].flags[OtherFlagFirst] = 1;
             b.others[0].flags[OtherFlagThird] = 1;
             b.others[1].flags[OtherFlagSecond] = 1;
         },
         {{FrameLoserFirstFlag, 134, 132}, {FrameLoserThirdFlag, 167, 132}, {FrameLoserSecondFlag, 200, 189}},
         {}},
        {"marks before flags: broken connection, chongtong, no capture",
         [](GostopResultBox& b) {
             b.others[0].flags[OtherFlagNoCapture] = 1;
             b.others[0].flags[OtherFlagFirst] = 1;
             b.others[1].flags[OtherFlagDisconnected] = 1;
             b.others[1].flags[OtherFlagChongtong] = 1;
         },
         {{FrameNoCapture, 134, 132}, {FrameDisconnected, 134, 189}},
         {{FrameLoserFirstFlag, 134, 132}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        box.shown = 1;
        box.shownTime = d->clock().now();
        std::fill(std::begin(box.winner.flags), std::end(box.winner.flags), 0);
        for (ResultOtherBlock& o : box.others)
            std::fill(std::begin(o.flags), std::end(o.flags), 0);
        row.set(box);
        draw();
        for (const auto& f : row.frames)
            EXPECT_TRUE(frameAt(game(), f[0], box.box.left + f[1], box.box.top + f[2], f[3] ? f[3] : 1000))
                << "frame " << f[0];
        for (const auto& f : row.absent)
            EXPECT_FALSE(frameAt(game(), f[0], box.box.left + f[1], box.box.top + f[2])) << "frame " << f[0];
    }
}

// The questions about three cards of one month show those cards from the
// own hand, in hand order, in the box's three card places; the card played
// is always among them.
TEST_F(GostopRoomDrawing, TheThreeCardQuestionsShowTheCardsOfTheMonth)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    playing();
    d->moveMouse(5, 5);
    struct Case {
        const char* what;
        int32_t state;
        std::array<uint8_t, handSlots> hand;
        uint8_t card;
        std::array<uint8_t, 3> shown;
    };
    const Case cases[] = {
        {"declare, the first of the month chosen", PopupDeclareThree, {0x10, 0x20, 0x21, 0x23, 0x51, 0x62, 0x93}, 0x20,
         {0x20, 0x21, 0x23}},
        {"declare, the last of the month chosen", PopupDeclareThree, {0x10, 0x20, 0x21, 0x23, 0x51, 0x62, 0x93}, 0x23,
         {0x20, 0x21, 0x23}},
        {"declare with four of the month, the last chosen", PopupDeclareThree,
         {0x02, 0x40, 0x41, 0x42, 0x43, 0x71, 0xB0}, 0x43, {0x40, 0x41, 0x43}},
        {"play the three at once", PopupPlayThree, {0x31, 0x52, 0x80, 0x81, 0x83, 0xA0, 0xC1}, 0x81,
         {0x80, 0x81, 0x83}},
    };
    GostopSeat& own = r().seats[r().ownSeat];
    DecisionPopup& popup = *c().popup;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::copy(k.hand.begin(), k.hand.end(), own.hand);
        own.handCount = handSlots;
        own.playsLeft = handSlots;
        popup.state = k.state;
        popup.card = k.card;
        draw();
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(cardAt(popup.cardRects[i].left, popup.cardRects[i].top, k.shown[size_t(i)]))
                << "place " << i << " shows card " << std::hex << int(k.shown[size_t(i)]);
    }
}

TEST_F(GostopRoomDrawing, NoButtonsOrHoverWhileAPageIsUp)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    playing();
    r().playSent = 0;
    r().hintsOn = 0;  // no hint marks: only the pulse may change the card
    const RoomRect& slot = gsLayout().rects[RectHandSlot + 1];
    for (bool page : {false, true}) {
        SCOPED_TRACE(page);
        fw2d::popupShow(fw2d::mainPopup(), page ? GostopPageSystem : GostopPageNone);
        d->moveMouse(700, 395);
        draw();
        EXPECT_EQ(frameAt(game(), FrameLeaveButton, 681, 387), !page) << "the leave button's hover";
        d->moveMouse(slot.left + 5, slot.top + 5);
        draw();
        // The pulse is blended over the card: where it draws, the card's pixels change.
        const uint8_t code = r().seats[0].hand[1];
        EXPECT_EQ(cardAt(slot.left, slot.top, code, 42), page) << "the hand card's hover pulse";
    }
    fw2d::popupShow(fw2d::mainPopup(), GostopPageNone);
}

TEST_F(GostopRoomDrawing, TheSeatPanelsMoneyLineIsDrawnInTheTwelvePixelBoldFont)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    r().gameRunning = 0;  // no turn marker, hints or deck near the panel
    r().seats[r().ownSeat].money = 300000;
    d->moveMouse(5, 5);
    draw();
    // The own seat's money line: right-aligned at its rectangle, 3 px higher.
    const RoomRect& line = gsLayout().rects[RectSeatText + 9];
    const RoomRect area{line.right - 110, line.top - 3, line.right, line.top - 3 + 16};
    auto whitePixels = [&] {
        std::vector<bool> white;
        for (int32_t y = area.top; y <= area.bottom; ++y)
            for (int32_t x = area.left; x <= area.right; ++x)
                white.push_back(d->pixel(x, y) == 0x7FFF);
        return white;
    };
    const std::vector<bool> drawn = whitePixels();
    // The same line on the bare board in each bold font, for comparison.
    char money[48];
    const std::size_t n = fw2d::formatMoneyHundreds(money, 300000);
    std::snprintf(money + n, sizeof money - n, "%s", plat::cp949("원").c_str());
    auto lineIn = [&](plat::HFONT font) {
        fw2d::drawBegin();
        fw2d::drawDC()->setBkMode(plat::TRANSPARENT);
        fw2d::imageBlit(r().boardImage);
        fw2d::selectFont(font);
        fw2d::drawTextColour(255, 255, 255);
        fw2d::drawTextRight(line.right, area.top, money);
        fw2d::drawEnd();
        return whitePixels();
    };
    const std::vector<bool> bold12 = lineIn(fw2d::appFonts().bold12);
    const std::vector<bool> bold14 = lineIn(fw2d::appFonts().bold14);
    ASSERT_NE(bold12, bold14) << "the two fonts draw the line apart";
    EXPECT_EQ(drawn, bold12);
}

} // namespace
} // namespace gostop
