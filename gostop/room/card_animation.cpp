// The card flights: set-up, the starters the handlers call and the steps
// the frame runs.
#include "gostop/room/card_animation.h"

#include "shared2d/paths/smooth_path.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"
#include "shared2d/room/turn_timer.h"

#include <algorithm>
#include <cstring>

namespace gostop {
namespace {


// With no canvas in the room context nothing is drawn, but the callers still advance their steps,
// so flights run to their end all the same.
void draw(LinePoint p, uint8_t code, int32_t set)
{
    if (CardCanvas* canvas = gostopRoomContext().canvas)
        canvas->drawCard(p.x, p.y, code, set);
}

// The card set depends on where a seat is displayed, not on its number, so the seat is turned into
// its display position first.
int32_t setOfSeat(int32_t seat) { return cardSetOfPosition(gsPosition(seat)); }

// A flight of `count` points has landed once its step reaches the last point;
// one without a way to go (fewer than two points) after its first frame.
bool landed(uint8_t step, int32_t count)
{
    // notStarted has to be ruled out first: as a number 0xFF is past the end of these short paths
    // and would count as landed. A flight of 6 points has landed at step 5, one of 0 or 1 points
    // at step 1.
    return step != notStarted && int32_t(step) >= (count < 2 ? 1 : count - 1);
}

// One frame of a card's flight: drawn at its point and moved on; true when
// it lands in this frame. A card with no way to go lands at once.
bool flyOneFrame(uint8_t& step, int32_t count, const LinePoint* path, uint8_t code, int32_t set)
{
    if (step == notStarted)
        return false;
    if (count < 2) {
        // Step 1 is the landed mark for such a flight, the same limit that landed() uses.
        if (step != 0)
            return false;
        step = 1;
        return true;
    }
    // A flight that has landed gives false from here on, so the caller's landing work runs once
    // per flight.
    if (int32_t(step) >= count - 1)
        return false;
    draw(path[step], code, set);
    ++step;
    // With 6 points, five calls draw points 0 to 4 and the fifth moves the step to 5 and reports
    // the landing. Point 5 is not drawn here; the callers act on the landing in that same frame.
    return int32_t(step) >= count - 1;
}

// ---- the piles a pile channel moves ----

struct PileView {
    // The shown side is held by pointer because copyPileToShown writes it back. The pile's count
    // is a copy, so a view must be taken after the pile has changed.
    uint8_t* shown;
    int32_t* shownCount;
    int32_t shownCapacity;
    const uint8_t* pile;
    int32_t pileCount;
    int32_t pileCapacity;
};

// Any kind other than gwang, yeol and tti is treated as pi. The shown yeol and tti arrays have
// their own capacity, shownYeolSize, apart from the piles' pilesSize, so each side is clamped with
// its own limit.
PileView viewOf(GostopSeat& s, int32_t kind)
{
    switch (kind) {
    case CardGwang: return {s.shownGwang, &s.shownGwangCount, gwangPileSize, s.gwangPile, s.gwangCount, gwangPileSize};
    case CardYeol: return {s.shownYeol, &s.shownYeolCount, shownYeolSize, s.yeolPile, s.yeolCount, pilesSize};
    case CardTti: return {s.shownTti, &s.shownTtiCount, shownYeolSize, s.ttiPile, s.ttiCount, pilesSize};
    default: return {s.shownPi, &s.shownPiCount, shownPiSize, s.piPile, s.piCount, pilesSize};
    }
}

// Only pi needs the codes, because its rows go by card values; for the other kinds the count picks
// the layout.
int32_t pileRect(int32_t kind, int32_t position, int32_t i, const uint8_t* codes, int32_t count)
{
    switch (kind) {
    case CardGwang: return gsGwangRect(position, i, count);
    case CardYeol: return gsYeolRect(position, i, count);
    case CardTti: return gsTtiRect(position, i, count);
    default: return gsPiRect(position, i, codes, count);
    }
}

// The point stays as it was when the card is not in the seat's pile, so callers put a fallback in
// it first.
void targetPoint(int32_t kind, int32_t seat, uint8_t code, LinePoint* point)
{
    switch (kind) {
    case CardGwang: gsGwangPointTarget(seat, code, point); break;
    case CardYeol: gsYeolPointTarget(seat, code, point); break;
    case CardTti: gsTtiPointTarget(seat, code, point); break;
    default: gsPiPointTarget(seat, code, point); break;
    }
}

bool inPile(const PileView& v, uint8_t code)
{
    const int32_t n = std::clamp(v.pileCount, 0, v.pileCapacity);
    return std::find(v.pile, v.pile + n, code) != v.pile + n;
}

// Every card of the shown pile that stays in the pile moves from its drawn
// place to its place in the pile; the others are no longer drawn.
template <int N>
void setUpMoves(PileMoves<N>& mv, int32_t seat, int32_t kind)
{
    mv.seat = seat;
    mv.step = 0;
    // Entries the loop below passes over keep notStarted, and stepMoves skips them.
    std::memset(mv.modes, notStarted, sizeof mv.modes);
    std::memset(mv.codes, noCard, sizeof mv.codes);
    if (!validSeat(uint32_t(seat)))
        return;
    GostopSeat& s = gsRoom().seats[seat];
    // The pile already holds the new cards while the shown pile still has the old state, so the
    // two sides of the view give the end and the start of each move.
    PileView v = viewOf(s, kind);
    const int32_t shownCount = std::clamp(*v.shownCount, 0, v.shownCapacity);
    // At most N cards get an entry, yet their places are worked out with the whole shownCount,
    // because the layout depends on how many cards lie there.
    const int32_t n = std::min(shownCount, N);
    const int32_t position = gsPosition(seat);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t code = v.shown[i];
        mv.codes[i] = code;
        if (!inPile(v, code))
            continue;
        // A gwang pile growing from 3 to 4 cards changes its layout: at position 0 the card with
        // index 0 in both piles goes from RectGwang to RectGwang + 15.
        const LinePoint from = gsRectPoint(pileRect(kind, position, i, v.shown, shownCount));
        LinePoint to = from;
        targetPoint(kind, seat, code, &to);
        // A card that keeps its place stores a single point, and modeStays makes stepMoves read
        // that one; the rest of its path is not filled.
        if (from.x == to.x && from.y == to.y) {
            mv.modes[i] = modeStays;
            mv.paths[i][0] = from;
        } else {
            fw2d::linePoints(from.x, from.y, to.x, to.y, mv.paths[i], pileMoveFrames);
            mv.modes[i] = modeMoves;
        }
    }
}

template <int N>
void stepMoves(PileMoves<N>& mv)
{
    // The second and third pi entries have seat noPiSeat while they are unused, and the call ends
    // here for them.
    if (!validSeat(uint32_t(mv.seat)))
        return;
    const int32_t set = setOfSeat(mv.seat);
    for (int32_t i = 0; i < N; ++i) {
        if (mv.modes[i] == notStarted)
            continue;
        // Steps 0 to 4 draw the five points. Later frames stay on point 4, so a finished
        // rearrangement remains visible while new cards are still flying in.
        const LinePoint p = mv.modes[i] == modeStays ? mv.paths[i][0] : mv.paths[i][std::min(mv.step, pileMoveFrames - 1)];
        draw(p, mv.codes[i], set);
    }
    if (mv.step < pileMoveFrames)
        ++mv.step;
}

template <int N, int P>
void clearIncoming(NewCards<N, P>& in)
{
    std::memset(in.steps, notStarted, sizeof in.steps);
    std::memset(in.counts, 0, sizeof in.counts);
}

// The new cards fly; true when every one has landed.
template <int N, int P>
bool stepIncoming(NewCards<N, P>& in, int32_t set)
{
    // Without any started entry this stays true, so a channel that only rearranges its pile ends
    // with its moves.
    bool all = true;
    for (int32_t e = 0; e < N; ++e) {
        uint8_t& step = in.steps[e];
        if (step == notStarted)
            continue;
        // A landed card is still drawn at its last point each frame, until the channel ends and
        // the shown pile includes it.
        if (in.counts[e] > 0)
            draw(in.paths[e][std::min<int32_t>(step, in.counts[e] - 1)], in.codes[e], set);
        if (int32_t(step) < in.counts[e] - 1) {
            // The card leaves the floor right after its first frame in the air, so from then on it
            // is not both lying there and flying. The sound goes with entry 0 alone, so several
            // cards taken together are heard once; it needs a path of at least 4 points to reach
            // step 3.
            ++step;
            if (step == 1)
                gsTakeFromFloor(gsRoom(), in.codes[e]);
            if (step == 3 && e == 0)
                gsPlaySound(SoundCardDeal);
        }
        // A new card at its place already (one point) has landed.
        all = all && int32_t(step) >= in.counts[e] - 1;
    }
    return all;
}

// Brings the shown pile up to the real one once the flights are over. The next setUpMoves takes
// its starting places from this copy. The count is cut to the shown capacity, which may leave out
// the last cards of a longer pile.
void copyPileToShown(int32_t seat, int32_t kind)
{
    if (!validSeat(uint32_t(seat)))
        return;
    PileView v = viewOf(gsRoom().seats[seat], kind);
    const int32_t n = std::clamp(v.pileCount, 0, v.shownCapacity);
    std::memcpy(v.shown, v.pile, size_t(n));
    *v.shownCount = n;
}

// The pi channel has another type, with two further seats, so it has no entry here and
// gsAddNewPileCard deals with it first.
PileChannel* pileChannel(int32_t kind)
{
    switch (kind) {
    case CardGwang: return &gsAnim().gwang;
    case CardYeol: return &gsAnim().yeol;
    case CardTti: return &gsAnim().tti;
    default: return nullptr;
    }
}

// The seat's pile must be changed before this call, and new cards added after it, since clearing
// the entries drops any that were set before.
void startPile(PileChannel& ch, int32_t seat, int32_t kind)
{
    ch.active = 1;
    setUpMoves(ch.moves, seat, kind);
    clearIncoming(ch.incoming);
}

void stepPile(PileChannel& ch, int32_t kind)
{
    if (!ch.active)
        return;
    stepMoves(ch.moves);
    const bool arrived = stepIncoming(ch.incoming, setOfSeat(ch.moves.seat));
    // Both parts must be over: the moves take 5 frames, but the new cards' flights depend on the
    // distance and can last longer.
    if (ch.moves.step >= pileMoveFrames && arrived) {
        ch.active = 0;
        copyPileToShown(ch.moves.seat, kind);
    }
}

// A new card's path to its place; a flight too short for two points is a
// single point there, which lands (and leaves the floor) at once.
template <int N, int P>
bool addIncoming(NewCards<N, P>& in, int32_t seat, int32_t kind, uint8_t code, LinePoint from)
{
    for (int32_t e = 0; e < N; ++e) {
        if (in.steps[e] != notStarted)
            continue;
        // If the pile does not hold the card, the target stays at the start point.
        LinePoint to = from;
        targetPoint(kind, seat, code, &to);
        in.codes[e] = code;
        in.counts[e] = shared2d::pathByStep(from.x, from.y, to.x, to.y, in.paths[e], cardFlightStep, flightPasses, P);
        if (in.counts[e] < 2) {
            in.counts[e] = 1;
            in.paths[e][0] = to;
            // stepIncoming takes a card off the floor when its step becomes 1. A one-point path
            // stays at step 0, so it has to be done here.
            gsTakeFromFloor(gsRoom(), code);
        }
        in.steps[e] = 0;
        return true;
    }
    return false;
}

// ---- the main channel ----

void startHandCard(int32_t seat, int32_t card)
{
    if (validSeat(uint32_t(seat)) && card >= 0 && card < handSlots)
        gsAnim().deal[seat].steps[card] = 0;
}

// Chains the deal from one card group to the next. Cards land in order, so card + 1 is the number
// now held: card 3 makes it 4, card 6 makes it 7.
void handCardLanded(int32_t seat, int32_t card)
{
    CardAnimation& a = gsAnim();
    GostopRoom& room = gsRoom();
    GostopSeat& s = room.seats[seat];
    s.playsLeft = card + 1;
    s.handCount = card + 1;
    // The sort can start while other seats still get cards. Its kind is SortAfterDeal, which
    // gsAnimationBusy does not count.
    if (seat == room.ownSeat && card + 1 == handSlots)
        gsStartHandSort(SortAfterDeal);
    const int32_t next = (seat + 1) % seatCount;
    if (card == 3) {
        // After the last seat's fourth card the second floor group starts with floor card 3; its
        // last card then starts hand card 4 of the first seat.
        if (seat == a.lastDealSeat)
            a.floorSteps[3] = 0;
        else
            startHandCard(next, 0);
    } else if (card == 6) {
        // The deal is over. If the own hand is still sorting, gsHandSortStep sends the message
        // when it finishes, as it then finds the main channel idle; otherwise it is sent here. The
        // main kind must be idle before that check can work.
        if (seat == a.lastDealSeat) {
            a.mainKind = MainIdle;
            if (a.sortKind == SortIdle)
                gsSendAnimationDone();
        } else {
            startHandCard(next, 4);
        }
    }
}

// The deal: three floor cards, four cards to each seat, three floor cards,
// three cards to each seat; the cards of a group leave one frame apart.
void dealStep()
{
    CardAnimation& a = gsAnim();
    for (int32_t f = 0; f < 6; ++f) {
        uint8_t& step = a.floorSteps[f];
        if (step == notStarted || landed(step, a.floorCounts[f]))
            continue;
        // Floor cards fly face down and are put on the floor with their code when they land.
        const bool lands = flyOneFrame(step, a.floorCounts[f], a.floorPaths[f], noCard, 0);
        if (step == 2)
            gsPlaySound(SoundFloorDeal);
        if (lands) {
            gsPlaceOnFloor(gsRoom(), a.floorCodes[f]);
            if (f == 2)
                startHandCard(a.firstDealSeat, 0);
            else if (f == 5)
                startHandCard(a.firstDealSeat, 4);
        }
        // After its first frame a card starts the next one, and the break keeps that one from
        // being stepped in this same frame. Cards 2 and 5 end their groups, so they start hand
        // cards on landing instead.
        if (step == 1) {
            if (f != 2 && f != 5 && a.floorSteps[f + 1] == notStarted)
                a.floorSteps[f + 1] = 0;
            break;
        }
    }
    for (int32_t p = 0; p < seatCount && a.mainKind == MainDeal; ++p) {
        const int32_t seat = seatAtPosition(gsRoom().ownSeat, p);
        // The paths belong to the display position and the steps to the seat, so the two come from
        // different blocks unless the seat number equals its position.
        const DealBlock& block = a.deal[p];
        uint8_t* steps = a.deal[seat].steps;
        for (int32_t i = 0; i < handSlots; ++i) {
            uint8_t& step = steps[i];
            if (step == notStarted || landed(step, block.counts[i]))
                continue;
            const bool lands = flyOneFrame(step, block.counts[i], block.paths[i], noCard, cardSetOfPosition(p));
            if (step == 3)
                gsPlaySound(SoundCardDeal);
            if (lands) {
                handCardLanded(seat, i);
                // The last card's landing ends the deal inside handCardLanded, so nothing further
                // may be stepped here.
                if (a.mainKind != MainDeal)
                    return;
            }
            if (step == 1) {
                // Cards 3 and 6 close their groups; the next seat's group starts from
                // handCardLanded.
                if (i != 3 && i != 6 && steps[i + 1] == notStarted)
                    steps[i + 1] = 0;
                break;
            }
        }
    }
}

// The stack holding the card alone, or -1.
int32_t stackHoldingAlone(uint8_t code)
{
    const GostopRoom& room = gsRoom();
    for (int32_t s = 0; s < floorStackCount; ++s)
        if (room.floorCounts[s] == 1 && room.floorCards[0][s] == code)
            return s;
    return -1;
}

void turnLandOnFloor(uint8_t code, bool withSound)
{
    // The sound is picked before the card is put down, so that the lookup cannot find the card
    // itself as its match.
    if (withSound)
        gsPlaySound(gsFloorStackOfMonth(gsRoom(), code) != noSeat ? SoundActionCard : SoundOpenCard);
    gsPutOnFloor(gsRoom(), code);
}

// Opens the play with the first player. The decision timer and the turn sound are for the own turn
// only.
void startPlay()
{
    GostopRoom& room = gsRoom();
    room.gamePhase = PhasePlaying;
    room.currentPlayer = room.firstPlayer;
    room.playSent = 0;
    room.playedCount = 0;
    if (gsOwnTurn()) {
        gsPlaySound(SoundMyTurn);
        shared2d::turnTimerStart(*gostopRoomContext().timer, DecisionPlayCard);
    }
}

// The bonus cards the deal left on the floor go to the first player's pi
// pile, and deck cards take their places, one flight after the other.
void dealEndStep()
{
    // Turn entries 0 to 2 are for the bonus cards and 3 to 5 for their replacements, with
    // turnCount of each. With two bonus cards, entry 3 lands, bonus entry 1 flies to the pi pile,
    // and then entry 4 lands and starts the play. Entry 0 is not sent to the pile here.
    CardAnimation& a = gsAnim();
    GostopRoom& room = gsRoom();
    const int32_t n = std::clamp(a.turnCount, 0, bonusCardCount);
    if (n == 0) {
        a.mainKind = MainIdle;
        startPlay();
        return;
    }
    // The next replacement waits until the bonus card's pi flight is over. The loop then starts
    // the first unstarted entry, or stops at one that is still in the air.
    if (!a.pi.active) {
        for (int32_t e = 3; e < 3 + n; ++e) {
            if (a.turnSteps[e] == notStarted) {
                LinePoint to = gsDeckPoint();
                gsFloorTargetPoint(a.turnCodes[e], &to);
                // The deck point depends on the deck count, so the flight is set before the count
                // goes down.
                gsSetTurnFlight(e, a.turnCodes[e], gsDeckPoint(), to, true);
                if (room.deckCount > 0)
                    --room.deckCount;
                break;
            }
            if (!landed(a.turnSteps[e], a.turnCounts[e]))
                break;
        }
    }
    for (int32_t e = 3; e < 3 + n; ++e) {
        uint8_t& step = a.turnSteps[e];
        if (step == notStarted || landed(step, a.turnCounts[e]))
            continue;
        if (!flyOneFrame(step, a.turnCounts[e], a.turnPaths[e], a.turnCodes[e], 0))
            continue;
        turnLandOnFloor(a.turnCodes[e], true);
        if (e - 3 == n - 1) {
            a.mainKind = MainIdle;
            startPlay();
            return;
        }
        // Replacement 3 is followed by bonus entry 1, replacement 4 by entry 2. The last
        // replacement has returned above, so the index stays within the bonus entries.
        const uint8_t bonus = a.turnCodes[e - 2];
        const int32_t stack = stackHoldingAlone(bonus);
        if (stack >= 0 && validSeat(room.firstPlayer)) {
            // The order matters: the flights compare the shown pile with the new one, so the card
            // joins the pile first, and gsAddNewPileCard needs both the started channel and the
            // card's place in the pile.
            gsAddToPiPile(room, room.firstPlayer, bonus);
            gsArrangePiPile(room, room.firstPlayer);
            gsStartPiFlights(room.firstPlayer);
            gsAddNewPileCard(CardPi, bonus, gsRectPoint(RectFloorStack + stack));
        }
    }
}

void deckToHandStep()
{
    CardAnimation& a = gsAnim();
    GostopRoom& room = gsRoom();
    const int32_t seat = room.currentPlayer;
    const uint8_t code = a.turnCodes[0];
    const int32_t count = a.turnCounts[0];
    uint8_t& step = a.turnSteps[0];
    // A known card is drawn at its last point too and ends the frame after.
    const int32_t end = code == noCard ? count - 1 : count;
    if (step != notStarted && int32_t(step) < end && count > 0) {
        draw(a.turnPaths[0][step], code, validSeat(uint32_t(seat)) ? setOfSeat(seat) : 0);
        ++step;
        if (step == 1 && room.deckCount > 0)
            --room.deckCount;
        if (step == 3)
            gsPlaySound(SoundCardDeal);
    }
    // An entry that was never started, or has no points, falls through and hands the card over at
    // once.
    if (step != notStarted && int32_t(step) < end)
        return;
    a.mainKind = MainIdle;
    if (!validSeat(uint32_t(seat)))
        return;
    GostopSeat& s = room.seats[seat];
    // For a card whose code is not known only the counts go up, held at handSlots.
    if (code == noCard) {
        s.playsLeft = std::min(s.playsLeft + 1, handSlots);
        s.handCount = std::min(s.handCount + 1, handSlots);
        return;
    }
    const int32_t n = std::clamp(s.handCount, 0, handSlots);
    // A played card leaves noCard in its slot. Such a gap is filled before the hand is made
    // longer, and the sort afterwards puts the cards in order.
    uint8_t* gap = std::find(s.hand, s.hand + n, noCard);
    if (gap != s.hand + n) {
        *gap = code;
    } else if (n < handSlots) {
        s.hand[n] = code;
        s.handCount = n + 1;
    }
    gsStartHandSort(SortAfterPlay);
}

void playedStep()
{
    CardAnimation& a = gsAnim();
    const int32_t n = std::clamp(a.turnCount, 0, 6);
    const int32_t set = validSeat(uint32_t(gsRoom().currentPlayer)) ? setOfSeat(gsRoom().currentPlayer) : 0;
    bool all = true;
    for (int32_t e = 0; e < n; ++e) {
        uint8_t& step = a.turnSteps[e];
        if (step == notStarted || landed(step, a.turnCounts[e]))
            continue;
        // The landing sound is played only for a single card; several cards played together land
        // silently. A card that lands in this frame does not clear the flag, so the channel ends
        // with the last landing.
        if (flyOneFrame(step, a.turnCounts[e], a.turnPaths[e], a.turnCodes[e], set))
            turnLandOnFloor(a.turnCodes[e], n == 1);
        else
            all = false;
    }
    if (all) {
        a.mainKind = MainIdle;
        gsRoom().dealPauseA = deckPauseFrames;
    }
}

// The highest-numbered empty stack, or -1.
int32_t lastEmptyStack()
{
    const GostopRoom& room = gsRoom();
    for (int32_t s = floorStackCount - 1; s >= 0; --s)
        if (room.floorCounts[s] <= 0)
            return s;
    return -1;
}

void deckToFloorStep()
{
    CardAnimation& a = gsAnim();
    GostopRoom& room = gsRoom();
    uint8_t& step = a.turnSteps[0];
    const uint8_t code = a.turnCodes[0];
    const bool lands = flyOneFrame(step, a.turnCounts[0], a.turnPaths[0], code, 0);
    // The step is 1 just after the first frame, so the deck gets smaller once per flight.
    if (step == 1 && room.deckCount > 0)
        --room.deckCount;
    if (!lands)
        return;
    // A bonus card is not put into the floor stacks; it gets a stack number and a level of its own
    // in floorBonusStack and floorBonusPlace.
    if (isBonusCard(code) && bonusIndex(code) < bonusCardCount) {
        const int32_t k = bonusIndex(code);
        gsPlaySound(SoundOpenCard);
        const uint16_t played = room.playedCount > 0 ? gsFloorStackOfMonth(room, room.playedCards[0]) : noSeat;
        if (played != noSeat) {
            // The level is above everything on the stack: with 2 cards and 1 bonus card there, it
            // is 3. It is worked out before floorBonusStack is set, so the new card does not count
            // itself.
            room.floorBonusPlace[k] = room.floorCounts[played] + bonusCardsOnStack(room, played);
            room.floorBonusStack[k] = uint8_t(played);
        } else if (int32_t empty = lastEmptyStack(); empty >= 0) {
            room.floorBonusPlace[k] = bonusCardsOnStack(room, empty);
            room.floorBonusStack[k] = uint8_t(empty);
        }
        room.dealPauseA = deckPauseFrames;
    } else {
        room.dealPauseB = deckPauseFrames;
        // The sound is settled before gsPutOnFloor, while the floor still lacks this card. The
        // bbuk mark is used up here, so its sound is heard once.
        if (gsFloorStackOfMonth(room, code) == noSeat) {
            gsPlaySound(SoundOpenCard);
        } else if (room.bbukMark == 1) {
            gsPlaySound(SoundBbuk);
            room.bbukMark = 0;
        } else {
            gsPlaySound(SoundActionCard);
        }
        gsPutOnFloor(room, code);
    }
    a.mainKind = MainIdle;
}

} // namespace

// Hand paths are laid out once per display position, and dealStep reuses them for whichever seat
// sits there. The floor paths of the deal are not set here.
void gsInitCardAnimation()
{
    CardAnimation& a = gsAnim();
    gsClearCardAnimation();
    const GostopLayout& g = gsLayout();
    for (int32_t p = 0; p < seatCount; ++p) {
        DealBlock& block = a.deal[p];
        block.origin = p == 1 ? LinePoint{336, 260} : LinePoint{g.deckX + 8, g.deckY + 8};
        for (int32_t i = 0; i < handSlots; ++i) {
            const LinePoint to = gsHandSlotPoint(p, i);
            block.counts[i] = shared2d::smoothPath(block.origin.x, block.origin.y, to.x, to.y, block.paths[i], dealFlightPoints,
                                         flightPasses);
        }
        std::memset(block.steps, notStarted, sizeof block.steps);
    }
}

// Only kinds, active flags and pi seats are reset. Old paths and steps may remain, since each
// frame step looks at its kind or flag before reading them.
void gsClearCardAnimation()
{
    CardAnimation& a = gsAnim();
    a.mainKind = MainIdle;
    a.sortKind = SortIdle;
    a.pi.active = 0;
    a.pi.capturing.seat = noPiSeat;
    a.pi.second.seat = noPiSeat;
    a.pi.third.seat = noPiSeat;
    a.gwang.active = 0;
    a.yeol.active = 0;
    a.tti.active = 0;
}

bool gsAnimationBusy()
{
    const CardAnimation* a = gostopRoomContext().anim;
    if (!a)
        return false;
    // This relies on the order of the kinds: MainDeal and SortAfterDeal are 1 and stay below both
    // limits, while a kind added with a higher number would count as busy.
    return a->mainKind >= MainDealEnd || a->sortKind >= SortAfterPlay || a->pi.active || a->gwang.active ||
           a->yeol.active || a->tti.active;
}

// Returns 0 when a sort animation runs and 1 when there is nothing to show. In both cases with an
// own seat the hand itself is already sorted on return; the frames only show the cards sliding
// there.
int gsStartHandSort(int32_t kind)
{
    CardAnimation& a = gsAnim();
    GostopRoom& room = gsRoom();
    if (!gsHasOwnSeat())
        return 1;
    GostopSeat& own = room.seats[room.ownSeat];
    std::memcpy(a.sortSaved, own.hand, sizeof a.sortSaved);
    // The gaps of played cards close, then the hand is sorted.
    uint8_t* end = std::remove(own.hand, own.hand + handCodes, noCard);
    std::fill(end, own.hand + handCodes, noCard);
    gsSortOwnHand(room);
    bool moves = false;
    for (int32_t i = 0; i < handSlots; ++i) {
        a.sortModes[i] = notStarted;
        const uint8_t code = a.sortSaved[i];
        if (code == noCard)
            continue;
        // Each old slot i looks up its card's new slot k. A card at slot 4 that is now at slot 1
        // slides from point 4 to point 1.
        const uint8_t* at = std::find(own.hand, own.hand + handSlots, code);
        if (at == own.hand + handSlots)
            continue;
        const int32_t k = int32_t(at - own.hand);
        const LinePoint from = gsHandSlotPoint(0, i);
        if (k == i) {
            a.sortModes[i] = modeStays;
            a.sortPaths[i][0] = from;
        } else {
            const LinePoint to = gsHandSlotPoint(0, k);
            fw2d::linePoints(from.x, from.y, to.x, to.y, a.sortPaths[i], pileMoveFrames);
            a.sortModes[i] = modeMoves;
            moves = true;
        }
    }
    if (!moves) {
        // The kind goes back to idle, which lets handCardLanded send the end of the deal itself
        // when the hand needed no sorting.
        a.sortKind = SortIdle;
        return 1;
    }
    a.sortKind = kind;
    a.sortStep = 0;
    return 0;
}

// Unsets the two losing seats, so gsAddPiSeat2 and gsAddPiSeat3 have to come after this call. Like
// startPile, it expects the piles to be changed already.
void gsStartPiFlights(int32_t seat)
{
    PiChannel& pi = gsAnim().pi;
    pi.active = 1;
    setUpMoves(pi.capturing, seat, CardPi);
    clearIncoming(pi.incoming);
    pi.second.seat = noPiSeat;
    pi.third.seat = noPiSeat;
}

// The channel stays active until this seat's moves are over as well.
void gsAddPiSeat2(int32_t seat) { setUpMoves(gsAnim().pi.second, seat, CardPi); }
void gsAddPiSeat3(int32_t seat) { setUpMoves(gsAnim().pi.third, seat, CardPi); }
void gsStartGwangFlights(int32_t seat) { startPile(gsAnim().gwang, seat, CardGwang); }
void gsStartYeolFlights(int32_t seat) { startPile(gsAnim().yeol, seat, CardYeol); }
void gsStartTtiFlights(int32_t seat) { startPile(gsAnim().tti, seat, CardTti); }

bool gsAddNewPileCard(int32_t kind, uint8_t code, LinePoint from)
{
    CardAnimation& a = gsAnim();
    // A channel that has not been started refuses the card, as does one with no free entry.
    if (kind == CardPi)
        return a.pi.active && addIncoming(a.pi.incoming, a.pi.capturing.seat, CardPi, code, from);
    PileChannel* ch = pileChannel(kind);
    return ch && ch->active && addIncoming(ch->incoming, ch->moves.seat, kind, code, from);
}

// Fills one entry only; the main kind and, where the step reads it, turnCount are the caller's to
// set. Deck flights use a fixed length of deckFlightPoints, while other flights go by
// cardFlightStep and so take longer over a longer way, up to 20 points.
void gsSetTurnFlight(int32_t entry, uint8_t code, LinePoint from, LinePoint to, bool fromDeck)
{
    CardAnimation& a = gsAnim();
    if (entry < 0 || entry >= 6)
        return;
    a.turnCodes[entry] = code;
    a.turnCounts[entry] = fromDeck ? shared2d::smoothPath(from.x, from.y, to.x, to.y, a.turnPaths[entry], deckFlightPoints,
                                                flightPasses)
                                   : shared2d::pathByStep(from.x, from.y, to.x, to.y, a.turnPaths[entry], cardFlightStep,
                                                flightPasses, flightPoints);
    a.turnSteps[entry] = 0;
}

void gsHandSortStep()
{
    CardAnimation& a = gsAnim();
    if (a.sortKind == SortIdle || !gsHasOwnSeat())
        return;
    for (int32_t i = 0; i < handSlots; ++i) {
        if (a.sortModes[i] == notStarted || a.sortSaved[i] == noCard)
            continue;
        const LinePoint p =
            a.sortModes[i] == modeStays ? a.sortPaths[i][0] : a.sortPaths[i][std::min(a.sortStep, pileMoveFrames - 1)];
        draw(p, a.sortSaved[i], 0);
    }
    // The fifth call draws point 4, raises the step to 5 and ends the sort.
    if (++a.sortStep < pileMoveFrames)
        return;
    const int32_t kind = a.sortKind;
    a.sortKind = SortIdle;
    // If the deal is still running, handCardLanded sends the message after the last card instead.
    if (kind == SortAfterDeal && a.mainKind == MainIdle)
        gsSendAnimationDone();
}

void gsPiFlightStep()
{
    PiChannel& pi = gsAnim().pi;
    if (!pi.active || !gsHasOwnSeat())
        return;
    stepMoves(pi.capturing);
    stepMoves(pi.second);
    stepMoves(pi.third);
    const bool arrived = stepIncoming(pi.incoming, setOfSeat(pi.capturing.seat));
    // Each losing seat is finished on its own: its shown pile is updated and its seat unset, which
    // also stops its drawing. The check below needs both unset, and this loop comes first so that
    // all can end in one frame.
    for (PileMoves<pilesSize>* other : {&pi.second, &pi.third}) {
        if (other->seat != noPiSeat && other->step > pileMoveFrames - 1) {
            copyPileToShown(other->seat, CardPi);
            other->seat = noPiSeat;
        }
    }
    if (pi.capturing.step >= pileMoveFrames && arrived && pi.second.seat == noPiSeat && pi.third.seat == noPiSeat) {
        pi.active = 0;
        copyPileToShown(pi.capturing.seat, CardPi);
    }
}

void gsGwangFlightStep()
{
    if (gsHasOwnSeat())
        stepPile(gsAnim().gwang, CardGwang);
}
void gsYeolFlightStep()
{
    if (gsHasOwnSeat())
        stepPile(gsAnim().yeol, CardYeol);
}
void gsTtiFlightStep()
{
    if (gsHasOwnSeat())
        stepPile(gsAnim().tti, CardTti);
}

// One kind runs at a time, and the steps themselves set the next state of the channel.
void gsDealAnimStep()
{
    if (!gsHasOwnSeat())
        return;
    switch (gsAnim().mainKind) {
    case MainDeal: dealStep(); break;
    case MainDealEnd: dealEndStep(); break;
    case MainDeckToHand: deckToHandStep(); break;
    case MainPlayed: playedStep(); break;
    case MainDeckToFloor: deckToFloorStep(); break;
    default: break;
    }
}

// The main channel goes last, so a sort or pi flight it starts is first drawn in the next frame. A
// pi flight that ends in this frame lets dealEndStep send the next card at once.
void gsStepFlights()
{
    gsHandSortStep();
    gsPiFlightStep();
    gsGwangFlightStep();
    gsYeolFlightStep();
    gsTtiFlightStep();
    gsDealAnimStep();
}

} // namespace gostop
