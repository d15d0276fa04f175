// The game: the deal, the plays of a turn, the questions and announcements.
#include "framework2d/channel/channel_data.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "shared2d/paths/smooth_path.h"
#include "gostop/protocol/gostop_messages.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "shared2d/room/turn_timer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gostop {
namespace {

using fw2d::MessageReader;


void timerStart(int32_t kind) { shared2d::turnTimerStart(*gostopRoomContext().timer, kind); }

// The codes of a list that name cards (0xFF, no card, included when asked),
// at most `capacity`.
std::vector<uint8_t> cardList(const MessageReader& m, size_t at, uint32_t count, uint32_t capacity, bool withNoCard)
{
    // Codes that fail the test are dropped, so the result can be shorter than the count sent and
    // later entries move up. With one card, 0xFF and another card, the list has three entries when
    // 0xFF is asked for and two otherwise.
    std::vector<uint8_t> out;
    const uint32_t n = m.clampCount(count, at, 1, capacity);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t code = m.u8(at + i);
        if (namesCard(code) || (withNoCard && code == noCard))
            out.push_back(code);
    }
    return out;
}

// A group of up to `size` codes ended by 0xFF.
std::vector<uint8_t> endedGroup(const MessageReader& m, size_t at, size_t size)
{
    // A code that names no card is skipped but still uses up one of the places read, so the scan
    // never goes past the group into the next field.
    std::vector<uint8_t> out;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t code = m.u8(at + i);
        if (code == noCard)
            break;
        if (namesCard(code))
            out.push_back(code);
    }
    return out;
}

// Called for a play, a turned card and a capture, whichever seat acts. It takes down a Go banner
// too, which can therefore vanish before its three seconds are over; gsOnTurn spares that one.
void hideBannerAndPopup()
{
    gostopRoomContext().banner->state = BannerHidden;
    gostopRoomContext().popup->state = PopupHidden;
}

// The cast turns a negative seat into a large number, so one range check covers both ends. Callers
// must test for -1 before they index the seats.
int32_t currentSeat()
{
    const int32_t cur = gsRoom().currentPlayer;
    return validSeat(uint32_t(cur)) ? cur : -1;
}

// Looks only at the slots the hand counts, with the count clamped so that a bad value cannot lead
// past the array. Returns -1 when the card is not among them, as is normal for another player's
// hand.
int32_t slotOfCard(const GostopSeat& s, uint8_t code)
{
    const int32_t n = std::clamp(s.handCount, 0, handSlots);
    for (int32_t i = 0; i < n; ++i)
        if (s.hand[i] == code)
            return i;
    return -1;
}

// The fallback is the answer whenever the rule leaves the point untouched, for instance for a card
// it cannot place.
LinePoint pointOr(LinePoint fallback, void (*rule)(uint8_t, LinePoint*), uint8_t code)
{
    LinePoint p = fallback;
    rule(code, &p);
    return p;
}

// The pile a captured card went into.
int32_t capturedKind(uint8_t code)
{
    // Once the choice is 2, the sake cup counts as pi instead of the kind in the table.
    // gsOnCapture asks this both when it marks the piles to fly and when it hands cards to them,
    // so the choice must not change in between.
    if (code == sakeCup && gsRoom().doublePiChoice == 2)
        return CardPi;
    return cardKindTable[code];
}

void startPileFlights(int32_t kind, int32_t seat)
{
    switch (kind) {
    case CardGwang: gsStartGwangFlights(seat); break;
    case CardYeol: gsStartYeolFlights(seat); break;
    case CardTti: gsStartTtiFlights(seat); break;
    default: gsStartPiFlights(seat); break;
    }
}

// A bonus card of a seat goes to its pi pile and flies there.
void bonusToPiPile(int32_t seat, uint8_t code, LinePoint from)
{
    // The card joins the pile before the pile is arranged, and the flights are started before this
    // card is given its own starting point. Taking the card out of the hand or off the floor is
    // left to the caller.
    GostopRoom& room = gsRoom();
    gsAddToPiPile(room, seat, code);
    gsArrangePiPile(room, seat);
    gsStartPiFlights(seat);
    gsAddNewPileCard(CardPi, code, from);
}

// "%s 님 : +%s원": a seat's money change, the count's digits and "00".
void moneyLine(const GostopSeat& s, uint64_t before, uint64_t after, bool named)
{
    // The amounts are unsigned, so the smaller is subtracted from the larger and the sign goes
    // into the text: 500 before and 300 after gives 200 with a minus. No change takes the plus
    // form.
    const bool gain = after >= before;
    char amount[32];
    fw2d::formatMoneyHundreds(amount, gain ? after - before : before - after);
    char line[128];
    // The converted format string is a temporary that lives until the end of this statement, so
    // its pointer must not be kept for later use.
    std::snprintf(line, sizeof line, plat::cp949(gain ? "%s 님 : +%s원" : "%s 님 : -%s원").c_str(), s.userId, amount);
    if (named)
        gsChatLine(line, 248, 0, 0);
    else
        gsChatLine(line, 0, 0, 0);
}

} // namespace

// Works in any phase, since a new deal replaces whatever was going on: first the last game's state
// is cleared, then the own hand is read, then the flights of the deal are prepared. The
// acknowledgement goes out last, when all of that is in place.
void gsOnNewDeal(const MessageReader& m)
{
    using L = GostopNewDealLayout;
    GostopRoomContext& c = gostopRoomContext();
    GostopRoom& room = gsRoom();
    room.resultCard = noResultCard;
    fw2d::Popup& popup = fw2d::mainPopup();
    // Only these two pages are closed by a new deal; another open page stays up.
    if (popup.currentKey == GostopPageReceivingServer || popup.currentKey == GostopPageLeaveQuestion)
        fw2d::popupShow(popup, GostopPageNone);
    room.gameRunning = 1;
    room.gamePhase = PhaseDealing;
    room.lastGoSeat = noSeat;
    room.doublePiChoice = 0;
    const uint16_t first = m.u16(L::firstPlayer);
    room.firstPlayer = validSeat(first) ? first : noSeat;
    room.showAllHands = 0;
    room.declareSent = 0;
    for (GostopSeat& s : room.seats)
        gsClearSeatGame(s);
    if (fw2d::PlayerRecord* p = fw2d::playerRecord())
        ++p->games;
    std::memset(room.floorBonusStack, noStack, sizeof room.floorBonusStack);
    if (gsHasOwnSeat()) {
        GostopSeat& own = room.seats[room.ownSeat];
        for (size_t i = 0; i < L::handCards; ++i)
            own.hand[i] = cardOrNone(m.u8(L::ownHand + i));
        // The hand counts nothing yet: the cards are sorted as they land.
        gsSortOwnHand(room);
    }
    std::memset(room.floorCounts, 0, sizeof room.floorCounts);
    room.deckCount = dealDeckCount;
    room.inGame = 1;
    ++room.gamesStarted;
    c.banner->state = BannerHidden;
    c.reveal->state = 0;
    c.popup->state = PopupHidden;
    c.result->shown = 0;

    // The deal: the floor cards are placed once for their landing points,
    // and placed again as they land.
    CardAnimation& a = gsAnim();
    a.mainKind = MainDeal;
    // An unknown first player falls back to seat 0 for the animation only; room.firstPlayer stays
    // noSeat. Dealing begins at the seat after the dealer and ends with him: dealer 2 gives first
    // seat 0 and last seat 2.
    const int32_t dealer = validSeat(room.firstPlayer) ? room.firstPlayer : 0;
    a.firstDealSeat = (dealer + 1) % seatCount;
    a.lastDealSeat = dealer;
    for (DealBlock& block : a.deal)
        std::memset(block.steps, notStarted, sizeof block.steps);
    const LinePoint deck = gsDeckPoint();
    // The cards are placed in message order because a card's landing point depends on those
    // already down. A card that gets no stack is given a path that ends at the deck, where it
    // began.
    for (size_t f = 0; f < L::floorCardCount; ++f) {
        const uint8_t code = cardOrNone(m.u8(L::floorCards + f));
        a.floorCodes[f] = code;
        a.floorSteps[f] = notStarted;
        const FloorPlace place = gsPlaceOnFloor(room, code);
        const LinePoint to = place.stack >= 0 ? gsFloorPlacePoint(place) : deck;
        a.floorCounts[f] =
            shared2d::smoothPath(deck.x, deck.y, to.x, to.y, a.floorPaths[f], deckFlightPoints, flightPasses);
    }
    // The placing above only served to find the landing points. If its counts stayed, the cards
    // would be stacked on top of themselves when they land.
    std::memset(room.floorCounts, 0, sizeof room.floorCounts);
    // Only the first floor card is set going; the others wait as notStarted.
    a.floorSteps[0] = 0;
    gsSendDealAck();
}

// Accepted only while the deal is running, so a repeat after play has begun changes nothing.
// Without bonus cards on the floor play starts at once; with some, the exchange is animated first
// and this handler leaves the phase at PhaseDealing.
void gsOnDealEnd(const MessageReader& m)
{
    using L = GostopDealEndLayout;
    GostopRoom& room = gsRoom();
    if (room.gameRunning != 1 || room.gamePhase != PhaseDealing)
        return;
    room.playSent = 0;
    room.playedCount = 0;
    timerStart(DecisionNone);
    gostopRoomContext().popup->state = PopupHidden;
    const uint16_t n = std::min<uint16_t>(m.u16(L::bonusCount), L::maxBonus);
    if (n == 0) {
        room.gamePhase = PhasePlaying;
        room.currentPlayer = room.firstPlayer;
        if (gsOwnTurn()) {
            gsPlaySound(SoundMyTurn);
            timerStart(DecisionPlayCard);
        }
        return;
    }
    CardAnimation& a = gsAnim();
    a.mainKind = MainDealEnd;
    a.turnCount = n;
    // The bonus cards fill places 0 to 2 and their replacements the places from 3 on, so card k is
    // replaced by the card at 3 + k: 1 goes with 4. Places beyond the count are filled as well,
    // and turnCount tells how many matter.
    for (size_t k = 0; k < L::maxBonus; ++k) {
        a.turnCodes[k] = cardOrNone(m.u8(L::bonusCards + k));
        a.turnCodes[3 + k] = cardOrNone(m.u8(L::replacements + k));
    }
    std::memset(a.turnSteps, notStarted, sizeof a.turnSteps);
    std::memset(a.turnCounts, 0, sizeof a.turnCounts);
    const uint8_t bonus = a.turnCodes[0];
    // Only the first bonus card moves here, and only from a stack where it lies alone. It goes to
    // the first player's pi pile.
    for (int32_t s = 0; s < floorStackCount; ++s) {
        if (room.floorCounts[s] == 1 && room.floorCards[0][s] == bonus && validSeat(room.firstPlayer)) {
            bonusToPiPile(room.firstPlayer, bonus, gsRectPoint(RectFloorStack + s));
            break;
        }
    }
}

// Handles three shapes of play: a lone 0xFF, which uses up a play without a card; a lone bonus
// card, which goes straight to the pi pile; and one or more cards that fly to the floor. The cards
// are remembered for gsOnDeckCardTurned, which compares the turned card with them.
void gsOnCardPlayed(const MessageReader& m)
{
    using L = GostopCardPlayedLayout;
    if (!gsPlaying())
        return;
    GostopRoom& room = gsRoom();
    hideBannerAndPopup();
    room.playSent = 1;
    const std::vector<uint8_t> cards = cardList(m, L::cards, m.u16(L::count), L::maxCards, true);
    const int32_t seat = currentSeat();
    if (seat < 0)
        return;
    GostopSeat& s = room.seats[seat];
    const int32_t position = gsPosition(seat);
    CardAnimation& a = gsAnim();
    const int32_t n = int32_t(cards.size());
    std::vector<uint8_t> flying;
    const bool own = seat == room.ownSeat;
    if (n == 1 && cards[0] == noCard) {
        s.playsLeft = std::max(s.playsLeft - 1, 0);
    } else if (n == 1 && isBonusCard(cards[0])) {
        const uint8_t code = cards[0];
        // The last counted slot serves as the starting point when the real one is unknown: 7 cards
        // give slot 6, an empty hand slot 0.
        int32_t slot = std::max(std::clamp(s.handCount, 0, handSlots) - 1, 0);
        if (own) {
            const int32_t held = slotOfCard(s, code);
            if (held >= 0) {
                slot = held;
                // The gap is left open and the own hand count is not lowered, because the card
                // drawn in exchange lands in it: gsOnDeckCardTurned looks for the first 0xFF in
                // the hand.
                s.hand[held] = noCard;
            }
        }
        bonusToPiPile(seat, code, gsHandSlotPoint(position, slot));
        if (!own) {
            s.playsLeft = std::max(s.playsLeft - 1, 0);
            s.handCount = std::max(s.handCount - 1, 0);
        }
    } else if (n > 0) {
        for (int32_t k = 0; k < n; ++k) {
            const uint8_t code = cards[size_t(k)];
            if (code == noCard)
                continue;
            int32_t slot;
            if (own) {
                slot = slotOfCard(s, code);
                if (slot >= 0) {
                    s.hand[slot] = noCard;
                    s.handCount = std::max(s.handCount - 1, 0);
                } else {
                    slot = std::max(std::clamp(s.handCount, 0, handSlots) - 1, 0);
                }
            } else {
                // Another player's cards are not known by slot. A single card leaves from the last
                // one; several leave from slots 4, 5 and 6, with any further card sharing 6.
                slot = n == 1 ? std::max(std::clamp(s.handCount, 0, handSlots) - 1, 0) : 4 + std::min(k, 2);
            }
            // Counts the cards that really fly, not the position in the list, so a skipped 0xFF
            // leaves no hole among the flights.
            const int32_t entry = int32_t(flying.size());
            if (entry >= 6)
                break;
            LinePoint to = pointOr(gsDeckPoint(), gsFloorTargetPoint, code);
            // Cards played together fan out instead of covering each other: the third one lands 18
            // to the right and 14 down from the target.
            to.x += 9 * entry;
            to.y += 7 * entry;
            gsSetTurnFlight(entry, code, gsHandSlotPoint(position, slot), to, false);
            flying.push_back(code);
        }
        // However many cards go down, it is one play. Three cards from another seat lower
        // playsLeft by 1 and handCount by 3; the own hand was already counted down card by card in
        // the loop.
        s.playsLeft = std::max(s.playsLeft - 1, 0);
        if (own)
            gsStartHandSort(SortAfterPlay);
        else
            s.handCount = std::max(s.handCount - n, 0);
        if (!flying.empty()) {
            a.mainKind = MainPlayed;
            a.turnCount = int32_t(flying.size());
        }
    }
    room.playedCount = n;
    std::memset(room.playedCards, noCard, sizeof room.playedCards);
    std::copy(cards.begin(), cards.end(), room.playedCards);
    if (n > 1) {
        gsPlaySound(SoundBomb);
        // The three cards are shown once per deal. If gsOnAnnounce has already revealed them,
        // playing them does not open the box again. The time set here is what gsRevealBoxTimer
        // measures from.
        if (s.declaredThree != 1) {
            s.declaredThree = 1;
            CardRevealBox& v = *gostopRoomContext().reveal;
            v.state = 1;
            v.seat = seat;
            std::memset(v.threeCards, noCard, sizeof v.threeCards);
            std::copy(cards.begin(), cards.begin() + std::min<size_t>(cards.size(), 3), v.threeCards);
            v.shownTime = plat::timeGetTime();
        }
    }
}

// Only the player to move gets the two cards and the decision timer; the others just see that a
// choice is being made.
void gsOnPickFloorCard(const MessageReader& m)
{
    using L = GostopPickFloorCardLayout;
    if (!gsPlaying())
        return;
    GostopBanner& b = *gostopRoomContext().banner;
    if (gsOwnTurn()) {
        b.state = BannerOwnFloorChoice;
        b.choiceCards[0] = cardOrNone(m.u8(L::first));
        b.choiceCards[1] = cardOrNone(m.u8(L::second));
        timerStart(DecisionFloorCard);
    } else {
        b.state = BannerOtherFloorChoice;
    }
}

void gsOnDeckCardTurned(const MessageReader& m)
{
    using L = GostopDeckCardTurnedLayout;
    if (!gsPlaying())
        return;
    GostopRoom& room = gsRoom();
    hideBannerAndPopup();
    room.playSent = 1;
    const uint8_t code = cardOrNone(m.u8(L::card));
    const int32_t seat = currentSeat();
    if (seat < 0)
        return;
    GostopSeat& s = room.seats[seat];
    CardAnimation& a = gsAnim();
    a.turnCount = 1;
    // Zero means the card goes to the hand of the seat to move, and the rest of the handler, which
    // deals with the floor, is skipped.
    if (m.u8(L::toFloor) == 0) {
        const bool own = seat == room.ownSeat;
        // For another seat the card lands just behind the counted ones: after a bonus card lowers
        // the count from 7 to 6, it flies to slot 6. The own hand uses its first gap, or the last
        // slot if there is none.
        int32_t slot = std::clamp(s.handCount, 0, handSlots - 1);
        if (own) {
            const uint8_t* gap = std::find(s.hand, s.hand + handSlots, noCard);
            slot = gap == s.hand + handSlots ? handSlots - 1 : int32_t(gap - s.hand);
        }
        // Another player's card flies as 0xFF, so its face is not given away.
        gsSetTurnFlight(0, own ? code : noCard, gsDeckPoint(), gsHandSlotPoint(gsPosition(seat), slot), false);
        a.mainKind = MainDeckToHand;
        return;
    }
    LinePoint to = gsDeckPoint();
    if (isBonusCard(code)) {
        // A bonus card goes to the stack of the card just played if that month lies on the floor.
        // Otherwise it takes the empty stack with the highest number, and with no empty stack the
        // target stays at the deck.
        const uint8_t played = room.playedCount > 0 ? room.playedCards[0] : noCard;
        if (room.playedCount > 0 && gsFloorStackOfMonth(room, played) != noSeat) {
            gsFloorTargetPoint(played, &to);
        } else {
            for (int32_t st = floorStackCount - 1; st >= 0; --st) {
                if (room.floorCounts[st] <= 0) {
                    to = gsFloorPlacePoint(FloorPlace{st, bonusCardsOnStack(room, st)});
                    break;
                }
            }
        }
    } else {
        gsFloorTargetPoint(code, &to);
    }
    gsSetTurnFlight(0, code, gsDeckPoint(), to, true);
    a.mainKind = MainDeckToFloor;
    room.bbukMark = 0;
    // A bbuk needs exactly one card played, a turned card of the same month and two of that month
    // on the floor, so that the turned one makes three. playsLeft was already lowered by
    // gsOnCardPlayed, so a seat's last play does not count.
    if (room.playedCount == 1 && s.playsLeft > 0 && sameMonth(code, room.playedCards[0]) &&
        gsFloorCountOfMonth(room, code) == 2) {
        ++s.bbukCount;
        room.bbukMark = 1;
    }
}

// Runs in a fixed order: note where the cards lie, change the floor and the piles, then start the
// flights. Once the piles have changed, the old positions can no longer be looked up.
void gsOnCapture(const MessageReader& m)
{
    using L = GostopCaptureLayout;
    if (!gsPlaying())
        return;
    GostopRoom& room = gsRoom();
    hideBannerAndPopup();
    room.playSent = 1;
    const int32_t seat = currentSeat();
    if (seat < 0)
        return;
    const std::vector<uint8_t> captured = cardList(m, L::cards, m.u16(L::count), L::maxCards, false);
    // The two groups are relative to the seat that captures: for seat 2 they come from seats 0 and
    // 1, in that order.
    const int32_t fromSeats[2] = {(seat + 1) % seatCount, (seat + 2) % seatCount};
    const std::vector<uint8_t> taken[2] = {endedGroup(m, L::takenFromNext, L::takenGroup),
                                           endedGroup(m, L::takenFromAfter, L::takenGroup)};

    // Where each card lies now, before the floor and the piles change.
    std::vector<LinePoint> capturedFrom;
    for (uint8_t code : captured)
        capturedFrom.push_back(pointOr(gsDeckPoint(), gsFloorCardPoint, code));
    std::vector<LinePoint> takenFrom[2];
    for (int32_t g = 0; g < 2; ++g)
        for (uint8_t code : taken[g]) {
            // The first hand slot of the giving seat is the starting point if the card is not
            // found in its pi pile.
            LinePoint p = gsHandSlotPoint(gsPosition(fromSeats[g]), 0);
            gsPiPointShown(fromSeats[g], code, &p);
            takenFrom[g].push_back(p);
        }

    bool kinds[4] = {false, false, false, false};
    for (uint8_t code : captured) {
        gsAddCapturedCard(room, seat, code);
        kinds[capturedKind(code)] = true;
        // A bonus card with a recorded stack is taken off by its own routine; the rest, including
        // a bonus card without one, go through the general removal. The remainder keeps the index
        // inside the table.
        if (isBonusCard(code) && room.floorBonusStack[bonusIndex(code) % bonusCardCount] != noStack)
            gsTakeBonusFromFloor(room, code);
        else
            gsTakeFromFloor(room, code);
    }
    for (int32_t g = 0; g < 2; ++g) {
        for (uint8_t code : taken[g]) {
            gsRemoveFromPiPile(room, fromSeats[g], code);
            gsAddCapturedCard(room, seat, code);
            kinds[capturedKind(code)] = true;
        }
        if (!taken[g].empty())
            gsArrangePiPile(room, fromSeats[g]);
    }
    if (kinds[CardPi])
        gsArrangePiPile(room, seat);

    // Only piles that gained a card are set moving. The points were gathered in the same order as
    // the cards, so entry i of one list belongs to entry i of the other; neither may be filtered
    // or sorted alone.
    for (int32_t kind : {CardPi, CardGwang, CardYeol, CardTti}) {
        if (!kinds[kind])
            continue;
        startPileFlights(kind, seat);
        if (kind == CardPi) {
            if (!taken[0].empty())
                gsAddPiSeat2(fromSeats[0]);
            if (!taken[1].empty())
                gsAddPiSeat3(fromSeats[1]);
        }
        for (size_t i = 0; i < captured.size(); ++i)
            if (capturedKind(captured[i]) == kind)
                gsAddNewPileCard(kind, captured[i], capturedFrom[i]);
        for (int32_t g = 0; g < 2; ++g)
            for (size_t i = 0; i < taken[g].size(); ++i)
                if (capturedKind(taken[g][i]) == kind)
                    gsAddNewPileCard(kind, taken[g][i], takenFrom[g][i]);
    }
}

void gsOnTurn(const MessageReader& m)
{
    if (!gsPlaying())
        return;
    GostopRoom& room = gsRoom();
    const uint16_t seat = m.u16(GostopTurnLayout::seat);
    if (!validSeat(seat))
        return;
    // Must come before currentPlayer is overwritten: the sound marks the change to the own seat,
    // and a repeated message for the same turn stays silent.
    if (seat == room.ownSeat && room.currentPlayer != int32_t(room.ownSeat))
        gsPlaySound(SoundMyTurn);
    room.currentPlayer = seat;
    room.playSent = 0;
    room.declareSent = 0;
    room.playedCount = 0;
    // The running decision is ended for any seat's turn, and a new one starts only if the turn is
    // the own seat's.
    timerStart(DecisionNone);
    if (gsOwnTurn())
        timerStart(DecisionPlayCard);
    GostopBanner& b = *gostopRoomContext().banner;
    // A Go banner outlives the change of turn so that the next player can still see it;
    // gsGoBannerTimer hides it.
    if (b.state != BannerGo)
        b.state = BannerHidden;
    gostopRoomContext().popup->state = PopupHidden;
}

void gsOnAnnounce(const MessageReader& m)
{
    if (!gsPlaying())
        return;
    const int32_t seat = currentSeat();
    if (seat < 0)
        return;
    // Marks the seat so that a later play of several cards does not reveal them a second time.
    gsRoom().seats[seat].declaredThree = 1;
    CardRevealBox& v = *gostopRoomContext().reveal;
    v.state = 1;
    v.seat = seat;
    std::memset(v.threeCards, noCard, sizeof v.threeCards);
    for (size_t i = 0; i < 3; ++i)
        v.threeCards[i] = cardOrNone(m.u8(GostopAnnounceLayout::cards + i));
    v.shownTime = plat::timeGetTime();
}

void gsOnBbuk(const MessageReader& m)
{
    using L = GostopBbukLayout;
    if (!gsPlaying())
        return;
    GostopRoom& room = gsRoom();
    const uint16_t seat = m.u16(L::seat);
    if (!validSeat(seat))
        return;
    static const char* const banners[] = {"<<< 첫 뻑 >>>", "<<< 두 번연속 뻑 >>>", "<<< 세번 연속 뻑 >>>"};
    const uint16_t number = m.u16(L::number);
    // The number picks one of three texts. It is checked before any money is touched, so a bad
    // message changes nothing.
    if (number < 1 || number > 3)
        return;
    gsChatLine(plat::cp949(banners[number - 1]).c_str(), 248, 0, 90);
    // The amounts start with the seat named in the message and go round: for seat 2 the values at
    // offsets 0, 8 and 16 belong to seats 2, 0 and 1. They are new totals, so the change shown is
    // worked out from the old money. Only the named seat's line gets the highlight colour.
    for (int32_t k = 0; k < seatCount; ++k) {
        const int32_t s = (seat + k) % seatCount;
        GostopSeat& gs = room.seats[s];
        const uint64_t before = gs.money;
        const uint64_t after = m.u64(L::moneys + 8 * size_t(k));
        gs.money = after;
        if (s == room.ownSeat)
            if (fw2d::PlayerRecord* p = fw2d::playerRecord())
                fw2d::playerSetMoney(*p, after);
        moneyLine(gs, before, after, k == 0);
    }
}

void gsOnAskDoublePi(const MessageReader&)
{
    if (!gsPlaying())
        return;
    if (gsOwnTurn()) {
        gostopRoomContext().popup->state = PopupDoublePi;
        // Both questions use the same popup, so the mark left by an earlier answer has to be
        // cleared.
        gostopRoomContext().popup->answered = 0;
        timerStart(DecisionDoublePi);
    } else {
        gostopRoomContext().banner->state = BannerOtherDoublePi;
    }
}

void gsOnAskGoStop(const MessageReader& m)
{
    if (!gsPlaying())
        return;
    if (gsOwnTurn()) {
        gostopRoomContext().popup->state = PopupGoStop;
        gostopRoomContext().popup->answered = 0;
        gostopRoomContext().popup->goNumber = m.u16(GostopAskGoStopLayout::goNumber);
        timerStart(DecisionGoStop);
    } else {
        gostopRoomContext().banner->state = BannerOtherGoStop;
    }
}

// Moves the sake cup from the yeol pile to the pi pile of the seat to move. If the cup is not
// there, or the pile is empty, nothing happens, so a repeated message is harmless.
void gsOnDoublePiTaken(const MessageReader&)
{
    if (!gsPlaying())
        return;
    const int32_t seat = currentSeat();
    if (seat < 0)
        return;
    GostopRoom& room = gsRoom();
    GostopSeat& s = room.seats[seat];
    const int32_t n = std::clamp(s.yeolCount, 0, pilesSize);
    uint8_t* cup = std::find(s.yeolPile, s.yeolPile + n, sakeCup);
    if (cup == s.yeolPile + n)
        return;
    // The starting point is taken before the pile changes; the first place of the yeol pile stands
    // in if the cup's shown position is not available.
    LinePoint from = gsRectPoint(gsYeolRect(gsPosition(seat), 0, n));
    gsYeolPointShown(seat, sakeCup, &from);
    *cup = s.yeolPile[n - 1];
    // The last card has filled the cup's place, so the order of the pile is not kept: with four
    // cards and the cup at index 1, card 3 moves to 1 and three remain.
    s.yeolCount = n - 1;
    gsAddToPiPile(room, seat, sakeCup);
    gsArrangePiPile(room, seat);
    gsStartYeolFlights(seat);
    gsStartPiFlights(seat);
    gsAddNewPileCard(CardPi, sakeCup, from);
}

void gsOnGoDeclared(const MessageReader& m)
{
    if (!gsPlaying())
        return;
    const int32_t seat = currentSeat();
    if (seat < 0)
        return;
    GostopRoom& room = gsRoom();
    const uint16_t number = m.u16(GostopGoDeclaredLayout::goNumber);
    gsPlaySound(SoundGo);
    // The seat's count is one above the number sent, so 0 gives a count of 1, while the banner
    // keeps the number as it came.
    room.seats[seat].goCount = uint16_t(number + 1);
    room.lastGoSeat = uint16_t(seat);
    GostopBanner& b = *gostopRoomContext().banner;
    b.state = BannerGo;
    b.goNumber = number;
    b.goTime = plat::timeGetTime();
}

} // namespace gostop
