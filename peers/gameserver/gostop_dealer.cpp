/*
 * Runs one hand of Go-Stop as a state machine that needs no clock or network: calls return the
 * messages to send, and waiting_ names the one client event that can move the hand on. A hand
 * starts with deal() and onAnimationDone(); after that each turn goes through play(), turnDeck()
 * and findCaptures(), which fill played_, turned_, captured_ and choices_ for step() to resolve.
 * When step() stops at a question for the own seat it returns false, and the matching on...()
 * handler stores the answer and calls step() again. When it returns true, runSeats() plays the
 * other seats until the own seat is due or the hand has ended. table_ is changed alongside the
 * messages, so the order of both matters.
 */
#include "peers/gameserver/gostop_dealer.h"

#include "gostop/cards/card_code.h"
#include "gostop/protocol/gostop_messages.h"
#include "peers/gameserver/gostop_room_messages.h"
#include "platform/compiler/false_alarms.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <sstream>

namespace peer {
namespace {

using namespace gostop;

// Card codes hold the month in the high four bits and the index within the month in the low four,
// so month 2, index 3 is 0x23. Code 0 is a real card, which is why empty places need noCard
// instead of zero.
std::vector<uint8_t> fullDeck()
{
    std::vector<uint8_t> cards;
    for (int month = 0; month < 12; ++month)
        for (int i = 0; i < 4; ++i)
            cards.push_back(uint8_t(month * 16 + i));
    for (int k = 0; k < bonusCardCount; ++k)
        cards.push_back(uint8_t(firstBonusCard + k));
    return cards;
}

// Deals in blocks: 21 cards to the hands, seat after seat, then 6 to the floor, and whatever is
// left becomes the deck with its next card in front. The input must hold at least 27 cards, as the
// index is not checked; the full 51 leave 24 in the deck.
GostopDeal dealFrom(const std::vector<uint8_t>& cards)
{
    GostopDeal d;
    size_t at = 0;
    for (auto& hand : d.hands)
        for (uint8_t& c : hand)
            c = cards[at++];
    for (uint8_t& c : d.floor)
        c = cards[at++];
    d.deck.assign(cards.begin() + long(at), cards.end());
    return d;
}

std::string cardHex(uint8_t code)
{
    static const char* digits = "0123456789ABCDEF";
    return std::string{digits[code >> 4], digits[code & 15]};
}

std::string cardsText(const std::vector<uint8_t>& cards)
{
    std::string out;
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    for (uint8_t c : cards)
        out += (out.empty() ? "" : " ") + cardHex(c);
    SUITE_GCC_FALSE_ALARM_END
    return out;
}

int capturedKind(const GostopTable& t, uint8_t code)
{
    return code == sakeCup && t.doublePiChoice == 2 ? CardPi : cardKindTable[code];
}

} // namespace

GostopDeal shuffledGostopDeal(uint32_t seed)
{
    std::vector<uint8_t> cards = fullDeck();
    // The standard fixes the output sequence of mt19937, and the swaps use plain modulo rather
    // than a library distribution, whose results may differ between implementations. One seed
    // therefore gives the same deal everywhere, which recorded seeds depend on.
    std::mt19937 rng(seed);
    for (size_t i = cards.size() - 1; i > 0; --i)
        std::swap(cards[i], cards[rng() % (i + 1)]);
    return dealFrom(cards);
}

// Each card may be named once only: a card named twice appears twice and the deal grows to 52
// cards. The two deck lists together can name at most 24, because the hands and the floor need 27
// of the 51 and open places would otherwise run past the end of rest.
GostopDeal arrangedGostopDeal(const std::array<std::array<uint8_t, 7>, 3>& hands, const std::array<uint8_t, 6>& floor,
                              const std::vector<uint8_t>& deckFront, const std::vector<uint8_t>& deckBack)
{
    std::set<uint8_t> named;
    for (const auto& hand : hands)
        for (uint8_t c : hand)
            if (c != noCard)
                named.insert(c);
    for (uint8_t c : floor)
        if (c != noCard)
            named.insert(c);
    named.insert(deckFront.begin(), deckFront.end());
    named.insert(deckBack.begin(), deckBack.end());
    // The rest by index, then month, so that no place gets a month whole.
    std::vector<uint8_t> rest;
    for (uint8_t c : fullDeck())
        if (!named.count(c))
            rest.push_back(c);
    // The sort must be stable: it compares only the index, and the month order within one index
    // comes from fullDeck(). The ordinary cards thus run 0x00, 0x10, 0x20 and so on before 0x01,
    // 0x11.
    std::stable_sort(rest.begin(), rest.end(), [](uint8_t a, uint8_t b) { return (a & 0xF) < (b & 0xF); });
    size_t next = 0;
    // Open places use up rest in call order, hands first and then the floor; next then marks where
    // the middle of the deck begins.
    auto take = [&](uint8_t c) { return c != noCard ? c : rest[next++]; };
    GostopDeal d;
    for (size_t s = 0; s < 3; ++s)
        for (size_t i = 0; i < 7; ++i)
            d.hands[s][i] = take(hands[s][i]);
    for (size_t i = 0; i < 6; ++i)
        d.floor[i] = take(floor[i]);
    d.deck = deckFront;
    d.deck.insert(d.deck.end(), rest.begin() + long(next), rest.end());
    d.deck.insert(d.deck.end(), deckBack.begin(), deckBack.end());
    return d;
}

GostopDealer::GostopDealer(uint16_t ownSeat) : own_(ownSeat)
{
    money_.fill(500000);
}

void GostopDealer::say(const std::string& line) const
{
    if (log_)
        log_(line);
}

// Adds up four independent groups. Gwang count one point each from three on, yeol and tti give one
// point at five and one for each further card, and pi give one at ten and one for each further
// unit. Three gwang, six yeol and pi worth 12 make 3 + 2 + 3 = 8.
int GostopDealer::score(int seat) const
{
    const GostopSeat& s = table_.seats[seat];
    int points = 0;
    if (s.gwangCount >= 3)
        points += s.gwangCount;
    if (s.yeolCount >= 5)
        points += s.yeolCount - 4;
    if (s.ttiCount >= 5)
        points += s.ttiCount - 4;
    int pi = 0;
    // Pi are summed by value, not by number of cards: six cards of value 1 and two of value 2
    // reach ten and score a point.
    for (int i = 0; i < s.piCount; ++i)
        pi += piValueTable[s.piPile[i]];
    if (pi >= 10)
        points += pi - 9;
    return points;
}

// The front of deck_ is the top of the pile. An empty deck gives noCard, so callers either check
// the deck first or handle that value.
uint8_t GostopDealer::draw()
{
    if (deck_.empty())
        return noCard;
    uint8_t c = deck_.front();
    deck_.erase(deck_.begin());
    return c;
}

bool GostopDealer::holds(int seat, uint8_t card) const
{
    const auto& h = hands_[size_t(seat)];
    return std::find(h.begin(), h.end(), card) != h.end();
}

// The card must be in the hand, since erasing the end iterator is undefined. play() makes sure of
// it through holds(), or by taking its cards from threeOfMonth().
void GostopDealer::takeFromHand(int seat, uint8_t card)
{
    auto& h = hands_[size_t(seat)];
    h.erase(std::find(h.begin(), h.end(), card));
}

// Returns every card of the month in the hand, the given one included if held, so the size can be
// anything from 0 to 4. Callers compare it with exactly 3, or with 4 for the instant win.
std::vector<uint8_t> GostopDealer::threeOfMonth(int seat, uint8_t card) const
{
    std::vector<uint8_t> same;
    for (uint8_t c : hands_[size_t(seat)])
        if (!isBonusCard(c) && sameMonth(c, card))
            same.push_back(c);
    std::sort(same.begin(), same.end());
    return same;
}

uint8_t GostopDealer::sortedFirst(int seat) const
{
    const auto& h = hands_[size_t(seat)];
    return h.empty() ? noCard : *std::min_element(h.begin(), h.end());
}

// Resets all that belongs to one hand, while money_, policies_ and the log carry over to the next.
// Only the own hand and the floor go into the message; the other two hands stay here.
Messages GostopDealer::deal(const GostopDeal& cards, uint16_t firstPlayer)
{
    std::memset(&table_, 0, sizeof table_);
    table_.ownSeat = own_;
    // Zero would mean a real card here, and in the next array a real stack, so both are
    // overwritten after the table is cleared.
    std::memset(table_.floorCards, noCard, sizeof table_.floorCards);
    std::memset(table_.floorBonusStack, noStack, sizeof table_.floorBonusStack);
    for (int s = 0; s < 3; ++s) {
        table_.seats[s].seatNumber = uint16_t(s);
        hands_[size_t(s)].assign(cards.hands[size_t(s)].begin(), cards.hands[size_t(s)].end());
        playsLeft_[size_t(s)] = 7;
        goCount_[size_t(s)] = 0;
        lastGoScore_[size_t(s)] = 0;
        bbuk_[size_t(s)] = 0;
        declared_[size_t(s)] = false;
        askedDoublePi_[size_t(s)] = false;
    }
    dealFloor_.assign(cards.floor.begin(), cards.floor.end());
    for (uint8_t c : dealFloor_)
        gsPlaceOnFloor(table_, c);
    deck_ = cards.deck;
    first_ = firstPlayer;
    current_ = firstPlayer;
    resultKind_ = 0xFFFF;
    winner_ = 0xFFFF;
    waiting_ = GostopWait::DealAck;
    say("deal: first player " + std::to_string(firstPlayer) + ", floor " + cardsText(dealFloor_) + ", own hand " +
        cardsText(hands_[own_]));
    std::array<uint8_t, 7> ownHand{};
    std::copy(cards.hands[own_].begin(), cards.hands[own_].end(), ownHand.begin());
    return {gostopNewDeal(firstPlayer, ownHand, cards.floor)};
}

// A late or repeated acknowledgement changes nothing, because only the DealAck state moves on.
Messages GostopDealer::onDealAck()
{
    if (waiting_ == GostopWait::DealAck)
        waiting_ = GostopWait::AnimationDone;
    return {};
}

Messages GostopDealer::onAnimationDone()
{
    Messages out;
    // The end of the animation is accepted even when no acknowledgement came before it, so a
    // client that skips that message does not stall the hand.
    if (waiting_ != GostopWait::AnimationDone && waiting_ != GostopWait::DealAck)
        return out;
    // The bonus cards the deal put on the floor go to the first player,
    // and cards from the deck take their places.
    std::vector<uint8_t> bonus, replacements;
    for (uint8_t c : dealFloor_)
        if (isBonusCard(c) && bonus.size() < 3)
            bonus.push_back(c);
    for (size_t k = 0; k < bonus.size(); ++k) {
        uint8_t r = draw();
        // A replacement must not be a bonus card itself. Such a card goes to the bottom of the
        // deck and the next one is drawn: with a bonus card on top and 0x23 below it, the floor
        // gets 0x23.
        while (isBonusCard(r)) {
            deck_.push_back(r);
            r = draw();
        }
        replacements.push_back(r);
    }
    out.push_back(gostopDealEnd(bonus, replacements));
    for (size_t k = 0; k < bonus.size(); ++k) {
        gsAddToPiPile(table_, first_, bonus[k]);
        gsArrangePiPile(table_, first_);
        gsTakeFromFloor(table_, bonus[k]);
        gsPutOnFloor(table_, replacements[k]);
    }
    current_ = first_;
    waiting_ = GostopWait::Play;
    // Four of a month in a hand end the game at once.
    for (int s = 0; s < 3; ++s)
        for (uint8_t c : hands_[size_t(s)])
            if (!isBonusCard(c) && threeOfMonth(s, c).size() == 4) {
                // Must be set before win(), which writes the month into the result. Seats are
                // checked from 0 upwards whoever plays first, so the lowest seat number wins if
                // two hands hold four of a month.
                chongtongMonth_ = cardMonth(c);
                win(s, ResultChongtong, out);
                return out;
            }
    runSeats(out);
    return out;
}

} // namespace peer

namespace peer {

using namespace gostop;

// Each pass plays one turn or one bonus card, and current_ moves on through nextTurn(). A hand
// that ends on the way sets waiting_ to Nothing, which stops the loop and must not be overwritten
// with Play afterwards.
void GostopDealer::runSeats(Messages& out)
{
    while (waiting_ != GostopWait::Nothing && current_ != own_)
        autoTurn(current_, out);
    if (waiting_ != GostopWait::Nothing)
        waiting_ = GostopWait::Play;
}

void GostopDealer::autoTurn(int seat, Messages& out)
{
    const GostopPolicy& policy = policies_[size_t(seat)];
    auto& hand = hands_[size_t(seat)];
    // The announcement is made at most once a hand, and only for exactly three cards of a month.
    // It costs no play.
    if (policy.declareThree && !declared_[size_t(seat)]) {
        for (uint8_t c : hand) {
            std::vector<uint8_t> three = threeOfMonth(seat, c);
            if (three.size() == 3) {
                declared_[size_t(seat)] = true;
                out.push_back(gostopAnnounce({three[0], three[1], three[2]}));
                table_.seats[seat].declaredThree = 1;
                break;
            }
        }
    }
    uint8_t card = noCard;
    uint8_t allThree = 0;
    if (hand.empty()) {
        card = noCard;
    } else if (auto bonus = std::find_if(hand.begin(), hand.end(), isBonusCard); bonus != hand.end()) {
        card = *bonus;
    } else {
        // The first card in hand order whose month lies on the floor is remembered, but the search
        // goes on, since a later three of a month takes precedence if the policy allows it. With
        // 0x21, 0x40, 0x41, 0x42 in hand and months 2 and 4 on the floor, the three cards are
        // played and not 0x21.
        for (uint8_t c : hand) {
            const bool onFloor = gsFloorStackOfMonth(table_, c) != gostop::noSeat;
            if (policy.playThreeAtOnce && onFloor && threeOfMonth(seat, c).size() == 3) {
                card = c;
                allThree = 1;
                break;
            }
            if (onFloor && card == noCard)
                card = c;
        }
        if (card == noCard)
            card = hand.front();
    }
    Played played = play(seat, allThree, card, out);
    // The second attempt uses the plainest play there is. If that is refused too, the turn passes
    // on below, so one seat cannot hold up runSeats().
    if (played == Played::Refused)
        played = play(seat, 0, hand.empty() ? noCard : hand.front(), out);
    // A bonus card: the seat plays again on the next round of the loop.
    if (played == Played::Down)
        step(out);
    else if (played == Played::Refused)
        nextTurn(out);
}

// Refused leaves the hand, the play count, the table and out as they were. Again means a bonus
// card was played and the same seat is still to play. Down means the turn's cards are on the table
// and step() must be called next.
GostopDealer::Played GostopDealer::play(int seat, uint8_t allThree, uint8_t card, Messages& out)
{
    auto& hand = hands_[size_t(seat)];
    int& plays = playsLeft_[size_t(seat)];
    if (plays <= 0)
        return Played::Refused;
    played_.clear();
    if (card == noCard) {
        // A play without a card, while plays remain beyond the cards held.
        if (plays <= int(hand.size()))
            return Played::Refused;
        --plays;
        played_ = {noCard};
        out.push_back(gostopCardPlayed(played_));
        say("seat " + std::to_string(seat) + " plays without a card");
        turnDeck(seat, out);
        return Played::Down;
    }
    if (!holds(seat, card))
        return Played::Refused;
    if (isBonusCard(card)) {
        // Checked before anything changes, so that the draw below cannot put noCard into the hand.
        if (deck_.empty())
            return Played::Refused;
        // A bonus card goes to the pi pile, a deck card into the hand, and
        // the seat plays again.
        takeFromHand(seat, card);
        out.push_back(gostopCardPlayed({card}));
        gsAddToPiPile(table_, seat, card);
        gsArrangePiPile(table_, seat);
        // One card leaves and one comes in, and the play count stays the same, so cards and plays
        // keep their balance. The drawn card may be another bonus card, which can be played in the
        // same way.
        const uint8_t drawn = draw();
        hand.push_back(drawn);
        out.push_back(gostopDeckCardTurned(false, drawn));
        say("seat " + std::to_string(seat) + " plays bonus card " + cardHex(card) + " and draws " + cardHex(drawn));
        // The turn begins again for the same seat.
        out.push_back(gostopTurn(uint16_t(seat)));
        return Played::Again;
    }
    std::vector<uint8_t> cards = {card};
    if (allThree) {
        cards = threeOfMonth(seat, card);
        // Both conditions are tested before any card leaves the hand: exactly three held, and the
        // fourth on the floor.
        if (cards.size() != 3 || gsFloorStackOfMonth(table_, card) == gostop::noSeat)
            return Played::Refused;
    }
    for (uint8_t c : cards)
        takeFromHand(seat, c);
    // Counted down before turnDeck(), which reads the remaining plays to tell whether this was the
    // last one.
    --plays;
    played_ = cards;
    out.push_back(gostopCardPlayed(cards));
    for (uint8_t c : cards)
        gsPutOnFloor(table_, c);
    if (cards.size() == 3)
        table_.seats[seat].declaredThree = 1;
    say("seat " + std::to_string(seat) + " plays " + cardsText(cards));
    turnDeck(seat, out);
    return Played::Down;
}

// Turns cards until an ordinary one appears or the deck runs out, in which case turned_ stays
// noCard and only the played cards can capture. It also starts the turn's shared state afresh, so
// findCaptures() and step() rely on it having run.
void GostopDealer::turnDeck(int seat, Messages& out)
{
    turned_ = noCard;
    bbukNow_ = false;
    captured_.clear();
    std::vector<uint8_t> turnedBonus;
    while (!deck_.empty()) {
        const uint8_t d = draw();
        out.push_back(gostopDeckCardTurned(true, d));
        if (isBonusCard(d)) {
            // It lies on the played card's stack (or the last empty one)
            // and goes to the seat with this turn's captures.
            const int k = bonusIndex(d);
            const uint16_t played = played_.empty() ? gostop::noSeat : gsFloorStackOfMonth(table_, played_[0]);
            if (played != gostop::noSeat) {
                table_.floorBonusPlace[k] = table_.floorCounts[played] + bonusCardsOnStack(table_, played);
                table_.floorBonusStack[k] = uint8_t(played);
            } else {
                for (int st = floorStackCount - 1; st >= 0; --st)
                    if (table_.floorCounts[st] <= 0) {
                        table_.floorBonusPlace[k] = bonusCardsOnStack(table_, st);
                        table_.floorBonusStack[k] = uint8_t(st);
                        break;
                    }
            }
            turnedBonus.push_back(d);
            continue;
        }
        // The test comes before the turned card is laid down, so a count of 2 means the played
        // card and one older card. With 0x20 on the floor, 0x21 played and 0x22 turned, all three
        // stay and the seat's bbuk count goes up. The last play of a hand does not count as bbuk,
        // though the three cards still stay.
        if (played_.size() == 1 && playsLeft_[size_t(seat)] > 0 && sameMonth(d, played_[0]) &&
            gsFloorCountOfMonth(table_, d) == 2) {
            bbukNow_ = true;
            ++bbuk_[size_t(seat)];
            ++table_.seats[seat].bbukCount;
        }
        gsPutOnFloor(table_, d);
        turned_ = d;
        break;
    }
    say("seat " + std::to_string(seat) + " turns " + (turned_ == noCard ? std::string("nothing") : cardHex(turned_)));
    findCaptures();
    // Turned bonus cards go to the seat even when their stack is not captured. The search avoids
    // listing one twice, as takeAll() may already have added it with the stack.
    for (uint8_t b : turnedBonus)
        if (std::find(captured_.begin(), captured_.end(), b) == captured_.end())
            captured_.push_back(b);
    stage_ = Stage::Choices;
}

// Sorts the played and the turned card's stacks into sure captures, added to captured_, and open
// choices, added to choices_. It expects the new cards to be on the floor already, so each count
// includes them.
void GostopDealer::findCaptures()
{
    choices_.clear();
    // Cards played together share a month, so any one of them finds the stack; a play without a
    // card has none.
    const uint8_t playedCard = played_.empty() || played_[0] == noCard ? noCard : played_.back();
    const uint16_t p = playedCard == noCard ? gostop::noSeat : gsFloorStackOfMonth(table_, playedCard);
    const uint16_t d = turned_ == noCard ? gostop::noSeat : gsFloorStackOfMonth(table_, turned_);
    auto takeAll = [&](uint16_t st) {
        for (int l = 0; l < table_.floorCounts[st]; ++l)
            captured_.push_back(table_.floorCards[l][st]);
        for (int k = 0; k < bonusCardCount; ++k)
            if (table_.floorBonusStack[k] == st)
                captured_.push_back(uint8_t(firstBonusCard + k));
    };
    if (p != gostop::noSeat && p == d) {
        // The turned card of the played month: two take each other, three
        // stay (bbuk), four are all taken.
        if (table_.floorCounts[p] != 3)
            takeAll(p);
        return;
    }
    // With different months each stack is judged alone. A count of 1 found no partner and stays, 2
    // is a pair, and 4 is a whole month, whether one card met three or three met one. At 3 the new
    // card may take only one of the two older cards, so both are kept as a choice.
    for (auto [st, fresh] : {std::pair{p, playedCard}, std::pair{d, turned_}}) {
        if (st == gostop::noSeat)
            continue;
        const int n = table_.floorCounts[st];
        if (n == 2 || n == 4) {
            takeAll(st);
        } else if (n == 3) {
            std::vector<uint8_t> older;
            for (int l = 0; l < 3; ++l)
                if (table_.floorCards[l][st] != fresh)
                    older.push_back(table_.floorCards[l][st]);
            if (older.size() == 2)
                choices_.push_back({fresh, older[0], older[1]});
        }
    }
}

// Resumes from stage_, so it can be left at a question and called again after the answer. It
// returns true when the turn is finished or the hand has ended, and callers then go on to
// runSeats().
bool GostopDealer::step(Messages& out)
{
    const int seat = current_;
    for (;;) {
        switch (stage_) {
        case Stage::Choices:
            // There can be two choices in one turn, one for the played card and one for the turned
            // card, and they are settled one after the other. The stage stays at Choices while the
            // own seat is asked; onFloorChoice() removes the entry before coming back.
            if (!choices_.empty()) {
                const auto c = choices_.front();
                if (seat == own_) {
                    offered_ = {c[1], c[2]};
                    out.push_back(gostopPickFloorCard(c[1], c[2]));
                    waiting_ = GostopWait::FloorChoice;
                    return false;
                }
                // The other seats take the first older card without weighing the two, and list it
                // before the new card, the same order onFloorChoice() uses.
                captured_.push_back(c[1]);
                captured_.push_back(c[0]);
                choices_.erase(choices_.begin());
                continue;
            }
            stage_ = Stage::Capture;
            continue;
        case Stage::Capture:
            capture(out);
            if (bbukNow_) {
                std::array<uint64_t, 3> moneys{};
                // The amounts start with the seat that made the bbuk and go round from there, so
                // seat 2 lists seats 2, 0 and 1.
                for (int k = 0; k < 3; ++k)
                    moneys[size_t(k)] = money_[size_t((seat + k) % 3)];
                out.push_back(gostopBbuk(uint16_t(seat), uint16_t(std::min(bbuk_[size_t(seat)], 3)), moneys));
                if (bbuk_[size_t(seat)] >= 3) {
                    win(seat, ResultThreeBbuk, out);
                    return true;
                }
            }
            stage_ = Stage::DoublePi;
            continue;
        case Stage::DoublePi:
            // The stage moves on before the question is put, so that the next call of step()
            // continues behind it instead of asking again. The go/stop stage works the same way.
            // The cup is settled first because moving it changes the score.
            stage_ = Stage::GoStop;
            if (capturedCup_ && !askedDoublePi_[size_t(seat)]) {
                askedDoublePi_[size_t(seat)] = true;
                out.push_back(gostopAskDoublePi());
                if (seat == own_) {
                    waiting_ = GostopWait::DoublePi;
                    return false;
                }
                if (policies_[size_t(seat)].doublePi)
                    doublePi(seat, out);
            }
            continue;
        case Stage::GoStop: {
            stage_ = Stage::Next;
            const int points = score(seat);
            // After a go the question returns only when the score has risen: a seat that went on
            // with 3 points is asked again from 4. Without plays left there is nothing to go on
            // with, so the hand is won at once.
            if (points >= 3 && points > lastGoScore_[size_t(seat)]) {
                if (playsLeft_[size_t(seat)] == 0) {
                    win(seat, ResultWin, out);
                    return true;
                }
                out.push_back(gostopAskGoStop(uint16_t(goCount_[size_t(seat)])));
                if (seat == own_) {
                    waiting_ = GostopWait::GoStop;
                    return false;
                }
                // With goTimes at 1, the seat goes on at the first question and stops at the
                // second.
                if (goCount_[size_t(seat)] < policies_[size_t(seat)].goTimes) {
                    go(seat, out);
                } else {
                    win(seat, ResultWin, out);
                    return true;
                }
            }
            continue;
        }
        case Stage::Next:
            stage_ = Stage::Done;
            nextTurn(out);
            return true;
        case Stage::Done: return true;
        }
    }
}

void GostopDealer::capture(Messages& out)
{
    const int seat = current_;
    // Cleared before the early return below; otherwise a turn without captures would put the
    // double pi question for a cup from an earlier turn.
    capturedCup_ = false;
    // A floor swept clean takes a single pi from each other seat.
    std::vector<uint8_t> taken[2];
    if (!captured_.empty()) {
        // The captures are tried on a copy, because the message must already name the extra pi
        // while the real table is changed only after it is built.
        GostopTable after = table_;
        for (uint8_t c : captured_) {
            if (isBonusCard(c) && after.floorBonusStack[bonusIndex(c) % bonusCardCount] != noStack)
                gsTakeBonusFromFloor(after, c);
            else
                gsTakeFromFloor(after, c);
        }
        bool empty = true;
        for (int st = 0; st < floorStackCount; ++st)
            empty = empty && after.floorCounts[st] <= 0 && bonusCardsOnStack(after, st) == 0;
        // Taking the last floor cards brings no extra pi once the deck is empty. Otherwise each
        // other seat gives its first pi of value 1; one that holds only higher values, or none,
        // gives nothing.
        if (empty && !deck_.empty()) {
            for (int g = 0; g < 2; ++g) {
                const GostopSeat& from = table_.seats[(seat + 1 + g) % 3];
                for (int i = 0; i < from.piCount; ++i)
                    if (piValueTable[from.piPile[i]] == 1) {
                        taken[g].push_back(from.piPile[i]);
                        break;
                    }
            }
        }
    }
    if (captured_.empty() && taken[0].empty() && taken[1].empty())
        return;
    out.push_back(gostopCapture(captured_, taken[0], taken[1]));
    say("seat " + std::to_string(seat) + " takes " + cardsText(captured_));
    // The table changes as the client's does.
    bool pi = false;
    for (uint8_t c : captured_) {
        gsAddCapturedCard(table_, seat, c);
        pi = pi || capturedKind(table_, c) == CardPi;
        capturedCup_ = capturedCup_ || (c == sakeCup && capturedKind(table_, c) == CardYeol);
        if (isBonusCard(c) && table_.floorBonusStack[bonusIndex(c) % bonusCardCount] != noStack)
            gsTakeBonusFromFloor(table_, c);
        else
            gsTakeFromFloor(table_, c);
    }
    for (int g = 0; g < 2; ++g) {
        // Has to go round the seats in the same order as the search above, since taken[0] belongs
        // to the next seat and taken[1] to the one after it.
        const int from = (seat + 1 + g) % 3;
        for (uint8_t c : taken[g]) {
            gsRemoveFromPiPile(table_, from, c);
            gsAddCapturedCard(table_, seat, c);
            pi = pi || capturedKind(table_, c) == CardPi;
        }
        if (!taken[g].empty())
            gsArrangePiPile(table_, from);
    }
    if (pi)
        gsArrangePiPile(table_, seat);
}

// Moves the cup from the yeol pile to the pi pile, so the yeol count drops by one and the pi value
// goes up. The last yeol card fills the gap, which changes the pile's order. Without a cup in the
// pile nothing is sent or changed.
void GostopDealer::doublePi(int seat, Messages& out)
{
    GostopSeat& s = table_.seats[seat];
    uint8_t* cup = std::find(s.yeolPile, s.yeolPile + s.yeolCount, sakeCup);
    if (cup == s.yeolPile + s.yeolCount)
        return;
    out.push_back(gostopDoublePiTaken());
    *cup = s.yeolPile[s.yeolCount - 1];
    --s.yeolCount;
    gsAddToPiPile(table_, seat, sakeCup);
    gsArrangePiPile(table_, seat);
}

void GostopDealer::go(int seat, Messages& out)
{
    // The message carries the count before this go, so the first one sends 0, while the table
    // holds the new count. The score is stored afterwards as the mark the next question must beat.
    out.push_back(gostopGoDeclared(uint16_t(goCount_[size_t(seat)])));
    ++goCount_[size_t(seat)];
    table_.seats[seat].goCount = uint16_t(goCount_[size_t(seat)]);
    lastGoScore_[size_t(seat)] = score(seat);
    say("seat " + std::to_string(seat) + " goes (" + std::to_string(goCount_[size_t(seat)]) + ")");
}

// The hand ends without a winner only when all three seats are out of plays. current_ is not
// advanced in that case, so nagari() still sees the seat that played last.
void GostopDealer::nextTurn(Messages& out)
{
    if (playsLeft_[0] <= 0 && playsLeft_[1] <= 0 && playsLeft_[2] <= 0) {
        nagari(out);
        return;
    }
    current_ = uint16_t((current_ + 1) % 3);
    out.push_back(gostopTurn(current_));
}

void GostopDealer::win(int seat, uint16_t kind, Messages& out)
{
    std::array<GostopResultSeat, 3> blocks{};
    const int go = goCount_[size_t(seat)];
    // A win without points, as with four of a month or three bbuk, still pays for one.
    const int points = std::max(score(seat), 1);
    // The first two goes leave the stake alone; the third doubles it, the fourth makes it four
    // times and the fifth six times.
    uint64_t multiplier = go >= 3 ? uint64_t(2 * (go - 2)) : 1;
    uint64_t won = 0;
    // The blocks start with the winner and go round the table. At most six cards of each hand are
    // shown.
    for (int k = 0; k < 3; ++k) {
        const int s = (seat + k) % 3;
        GostopResultSeat& b = blocks[size_t(k)];
        b.score = uint16_t(k == 0 ? points : score(s));
        const auto& h = hands_[size_t(s)];
        for (size_t i = 0; i < 6 && i < h.size(); ++i)
            b.hand[i] = h[i];
        if (k == 0)
            continue;
        // A loser pays no more than it has, so money cannot wrap below zero. For 7 points after
        // three goes each owes 7 * 2 * 100 = 1400, but a seat with 900 pays 900 and the winner
        // gets 2300 in all.
        const uint64_t owed = std::min<uint64_t>(money_[size_t(s)], uint64_t(points) * multiplier * ante);
        money_[size_t(s)] -= owed;
        b.amount = owed;
        won += owed;
    }
    money_[size_t(seat)] += won;
    blocks[0].amount = won;
    if (kind == ResultChongtong)
        blocks[0].flags[1] = uint16_t(chongtongMonth_ << 4);
    // Needs its own loop after the transfers, since the winner's money is complete only once both
    // losers have paid.
    for (int k = 0; k < 3; ++k)
        blocks[size_t(k)].money = money_[size_t((seat + k) % 3)];
    out.push_back(gostopResult(uint16_t(seat), kind, uint16_t(go), 0xFFFF, blocks));
    resultKind_ = kind;
    winner_ = uint16_t(seat);
    // Ends the hand for everyone: handlers now ignore client messages, and runSeats() stops.
    waiting_ = GostopWait::Nothing;
    stage_ = Stage::Done;
    say("result: seat " + std::to_string(seat) + " wins " + std::to_string(won) + " (kind " + std::to_string(kind) + ")");
}

// No money moves. The seat that played last leads the blocks and fills the winner field, so
// winner() alone does not prove a win; resultKind() has to be read with it.
void GostopDealer::nagari(Messages& out)
{
    std::array<GostopResultSeat, 3> blocks{};
    for (int k = 0; k < 3; ++k)
        blocks[size_t(k)].money = money_[size_t((current_ + k) % 3)];
    out.push_back(gostopResult(current_, ResultNagari, 0, 0xFFFF, blocks));
    resultKind_ = ResultNagari;
    winner_ = current_;
    waiting_ = GostopWait::Nothing;
    stage_ = Stage::Done;
    say("result: no score");
}

// The broken seat pays up to 600, shared between the other two, and the second of them gets the
// odd unit: 301 splits into 150 and 151. The blocks run from the seat after the broken one, so for
// seat 1 they are 2, 0, 1.
Messages GostopDealer::disconnectionResult(int brokenSeat)
{
    Messages out;
    const int first = (brokenSeat + 1) % 3;
    std::array<GostopResultSeat, 3> blocks{};
    const uint64_t owed = std::min<uint64_t>(money_[size_t(brokenSeat)], 6 * ante);
    money_[size_t(brokenSeat)] -= owed;
    money_[size_t(first)] += owed / 2;
    money_[size_t((first + 1) % 3)] += owed - owed / 2;
    blocks[0].amount = owed / 2;
    blocks[1].amount = owed - owed / 2;
    blocks[2].amount = owed;
    for (int k = 0; k < 3; ++k) {
        blocks[size_t(k)].score = uint16_t(score((first + k) % 3));
        blocks[size_t(k)].money = money_[size_t((first + k) % 3)];
    }
    out.push_back(gostopResult(uint16_t(first), ResultDisconnection, 0, 0xFFFF, blocks));
    resultKind_ = ResultDisconnection;
    winner_ = uint16_t(first);
    waiting_ = GostopWait::Nothing;
    stage_ = Stage::Done;
    return out;
}

// Settles at once whatever the dealer is waiting for, so calling it after a result would move
// money a second time.
Messages GostopDealer::winNow(int seat, uint16_t kind)
{
    Messages out;
    win(seat, kind, out);
    return out;
}

// A refused play returns no messages and keeps waiting_ at Play, so the client can try again. If
// the play ends the hand, runSeats() has nothing to do.
Messages GostopDealer::onPlayCard(uint8_t allThree, uint8_t card)
{
    Messages out;
    if (waiting_ != GostopWait::Play || current_ != own_)
        return out;
    const Played played = play(own_, allThree, card, out);
    if (played == Played::Refused) {
        say("refused play " + cardHex(card));
        return out;
    }
    if (played == Played::Again)
        return out;  // a bonus card: the player plays again
    if (step(out))
        runSeats(out);
    return out;
}

// Play is set only when the own seat is due, so the turn needs no separate check. The turn stays
// with the player, who still has to play a card.
Messages GostopDealer::onDeclareThree(uint8_t card)
{
    Messages out;
    if (waiting_ != GostopWait::Play || declared_[own_])
        return out;
    std::vector<uint8_t> three = threeOfMonth(own_, card);
    if (three.size() != 3)
        return out;
    declared_[own_] = true;
    table_.seats[own_].declaredThree = 1;
    out.push_back(gostopAnnounce({three[0], three[1], three[2]}));
    return out;
}

Messages GostopDealer::onFloorChoice(uint8_t card)
{
    Messages out;
    if (waiting_ != GostopWait::FloorChoice || (card != offered_[0] && card != offered_[1]))
        return out;
    // Reset before step(), which may set a new wait for another question; doing it afterwards
    // would erase that.
    waiting_ = GostopWait::Play;
    captured_.push_back(card);
    captured_.push_back(choices_.front()[0]);
    choices_.erase(choices_.begin());
    if (step(out))
        runSeats(out);
    return out;
}

Messages GostopDealer::onDoublePiAnswer(uint8_t yes)
{
    Messages out;
    if (waiting_ != GostopWait::DoublePi)
        return out;
    waiting_ = GostopWait::Play;
    table_.doublePiChoice = yes ? 1 : 2;
    if (yes)
        doublePi(own_, out);
    if (step(out))
        runSeats(out);
    return out;
}

Messages GostopDealer::onGoStopAnswer(uint8_t goOn)
{
    Messages out;
    if (waiting_ != GostopWait::GoStop)
        return out;
    waiting_ = GostopWait::Play;
    if (!goOn) {
        win(own_, ResultWin, out);
        return out;
    }
    // step() then goes on at Next and passes the turn; stopping needs no such call, as win()
    // closes the turn itself.
    go(own_, out);
    if (step(out))
        runSeats(out);
    return out;
}

// Passes the default answer through the normal handlers, so it obeys the same checks. It plays the
// lowest card code, or no card from an empty hand, takes the first card offered, declines the
// double pi and stops. If the card is a bonus card, the dealer still waits for a play and another
// call is needed.
Messages GostopDealer::answerForOwn()
{
    switch (waiting_) {
    case GostopWait::Play: return onPlayCard(0, sortedFirst(own_));
    case GostopWait::FloorChoice: return onFloorChoice(offered_[0]);
    case GostopWait::DoublePi: return onDoublePiAnswer(0);
    case GostopWait::GoStop: return onGoStopAnswer(0);
    default: return {};
    }
}

} // namespace peer
