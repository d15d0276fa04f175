/*
 * Puts item markers on the own board after a chain, spends the first item slot on a seat, and
 * carries items between seats as animated flights. An item used on the own seat takes effect at
 * once through applyItemEffect; one thrown at another seat is queued as a message and starts a
 * flight. A flight that reaches the own seat is either caught by a shield or applied to the own
 * board and reported. A field swap works in two moments: rows are copied into the room's swap
 * buffers when its flight begins and written to the own board when it lands.
 */
#include "puzzle/game/items.h"

#include "shared2d/paths/smooth_path.h"
#include "platform/random/random.h"
#include "puzzle/game/board_grid.h"
#include "puzzle/game/game_tick.h"
#include "puzzle/game/outgoing.h"
#include "puzzle/game/own_board.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <algorithm>
#include <iterator>

namespace puzzle {
namespace {

// Indexed by kind - 1, so the order must follow the kind codes; a text moved here would describe a
// different item.
const char* const itemTexts[lastItemKind] = {
    "한라인을 없앤다.",
    "팀의 한라인을 없앤다.",
    "가장 많은 색을 없앤다.",
    "투명바를 없앤다.",
    "필드의 모든 블럭을 없앱니다.",
    "상대팀의 아이템 공격을 되돌립니다.",
    "필드에 1라인을 추가 합니다.",
    "상대팀의 필드에 1라인을 추가 합니다.",
    "상대 바를 모두 투명바로 만든다.",
    "가장 많은 색을 투명으로 만든다.",
    "상대팀의 많은 색을 투명으로 만든다.",
    "상대의 좌우 이동키를 바꿉니다.",
    "상대의 속도를 빠르게 합니다.",
    "상대의 아이템을 모두 없앱니다.",
    "상대에게 투명 색이 떨어지게 합니다.",
    "상대방의 필드와 나의 필드를 바꿉니다.",
};

constexpr int32_t maxItemsPlaced = 4;
constexpr uint32_t markerLimit = 8;

// How many items a chain earns: by thirds of the cleared cells and a roll of 0-99.
int32_t itemsEarned(uint32_t cleared, int32_t roll)
{
    // Seven cleared cells give n = 2; a roll of 65 then misses 88, reaches 60 and earns one item.
    // Fewer than six cells, even none, fall through to the last table.
    const uint32_t n = cleared / 3;
    struct Step {
        int32_t roll;
        int32_t items;
    };
    // Thresholds must fall within each table, since pick returns at the first one the roll
    // reaches; in rising order a roll of 99 would stop at the smallest reward. No entry may exceed
    // maxItemsPlaced, which sizes the arrays in rollItems.
    static constexpr Step four[] = {{97, 4}, {88, 3}, {60, 2}, {10, 1}};
    static constexpr Step three[] = {{95, 3}, {80, 2}, {30, 1}};
    static constexpr Step two[] = {{88, 2}, {60, 1}};
    static constexpr Step one[] = {{70, 1}};
    const auto pick = [roll](const auto& steps) {
        for (const Step& s : steps)
            if (roll >= s.roll)
                return s.items;
        return 0;
    };
    if (n >= 4)
        return pick(four);
    if (n == 3)
        return pick(three);
    if (n == 2)
        return pick(two);
    return pick(one);
}

// Kinds 1-19, where 17, 18 and 19 stand for 7, 8 and 6.
uint8_t randomKind()
{
    // Folding 17-19 back onto 7, 8 and 6 makes those three kinds twice as likely as the others, 2
    // in 19 against 1 in 19.
    const int32_t k = plat::rand() % 19 + 1;
    switch (k) {
    case 17:
        return ItemLineAdd;
    case 18:
        return ItemTeamLineAdd;
    case 19:
        return ItemReturnShield;
    default:
        return uint8_t(k);
    }
}

// The most markers a board of `filled` pieces may carry.
uint32_t markerCap(uint32_t filled)
{
    // Upper bounds are inclusive: 8 pieces allow one marker, 9 allow two, and 65 or more allow
    // seven.
    static constexpr uint32_t bounds[] = {8, 16, 32, 40, 56, 64};
    for (uint32_t i = 0; i < 6; ++i)
        if (filled <= bounds[i])
            return i + 1;
    return 7;
}

// A cell qualifies when it holds a colour or a transparent piece and carries no marker yet, so a
// second item never overwrites the first.
bool takesMarker(const BoardGrid& grid, int32_t i)
{
    return grid.colourPlane[i] >= 1 && grid.colourPlane[i] <= CellTransparent && grid.itemPlane[i] == ItemNone;
}

// The t-th cell (counting from 1; t = 0 the first) that can take a marker,
// scanning up from row 0; when there are fewer, the first such cell scanning
// down from the top row. -1 when none can.
int32_t markerCell(const BoardGrid& grid, int32_t t)
{
    int32_t count = 0;
    for (int32_t i = 0; i < boardCells; ++i) {
        if (!takesMarker(grid, i))
            continue;
        // With t = 0 the first fitting cell already passes, so 0 and 1 pick the same cell.
        if (++count >= t)
            return i;
    }
    for (int32_t row = topRow; row >= 0; --row)
        for (int32_t column = 0; column < boardColumns; ++column)
            if (takesMarker(grid, cellIndex(column, row)))
                return cellIndex(column, row);
    return -1;
}

} // namespace

const char* itemText(uint32_t kind) { return isItemKind(kind) ? itemTexts[kind - 1] : nullptr; }

// Draws the kinds first, then limits their number by how full the board is, and places each on a
// random piece from the upper half of the scan order. A practising player earns nothing.
void rollItems(PuzzleGame& g, uint32_t cleared)
{
    PuzzleRoom& room = *g.room;
    if (!room.itemPlay || !hasOwnSeat(room) || ownSeatRecord(g).state == SeatPractice)
        return;
    int32_t items = itemsEarned(cleared, plat::rand() % 100);
    uint8_t kinds[maxItemsPlaced];
    for (int32_t i = 0; i < items; ++i)
        kinds[i] = randomKind();

    BoardGrid& grid = ownGrid(g);
    uint32_t filled = 0;
    uint32_t markers = 0;
    for (int32_t i = 0; i < boardCells; ++i) {
        filled += grid.colourPlane[i] != CellEmpty;
        markers += grid.itemPlane[i] != ItemNone;
    }
    const uint32_t cap = markerCap(filled);
    // The cap test must come before the subtraction below: both values are unsigned, and markers
    // above the cap would wrap to a huge count.
    if (markers >= markerLimit || markers >= cap || filled == 0)
        return;
    items = std::min<int32_t>(items, int32_t(cap - markers));

    ItemPlacement entries[maxItemsPlaced];
    // Entries that stay 0xFF mark unused places in the message, which is queued even when the roll
    // earned no item.
    std::fill(entries, entries + maxItemsPlaced, ItemPlacement{0xFF, 0xFF, 0xFF});
    for (int32_t i = 0; i < items; ++i) {
        int32_t t = 0;
        // With a single piece, filled / 2 would be 0 and the modulo would divide by zero, so t
        // stays 0 and filled is raised to 2 for later rounds. With 20 pieces t runs from 10 to 19,
        // which favours the higher rows because cells are counted from the bottom.
        if (filled < 2)
            filled = 2;
        else
            t = plat::rand() % int32_t(filled / 2) + int32_t(filled / 2);
        // Searched anew for each item, because the marker just written makes its cell unfit for
        // the next one.
        const int32_t cell = markerCell(grid, t);
        if (cell < 0)
            break;
        grid.itemPlane[cell] = kinds[i];
        entries[i] = ItemPlacement{kinds[i], uint8_t(cell % boardColumns), uint8_t(cell / boardColumns)};
    }
    queueItemsPlaced(g, entries);
}

} // namespace puzzle

namespace puzzle {
namespace {

constexpr uint32_t shieldLimit = 5;

// The items that work for a number of landings: on the own board a counter,
// on another board a mark until that seat says the effect ended.
struct TimedEffect {
    uint8_t kind;
    // Pointers to members let one loop in applyItemEffect serve every timed kind: turns names the
    // own counter in the room, mark the flag on another seat.
    uint32_t PuzzleRoom::*turns;
    uint32_t landings;
    uint32_t PuzzleSeat::*mark;
};
constexpr TimedEffect timedEffects[] = {
    {ItemReverseKeys, &PuzzleRoom::reverseTurns, 5, &PuzzleSeat::reverseMark},
    {ItemSpeedUp, &PuzzleRoom::speedTurns, 6, &PuzzleSeat::speedMark},
    {ItemTransparentDrops, &PuzzleRoom::transparentTurns, 5, &PuzzleSeat::transparentMark},
};
constexpr uint32_t shieldMarkFrames = 9;
constexpr uint16_t effectFrames = 10;
constexpr int32_t fadeFrames = 3;

bool seatPlaying(const PuzzleRoom& room, uint32_t seat)
{
    // Occupancy is tested first, so the seat record is read only for a seat that passed it.
    return seatOccupied(room, seat) && room.seats[seat].state == SeatPlaying;
}

bool ownSeatPlays(const PuzzleRoom& room) { return hasOwnSeat(room) && room.seats[room.ownSeat].state == SeatPlaying; }

// The single form of a team item.
uint8_t singleKind(uint8_t kind)
{
    switch (kind) {
    case ItemTeamLineRemove:
        return ItemLineRemove;
    case ItemTeamLineAdd:
        return ItemLineAdd;
    case ItemTeamColourTransparent:
        return ItemColourTransparent;
    default:
        return kind;
    }
}

// A kind is a team item exactly when singleKind changes it, so a new team item needs only a case
// there.
bool isTeamItem(uint8_t kind) { return singleKind(kind) != kind; }

void shiftSlots(PuzzleRoom& room)
{
    for (int32_t i = 0; i + 1 < itemSlotCount; ++i)
        room.itemSlots[i] = room.itemSlots[i + 1];
    room.itemSlots[itemSlotCount - 1] = freeItemSlot;
}

// The colour 1-6 with the most cells (ties: the higher colour); 0 when none.
uint8_t mostFrequentColour(const BoardGrid& grid)
{
    // Slot 0 stays at zero and serves as the starting best. The > 0 test is needed because ties go
    // to the later colour: without it an empty board would return 6. With seven cells each of
    // colours 2 and 5 the answer is 5.
    uint32_t counts[colourCount + 1] = {};
    for (uint8_t c : grid.colourPlane)
        if (isColour(c))
            ++counts[c];
    uint8_t best = 0;
    for (uint8_t c = 1; c <= colourCount; ++c)
        if (counts[c] > 0 && counts[c] >= counts[best])
            best = c;
    return best;
}

// Rows 0-8 of both planes from 72 colour and 72 item bytes; the rest empty.
// Codes and kinds that no board holds are stored as 0.
void fillSwapRows(BoardGrid& grid, const uint8_t* colours, const uint8_t* items)
{
    // Clearing first is what empties the rows above the 72 swapped cells; anything that stood
    // there is lost in the swap.
    clearGrid(grid);
    for (int32_t i = 0; i < swapCells; ++i) {
        grid.colourPlane[i] = cellFromWire(colours[i]);
        grid.itemPlane[i] = markerFromWire(items[i]);
    }
}

void redrawSeat(PuzzleGame& g, uint16_t seat)
{
    if (seat == g.room->ownSeat)
        g.host->redrawOwnBoard();
    else
        g.host->redrawSeatBoard(seat);
}

void redrawIcons(PuzzleGame& g, uint16_t seat)
{
    if (seat == g.room->ownSeat)
        g.host->drawEffectIcons();
    else
        g.host->drawSeatBox(seat);
}

void sendItemApplied(PuzzleGame& g, uint8_t kind)
{
    // Sends whatever applyItemEffect left in itemResult, so it must follow that call directly,
    // before another application resets the length.
    queueItemApplied(g, kind, g.room->itemResult, g.room->itemResultLength);
}

// An item flight reached the own seat.
void flightHitsOwnSeat(PuzzleGame& g, int32_t f)
{
    PuzzleRoom& room = *g.room;
    PuzzleEffects& e = *g.effects;
    const uint16_t source = e.flightSource[f];
    const uint8_t kind = uint8_t(e.flightKind[f]);
    PuzzleSeat& own = ownSeatRecord(g);
    const TeamNumber sourceTeam = source < seatCount ? room.seats[source].team : TeamNumber(0);
    // Shields act only on a first throw from another team or from a seat without one. A returned
    // flight is never caught, so two shielded players cannot bounce an item back and forth, and an
    // arriving shield item is let through.
    const bool caught = !e.flightReturned[f] && kind != ItemReturnShield && own.shieldCount > 0 &&
                        (sourceTeam == 0 || sourceTeam != own.team);
    if (caught) {
        queueHeaderOnly(g, MsgPuzzleShieldUsed);
        --own.shieldCount;
        g.host->drawEffectIcons();
        // Screen slot 0 is passed here for the own board's mark.
        shieldMarkAdd(g, 0);
        // A caught swap is swallowed; anything else goes back to its thrower.
        if (kind != ItemSwapFields) {
            queueItemUse(g, uint8_t(source), kind, 1);
            itemFlightStart(g, room.ownSeat, source, kind, 1);
        }
        return;
    }
    // The running chain is finished before the effect touches the board. Resolving can also end
    // the player's game, which is why the seat state is tested again afterwards.
    if (room.gameRunning && ownSeatPlays(room))
        resolveToRest(g);
    if (!ownSeatPlays(room))
        return;
    applyItemEffect(g, room.ownSeat, kind, nullptr, 0);
    sendItemApplied(g, kind);
}

// The own ItemSwapFields reached its target: the own half of the swap.
void ownSwapLands(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    if (room.gameRunning && ownSeatPlays(room))
        resolveToRest(g);
    if (!ownSeatPlays(room))
        return;
    // Null data selects the rows saved in the swap buffers when the item was thrown, not the
    // target's present board. The piece then returns to the start, and swapTarget is released.
    applyItemEffect(g, room.ownSeat, ItemSwapFields, nullptr, 0);
    sendItemApplied(g, ItemSwapFields);
    g.rules->pieceToStart(room);
    room.swapTarget = noSwapTarget;
    g.host->redrawOwnBoard();
}

} // namespace

void discardFirstItem(PuzzleGame& g)
{
    shiftSlots(*g.room);
    g.host->drawItemSlots();
}

// Spends slot 0 on a seat that is playing; an unfit seat or an empty slot leaves the item in
// place. The own board is changed directly, other seats through a queued message and a flight.
void useItem(PuzzleGame& g, uint16_t seat)
{
    PuzzleRoom& room = *g.room;
    const uint8_t kind = room.itemSlots[0];
    if (!room.itemPlay || !seatPlaying(room, seat) || !hasOwnSeat(room) || !isItemKind(kind))
        return;
    // Swapping with oneself would change nothing, so the item is just thrown away.
    if (kind == ItemSwapFields && seat == room.ownSeat) {
        discardFirstItem(g);
        return;
    }
    if (isTeamItem(kind)) {
        const TeamNumber team = room.seats[seat].team;
        const uint8_t single = singleKind(kind);
        for (uint16_t s = 0; s < seatCount; ++s) {
            // The chosen seat is always included; others join only when they share its team. Team
            // 0 means no team, so a team item then hits that one seat alone. Playing is tested per
            // seat, as an earlier step may have ended someone's game.
            if (!seatPlaying(room, s) || (s != seat && (team == 0 || room.seats[s].team != team)))
                continue;
            room.itemResultLength = 0;
            if (s == room.ownSeat)
                applyItemEffect(g, s, kind, nullptr, 0);
            // The message carries the single form, one per seat, so that a receiver does not
            // spread the item over the team again.
            queueItemUse(g, uint8_t(s), single, 0);
            if (s != room.ownSeat)
                itemFlightStart(g, room.ownSeat, s, single, 0);
        }
    } else {
        room.itemResultLength = 0;
        if (seat == room.ownSeat)
            applyItemEffect(g, seat, kind, nullptr, 0);
        queueItemUse(g, uint8_t(seat), kind, 0);
        if (kind == ItemSwapFields) {
            room.swapTarget = seat;
            g.host->redrawOwnBoard();
            g.rules->pieceToStart(room);
            // The target's rows are saved at the throw because its board may change while the item
            // flies; ownSwapLands reads this copy.
            const BoardGrid& target = room.seats[seat].grid;
            std::copy(target.colourPlane, target.colourPlane + swapCells, room.swapColours);
            std::copy(target.itemPlane, target.itemPlane + swapCells, room.swapItems);
        }
        if (seat != room.ownSeat)
            itemFlightStart(g, room.ownSeat, seat, kind, 0);
    }
    discardFirstItem(g);
}

// Changes one seat's board and redraws it. The own board is resolved to rest first, so the effect
// never meets a half-cleared chain, and a result length is left only by an own swap.
void applyItemEffect(PuzzleGame& g, uint16_t seat, uint32_t kind, const uint8_t* data, uint32_t length)
{
    PuzzleRoom& room = *g.room;
    room.itemResultLength = 0;
    if (seat >= seatCount || !isItemKind(kind))
        return;
    const bool own = seat == room.ownSeat;
    if (own)
        resolveToRest(g);
    PuzzleSeat& target = room.seats[seat];
    BoardGrid& grid = target.grid;
    switch (singleKind(uint8_t(kind))) {
    case ItemLineRemove:
        removeBottomRow(grid);
        break;
    case ItemColourRemove: {
        // Zero means no coloured cell is on the board; then nothing is removed and nothing needs
        // settling.
        const uint8_t colour = mostFrequentColour(grid);
        if (colour == 0)
            break;
        for (int32_t i = 0; i < boardCells; ++i) {
            if (grid.colourPlane[i] == colour) {
                grid.colourPlane[i] = CellEmpty;
                grid.itemPlane[i] = ItemNone;
            }
        }
        // Removed cells leave gaps, so the board is settled under the rules of the client in use.
        g.rules->settleBoard(g, seat);
        break;
    }
    case ItemTransparentRemove: {
        bool removed = false;
        for (int32_t i = 0; i < boardCells; ++i) {
            if (grid.colourPlane[i] == CellTransparent) {
                grid.colourPlane[i] = CellEmpty;
                grid.itemPlane[i] = ItemNone;
                removed = true;
            }
        }
        if (removed)
            g.rules->settleBoard(g, seat);
        break;
    }
    case ItemFieldClear:
        clearGrid(grid);
        break;
    case ItemReturnShield:
        // At five shields the item is still spent but adds nothing.
        if (target.shieldCount < shieldLimit)
            ++target.shieldCount;
        redrawIcons(g, seat);
        break;
    case ItemLineAdd:
        pushUpRows(grid, 1);
        // The new row may have been pushed into the falling piece, which only the own seat has
        // here.
        if (own)
            liftOwnPiece(g);
        break;
    case ItemAllTransparent:
        for (uint8_t& c : grid.colourPlane)
            if (isColour(c))
                c = CellTransparent;
        break;
    case ItemColourTransparent: {
        const uint8_t colour = mostFrequentColour(grid);
        // Markers stay on the recoloured cells. The colour != 0 test leaves a board without
        // colours untouched.
        for (uint8_t& c : grid.colourPlane)
            if (colour != 0 && c == colour)
                c = CellTransparent;
        break;
    }
    case ItemReverseKeys:
    case ItemSpeedUp:
    case ItemTransparentDrops:
        for (const TimedEffect& t : timedEffects) {
            if (t.kind != kind)
                continue;
            // The counter is set, not added to: a speed-up used with two landings left gives six,
            // not eight. Another seat gets only a mark, as its landings are counted elsewhere.
            if (own)
                room.*t.turns = t.landings;
            else
                target.*t.mark = 1;
        }
        redrawIcons(g, seat);
        break;
    case ItemMarkersRemove:
        std::fill(std::begin(grid.itemPlane), std::end(grid.itemPlane), uint8_t(ItemNone));
        break;
    case ItemSwapFields:
        if (!data) {
            fillSwapRows(grid, room.swapColours, room.swapItems);
            // The result holds 72 colour bytes followed by 72 marker bytes, the same layout the
            // relayed branch reads.
            std::copy(room.swapColours, room.swapColours + swapCells, room.itemResult);
            std::copy(room.swapItems, room.swapItems + swapCells, room.itemResult + swapCells);
            room.itemResultLength = swapResultLength;
        } else {
            // The relayed rows, as far as the message holds them.
            uint8_t rows[swapResultLength] = {};
            // A short message leaves zeros behind it: 100 bytes fill the 72 colours and 28
            // markers, and the other 44 markers stay 0.
            std::copy(data, data + std::min(length, swapResultLength), rows);
            fillSwapRows(grid, rows, rows + swapCells);
        }
        if (own)
            g.rules->pieceToStart(room);
        break;
    default:
        break;
    }
    redrawSeat(g, seat);
}

void itemFlightStart(PuzzleGame& g, uint16_t source, uint16_t target, uint16_t kind, uint16_t returned)
{
    if (source >= seatCount || target >= seatCount)
        return;
    PuzzleEffects& e = *g.effects;
    int32_t f = 0;
    while (f < flightCount && e.flightActive[f])
        ++f;
    // With every flight slot busy the new flight is dropped without a sound.
    if (f == flightCount)
        return;
    e.flightActive[f] = 1;
    e.flightSource[f] = source;
    e.flightTarget[f] = target;
    e.flightKind[f] = kind;
    e.flightReturned[f] = returned;
    e.flightFrame[f] = 0;
    const PuzzlePoint from = e.anchors[seatScreenSlot(*g.room, source)];
    PuzzlePoint to = e.anchors[seatScreenSlot(*g.room, target)];
    // The end point is scattered by -7 to 8 pixels on each axis, so flights to one seat do not
    // cover each other exactly.
    to.x += 8 - plat::rand() % 16;
    to.y += 8 - plat::rand() % 16;
    FlightPath& path = e.flightPath[f];
    const int frames = shared2d::smoothPath(from.x, from.y, to.x, to.y, path.points, flightPathPoints, 1);
    if (frames == 0)
        std::fill(std::begin(path.points), std::end(path.points), from);  // a flight that never moves
    e.flightFrames[f] = uint16_t(frames);
    path.start = path.points[0];
    g.host->playSound(SoundItemWing);
}

void itemFlightsStep(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    PuzzleEffects& e = *g.effects;
    for (int32_t f = 0; f < flightCount; ++f) {
        if (!e.flightActive[f])
            continue;
        // The landing fires once, on the last path frame: with 20 frames at frame 19. The flight
        // then fades until frame 23 and is freed on the next step. Its slot stays active during
        // the landing, so a returned item started there cannot overwrite it.
        if (e.flightFrames[f] > 0 && e.flightFrame[f] == e.flightFrames[f] - 1 && hasOwnSeat(room)) {
            // An own swap is checked first because it changes the own board although its target is
            // another seat.
            if (e.flightKind[f] == ItemSwapFields && e.flightSource[f] == room.ownSeat)
                ownSwapLands(g);
            else if (e.flightTarget[f] == room.ownSeat)
                flightHitsOwnSeat(g, f);
        }
        if (e.flightFrame[f] < e.flightFrames[f] + fadeFrames)
            ++e.flightFrame[f];
        else
            e.flightActive[f] = 0;
    }
    for (int32_t i = 0; i < shieldMarkCount; ++i) {
        if (e.shieldFrame[i] == freeShieldMark)
            continue;
        if (++e.shieldFrame[i] >= shieldMarkFrames)
            e.shieldFrame[i] = freeShieldMark;
    }
    for (int32_t i = 0; i < effectCount; ++i) {
        static constexpr int32_t rise[3] = {4, 2, 6};
        if (e.effectKind[i] > EffectAttack)
            continue;
        // The kind indexes the rise table, so the test above must filter out free entries first.
        e.effectPoint[i].y -= rise[e.effectKind[i]];
        if (++e.effectFrame[i] >= effectFrames)
            e.effectKind[i] = freeEffect;
    }
    g.host->drawAnimationLayer();
}

void shieldMarkAdd(PuzzleGame& g, uint32_t screenSlot)
{
    PuzzleEffects& e = *g.effects;
    for (int32_t i = 0; i < shieldMarkCount; ++i) {
        // Takes the first free mark; when none is free, both mark and sound are skipped.
        if (e.shieldFrame[i] != freeShieldMark)
            continue;
        e.shieldFrame[i] = 0;
        e.shieldSlot[i] = screenSlot;
        g.host->playSound(SoundItemReturn);
        return;
    }
}

void onItemFlight(PuzzleGame& g, uint16_t source, uint16_t target, uint16_t kind, uint16_t returned)
{
    PuzzleRoom& room = *g.room;
    if (source >= seatCount || target >= seatCount)
        return;
    // flightHitsOwnSeat applies the swap with null data and so relies on these rows; they are
    // taken before the source's board can change.
    if (kind == ItemSwapFields && target == room.ownSeat) {
        const BoardGrid& from = room.seats[source].grid;
        std::copy(from.colourPlane, from.colourPlane + swapCells, room.swapColours);
        std::copy(from.itemPlane, from.itemPlane + swapCells, room.swapItems);
    }
    itemFlightStart(g, source, target, kind, returned);
}

} // namespace puzzle
