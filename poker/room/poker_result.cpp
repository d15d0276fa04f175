// The result of a game: hidden cards shown, money settled, the texts of the
// chat pane, the seats and the result box.
#include "framework2d/player/player_context.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "poker/hand/hand_category.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_money.h"
#include "shared2d/room/room_functions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace poker {
namespace {

using fw2d::MessageReader;
using L = PokerResultLayout;

std::string rankName(uint8_t card) { return std::string(cardRankName(cardRank(card))); }

// Copies text into a fixed field and always ends it with a NUL, for which one byte of the size is
// kept back; size must therefore be at least 1. CP949 characters can take two bytes, so the place
// of the cut is left to cp949FitLength.
void copyText(char* out, std::size_t size, const std::string& text)
{
    std::size_t n = plat::cp949FitLength(text.data(), text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// printf into a string; the format is the program's own (UTF-8, converted),
// server texts only ever travel as arguments.
template <typename... Args>
std::string format(const char* utf8Format, Args... args)
{
    // Longer text is cut at 511 bytes. The arguments pass through C varargs, so strings must come
    // as c_str() and match the format's specifiers.
    char buf[512];
    std::snprintf(buf, sizeof buf, plat::cp949(utf8Format).c_str(), args...);
    return buf;
}

void resultLine(const std::string& text, uint16_t r, uint16_t g, uint16_t b)
{
    fw2d::textViewAddLine(pokerNoticePane(), text.c_str(), r, g, b);
}

// One seat's part of the result message. The amount has no sign: the texts put a plus before the
// winner's and a minus before the others'. At a showdown, hiddenCard in hiddenFirst marks a seat
// that folded.
struct Entry {
    uint16_t seat;
    uint8_t hiddenFirst, hiddenSecond, seventh;
    uint64_t amount, moneyAfter, bonus;
};

Entry readEntry(const MessageReader& m, uint32_t i)
{
    // Entries lie one after another at a fixed size. The index must be below the clamped count
    // that pokerOnResult passes on.
    size_t e = L::entries + L::entrySize * i;
    return Entry{m.u16(e + L::seat),       m.u8(e + L::hiddenFirst), m.u8(e + L::hiddenSecond),
                 m.u8(e + L::seventh),     m.u64(e + L::amount),     m.u64(e + L::moneyAfter),
                 m.u64(e + L::bonus)};
}

// Row 0 is the winner's and the others follow from 1. A row beyond the configured number is left
// out, so the five-seat room never writes past its own rows.
void setRow(PokerResultBox& box, int32_t row, const std::string& text)
{
    if (row >= 0 && row < pokerRoomContext().config->resultRows)
        copyText(box.rows[row], resultTextSize, text);
}

// The seat's money from the message; the pot shows the winner's gain, the
// call digits the own gain or loss.
void settleMoney(PokerRoom& room, const Entry& e, uint16_t winner)
{
    PokerSeat& s = room.seats[e.seat];
    s.money = e.moneyAfter;
    bool own = e.seat == room.ownSeat;
    // The player's own record is kept equal to the seat's money, so the new balance outlasts the
    // room's records.
    if (own)
        if (fw2d::PlayerRecord* p = fw2d::playerRecord())
            fw2d::playerSetMoney(*p, s.money);
    // Gains and losses are measured from startMoney. A winner going from 1000 to 1500 puts 500 in
    // the pot; an own seat going from 1000 to 700 puts 300 in the call digits. A difference in the
    // other direction shows 0. Other losing seats change neither number.
    if (e.seat == winner) {
        room.pot = moneyNonNegative(moneyDifference(s.money, s.startMoney));
        if (own)
            room.callAmount = room.pot;
    } else if (own) {
        room.callAmount = moneyNonNegative(moneyDifference(s.startMoney, s.money));
    }
}

// The winner's cards in the box: the best cards first, then the rest in seat order.
void fillBoxCards(PokerResultBox& box, const PokerSeat& winner)
{
    box.cardCount = seatCards;
    int32_t n = 0;
    bool used[seatCards] = {};
    // Only the first five entries are cards to show; pokerHandText uses entries 5 and 6 for naming
    // pairs. Each card placed marks one matching slot of the seat as used, so the second loop adds
    // just the remaining ones. With five best cards two are left to add; with a count of 0 all
    // seven come in seat order.
    for (int32_t i = 0; i < box.bestCount && i < 5 && n < seatCards; ++i) {
        box.cards[n++] = box.bestCards[i];
        for (int32_t k = 0; k < seatCards; ++k)
            if (!used[k] && winner.cards[k] == box.bestCards[i]) {
                used[k] = true;
                break;
            }
    }
    for (int32_t k = 0; k < seatCards && n < seatCards; ++k)
        if (!used[k])
            box.cards[n++] = winner.cards[k];
}

void forfeit(PokerRoom& room, PokerResultBox& box, const MessageReader& m, uint32_t count, uint16_t winner)
{
    // pokerOnResult has already checked that the winner's seat is occupied, so it can be used as
    // an index here.
    PokerSeat& w = room.seats[winner];
    resultLine(format("<<<   %s 님 기권승   >>>", w.id), 248, 0, 90);
    copyText(box.title, resultTextSize, format("%s님 기권승", w.id));
    copyText(w.resultLabel, resultTextSize, plat::cp949("승리 : 기권승"));
    box.cardCount = w.cardCount < seatCards ? w.cardCount : seatCards;
    // A win by forfeit reveals nothing: the box shows as many cards as the winner held, all face
    // down.
    std::memset(box.cards, hiddenCard, sizeof box.cards);
    w.playing = SeatDied;
    box.rowCount = int32_t(count);
    // The first pass settles every occupied seat's money and writes the winner's lines; the second
    // writes the others. The winner thus heads both the pane and the box, wherever its entry
    // stands in the message.
    for (uint32_t i = 0; i < count; ++i) {
        Entry e = readEntry(m, i);
        if (!pokerSeatOccupied(e.seat))
            continue;
        settleMoney(room, e, winner);
        if (e.seat == winner) {
            std::string line = format("%s 님 : +%s원", w.id, shownMoney(e.amount).c_str());
            resultLine(line, 248, 0, 0);
            setRow(box, 0, line);
        }
    }
    // Counts only the rows written, so a skipped entry leaves no gap between the losers.
    int32_t row = 1;
    for (uint32_t i = 0; i < count; ++i) {
        Entry e = readEntry(m, i);
        if (!pokerSeatOccupied(e.seat) || e.seat == winner)
            continue;
        PokerSeat& s = room.seats[e.seat];
        copyText(s.resultLabel, resultTextSize, plat::cp949("패 : 기권"));
        std::string amount = shownMoney(e.amount);
        resultLine(format("%s 님 : -%s원", s.id, amount.c_str()), 0, 0, 0);
        setRow(box, row++, format("%s님 : (기권) -%s원", s.id, amount.c_str()));
    }
    pokerPlaySound(SoundWin);
}

void showdown(PokerRoom& room, PokerResultBox& box, const MessageReader& m, uint32_t count, uint16_t winner,
              uint16_t kind)
{
    pokerPlaySound(kind == ResultShowdown ? SoundWin : SoundWinSpecial);
    // Only these two kinds carry a bonus; for other kinds the entry's bonus is not shown.
    const bool bonus = kind == ResultBonusA || kind == ResultBonusB;
    box.rowCount = int32_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        Entry e = readEntry(m, i);
        if (!pokerSeatOccupied(e.seat))
            continue;
        PokerSeat& s = room.seats[e.seat];
        // The three hidden cards must be in the seat before pokerHandText is called, as it refuses
        // a hand with an unknown card. A folded seat keeps the cards it had.
        if (e.hiddenFirst != hiddenCard) {
            s.cards[cardSlot(1)] = e.hiddenFirst;
            s.cards[cardSlot(2)] = e.hiddenSecond;
            s.cards[cardSlot(7)] = e.seventh;
        }
        settleMoney(room, e, winner);
        if (e.seat != winner)
            continue;
        char hand[resultTextSize];
        box.bestCount = 0;
        // Fills the box's best cards and category along with the name. The texts below have a
        // second form without a hand name for when this fails.
        bool named = pokerHandText(s, hand, sizeof hand, box.bestCards, &box.bestCount, &box.category);
        std::string amount = shownMoney(e.amount);
        resultLine(named ? format("<<< %s 님 %s 승 >>>", s.id, hand) : format("<<< %s 님 승 >>>", s.id), 248, 0, 0);
        resultLine(format("%s 님 : +%s원", s.id, amount.c_str()), 248, 0, 0);
        copyText(s.resultLabel, resultTextSize, named ? plat::cp949("승리 : ") + hand : plat::cp949("승리"));
        if (bonus) {
            std::string extra = shownMoney(e.bonus);
            resultLine(format("%s    : 땡값 +%s원", s.id, extra.c_str()), 248, 0, 0);
            setRow(box, 0, format("%s 님 : +%s원, 땡값 +%s원", s.id, amount.c_str(), extra.c_str()));
        } else {
            setRow(box, 0, format("%s 님 : +%s원", s.id, amount.c_str()));
        }
        copyText(box.title, resultTextSize,
                 named ? format("%s님 (%s) 승리", s.id, hand) : format("%s님 승리", s.id));
        // Without a named hand no card may count as a best one, so fillBoxCards then lists the
        // seven in seat order.
        if (!named)
            box.bestCount = 0;
        fillBoxCards(box, s);
    }
    // A second pass, so that the losers' lines follow the winner's. Their money and cards were
    // already set in the first one.
    int32_t row = 1;
    for (uint32_t i = 0; i < count; ++i) {
        Entry e = readEntry(m, i);
        if (!pokerSeatOccupied(e.seat) || e.seat == winner)
            continue;
        PokerSeat& s = room.seats[e.seat];
        const bool folded = e.hiddenFirst == hiddenCard;
        std::string amount = shownMoney(e.amount);
        std::string hand;
        // Stays true for a folded seat, whose word for folding then takes the place of a hand name
        // in the label and the row.
        bool named = true;
        if (folded) {
            hand = plat::cp949("기권");
            resultLine(format("%s 님 : -%s원", s.id, amount.c_str()), 0, 0, 0);
        } else {
            char text[resultTextSize];
            uint8_t best[bestCardsSize];
            int bestCount = 0;
            int category = 0;
            // The best cards and category go into local variables here, because the box holds the
            // winner's.
            named = pokerHandText(s, text, sizeof text, best, &bestCount, &category);
            hand = text;
            if (named)
                resultLine(format("%s 님 : %s", s.id, hand.c_str()), 0, 0, 0);
            resultLine(format("%s    : -%s원", s.id, amount.c_str()), 0, 0, 0);
        }
        copyText(s.resultLabel, resultTextSize, named ? plat::cp949("패 : ") + hand : plat::cp949("패"));
        std::string extra = shownMoney(e.bonus);
        if (!folded && bonus)
            resultLine(format("%s    : 땡값 -%s원", s.id, extra.c_str()), 0, 0, 0);
        if (e.seat == room.ownSeat)
            if (fw2d::PlayerRecord* p = fw2d::playerRecord())
                fw2d::playerSetMoney(*p, s.money);
        std::string rowText;
        if (!named)
            rowText = format("%s님 : -%s원", s.id, amount.c_str());
        else if (!folded && bonus)
            rowText = format("%s님 : (%s) -%s원, 땡값 -%s원", s.id, hand.c_str(), amount.c_str(), extra.c_str());
        else
            rowText = format("%s님 : (%s) -%s원", s.id, hand.c_str(), amount.c_str());
        // Advances only for a seat that got a row, so the losers fill rows 1, 2 and so on without
        // gaps.
        setRow(box, row++, rowText);
    }
}

} // namespace

// Names the best hand of a seat's seven cards. On failure it returns false with an empty text and
// bestCards not to be relied on. The size must be at least 1, and bestCards must hold
// bestCardsSize entries.
bool pokerHandText(const PokerSeat& seat, char* out, std::size_t size, uint8_t* bestCards, int* bestCount,
                   int* category)
{
    out[0] = '\0';
    *bestCount = 0;
    // Hidden or invalid cards are never handed to the evaluator.
    for (int32_t k = 0; k < seatCards; ++k)
        if (!isKnownCard(seat.cards[k]))
            return false;
    // An evaluation that finds no best cards counts as a failure too, since the names below read
    // from bestCards.
    if (!evaluatePokerHand(seat.cards, seatCards, bestCards, bestCount, category) || *bestCount <= 0)
        return false;
    std::string name(handCategoryName(*category));
    std::string text;
    // The category decides which cards name the hand. Two pairs take their ranks from entries 5
    // and 6 and one pair from entry 5, while a top card, three or four of a kind, a flush and a
    // full house take the rank of entry 0. The straight flushes get the flush word after their
    // name, and the rest go by the category name alone.
    switch (*category) {
    case HandStraightFlush:
    case HandBackStraightFlush:
    case HandRoyalStraightFlush:
        text = name + " " + std::string(flushWord());
        break;
    case HandTwoPair:
        text = rankName(bestCards[5]) + ", " + rankName(bestCards[6]) + " " + name;
        break;
    case HandOnePair:
        text = rankName(bestCards[5]) + " " + name;
        break;
    case HandTop:
        text = rankName(bestCards[0]) + " " + name;
        break;
    case HandThreeOfAKind:
    case HandFlush:
    case HandFullHouse:
    case HandFourOfAKind:
        text = rankName(bestCards[0]) + " " + name;
        break;
    default:
        text = name;
        break;
    }
    copyText(out, size, text);
    return true;
}

void pokerOnResult(const MessageReader& m)
{
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    PokerResultBox& box = *c.result;
    // The flying cards and the running turn end before anything is settled, so neither goes on
    // into the result.
    pokerDealAnimReset();
    shared2d::turnTimerStart(*c.timer, TimerOff);
    uint16_t winner = m.u16(L::winner);
    // The winner becomes the leading seat; a number outside the room's seats becomes noSeat, so
    // that leadSeat is never an invalid index.
    room.leadSeat = pokerValidSeat(winner) ? winner : noSeat;
    fw2d::PlayerRecord* p = fw2d::playerRecord();
    // The own-seat check is needed besides the comparison, because a player without a valid seat
    // could otherwise match an invalid winner number.
    if (winner == room.ownSeat && pokerHasOwnSeat() && p)
        ++p->wins;
    if (pokerValidSeat(winner)) {
        const PokerSeat& w = room.seats[winner];
        // The order of these seven values is the order in which the box's avatar array keeps them.
        const uint16_t avatar[7] = {w.sex, w.body, w.face, w.hair, w.clothes, w.pants, w.accessory};
        std::memcpy(box.avatar, avatar, sizeof avatar);
    }
    // Without an occupied winner's seat there is no name or hand to show, so the box is not opened
    // and no money is settled.
    if (!pokerSeatOccupied(winner))
        return;
    shared2d::roomWindows().expelOffer = 1;
    box.pending = 1;
    box.openedAt = plat::timeGetTime();
    // The message's count is bounded by the entry layout and the number of seats before the loops
    // use it.
    uint32_t count = m.clampCount(m.u16(L::count), L::entries, L::entrySize, uint32_t(pokerSeatCount()));
    uint16_t kind = m.u16(L::kind);
    if (kind == ResultForfeit)
        forfeit(room, box, m, count, winner);
    else
        showdown(room, box, m, count, winner, kind);
    // Set only after the title, cards and rows have been filled in, so the box is not marked as
    // shown with the previous game's texts.
    box.shown = 1;
    box.drawnAt = plat::timeGetTime();
}

} // namespace poker
