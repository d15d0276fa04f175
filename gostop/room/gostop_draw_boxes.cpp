// The boxes over the table: the reveal box, the banner, the decision popup
// and the result box. The reveal box, the go banner and the result box end
// themselves while drawn.
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "gostop/cards/card_code.h"
#include "gostop/cards/table_model.h"
#include "gostop/room/gostop_draw.h"
#include "gostop/room/gostop_room_assets.h"
#include "shared2d/room/room_functions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gostop {
namespace {

// Draws the boxes that lie over the table from records in the room context, which other code
// fills. Each public function first checks that its box applies. The reveal box and the result box
// then run their timer, which may close them, and so look at their state again before drawing.
// Frames are often chosen by adding a state or a number to a base frame, so the order of the
// states and the order of the sprite frames belong together. The helpers at the top supply the
// shadows, the translucent look and the flag rows of the result box.
constexpr int32_t numberFrames = 6;  // the go numbers the sprite holds


// Twice at half strength.
void halfTwice(const fw2d::SpriteSet& set, int32_t x, int32_t y, int32_t frame)
{
    // Two half blends leave a quarter of the background: a value of 200 over 0 gives 100, then
    // 150.
    fw2d::spriteDrawHalf(set, x, y, frame);
    fw2d::spriteDrawHalf(set, x, y, frame);
}

// The shadow is an L of two strips. For a box from 100 to 200 across and a depth of 15, the right
// strip covers 201 to 215 and the lower one 115 to 200, so the corner is not darkened twice.
void shadow(const RoomRect& b, int32_t depth, int32_t inset)
{
    fw2d::blendRect(b.right + 1, b.top + inset, b.right + depth, b.bottom + inset, 0);
    fw2d::blendRect(b.left + depth, b.bottom + 1, b.right, b.bottom + inset, 0);
}

// Keeps a number within the frames 0 to 5: 7 becomes 5 and -1 becomes 0.
int32_t limitedNumber(int32_t n) { return std::clamp(n, 0, numberFrames - 1); }

// A text with its shadow one pixel right and down.
void shadowed(int32_t x, int32_t y, const char* text, uint8_t r, uint8_t g, uint8_t b)
{
    // The shadow has to come first, or it would cover the text.
    fw2d::drawTextColour(64, 64, 64);
    fw2d::drawTextAt(x + 1, y + 1, text);
    fw2d::drawTextColour(r, g, b);
    fw2d::drawTextAt(x, y, text);
}

void shadowedRight(int32_t right, int32_t y, const char* text)
{
    fw2d::drawTextColour(64, 64, 64);
    fw2d::drawTextRight(right + 1, y + 1, text);
    fw2d::drawTextColour(218, 218, 218);
    fw2d::drawTextRight(right, y, text);
}

void winnerFlags(const GostopResultBox& box)
{
    const int32_t x = box.box.left;
    const int32_t y = box.box.top + 67;
    const int32_t* f = box.winner.flags;
    // This flag stands alone and suppresses the others. The remaining flags each have a fixed
    // column, so a missing one leaves a gap.
    if (f[WinnerFlagChongtong] == 1) {
        fw2d::spriteDraw(gsGameSprites(), x + 134, y, FrameChongtong);
        return;
    }
    if (f[WinnerFlagSecond] == 1)
        fw2d::spriteDraw(gsGameSprites(), x + 134, y, FrameBadgeDeclared);
    if (f[WinnerFlagGoCount] != 0) {
        fw2d::spriteDraw(gsGameSprites(), x + 167, y, FrameBadgeGo);
        // The range here is 1 to 6, unlike limitedNumber's 0 to 5, because a count of zero draws
        // no badge at all. A count of 8 shows the frame for 6.
        fw2d::spriteDraw(gsGameSprites(), x + 169, y + 1, FrameBadgeDigit + std::clamp(f[WinnerFlagGoCount], 1, numberFrames));
    }
    if (f[WinnerFlagFirst] == 1)
        fw2d::spriteDraw(gsGameSprites(), x + 200, y, FrameWinnerFirstFlag);
    if (f[WinnerFlagThird] == 1)
        fw2d::spriteDraw(gsGameSprites(), x + 254, y, FrameWinnerThirdFlag);
}

void otherFlags(const GostopResultBox& box, int32_t block)
{
    const int32_t x = box.box.left;
    // The blocks lie 57 pixels apart, the same step gsDrawResultBox uses for their names and
    // money.
    const int32_t y = box.box.top + (block == 0 ? 132 : 189);
    const int32_t* f = box.others[block].flags;
    // Only the second block is tested for this flag. It, chongtong and no-capture are tried in
    // this order, and the first one found is shown alone at the left column.
    if (block == 1 && f[OtherFlagDisconnected] == 1) {
        fw2d::spriteDraw(gsGameSprites(), x + 134, y, FrameDisconnected);
        return;
    }
    if (f[OtherFlagChongtong] == 1) {
        fw2d::spriteDraw(gsGameSprites(), x + 134, y, FrameChongtong);
        return;
    }
    if (f[OtherFlagNoCapture] == 1) {
        fw2d::spriteDraw(gsGameSprites(), x + 134, y, FrameNoCapture);
        return;
    }
    if (f[OtherFlagFirst] == 1)
        fw2d::spriteDraw(gsGameSprites(), x + 134, y, FrameLoserFirstFlag);
    if (f[OtherFlagThird] == 1)
        fw2d::spriteDraw(gsGameSprites(), x + 167, y, FrameLoserThirdFlag);
    if (f[OtherFlagSecond] == 1)
        fw2d::spriteDraw(gsGameSprites(), x + 200, y, FrameLoserSecondFlag);
}

// The cards a question about three cards of one month is about: `card` and
// the first two other cards of its month in the own hand (which may hold
// all four), in hand order. How many there are.
int32_t threeOfMonthInHand(uint8_t card, uint8_t (&out)[3])
{
    const GostopRoom& room = gsRoom();
    if (!validSeat(room.ownSeat))
        return 0;
    const GostopSeat& own = room.seats[room.ownSeat];
    int32_t n = 0;
    // Limiting the others to two keeps a place for the asked card. With four of the month in hand
    // and the asked card last, the first two are taken, the third is skipped and the asked card
    // still gets in.
    int32_t others = 0;
    for (int32_t i = 0; i < std::clamp(own.handCount, 0, handSlots) && n < 3; ++i) {
        const uint8_t code = own.hand[i];
        if (code == card) {
            out[n++] = code;
        } else if (sameMonth(code, card) && others < 2) {
            out[n++] = code;
            ++others;
        }
    }
    return n;
}

} // namespace

void gsDrawRevealBox()
{
    CardRevealBox& v = *gostopRoomContext().reveal;
    if (!gsPlaying() || v.state == 0)
        return;
    // The timer may close the box, so the state is tested again below.
    gsRevealBoxTimer();
    if (v.state == 0)
        return;
    const fw2d::SpriteSet& cards = gsRoom().cardSprites;
    // State 1 shows three cards of a single seat; any other open state shows four cards for every
    // seat marked in seatShown.
    if (v.state == 1) {
        if (!validSeat(uint32_t(v.seat)))
            return;
        // The seat is valid here, so the position can index the box tables. Position 1 has its own
        // upright box frame, and the cards use the set of the same position.
        const int32_t p = gsPosition(v.seat);
        const RoomRect& box = v.threeBoxes[p];
        halfTwice(gsGameSprites(), box.left, box.top, p == 1 ? FrameRevealStanding : FrameRevealLying);
        for (int32_t i = 0; i < 3; ++i)
            halfTwice(cards, v.threeCardRects[p][i].left, v.threeCardRects[p][i].top,
                      cardSpriteFrame(v.threeCards[i], cardSetOfPosition(p)));
        return;
    }
    for (int32_t seat = 0; seat < seatCount; ++seat) {
        if (!v.seatShown[seat])
            continue;
        const int32_t p = gsPosition(seat);
        const RoomRect& box = v.fourBoxes[p];
        halfTwice(gsGameSprites(), box.left, box.top, p == 1 ? FrameChongtongStanding : FrameChongtongLying);
        for (int32_t i = 0; i < 4; ++i)
            halfTwice(cards, v.fourCardRects[p][i].left, v.fourCardRects[p][i].top,
                      cardSpriteFrame(v.fourCards[seat][i], cardSetOfPosition(p)));
    }
}

void gsDrawBanner()
{
    GostopBanner& b = *gostopRoomContext().banner;
    if (!gsPlaying())
        return;
    switch (b.state) {
    case BannerOwnFloorChoice: {
        shadow(b.box, 15, 15);
        fw2d::spriteDraw(gsGameSprites(), b.box.left, b.box.top, FrameFloorChoiceBox);
        gsDrawCard(b.firstChoice.left, b.firstChoice.top, b.choiceCards[0], 0);
        gsDrawCard(b.secondChoice.left, b.secondChoice.top, b.choiceCards[1], 0);
        // The cards stop reacting to the pointer while a page lies over the room.
        if (shared2d::roomNoPopupPage()) {
            const int32_t pulse = int32_t(fw2d::pingPongFrame(gsPulseMs, gsPulseFrames, 0));
            for (const RoomRect* r : {&b.firstChoice, &b.secondChoice})
                if (gsMouseIn(*r)) {
                    fw2d::spriteDrawBlend(gsGameSprites(), r->left, r->top, FramePulse + pulse, 5);
                    break;
                }
        }
        break;
    }
    case BannerOtherFloorChoice:
    case BannerOtherDoublePi:
    case BannerOtherGoStop:
        // The distance from the first of these states selects the frame, so the three states and
        // their frames must keep the same order.
        halfTwice(gsGameSprites(), b.goBox.left, b.goBox.top, FrameOtherFloorChoice + (b.state - BannerOtherFloorChoice));
        break;
    case BannerGo:
        // The banner ends here, and is still drawn this once.
        gsGoBannerTimer();
        halfTwice(gsGameSprites(), b.goBox.left, b.goBox.top, FrameGoBanner);
        fw2d::spriteDraw(gsGameSprites(), b.goBox.left + 54, b.goBox.top + 27, FrameGoBannerNumber + limitedNumber(b.goNumber));
        break;
    default: break;
    }
}

void gsDrawDecisionPopup()
{
    // The question is shown only in the own turn, but the popup's state is left as it is when the
    // turn is elsewhere.
    DecisionPopup& d = *gostopRoomContext().popup;
    if (!gsOwnTurn() || d.state == PopupHidden)
        return;
    shadow(d.box, 17, 17);
    // State 1 takes FrameDecisionBox itself and each higher state the next frame. PopupHidden has
    // already returned, so it never reaches this subtraction.
    fw2d::spriteDraw(gsGameSprites(), d.box.left, d.box.top, FrameDecisionBox + (d.state - 1));
    const RoomRect& middle = d.cardRects[1];
    switch (d.state) {
    case PopupDeclareThree:
    case PopupPlayThree: {
        uint8_t cards[3];
        // Only the first n entries of cards are filled, so the loop must stop at n even where the
        // box has room for three.
        const int32_t n = threeOfMonthInHand(d.card, cards);
        for (int32_t i = 0; i < n; ++i)
            gsDrawCard(d.cardRects[i].left, d.cardRects[i].top, cards[i], 0);
        fw2d::buttonDraw(d.yesButton);
        fw2d::buttonDraw(d.noButton);
        break;
    }
    case PopupDoublePi:
        // This question concerns a single card, which takes the middle of the three card places.
        gsDrawCard(middle.left, middle.top, sakeCup, 0);
        fw2d::buttonDraw(d.yesButton);
        fw2d::buttonDraw(d.noButton);
        break;
    case PopupGoStop:
        fw2d::spriteDraw(gsGameSprites(), d.box.left + 17, d.box.top + 62, FrameGoQuestionNumber + limitedNumber(d.goNumber));
        fw2d::buttonDraw(d.goButton);
        fw2d::buttonDraw(d.stopButton);
        break;
    default: break;
    }
}

void gsDrawResultBox()
{
    GostopResultBox& box = *gostopRoomContext().result;
    if (gsRoom().gameRunning != 1 || !box.shown)
        return;
    // The timer may take the box down, hence the second test of shown.
    gsResultBoxTimer();
    if (!box.shown)
        return;
    const RoomRect& b = box.box;
    // The same L-shaped shadow as in shadow(), with a depth of 20 and an inset of 15.
    fw2d::blendRect(b.right + 1, b.top + 15, b.right + 20, b.bottom + 15, 0);
    fw2d::blendRect(b.left + 20, b.bottom + 1, b.right, b.bottom + 15, 0);
    fw2d::spriteDraw(gsGameSprites(), b.left, b.top, FrameResultBox);
    fw2d::selectFont(fw2d::appFonts().bold16);
    const uint16_t* a = box.winnerAvatar;
    // 0xFFFF in the entry passed as the face means that there is no avatar to draw. Entry 5 is not
    // passed on; the accessory comes from entry 6.
    if (a[2] != 0xFFFF) {
        const RoomRect& r = box.avatarRect;
        // One is added because the clip's right and bottom lie just past the last pixel drawn,
        // while avatarRect includes its edges.
        const fw2d::ClipRect clip{r.left, r.top, r.right + 1, r.bottom + 1};
        fw2d::spriteClipRect() = clip;
        fw2d::frameClipRect() = clip;
        fw2d::drawAvatar(r.left + (r.right - r.left) / 2, r.top + 49, a[0], a[1], a[2], a[3], a[4], a[6]);
    }
    // The title centred by nine pixels a byte.
    const RoomRect& t = box.titleRect;
    const int32_t x = t.left + (t.right - t.left - 9 * int32_t(std::strlen(box.title))) / 2;
    fw2d::drawTextColour(40, 40, 40);
    fw2d::drawTextAt(x + 1, t.top + 1, box.title);
    fw2d::drawTextColour(248, 128, 40);
    fw2d::drawTextAt(x, t.top, box.title);

    // The title needed the larger font; everything below is laid out for this one.
    fw2d::selectFont(fw2d::appFonts().bold14);
    shadowed(b.left + 134, b.top + 46, box.winner.scoreText, 218, 218, 218);
    winnerFlags(box);
    shadowedRight(b.left + 359, b.top + 67, box.winner.multiplierText);
    shadowed(b.left + 134, b.top + 88, box.winner.moneyText, 218, 218, 64);
    for (int32_t k = 0; k < 2; ++k) {
        const ResultOtherBlock& o = box.others[k];
        // The second block repeats the first 57 pixels lower: names at 114 and 171, money at 150
        // and 207. otherFlags works out its own height from k, so row is not passed to it.
        const int32_t row = 57 * k;
        shadowedRight(b.left + 124, b.top + 114 + row, o.nameText);
        otherFlags(box, k);
        shadowed(b.left + 134, b.top + 150 + row, o.moneyText, 218, 218, 218);
    }
}

} // namespace gostop
