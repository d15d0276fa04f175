// The table: the seats' panels, the floor, the piles, the hands, the deck,
// the own pile counts, the seats' badges, the hints over the own hand and
// the declare button.
#include "framework2d/channel/channel_data.h"
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "gostop/room/gostop_draw.h"
#include "gostop/room/gostop_room_assets.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_functions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace gostop {
namespace {

// The sprite holds digits up to this count.
constexpr int32_t badgeDigits = 6;

// Draws the table from the room's records, working in display positions where 0 is the own seat.
// The seat loops turn a position into a seat with seatAtPosition and skip empty seats, and the
// position then picks the layout rectangle and the card set. Counts that index cards or places are
// clamped to their arrays first. gsDrawPiles puts down the floor, the captured piles, the hands,
// the deck and the counts in that order, leaving out piles and an own hand that an animation is
// moving. Badges, hints and the declare button are separate steps of the frame.
LinePoint rectPoint(int32_t rect) { return gsRectPoint(rect); }

// The own seat is tested first, because gsFindThreeOfMonth is handed that seat.
bool ownHoldsThree()
{
    const GostopRoom& room = gsRoom();
    return gsHasOwnSeat() && gsFindThreeOfMonth(room, room.ownSeat) != noCard;
}

void clipTo(const RoomRect& r)
{
    // Right and bottom one past the box.
    const fw2d::ClipRect clip{r.left, r.top, r.right + 1, r.bottom + 1};
    fw2d::spriteClipRect() = clip;
    fw2d::frameClipRect() = clip;
}

// ---- the floor ----

struct FloorCard {
    // The top left corner, already shifted for the card's depth in its stack.
    LinePoint at;
    uint8_t code;
};

// Every card on the floor in drawing order, held without an allocation (the
// floor is drawn every frame): each stack's levels and the bonus cards.
struct FloorCards {
    // Room for every stack at full height plus all bonus cards, which is the most that stackCards
    // can add.
    std::array<FloorCard, floorStackCount * stackLevels + bonusCardCount> cards;
    // Only the entries below count are filled; readers must not go by the size of the array.
    size_t count = 0;
    // A card beyond the capacity is dropped.
    void add(const FloorCard& c)
    {
        if (count < cards.size())
            cards[count++] = c;
    }
};

// Every card of a stack in drawing order, the recorded bonus cards at their places.
void stackCards(int32_t stack, FloorCards& out)
{
    const GostopRoom& room = gsRoom();
    std::array<std::pair<int32_t, uint8_t>, bonusCardCount> bonus;
    size_t bonusCount = 0;
    // Slot k stands for the bonus card firstBonusCard + k, so the slot number alone gives the
    // code.
    for (int32_t k = 0; k < bonusCardCount; ++k)
        if (room.floorBonusStack[k] == stack)
            bonus[bonusCount++] = {room.floorBonusPlace[k], uint8_t(firstBonusCard + k)};
    // Pairs sort by place and then by code. The merge below looks only at the next bonus card, so
    // the places must ascend.
    std::sort(bonus.begin(), bonus.begin() + std::min(bonusCount, bonus.size()));
    const LinePoint corner = rectPoint(RectFloorStack + stack);
    // The clamp keeps level inside floorCards, whose first index is the level and second the
    // stack.
    const int32_t levels = std::clamp(room.floorCounts[stack], 0, stackLevels);
    int32_t level = 0;
    size_t nextBonus = 0;
    // Merges both lists by depth d. With month cards A and B and a bonus card at place 1, the
    // order is A, bonus, B. When the month cards run out, a bonus card recorded at place 5 follows
    // at once, without a gap; two at place 0 take depths 0 and 1.
    for (int32_t d = 0; level < levels || nextBonus < bonusCount; ++d) {
        uint8_t code;
        if (nextBonus < bonusCount && (bonus[nextBonus].first <= d || level >= levels))
            code = bonus[nextBonus++].second;
        else
            code = room.floorCards[level++][stack];
        // Each card lies 11 right and 9 below the one before, so the third is offset by 22 and 18.
        out.add({{corner.x + 11 * d, corner.y + 9 * d}, code});
    }
}

void drawFloor()
{
    const fw2d::SpriteSet& cards = gsRoom().cardSprites;
    // Points into the local list, which is complete before the loop and does not change after it.
    const FloorCard* hovered = nullptr;
    FloorCards all;
    for (int32_t k = 0; k < floorStackCount; ++k)
        stackCards(k, all);
    for (size_t i = 0; i < all.count; ++i) {
        const FloorCard& c = all.cards[i];
        gsDrawCard(c.at.x, c.at.y, c.code, 0);
        const int32_t frame = cardSpriteFrame(c.code, 0);
        // The hit area is the size of the card's own sprite frame at the place where it was drawn.
        const RoomRect card{c.at.x, c.at.y, c.at.x + fw2d::spriteFrameWidth(cards, frame),
                            c.at.y + fw2d::spriteFrameHeight(cards, frame)};
        // The first hit in drawing order wins, so where two cards overlap it is the lower one that
        // gets raised, which makes covered cards readable.
        if (!hovered && gsMouseIn(card))
            hovered = &c;
    }
    // The card under the pointer comes to the front for this frame.
    if (hovered)
        gsDrawCard(hovered->at.x, hovered->at.y, hovered->code, 0);
}

// ---- piles and hands ----

void drawPile(int32_t kind, int32_t seat, int32_t position)
{
    // The animation draws a moving pile itself; drawing it here too would show it twice.
    if (gsPileInFlight(seat, kind))
        return;
    const GostopSeat& s = gsRoom().seats[seat];
    const int32_t set = cardSetOfPosition(position);
    switch (kind) {
    case CardGwang: {
        // The count also goes into the rectangle lookup, because a card's place depends on the
        // size of its pile. It must therefore be the same clamped n that bounds the loop.
        const int32_t n = std::clamp(s.shownGwangCount, 0, gwangPileSize);
        for (int32_t j = 0; j < n; ++j) {
            const LinePoint p = rectPoint(gsGwangRect(position, j, n));
            gsDrawCard(p.x, p.y, s.shownGwang[j], set);
        }
        break;
    }
    case CardYeol: {
        const int32_t n = std::clamp(s.shownYeolCount, 0, shownYeolSize);
        for (int32_t j = 0; j < n; ++j) {
            const LinePoint p = rectPoint(gsYeolRect(position, j, n));
            gsDrawCard(p.x, p.y, s.shownYeol[j], set);
        }
        break;
    }
    case CardTti: {
        const int32_t n = std::clamp(s.shownTtiCount, 0, shownYeolSize);
        for (int32_t j = 0; j < n; ++j) {
            const LinePoint p = rectPoint(gsTtiRect(position, j, n));
            gsDrawCard(p.x, p.y, s.shownTti[j], set);
        }
        break;
    }
    // Every other kind counts as pi, as in gsPileInFlight. The place of a pi card is worked out
    // from the cards of the pile as well as from its index.
    default: {
        const int32_t n = std::clamp(s.shownPiCount, 0, shownPiSize);
        for (int32_t j = 0; j < n; ++j) {
            const LinePoint p = rectPoint(gsPiRect(position, j, s.shownPi, n));
            gsDrawCard(p.x, p.y, s.shownPi[j], set);
        }
        break;
    }
    }
}

void drawOwnHand(const GostopSeat& own)
{
    const GostopRoom& room = gsRoom();
    const int32_t n = std::clamp(own.handCount, 0, handSlots);
    for (int32_t j = 0; j < n; ++j) {
        const uint8_t code = own.hand[j];
        if (code == noCard)
            continue;
        const RoomRect& slot = gsLayout().rects[RectHandSlot + j];
        gsDrawCard(slot.left, slot.top, code, 0);
        // With hints on, the frame under the pointer tells whether the card's month already lies
        // in a shown pile. Bonus cards are left out of this hint.
        if (room.hintsOn == 1 && gsMouseIn(slot) && !isBonusCard(code))
            fw2d::spriteDraw(gsGameSprites(), slot.left, slot.top,
                             gsMonthInShownPiles(room, code) ? FrameHandHoverShown : FrameHandHover);
    }
    // Plays can outnumber the cards in hand. With 5 cards and 7 plays left, places 5 and 6 are
    // drawn empty; with no surplus the loop does not run.
    for (int32_t j = n; j < std::clamp(own.playsLeft, 0, handSlots); ++j) {
        const LinePoint p = rectPoint(RectHandSlot + j);
        fw2d::spriteDraw(room.cardSprites, p.x, p.y, CardFrameEmptyPlace);
    }
}

void drawHands()
{
    const GostopRoom& room = gsRoom();
    for (int32_t p = 0; p < seatCount; ++p) {
        const int32_t seat = seatAtPosition(room.ownSeat, p);
        if (!gsSeatOccupied(seat))
            continue;
        const GostopSeat& s = room.seats[seat];
        const int32_t set = cardSetOfPosition(p);
        const int32_t n = std::clamp(s.handCount, 0, handSlots);
        // With all hands shown, the own hand moves to this layout as well and the sliding order is
        // not consulted.
        if (room.showAllHands == 1) {
            for (int32_t j = 0; j < n; ++j) {
                if (s.hand[j] == noCard)
                    continue;
                // Each position takes seven consecutive rectangles: card 3 of position 2 is at
                // offset 17.
                const LinePoint at = rectPoint(RectHandShown + 7 * p + j);
                gsDrawCard(at.x, at.y, s.hand[j], set);
            }
            for (int32_t j = n; j < std::clamp(s.playsLeft, 0, handSlots); ++j) {
                const LinePoint at = rectPoint(RectHandShown + 7 * p + j);
                fw2d::spriteDraw(room.cardSprites, at.x, at.y, p == 1 ? CardFrameEmptyPlaceLeft : CardFrameEmptyPlace);
            }
            continue;
        }
        if (p == 0) {
            // While the hand is being slid into order the animation draws it.
            if (!gsHandSortRunning())
                drawOwnHand(s);
            continue;
        }
        for (int32_t j = 0; j < n; ++j) {
            const LinePoint at = rectPoint(RectHandSlot + 7 * p + j);
            // noCard is not skipped here, unlike in the open hands: it is drawn as a card, just as
            // the deck draws its own.
            gsDrawCard(at.x, at.y, s.hand[j], set);
        }
    }
}

void drawDeck()
{
    const GostopRoom& room = gsRoom();
    if (room.gameRunning != 1)
        return;
    const GostopLayout& g = gsLayout();
    // A negative count is treated as an empty deck.
    const int32_t n = std::max(room.deckCount, 0);
    int32_t k = 0;
    // One card is drawn for every three in the deck, plus one, each a pixel further right and
    // down. With 20 cards k runs from 0 to 6, so seven are drawn and k ends at 7; a single card
    // still draws one.
    if (n != 0)
        for (; k <= n / 3; ++k)
            gsDrawCard(g.deckX + k, g.deckY + k, noCard, 0);
    if (room.resultCard != noResultCard) {
        // The turned card goes on top, at the first free step. With the deck empty nothing was
        // drawn below it, and it keeps a fixed offset of 3.
        const int32_t step = n != 0 ? k : 3;
        gsDrawCard(g.deckX + step, g.deckY + step, uint8_t(room.resultCard), 0);
    }
}

// "광 %d장" and the like (CP949), right-aligned at a count line, with a shadow.
void countLine(int32_t rect, const std::string& formatCp949, int32_t count)
{
    char text[64];
    std::snprintf(text, sizeof text, formatCp949.c_str(), count);
    const RoomRect& r = gsLayout().rects[rect];
    // The dark copy, one pixel right and down, goes first so that the light text stays on top.
    fw2d::drawTextColour(0, 0, 0);
    fw2d::drawTextRight(r.right + 1, r.top + 1, text);
    fw2d::drawTextColour(220, 220, 220);
    fw2d::drawTextRight(r.right, r.top, text);
}

void drawOwnCounts()
{
    const GostopRoom& room = gsRoom();
    if (room.hintsOn != 1 || room.gameRunning != 1 || !gsHasOwnSeat())
        return;
    const GostopSeat& own = room.seats[room.ownSeat];
    // Pi are added up by value, not by card: four cards worth one and one worth two show as 6.
    int32_t pi = 0;
    for (int32_t i = 0; i < std::clamp(own.shownPiCount, 0, shownPiSize); ++i)
        pi += piValueTable[own.shownPi[i]];
    fw2d::selectFont(fw2d::appFonts().normal12);
    // Converted once: the lines are drawn every frame.
    static const std::string formats[] = {plat::cp949("광 %d장"), plat::cp949("십 %d장"), plat::cp949("띠 %d장"),
                                          plat::cp949("피 %d장")};
    countLine(RectOwnCounts + 0, formats[0], own.shownGwangCount);
    countLine(RectOwnCounts + 1, formats[1], own.shownYeolCount);
    countLine(RectOwnCounts + 2, formats[2], own.shownTtiCount);
    countLine(RectOwnCounts + 3, formats[3], pi);
}

void digitBadge(int32_t frame, int32_t digitBase, int32_t count, int32_t rect)
{
    const LinePoint p = rectPoint(rect);
    fw2d::spriteDraw(gsGameSprites(), p.x, p.y, frame);
    // A count above 6 shows the frame for 6. Both callers pass a count above zero, so the lower
    // end needs no limit.
    fw2d::spriteDraw(gsGameSprites(), p.x + 2, p.y + 1, digitBase + std::min(count, badgeDigits));
}

} // namespace

// Without an animation record nothing is sliding, and the hand is drawn in place.
bool gsHandSortRunning() { return gostopRoomContext().anim && gostopRoomContext().anim->sortKind != SortIdle; }

bool gsPileInFlight(int32_t seat, int32_t kind)
{
    const CardAnimation* a = gostopRoomContext().anim;
    if (!a)
        return false;
    switch (kind) {
    // Active is tested before the seat, so a seat left over from a finished flight does not hide a
    // pile.
    case CardGwang: return a->gwang.active && a->gwang.moves.seat == seat;
    case CardYeol: return a->yeol.active && a->yeol.moves.seat == seat;
    case CardTti: return a->tti.active && a->tti.moves.seat == seat;
    default:
        // A pi flight carries up to three moves, and the pile of each seat named in one of them is
        // hidden for as long as the flight is active.
        return a->pi.active && (a->pi.capturing.seat == seat || a->pi.second.seat == seat || a->pi.third.seat == seat);
    }
}

void gsDrawDeclareButtonBase()
{
    const GostopRoom& room = gsRoom();
    // Looser than the test in gsDrawDeclareButton: the base also stays outside the own turn and
    // while a question is open, and the working button is drawn over it when it can be used.
    if (room.gameRunning == 1 && gsHasOwnSeat() && room.seats[room.ownSeat].declaredThree != 1 && ownHoldsThree())
        fw2d::spriteDraw(gsGameSprites(), room.declareButton.drawX, room.declareButton.drawY, FrameDeclareBase);
}

void gsDrawTurnMarker()
{
    const GostopRoom& room = gsRoom();
    if (!gsPlaying() || !gsHasOwnSeat() || !validSeat(uint32_t(room.currentPlayer)))
        return;
    // The position selects both the place and the frame, so the marker's frames must follow the
    // order of the positions.
    const int32_t p = seatDisplayPosition(room.ownSeat, room.currentPlayer);
    const LinePoint at = rectPoint(RectSeatArea + p);
    fw2d::spriteDraw(gsGameSprites(), at.x, at.y, FrameTurnMarker + p);
}

void gsDrawSeatPanels()
{
    const GostopRoom& room = gsRoom();
    if (!gsHasOwnSeat())
        return;
    const GostopLayout& g = gsLayout();
    fw2d::AppFonts& fonts = fw2d::appFonts();
    for (int32_t p = 0; p < seatCount; ++p) {
        const int32_t seat = seatAtPosition(room.ownSeat, p);
        if (!gsSeatOccupied(seat))
            continue;
        const GostopSeat& s = room.seats[seat];
        // The text rectangles come in groups of three, one for each position: id at 0, name at 3,
        // class at 6 and money at 9. The money line of position 2 is therefore at offset 11.
        const RoomRect& idLine = g.rects[RectSeatText + p];
        fw2d::selectFont(fonts.bold14);
        fw2d::drawTextColour(255, 255, 255);
        fw2d::drawTextRight(idLine.right, idLine.top, s.userId);
        fw2d::drawLevelBadge(idLine.left + 3, idLine.top, s.level);
        fw2d::drawTextColour(220, 220, 220);
        const RoomRect& nameLine = g.rects[RectSeatText + 3 + p];
        fw2d::drawTextRight(nameLine.right, nameLine.top, s.name);
        fw2d::selectFont(fonts.bold12);
        const RoomRect& classLine = g.rects[RectSeatText + 6 + p];
        fw2d::drawTextRight(classLine.right, classLine.top,
                            fw2d::levelName(fw2d::moneyClassOf(fw2d::moneyClasses(), s.money)));
        // The money line stays in the class line's 12 px bold font.
        fw2d::drawTextColour(255, 255, 255);
        char money[48];
        // The returned length is where the currency word is appended, and the size passed to
        // snprintf shrinks by the same amount.
        const std::size_t n = fw2d::formatMoneyHundreds(money, s.money);
        static const std::string won = plat::cp949("원");
        std::snprintf(money + n, sizeof money - n, "%s", won.c_str());
        const RoomRect& moneyLine = g.rects[RectSeatText + 9 + p];
        // The money line of the own panel sits 3 pixels higher than its rectangle.
        fw2d::drawTextRight(moneyLine.right, moneyLine.top - (p == 0 ? 3 : 0), money);
        const RoomRect& box = g.rects[RectAvatar + p];
        clipTo(box);
        fw2d::drawAvatar(box.left + (box.right - box.left) / 2, box.top + 49, s.sex, s.body, s.face, s.hair, s.clothes,
                         s.accessory);
        // Drawn after the avatar so that the mark lies over it.
        if (seat == room.firstPlayer)
            fw2d::spriteDrawBlend(gsGameSprites(), box.left, box.top, FrameFirstPlayer, 0);
    }
}

void gsDrawPiles()
{
    const GostopRoom& room = gsRoom();
    // Positions are counted from the own seat, so without one there is no table to lay out.
    if (!gsHasOwnSeat())
        return;
    drawFloor();
    for (int32_t p = 0; p < seatCount; ++p) {
        const int32_t seat = seatAtPosition(room.ownSeat, p);
        if (!gsSeatOccupied(seat))
            continue;
        for (int32_t kind : {CardGwang, CardYeol, CardTti, CardPi})
            drawPile(kind, seat, p);
    }
    drawHands();
    drawDeck();
    drawOwnCounts();
}

void gsDrawSeatBadges()
{
    const GostopRoom& room = gsRoom();
    // Badges need a running game, while the piles are also drawn without one.
    if (room.gameRunning != 1 || !gsHasOwnSeat())
        return;
    for (int32_t p = 0; p < seatCount; ++p) {
        const int32_t seat = seatAtPosition(room.ownSeat, p);
        if (!gsSeatOccupied(seat))
            continue;
        const GostopSeat& s = room.seats[seat];
        if (s.declaredThree == 1) {
            // Marks are grouped by threes like the panel texts: for position 1 the declared mark
            // is at offset 1, the go badge at 4 and the bbuk badge at 7.
            const LinePoint at = rectPoint(RectSeatMark + p);
            fw2d::spriteDraw(gsGameSprites(), at.x, at.y, FrameBadgeDeclared);
        }
        if (s.goCount > 0) {
            // The seat that said go last gets its own badge and digit frames.
            if (seat == room.lastGoSeat)
                digitBadge(FrameBadgeLastGo, FrameLastGoDigit, s.goCount, RectSeatMark + 3 + p);
            else
                digitBadge(FrameBadgeGo, FrameBadgeDigit, s.goCount, RectSeatMark + 3 + p);
        }
        if (s.bbukCount > 0)
            digitBadge(FrameBadgeBbuk, FrameBadgeDigit, s.bbukCount, RectSeatMark + 6 + p);
    }
}

void gsDrawHandHints()
{
    const GostopRoom& room = gsRoom();
    // Once a card has been sent the hints disappear, since no further choice is open.
    if (!gsOwnTurn() || room.playSent != 0 || !shared2d::roomNoPopupPage())
        return;
    const GostopSeat& own = room.seats[room.ownSeat];
    const int32_t plays = std::clamp(own.playsLeft, 0, handSlots);
    if (plays == 0)
        return;
    const GostopLayout& g = gsLayout();
    // One pulse value serves both the pointer frame and the floor hints, so they move in step.
    const int32_t pulse = int32_t(fw2d::pingPongFrame(gsPulseMs, gsPulseFrames, 0));
    // Runs over the plays left and not over the cards held, so an empty place that can still be
    // played also lights up. It stops at the first hit.
    for (int32_t j = 0; j < plays; ++j) {
        const RoomRect& slot = g.rects[RectHandSlot + j];
        if (gsMouseIn(slot)) {
            fw2d::spriteDrawBlend(gsGameSprites(), slot.left, slot.top, FramePulse + pulse, 5);
            break;
        }
    }
    // The pulse above does not depend on the hints setting; the floor marks and numbers below do.
    if (room.hintsOn != 1)
        return;
    for (int32_t j = 0; j < std::clamp(own.handCount, 0, handSlots); ++j) {
        const uint8_t code = own.hand[j];
        // Marks the cards whose month has a stack on the floor; noSeat means there is none.
        if (isBonusCard(code) || gsFloorStackOfMonth(room, code) == noSeat)
            continue;
        const RoomRect& slot = g.rects[RectHandSlot + j];
        fw2d::spriteDraw(gsGameSprites(), slot.left + 21, slot.top, FrameFloorHint + pulse);
    }
    fw2d::selectFont(fw2d::appFonts().normal12);
    for (int32_t j = 0; j < plays; ++j) {
        const RoomRect& slot = g.rects[RectHandSlot + j];
        // Darkens a small corner of the slot so that the number stays readable over the card.
        // Places are numbered from 1, with a black copy one pixel right and down beneath the white
        // digit.
        fw2d::blendRect(slot.right - 10, slot.bottom - 14, slot.right, slot.bottom, 0);
        fw2d::drawTextColour(0, 0, 0);
        textOutf(slot.right - 7, slot.bottom - 11, "%d", j + 1);
        fw2d::drawTextColour(255, 255, 255);
        textOutf(slot.right - 8, slot.bottom - 12, "%d", j + 1);
    }
}

void gsDrawDeclareButton()
{
    GostopRoom& room = gsRoom();
    // The button shows only while a declaration can still be made: in the own turn, before a card
    // or a declaration has been sent, and with no banner or question open. gsOwnTurn stands first
    // because the seat lookup after it needs a valid own seat.
    if (!gsOwnTurn() || room.seats[room.ownSeat].declaredThree == 1 || room.playSent != 0 || room.declareSent != 0 ||
        gostopRoomContext().banner->state != BannerHidden || gostopRoomContext().popup->state != PopupHidden || !ownHoldsThree())
        return;
    fw2d::buttonDraw(room.declareButton);
}

} // namespace gostop
