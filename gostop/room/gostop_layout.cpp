// The room's screen places: the layout table and the boxes of the banner,
// the reveal box, the decision popup and the result box.
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "gostop/room/gostop_room.h"
#include "gostop/room/gostop_room_assets.h"

namespace gostop {
namespace {

// Sets the fixed pixel places of the room's screen, each function filling one part of the room
// context through a pointer that must already be set. The room table is one flat array in which
// seat, slot and compression level are folded into the index, so loop bounds and index strides
// belong together. Screen place 0 is the own player at the bottom, 1 the left player and 2 the top
// player. The functions for the banner, reveal box, decision popup and result box also reset those
// to hidden, so calling one again closes what it shows.
RoomRect rect(int32_t l, int32_t t, int32_t r, int32_t b) { return RoomRect{l, t, r, b}; }

// A card-sized rectangle (42 x 64 lying, 64 x 42 standing) from its corner.
RoomRect lying(int32_t x, int32_t y) { return rect(x, y, x + 42, y + 64); }
// For the left player's revealed cards, which are stacked downwards.
RoomRect standing(int32_t x, int32_t y) { return rect(x, y, x + 64, y + 42); }

} // namespace

// Writes only places and the deck corner, no game state. Whoever reads an entry must build the
// index with the same strides as here.
void gsLayoutRoom()
{
    GostopLayout& g = *gostopRoomContext().layout;
    RoomRect* r = g.rects;
    g.deckX = 361;
    g.deckY = 247;

    // Four text lines of each seat, 18 px apart; their bottoms lie 4 px above
    // their tops, as the table has always had them.
    const RoomRect textBase[3] = {rect(252, 419, 362, 415), rect(62, 92, 172, 88), rect(288, 14, 398, 10)};
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t p = 0; p < 3; ++p) {
            RoomRect t = textBase[p];
            r[RectSeatText + 3 * j + p] = rect(t.left, t.top + 18 * j, t.right, t.bottom + 18 * j);
        }
    r[RectAvatar + 0] = rect(196, 420, 249, 483);
    r[RectAvatar + 1] = rect(6, 93, 59, 156);
    r[RectAvatar + 2] = rect(231, 15, 284, 78);
    r[RectSeatArea + 0] = rect(189, 413, 778, 569);
    r[RectSeatArea + 1] = rect(2, 86, 175, 508);
    r[RectSeatArea + 2] = rect(223, 2, 780, 157);

    // Hand slots; the other players' rows lie off the screen, and 30 px
    // further in once a result shows every hand. The top player's cards,
    // 64 rows high, start 65 rows above the screen: from 53 rows above, as
    // the left player's lie 53 columns left, their last 11 rows showed as a
    // strip over the top panel.
    for (int32_t i = 0; i < handSlots; ++i) {
        // A card is 42 px wide and the step is 43, which leaves 1 px between neighbours: own slot
        // 1 starts at 191 + 43 = 234. Each place has a block of seven entries, at offsets 0, 7 and
        // 14.
        const int32_t step = 43 * i;
        r[RectHandSlot + i] = rect(191 + step, 503, 233 + step, 567);
        r[RectHandSlot + 7 + i] = rect(-53, 185 + step, -11, 249 + step);
        r[RectHandSlot + 14 + i] = rect(413 + step, -65, 455 + step, -1);
        // The own hand is on the screen already, so its place is the same in both tables.
        r[RectHandShown + i] = r[RectHandSlot + i];
        r[RectHandShown + 7 + i] = rect(-23, 185 + step, -11, 249 + step);
        r[RectHandShown + 14 + i] = rect(413 + step, -23, 455 + step, 11);
    }
    for (int32_t k = 0; k < 4; ++k)
        r[RectOwnCounts + k] = rect(720, 495 + 16 * k, 776, 505 + 16 * k);

    // Pile slots by compression level c (the step between cards shrinks).
    const int32_t gwangStep[3] = {20, 13, 10};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t s = gwangStep[c] * i;
            const int32_t at = RectGwang + 15 * c + i;
            r[at] = lying(366 + s, 421);
            r[at + 5] = lying(100, 162 + s);
            r[at + 10] = lying(312 + s, 89);
        }
    // 27 entries a level, nine for each place. At level 2 the own player's ninth card spans 456 +
    // 80 = 536 to 578 and stays clear of the pi cards, which start at 596; at level 0 it would
    // start at 632.
    const int32_t yeolStep[3] = {22, 16, 10};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t i = 0; i < 9; ++i) {
            const int32_t s = yeolStep[c] * i;
            const int32_t at = RectYeol + 27 * c + i;
            r[at] = lying(456 + s, 421);
            r[at + 9] = lying(98, 252 + s);
            r[at + 18] = lying(402 + s, 15);
        }
    // 30 entries a level, ten for each place. The own player's tenth card ends at 456 + 90 + 42 =
    // 588 at level 2, again short of 596.
    const int32_t ttiStep[3] = {22, 15, 10};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t s = ttiStep[c] * i;
            const int32_t at = RectTti + 30 * c + i;
            r[at] = lying(456 + s, 495);
            r[at + 10] = lying(24, 252 + s);
            r[at + 20] = lying(402 + s, 89);
        }
    // Two rows of five for each place: offsets 0, 5 and 10 hold the first row, 15, 20 and 25 the
    // second. The second lies 37 px further towards the middle of the table, for example y 458
    // after 495 for the own player.
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t s = 22 * i;
        r[RectPiRows + i] = lying(596 + s, 495);
        r[RectPiRows + 5 + i] = lying(24, 392 + s);
        r[RectPiRows + 10 + i] = lying(542 + s, 89);
        r[RectPiRows + 15 + i] = lying(596 + s, 458);
        r[RectPiRows + 20 + i] = lying(61, 392 + s);
        r[RectPiRows + 25 + i] = lying(542 + s, 52);
    }
    // The third pi row, another 37 px on from the second (421 after 458), takes up to 18 cards. At
    // the tightest step the own player's last card ends at 596 + 136 + 42 = 774, inside the seat
    // area's right edge of 778.
    const int32_t piStep[3] = {22, 12, 8};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t i = 0; i < 18; ++i) {
            const int32_t s = piStep[c] * i;
            const int32_t at = RectPiLong + 54 * c + i;
            r[at] = lying(596 + s, 421);
            r[at + 18] = lying(98, 392 + s);
            r[at + 36] = lying(542 + s, 15);
        }

    // Every stack place is 54 x 75, which is 12 px wider and 11 px higher than a lying card. The
    // places surround the deck corner at 361, 247, and their order is the stack number, so
    // reordering them moves stacks on the screen.
    const RoomRect stacks[floorStackCount] = {
        rect(400, 169, 454, 244), rect(318, 169, 372, 244), rect(291, 249, 345, 324), rect(318, 328, 372, 403),
        rect(401, 328, 455, 403), rect(426, 249, 480, 324), rect(230, 171, 284, 246), rect(213, 249, 267, 324),
        rect(231, 331, 285, 406), rect(469, 334, 523, 409), rect(505, 256, 559, 331), rect(492, 175, 546, 250),
    };
    for (int32_t k = 0; k < floorStackCount; ++k)
        r[RectFloorStack + k] = stacks[k];
    r[RectTitle] = rect(9, 64, 200, 79);
    // Three marks for each place, 26 px wide and 27 px apart; the index runs by mark first, then
    // by place.
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t s = 27 * k;
        r[RectSeatMark + 3 * k + 0] = rect(189 + s, 488, 215 + s, 501);
        r[RectSeatMark + 3 * k + 1] = rect(2 + s, 161, 28 + s, 174);
        r[RectSeatMark + 3 * k + 2] = rect(223 + s, 83, 249 + s, 96);
    }
}

void gsLayoutBanner()
{
    GostopBanner& b = *gostopRoomContext().banner;
    b.state = BannerHidden;
    b.box = rect(507, 167, 717, 309);
    // The two choices are card-sized, 42 x 64, and measured from the banner's corner, so they
    // follow when the box is moved.
    b.firstChoice = rect(b.box.left + 45, b.box.top + 50, b.box.left + 87, b.box.top + 114);
    b.secondChoice = rect(b.box.left + 124, b.box.top + 50, b.box.left + 166, b.box.top + 114);
    b.choiceCards[0] = b.choiceCards[1] = noCard;
    // Given in screen coordinates and independent of the banner's box.
    b.goBox = rect(187, 198, 566, 281);
    b.goNumber = 0;
    b.goTime = 0;
}

void gsLayoutRevealBox()
{
    CardRevealBox& v = *gostopRoomContext().reveal;
    v.state = 0;
    v.seat = 0;
    v.shownTime = 0;
    // Indexed by screen place, as are the card rectangles; the left player's box is upright
    // because the cards in it stand one below the other.
    v.threeBoxes[0] = rect(413, 353, 606, 485);
    v.threeBoxes[1] = rect(121, 175, 252, 368);
    v.threeBoxes[2] = rect(413, 106, 606, 238);
    for (int32_t p = 0; p < 3; ++p)
        for (int32_t i = 0; i < 3; ++i) {
            const RoomRect& box = v.threeBoxes[p];
            // Cards are 49 px apart from the box's corner: the top player's middle card starts at
            // 413 + 9 + 49 = 471, 106 + 32 = 138.
            v.threeCardRects[p][i] = p == 1 ? standing(box.left + 10, box.top + 10 + 49 * i)
                                            : lying(box.left + 9 + 49 * i, box.top + 32);
        }
    v.fourBoxes[0] = rect(403, 413, 596, 545);
    v.fourBoxes[1] = rect(71, 175, 202, 368);
    v.fourBoxes[2] = rect(403, 61, 596, 193);
    // Unlike the three-card places, these are written as screen coordinates, so moving a four-card
    // box means changing them too.
    for (int32_t i = 0; i < 4; ++i) {
        v.fourCardRects[0][i] = lying(412 + 49 * i, 445);
        v.fourCardRects[1][i] = standing(81, 185 + 49 * i);
        v.fourCardRects[2][i] = lying(412 + 49 * i, 93);
    }
    // These two are indexed by seat number, not by screen place, as revealChongtong fills them.
    for (int32_t s = 0; s < seatCount; ++s) {
        v.seatShown[s] = 0;
        for (uint8_t& c : v.fourCards[s])
            c = noCard;
    }
    for (uint8_t& c : v.threeCards)
        c = noCard;
}

// Needs the popup's and the room's sprites loaded beforehand, since the button sizes are read from
// them.
void gsLayoutDecisionPopup()
{
    DecisionPopup& d = *gostopRoomContext().popup;
    d.state = PopupHidden;
    d.answered = 0;
    d.box = rect(516, 190, 725, 368);
    // The gaps are uneven (58 and 54 px), hence a table instead of a step.
    const int32_t cardLeft[3] = {24, 82, 136};
    for (int32_t i = 0; i < 3; ++i)
        d.cardRects[i] = rect(d.box.left + cardLeft[i], d.box.top + 64, d.box.left + cardLeft[i] + 42, d.box.top + 128);
    d.card = noCard;
    d.goNumber = 0;
    // Yes and no come from the popup's sprite, go and stop from the room's;
    // without their sprites (tests of the model alone) they stay inactive.
    const fw2d::SpriteSet& popupSprite = fw2d::mainPopup().sprite;
    const fw2d::SpriteSet& game = gsRoom().gameSprites;
    // Yes and no share the size of one popup frame, while go and stop are measured from their own
    // frames below.
    const int32_t w = fw2d::spriteFrameWidth(popupSprite, PopupFrameButtonSize);
    const int32_t h = fw2d::spriteFrameHeight(popupSprite, PopupFrameButtonSize);
    fw2d::Resources& r = fw2d::appResources();
    struct Place {
        fw2d::SpriteButton DecisionPopup::*button;
        int32_t dx;
        const fw2d::SpriteSet* sprite;
        int32_t frame;
    };
    // Yes and go share one place, no and stop the other, so only one pair can be in use at a time.
    const Place places[] = {{&DecisionPopup::yesButton, 30, &popupSprite, PopupFrameYes},
                            {&DecisionPopup::noButton, 120, &popupSprite, PopupFrameNo},
                            {&DecisionPopup::goButton, 30, &game, FrameGoButton},
                            {&DecisionPopup::stopButton, 120, &game, FrameStopButton}};
    for (const Place& p : places) {
        const int32_t x = d.box.left + p.dx;
        const int32_t y = d.box.top + 139;
        const bool fromGame = p.sprite == &game;
        const int32_t bw = fromGame ? fw2d::spriteFrameWidth(game, p.frame) : w;
        const int32_t bh = fromGame ? fw2d::spriteFrameHeight(game, p.frame) : h;
        fw2d::SpriteButton& button = d.*p.button;
        // Emptied first, so that a button whose sprite has no frames keeps nothing from an earlier
        // layout.
        button = fw2d::SpriteButton{};
        if (p.sprite->frameCount > 0)
            fw2d::buttonInit(button, fw2d::ButtonKindThreeFrame, x, y, x + bw - 1, y + bh - 1, x, y, p.sprite, p.frame,
                             r.clickSound, r.hoverSound, &fw2d::mainMouse());
    }
}

// Everything inside is an offset from the box's corner, so the whole result moves with b.box.
void gsLayoutResultBox()
{
    GostopResultBox& b = *gostopRoomContext().result;
    b.shown = 0;
    b.shownTime = 0;
    b.box = rect(190, 165, 559, 396);
    const int32_t l = b.box.left;
    const int32_t t = b.box.top;
    b.titleRect = rect(l + 9, t + 12, l + 341, t + 27);
    b.title[0] = '\0';
    b.avatarRect = rect(l + 32, t + 42, l + 86, t + 106);
    ResultWinnerBlock& w = b.winner;
    w.scoreRect = rect(l + 134, t + 46, l + 274, t + 61);
    // Left and right edges from the box's left; the flags differ in width, so they cannot come
    // from a step.
    const int32_t winnerFlags[4][2] = {{134, 161}, {167, 194}, {200, 248}, {254, 302}};
    for (int32_t k = 0; k < 4; ++k)
        w.flagRects[k] = rect(l + winnerFlags[k][0], t + 67, l + winnerFlags[k][1], t + 80);
    w.multiplierRect = rect(l + 295, t + 67, l + 359, t + 80);
    w.moneyRect = rect(l + 134, t + 88, l + 274, t + 103);
    // The other seats' flags are stored in the order of their meanings.
    const int32_t otherFlags[3][2] = {{134, 161}, {200, 227}, {167, 194}};
    for (int32_t o = 0; o < 2; ++o) {
        ResultOtherBlock& ob = b.others[o];
        // The second loser's block is the first one moved 57 px down: its name starts at 165 + 114
        // + 57 = 336.
        const int32_t row = 57 * o;
        ob.nameRect = rect(l + 17, t + 114 + row, l + 124, t + 129 + row);
        ob.scoreRect = rect(l + 134, t + 114 + row, l + 274, t + 129 + row);
        for (int32_t k = 0; k < 3; ++k)
            ob.flagRects[k] = rect(l + otherFlags[k][0], t + 132 + row, l + otherFlags[k][1], t + 145 + row);
        ob.multiplierRect = rect(l + 295, t + 114 + row, l + 359, t + 129 + row);
        ob.moneyRect = rect(l + 134, t + 150 + row, l + 274, t + 165 + row);
    }
}

} // namespace gostop
