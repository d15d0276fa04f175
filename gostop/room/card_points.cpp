// Where cards lie on the screen: hand slots, the deck, the floor stacks and
// the captured piles, whose slots close up as a pile grows.
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_room.h"

#include <algorithm>

namespace gostop {
namespace {

// A pi row is full at this many points, not at a number of cards.
constexpr int32_t rowPoints = 5;

// An index out of range goes to the nearest end, so a wrong position or card number still gives an
// entry of the right group.
int32_t clampIndex(int32_t i, int32_t last) { return i < 0 ? 0 : (i > last ? last : i); }

// Gives the first match, or -1. The count is cut to the capacity, so the search stays inside the
// array.
int32_t indexOf(const uint8_t* pile, int32_t count, int32_t capacity, uint8_t code)
{
    const int32_t n = std::clamp(count, 0, capacity);
    for (int32_t i = 0; i < n; ++i)
        if (pile[i] == code)
            return i;
    return -1;
}

void setPoint(LinePoint* point, LinePoint value)
{
    if (point)
        *point = value;
}

} // namespace

LinePoint gsRectPoint(int32_t rect)
{
    const RoomRect& r = gsLayout().rects[clampIndex(rect, layoutRectCount - 1)];
    return LinePoint{r.left, r.top};
}

LinePoint gsHandSlotPoint(int32_t position, int32_t slot)
{
    // Each position has 7 slots in a row: position 1, slot 3 is RectHandSlot + 10.
    return gsRectPoint(RectHandSlot + 7 * clampIndex(position, 2) + clampIndex(slot, handSlots - 1));
}

LinePoint gsDeckPoint()
{
    const GostopLayout& g = gsLayout();
    // The deck's top shifts one pixel for every three cards: 20 cards give an offset of 6, and 2
    // or fewer give 0.
    const int32_t offset = std::max(gsRoom().deckCount, 0) / 3;
    return LinePoint{g.deckX + offset, g.deckY + offset};
}

LinePoint gsFloorPlacePoint(FloorPlace place)
{
    LinePoint corner = gsRectPoint(RectFloorStack + clampIndex(place.stack, floorStackCount - 1));
    // Cards on a stack overlap, each level 11 right and 9 down: level 2 lies at 22, 18 from the
    // corner.
    return LinePoint{corner.x + 11 * place.level, corner.y + 9 * place.level};
}

void gsFloorCardPoint(uint8_t code, LinePoint* point)
{
    const GostopRoom& room = gsRoom();
    // Bonus cards with a stack of their own are looked up first, as they are kept outside
    // floorCards. A stack number of floorStackCount or more means none is set, and the search goes
    // on through the ordinary stacks.
    if (isBonusCard(code) && bonusIndex(code) < bonusCardCount) {
        const int32_t k = bonusIndex(code);
        if (room.floorBonusStack[k] < floorStackCount) {
            setPoint(point, gsFloorPlacePoint(FloorPlace{room.floorBonusStack[k], room.floorBonusPlace[k]}));
            return;
        }
    }
    for (int32_t s = 0; s < floorStackCount; ++s)
        for (int32_t level = 0; level < std::clamp(room.floorCounts[s], 0, stackLevels); ++level)
            if (room.floorCards[level][s] == code) {
                setPoint(point, gsFloorPlacePoint(FloorPlace{s, level}));
                return;
            }
}

void gsFloorTargetPoint(uint8_t code, LinePoint* point)
{
    FloorPlace place = gsFloorTarget(gsRoom(), code);
    if (place.stack >= 0)
        setPoint(point, gsFloorPlacePoint(place));
}

int32_t gsGwangRect(int32_t position, int32_t i, int32_t count)
{
    // There is one block of 15 rectangles, 3 positions of 5 cards, for each layout. With 4 cards,
    // card 2 at position 1 is RectGwang + 15 + 5 + 2.
    const int32_t base = count <= 3 ? RectGwang : count == 4 ? RectGwang + 15 : RectGwang + 30;
    return base + 5 * clampIndex(position, 2) + clampIndex(i, 4);
}

int32_t gsYeolRect(int32_t position, int32_t i, int32_t count)
{
    // Blocks of 27, 3 positions of 9 cards. With 5 cards, card 3 at position 2 is RectYeol + 27 +
    // 18 + 3.
    const int32_t base = count <= 4 ? RectYeol : count <= 6 ? RectYeol + 27 : RectYeol + 54;
    return base + 9 * clampIndex(position, 2) + clampIndex(i, 8);
}

int32_t gsTtiRect(int32_t position, int32_t i, int32_t count)
{
    // Blocks of 30, 3 positions of 10 cards. With 8 cards, card 6 at position 1 is RectTti + 60 +
    // 10 + 6.
    const int32_t base = count <= 5 ? RectTti : count <= 7 ? RectTti + 30 : RectTti + 60;
    return base + 10 * clampIndex(position, 2) + clampIndex(i, 9);
}

// Adds up card values to find the row of card i. With six cards of value 1, the fifth reaches 5
// points and is slot 4 of the first row; the sixth has 6 points and is slot 0 of the next.
int32_t gsPiRect(int32_t position, int32_t i, const uint8_t* pile, int32_t count)
{
    const int32_t p = clampIndex(position, 2);
    count = std::clamp(count, 0, pilesSize);
    int32_t total = 0;
    for (int32_t k = 0; k < count; ++k)
        total += piValueTable[pile[k]];
    // d before the card, f after it; e the first card of the current row.
    int32_t d = 0;
    int32_t e = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t f = d + piValueTable[pile[k]];
        if (k == i) {
            if (f <= rowPoints)
                return RectPiRows + 5 * p + clampIndex(i, 4);
            if (f <= 2 * rowPoints) {
                // The second row uses the short slots once a third row is needed, which is when
                // the pile is worth more than 10 points; until then it is the last row and may
                // grow long.
                if (total > 2 * rowPoints)
                    return RectPiRows + 15 + 5 * p + clampIndex(i - e, 4);
                return RectPiLong + 18 * p + clampIndex(i - e, 17);
            }
            // The last row closes up by its number of cards, counted from its first card: up to 5,
            // up to 10, or more.
            const int32_t rest = count - e;
            const int32_t base = rest <= 5 ? RectPiLong : rest <= 10 ? RectPiLong + 54 : RectPiLong + 108;
            return base + 18 * p + clampIndex(i - e, 17);
        }
        // This card fills or passes a row limit, so the next card is the first of a new row.
        if ((d < rowPoints && f >= rowPoints) || (d < 2 * rowPoints && f >= 2 * rowPoints))
            e = k + 1;
        d = f;
    }
    // Reached when i is not a card of the pile; shownPoint does not use the result for an index of
    // -1.
    return RectPiRows + 5 * p;
}

namespace {

// Looks the card up in the real pile for a target, or else in the shown pile, and uses that same
// pile's count for the layout. The two differ from the change of a pile until its flights are
// over.
void shownPoint(int32_t kind, int32_t seat, uint8_t code, LinePoint* point, bool target)
{
    if (!validSeat(uint32_t(seat)))
        return;
    const GostopSeat& s = gsRoom().seats[seat];
    const int32_t p = gsPosition(seat);
    int32_t i = -1;
    int32_t rect = 0;
    switch (kind) {
    case CardGwang: {
        const uint8_t* pile = target ? s.gwangPile : s.shownGwang;
        const int32_t count = target ? s.gwangCount : s.shownGwangCount;
        i = indexOf(pile, count, gwangPileSize, code);
        rect = gsGwangRect(p, i, count);
        break;
    }
    case CardYeol: {
        const uint8_t* pile = target ? s.yeolPile : s.shownYeol;
        const int32_t count = target ? s.yeolCount : s.shownYeolCount;
        // The shown array and the pile have different capacities, so the limit changes with the
        // choice.
        i = indexOf(pile, count, target ? pilesSize : shownYeolSize, code);
        rect = gsYeolRect(p, i, count);
        break;
    }
    case CardTti: {
        const uint8_t* pile = target ? s.ttiPile : s.shownTti;
        const int32_t count = target ? s.ttiCount : s.shownTtiCount;
        i = indexOf(pile, count, target ? pilesSize : shownYeolSize, code);
        rect = gsTtiRect(p, i, count);
        break;
    }
    default: {
        const uint8_t* pile = target ? s.piPile : s.shownPi;
        const int32_t count = target ? s.piCount : s.shownPiCount;
        i = indexOf(pile, count, pilesSize, code);
        rect = gsPiRect(p, i, pile, count);
        break;
    }
    }
    // A card that was not found leaves the caller's point alone, which the flight set-up uses as
    // its fallback.
    if (i >= 0)
        setPoint(point, gsRectPoint(rect));
}

} // namespace

void gsPiPointShown(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardPi, seat, code, point, false); }
void gsPiPointTarget(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardPi, seat, code, point, true); }
void gsGwangPointShown(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardGwang, seat, code, point, false); }
void gsGwangPointTarget(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardGwang, seat, code, point, true); }
void gsYeolPointShown(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardYeol, seat, code, point, false); }
void gsYeolPointTarget(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardYeol, seat, code, point, true); }
void gsTtiPointShown(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardTti, seat, code, point, false); }
void gsTtiPointTarget(int32_t seat, uint8_t code, LinePoint* point) { shownPoint(CardTti, seat, code, point, true); }

} // namespace gostop
