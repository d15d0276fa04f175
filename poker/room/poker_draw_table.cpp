// The table's shared parts: the turn mark and bet buttons, the pot and call
// digits, the card in flight, the result box and the open-card highlight.
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "poker/room/poker_draw.h"

#include <cstdio>
#include <cstring>

namespace poker {
namespace {

// The ten digit frames lie in a row, so digit d is frame FrameDigitZero + d: a 7 is frame 12.
// These numbers index gameSprites; the cards come from cardSprites.
enum : int32_t {
    FrameDigitZero = 5,
    FrameDigitNine = 14,
    FrameComma = 15,
    FrameOwnTurn = 37,
    FrameOtherTurn = 38,
    FrameResultBox = 0,
    FrameChoicePulse = 2,
};

// drawDigits indexes its point arrays by these two counts, so a layout passed to it needs at least
// 13 digit points and 4 comma points. Thirteen digits take (13 - 1) / 3 = 4 commas, so change the
// two together.
constexpr int32_t digitPlaces = 13;
constexpr int32_t commaPlaces = 4;
constexpr uint32_t choicePulseMs = 134;
constexpr int choiceBlendMode = 5;

// The count x 100 in sprite digits, rightmost digit at place 0. A number
// longer than the places shows all nines.
void drawDigits(uint64_t count, const fw2d::LinePoint* digits, const fw2d::LinePoint* commas)
{
    const fw2d::SpriteSet& game = pokerRoomContext().room->gameSprites;
    char text[24];
    // Writing two zeros after the number multiplies it by 100 in text, so a large count cannot
    // overflow uint64_t. The longest result is 20 digits, two zeros and the terminator, 23 bytes.
    // Zero is printed alone, as "0" and not "000".
    const int32_t length = std::snprintf(text, sizeof text, count != 0 ? "%llu00" : "%llu",
                                         static_cast<unsigned long long>(count));
    // The limit counts the added zeros: 99999999999 gives 13 characters and still fits,
    // 100000000000 gives 14 and turns into nines.
    if (length > digitPlaces) {
        for (int32_t j = 0; j < digitPlaces; ++j)
            fw2d::spriteDraw(game, digits[j].x, digits[j].y, FrameDigitNine);
        for (int32_t k = 0; k < commaPlaces; ++k)
            fw2d::spriteDraw(game, commas[k].x, commas[k].y, FrameComma);
        return;
    }
    for (int32_t i = 0; i < length; ++i) {
        // The text runs from the left but places count from the right. For "1200" the 1 goes to
        // digits[3] and the last 0 to digits[0].
        const fw2d::LinePoint& at = digits[length - 1 - i];
        fw2d::spriteDraw(game, at.x, at.y, FrameDigitZero + (text[i] - '0'));
    }
    // One comma for each full group of three with a digit before it: 3 digits give 0, 4 give 1, 7
    // give 2.
    for (int32_t k = 0; k < (length - 1) / 3; ++k)
        fw2d::spriteDraw(game, commas[k].x, commas[k].y, FrameComma);
}

bool inside(const shared2d::RoomRect& r, int32_t x, int32_t y)
{
    // All four edges count as part of the rectangle.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

void pokerDrawTurnMark()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    const PokerBetOffer& offer = *c.offer;
    // Nothing is marked while cards fly, without an open offer, or for a viewer who has no seat.
    if (c.deal->active || !offer.active || offer.seat == noSeat || !pokerHasOwnSeat())
        return;
    if (offer.seat == room.ownSeat) {
        // Drawing also tidies state here: an offer to a seat that is no longer playing is dropped
        // instead of drawn.
        if (room.seats[room.ownSeat].playing != SeatPlaying) {
            pokerBetOfferReset();
            return;
        }
        // Die is drawn whatever allowed[] says; the other buttons each need their flag.
        fw2d::buttonDraw(room.buttons[ButtonDie]);
        // allowed[] is indexed by BetAction.
        const int byAction[] = {ButtonCheck, ButtonCall, ButtonPing, ButtonDdadang, ButtonMax};
        // byAction is read with the action's own value, so its order must follow BetAction from
        // BetCheck to BetMax.
        for (int action = BetCheck; action <= BetMax; ++action)
            if (offer.allowed[action])
                fw2d::buttonDraw(room.buttons[byAction[action]]);
        // The own seat's mark goes straight to area 0; other seats are looked up through
        // pokerPlaceOfSeat.
        const shared2d::RoomRect& area = c.layout->seatArea[0];
        fw2d::spriteDraw(room.gameSprites, area.left, area.top, FrameOwnTurn);
        return;
    }
    if (!pokerSeatOccupied(offer.seat) || room.seats[offer.seat].playing != SeatPlaying) {
        pokerBetOfferReset();
        return;
    }
    const int32_t place = pokerPlaceOfSeat(offer.seat);
    // The place indexes seatArea, so one outside the seat count must stop here.
    if (place < 0 || place >= pokerSeatCount())
        return;
    const shared2d::RoomRect& area = c.layout->seatArea[place];
    fw2d::spriteDraw(room.gameSprites, area.left, area.top, FrameOtherTurn);
}

void pokerDrawPotAndCall()
{
    PokerRoomContext& c = pokerRoomContext();
    drawDigits(c.room->pot, c.layout->potDigit, c.layout->potComma);
    drawDigits(c.room->callAmount, c.layout->callDigit, c.layout->callComma);
}

void pokerDrawFlyingCard()
{
    PokerRoomContext& c = pokerRoomContext();
    if (!pokerHasOwnSeat() || !c.deal->active)
        return;
    fw2d::spriteDraw(c.room->cardSprites, c.deal->x, c.deal->y, cardBackFrame);
}

void pokerDrawResultBox()
{
    PokerRoomContext& c = pokerRoomContext();
    const PokerResultBox& b = *c.result;
    if (b.shown != 1)
        return;
    PokerRoom& room = *c.room;
    const shared2d::RoomRect& box = b.box;
    // The shadow is two strips, right and below. The lower one ends at box.right and the side one
    // starts a pixel further, so the corner is not blended twice.
    fw2d::blendRect(box.right + 1, box.top + 15, box.right + 20, box.bottom + 15, 0);
    fw2d::blendRect(box.left + 20, box.bottom + 1, box.right, box.bottom + 15, 0);
    fw2d::spriteDraw(room.gameSprites, box.left, box.top, FrameResultBox);

    fw2d::selectFont(fw2d::appFonts().bold16);
    // The width is estimated as 9 pixels for each byte of the title, so 10 bytes count as 90.
    // strnlen keeps the count inside the array.
    const int32_t titleX = pokerCentredX(b.titleBox, 9 * int32_t(strnlen(b.title, sizeof b.title)));
    fw2d::drawTextColour(40, 40, 40);
    // The dark copy, one pixel right and down, must come first so that the orange title lies over
    // it.
    fw2d::drawTextAt(titleX + 1, b.titleBox.top + 1, b.title);
    fw2d::drawTextColour(248, 128, 40);
    fw2d::drawTextAt(titleX, b.titleBox.top, b.title);

    // cardCount is capped at seatCards before it indexes the card arrays.
    const int32_t cards = b.cardCount < seatCards ? b.cardCount : seatCards;
    for (int32_t i = 0; i < cards; ++i)
        fw2d::spriteDraw(room.cardSprites, b.cardBoxes[i].left, b.cardBoxes[i].top, cardSpriteFrame(b.cards[i]));

    // Without rows the avatar is left out as well, not just the text.
    if (b.rowCount == 0)
        return;
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(255, 255, 255);
    const int32_t shownRows = pokerRoomContext().config->resultRows;
    // The configured row count limits what is drawn: 8 rows with room for 5 show the first 5.
    const int32_t rows = b.rowCount < shownRows ? b.rowCount : shownRows;
    for (int32_t r = 0; r < rows; ++r)
        fw2d::drawTextAt(b.rowBoxes[r].left, b.rowBoxes[r].top, b.rows[r]);
    const shared2d::RoomRect& a = b.avatarBox;
    // The box includes its right and bottom edges, so the clip is given one past each.
    const fw2d::ClipRect clip{a.left, a.top, a.right + 1, a.bottom + 1};
    fw2d::spriteClipRect() = clip;
    fw2d::frameClipRect() = clip;
    fw2d::drawAvatar((a.left + a.right) / 2, a.top + 49, b.avatar[0], b.avatar[1], b.avatar[2], b.avatar[3],
                     b.avatar[4], b.avatar[6]);
}

void pokerDrawChoiceHover()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    // The highlight belongs to the time between the landing of the first three cards and the
    // opening of one: pokerOnNewDeal sets openPhase to 0 and pokerOnOpenCards moves it to 2.
    if (!pokerHasOwnSeat() || room.gameRunning != 1 || room.openPhase != 0 || c.deal->active)
        return;
    const PokerSeat& own = room.seats[room.ownSeat];
    if (own.playing != SeatPlaying || own.cardCount != 3)
        return;
    const fw2d::MouseState& m = fw2d::mainMouse();
    // The first card under the mouse ends the search, so at most one is highlighted.
    for (const shared2d::RoomRect& card : c.layout->choiceCard)
        if (inside(card, m.x, m.y)) {
            const int32_t frame = FrameChoicePulse + int32_t(fw2d::pingPongFrame(choicePulseMs, 3, 0));
            fw2d::spriteDrawBlend(room.gameSprites, card.left, card.top, frame, choiceBlendMode);
            return;
        }
}

} // namespace poker
