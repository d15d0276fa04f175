// The end of a game: the result box, the seats' money and wins, the hands
// shown and the result lines in the chat pane.
#include "framework2d/channel/channel_data.h"
#include "framework2d/player/player_context.h"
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
#include <string>

namespace gostop {
namespace {

using fw2d::MessageReader;
using L = GostopResultLayout;

// Turns the server's result message into the result box, the seats' new money, the own player's
// win count and the chat lines. gsOnResult checks the message, closes whatever belonged to the
// running game and reads three blocks, the winner's first and then the next two seats in turn. The
// result kind picks the function that fills the box. The chat lines reuse the box's finished
// texts, so these have to be written first.
template <std::size_t N>
void setText(char (&out)[N], const std::string& text)
{
    std::size_t n = plat::cp949FitLength(text.data(), text.size(), N - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// printf into a string; the format is the program's own (UTF-8, converted),
// server texts only ever travel as arguments.
template <typename... Args>
std::string format(const char* utf8Format, Args... args)
{
    // Longer results are cut to 255 bytes. The converted format is a temporary that lives until
    // the end of the statement, long enough for snprintf.
    char buf[256];
    std::snprintf(buf, sizeof buf, plat::cp949(utf8Format).c_str(), args...);
    return buf;
}

std::string money(uint64_t count)
{
    char digits[32];
    fw2d::formatMoneyHundreds(digits, count);
    return digits;
}

void line(const std::string& text, uint16_t r, uint16_t g, uint16_t b) { gsChatLine(text.c_str(), r, g, b); }

// One seat's block of the message.
struct Block {
    // Index into the room's seats; it is in range because gsOnResult checks the winner and takes
    // the others modulo seatCount.
    int32_t seat;
    uint16_t score;
    // The meaning depends on the result kind: in a win they are yes/no values, in a chongtong the
    // second one carries a card code.
    uint16_t flags[3];
    // The seat's new total, stored by setMoney; amount is the sum won or lost and is only
    // displayed.
    uint64_t money;
    uint64_t amount;
    size_t hand;  // offset of the six hand codes
};

Block winnerBlock(const MessageReader& m, int32_t seat)
{
    return Block{seat,
                 m.u16(L::score),
                 {m.u16(L::flags), m.u16(L::flags + 2), m.u16(L::flags + 4)},
                 m.u64(L::money),
                 m.u64(L::amount),
                 L::hand};
}

// k is the place in the message, not a seat: 0 is the seat after the winner, 1 the one after that.
Block otherBlock(const MessageReader& m, int32_t seat, int32_t k)
{
    const size_t at = L::others[k];
    return Block{seat,
                 m.u16(at + L::otherScore),
                 {m.u16(at + L::otherFlags), m.u16(at + L::otherFlags + 2), m.u16(at + L::otherFlags + 4)},
                 m.u64(at + L::otherMoney),
                 m.u64(at + L::otherAmount),
                 at + L::otherHand};
}

// Refers to the live seat, so the userId pointers taken from it show the room's current data.
const GostopSeat& seatOf(const Block& b) { return gsRoom().seats[b.seat]; }

// Empties texts and flags but leaves the rectangles, which gsLayoutResultBox has set. Without
// this, fields that a result kind does not fill would show the previous game's values.
void clearBox(GostopResultBox& box)
{
    box.title[0] = '\0';
    ResultWinnerBlock& w = box.winner;
    w.scoreText[0] = w.multiplierText[0] = w.moneyText[0] = '\0';
    std::fill(std::begin(w.flags), std::end(w.flags), 0);
    for (ResultOtherBlock& o : box.others) {
        o.nameText[0] = o.scoreText[0] = o.multiplierText[0] = o.moneyText[0] = '\0';
        std::fill(std::begin(o.flags), std::end(o.flags), 0);
    }
}

// Exactly 1 means yes; any other value counts as no.
bool flag(uint16_t value) { return value == 1; }

// Counts only for the own seat, because the player record is the own player's.
void countWin(const Block& b)
{
    if (b.seat == gsRoom().ownSeat)
        if (fw2d::PlayerRecord* p = fw2d::playerRecord())
            ++p->wins;
}

void setMoney(const Block& b)
{
    // The own player's money is kept twice, in the seat and in the player record, and both must
    // change together.
    GostopRoom& room = gsRoom();
    room.seats[b.seat].money = b.money;
    if (b.seat == room.ownSeat)
        if (fw2d::PlayerRecord* p = fw2d::playerRecord())
            fw2d::playerSetMoney(*p, b.money);
}

// A loser's lines of the box; its score text names the other loser's score
// too when its third flag says so.
void loserTexts(ResultOtherBlock& o, const Block& b, const Block& otherLoser)
{
    setText(o.nameText, format("%s님", seatOf(b).userId));
    if (flag(b.flags[2]))
        setText(o.scoreText, format("점수 -%d -%d점", int(b.score), int(otherLoser.score)));
    else
        setText(o.scoreText, format("점수 -%d점", int(b.score)));
    setText(o.moneyText, format("-%s원", money(b.amount).c_str()));
}

void winnerTexts(GostopResultBox& box, const Block& b)
{
    setText(box.winner.scoreText, format("점수 %d점", int(b.score)));
    setText(box.winner.moneyText, format("+%s원", money(b.amount).c_str()));
}

// The winner of another block (a second winner).
void otherWinnerTexts(ResultOtherBlock& o, const Block& b)
{
    setText(o.nameText, format("%s님", seatOf(b).userId));
    setText(o.scoreText, format("점수 %d점", int(b.score)));
    setText(o.moneyText, format("+%s원", money(b.amount).c_str()));
}

// True when none of the four captured piles has a card.
bool drewNothing(const GostopSeat& s)
{
    return s.shownGwangCount <= 0 && s.shownYeolCount <= 0 && s.shownTtiCount <= 0 && s.shownPiCount <= 0;
}

void multiplierText(char (&out)[resultTextSize], int64_t multiplier)
{
    // A multiplier of 1 shows no text.
    if (multiplier != 1)
        setText(out, format("%lld배", static_cast<long long>(multiplier)));
    else
        out[0] = '\0';
}

// Takes each seat's remaining hand from its block, so the other players' cards become known here.
void showHands(const MessageReader& m, const Block* blocks)
{
    GostopRoom& room = gsRoom();
    for (int32_t k = 0; k < seatCount; ++k) {
        GostopSeat& s = room.seats[blocks[k].seat];
        // Codes that name no card turn into noCard.
        for (size_t i = 0; i < L::handSize; ++i)
            s.hand[i] = cardOrNone(m.u8(blocks[k].hand + i));
        s.hand[L::handSize] = noCard;
        s.hand[handCodes - 1] = noCard;
        // The count stays the room's own and is not derived from the codes; it is only limited to
        // the codes just read, before gsSortHand uses the seat.
        s.handCount = std::clamp(s.handCount, 0, int32_t(L::handSize));
        gsSortHand(room, blocks[k].seat);
    }
    room.showAllHands = 1;
}

// Kinds 0 and 1: one winner, two losers.
void win(const MessageReader& m, GostopResultBox& box, const Block* b, uint16_t goCount, const char* titleUtf8,
         const char* bannerUtf8, bool withHands)
{
    countWin(b[0]);
    gsPlaySound(SoundWin);
    setText(box.title, format(titleUtf8, seatOf(b[0]).userId));
    winnerTexts(box, b[0]);
    // Each of the three winner flags doubles the multiplier, so all three together give 8.
    int64_t multiplier = 1;
    if (flag(b[0].flags[1]))
        multiplier = 2;
    if (flag(b[0].flags[0]))
        multiplier *= 2;
    if (flag(b[0].flags[2]))
        multiplier *= 2;
    // Goes count from the third on: 3 goes multiply by 2, 4 by 4 and 5 by 6. With one flag set and
    // 4 goes the box shows 2 * 4 = 8. The widening keeps the product in 64 bits.
    if (goCount >= 3)
        multiplier *= 2 * (int64_t(goCount) - 2);
    multiplierText(box.winner.multiplierText, multiplier);
    // The box keeps its flags in an order of its own, so they are assigned by name and not copied
    // in a row. The go entry holds the count itself.
    int32_t* wf = box.winner.flags;
    wf[WinnerFlagSecond] = b[0].flags[1];
    wf[WinnerFlagGoCount] = goCount;
    wf[WinnerFlagFirst] = b[0].flags[0];
    wf[WinnerFlagThird] = b[0].flags[2];
    for (int32_t k = 0; k < 2; ++k) {
        const Block& loser = b[1 + k];
        ResultOtherBlock& o = box.others[k];
        // b[2 - k] is the other loser: b[2] for the first, b[1] for the second.
        loserTexts(o, loser, b[2 - k]);
        o.flags[OtherFlagFirst] = loser.flags[0];
        o.flags[OtherFlagThird] = loser.flags[2];
        o.flags[OtherFlagSecond] = loser.flags[1];
        // A loser without captured cards gets a flag in place of a multiplier.
        if (drewNothing(seatOf(loser))) {
            o.flags[OtherFlagNoCapture] = 1;
            o.multiplierText[0] = '\0';
        } else {
            // Only the first two flags multiply, giving 1, 2 or 4; the third one just changes the
            // score text.
            int64_t m2 = flag(loser.flags[0]) ? 2 : 1;
            if (flag(loser.flags[1]))
                m2 *= 2;
            multiplierText(o.multiplierText, m2);
        }
    }
    for (int32_t k = 0; k < seatCount; ++k)
        setMoney(b[k]);
    if (withHands) {
        const uint16_t card = m.u16(L::resultCard);
        // The range test comes before the narrowing; otherwise 0x0112 would be cut to 0x12 and
        // could pass as a card.
        gsRoom().resultCard = card <= 0xFF && namesCard(uint8_t(card)) ? card : noResultCard;
        showHands(m, b);
    }
    // Headline and winner in red, losers in black; the score and money texts come from the box
    // filled above.
    line(format(bannerUtf8, seatOf(b[0]).userId), 248, 0, 90);
    line(format("%s 님 : %s", seatOf(b[0]).userId, box.winner.scoreText), 248, 0, 0);
    line(format("%s    : %s", seatOf(b[0]).userId, box.winner.moneyText), 248, 0, 0);
    for (int32_t k = 0; k < 2; ++k)
        line(format("%s    : %s", seatOf(b[1 + k]).userId, box.others[k].moneyText), 0, 0, 0);
}

// The four cards of a chongtong month into the reveal box for a seat.
void revealChongtong(const Block& b)
{
    CardRevealBox& v = *gostopRoomContext().reveal;
    // The month is the upper half of the card code: 0x35 gives month 3 and the cards 0x30 to 0x33.
    // A month of 12 or more shows noCard four times.
    const uint8_t month = uint8_t((b.flags[1] & 0xFF) >> 4);
    v.seatShown[b.seat] = 1;
    for (int32_t i = 0; i < 4; ++i)
        v.fourCards[b.seat][i] = month < 12 ? uint8_t(month * 16 + i) : noCard;
}

void chongtong(GostopResultBox& box, const Block* b)
{
    gsPlaySound(SoundChongtong);
    box.winner.flags[WinnerFlagChongtong] = 1;
    CardRevealBox& v = *gostopRoomContext().reveal;
    // Hides all seats first, so that only those revealed for this result appear.
    std::fill(std::begin(v.seatShown), std::end(v.seatShown), 0);
    v.state = 2;
    v.shownTime = plat::timeGetTime();
    revealChongtong(b[0]);
    const bool nextToo = flag(b[1].flags[0]);
    const bool thirdToo = flag(b[2].flags[0]);
    const char* winner = seatOf(b[0]).userId;
    // With all three holding a chongtong nobody wins: the function returns before any money or win
    // is counted, and the box shows names without scores or amounts.
    if (nextToo && thirdToo) {
        setText(box.title, plat::cp949("전부 총통으로 게임이 끝남"));
        for (int32_t k = 0; k < 2; ++k) {
            setText(box.others[k].nameText, format("%s님", seatOf(b[1 + k]).userId));
            box.others[k].flags[OtherFlagChongtong] = 1;
            revealChongtong(b[1 + k]);
        }
        line(plat::cp949("<<< 모든 플레이어가 총통 >>>"), 248, 0, 90);
        return;
    }
    setText(box.title, format("%s님 총통으로 승", winner));
    winnerTexts(box, b[0]);
    countWin(b[0]);
    // With two winners the next seat gets winner's texts and a win as well, leaving the third seat
    // as the only loser.
    if (nextToo) {
        otherWinnerTexts(box.others[0], b[1]);
        box.others[0].flags[OtherFlagChongtong] = 1;
        revealChongtong(b[1]);
        countWin(b[1]);
        loserTexts(box.others[1], b[2], b[1]);
        line(format("<<< %s,%s님 총통 승 >>>", winner, seatOf(b[1]).userId), 248, 0, 90);
    } else {
        loserTexts(box.others[0], b[1], b[2]);
        loserTexts(box.others[1], b[2], b[1]);
        line(format("<<< %s님 총통 승 >>>", winner), 248, 0, 90);
    }
    // Every seat's total is taken over, whether one or two players won.
    for (int32_t k = 0; k < seatCount; ++k)
        setMoney(b[k]);
    line(format("%s 님 : %s", winner, box.winner.moneyText), 248, 0, 0);
    for (int32_t k = 0; k < 2; ++k)
        line(format("%s 님 : %s", seatOf(b[1 + k]).userId, box.others[k].moneyText), 0, 0, 0);
}

// The first two blocks are both winners; the third is the player whose connection dropped and who
// pays.
void disconnection(GostopResultBox& box, const Block* b)
{
    countWin(b[0]);
    countWin(b[1]);
    gsPlaySound(SoundDrop);
    const char* first = seatOf(b[0]).userId;
    const char* second = seatOf(b[1]).userId;
    setText(box.title, format("%s,%s님 접속 끊김 승리", first, second));
    winnerTexts(box, b[0]);
    otherWinnerTexts(box.others[0], b[1]);
    // Written out here instead of through loserTexts, as there is no second loser whose score
    // could be named.
    setText(box.others[1].nameText, format("%s님", seatOf(b[2]).userId));
    setText(box.others[1].scoreText, format("점수 -%d점", int(b[2].score)));
    setText(box.others[1].moneyText, format("-%s원", money(b[2].amount).c_str()));
    box.others[1].flags[OtherFlagDisconnected] = 1;
    for (int32_t k = 0; k < seatCount; ++k)
        setMoney(b[k]);
    line(format("<<< %s,%s님 게임 종료 승 >>>", first, second), 248, 0, 90);
    line(format("%s 님 : %s", first, box.winner.moneyText), 248, 0, 0);
    line(format("%s 님 : %s", second, box.others[0].moneyText), 248, 0, 0);
    line(format("%s 님 : %s", seatOf(b[2]).userId, box.others[1].moneyText), 0, 0, 0);
}

} // namespace

void gsOnResult(const MessageReader& m)
{
    GostopRoomContext& c = gostopRoomContext();
    GostopRoom& room = gsRoom();
    // A result outside a running game, or one with an invalid winner, changes nothing.
    if (room.gameRunning != 1)
        return;
    const uint16_t winner = m.u16(L::winner);
    if (!validSeat(winner))
        return;
    room.resultCard = noResultCard;
    GostopResultBox& box = *c.result;
    clearBox(box);
    box.shown = 1;
    box.shownTime = plat::timeGetTime();
    // Banner, decision popup, flying cards and timer all belong to the game that has ended;
    // stopping the timer keeps a late automatic answer from going out.
    c.banner->state = BannerHidden;
    c.popup->state = PopupHidden;
    gsClearCardAnimation();
    shared2d::turnTimerStart(*c.timer, DecisionNone);
    const GostopSeat& w = room.seats[winner];
    // The order of the seven values is the box's avatar format and must not be changed on one side
    // only.
    const uint16_t avatar[7] = {w.sex, w.body, w.face, w.hair, w.clothes, w.pants, w.accessory};
    std::copy(std::begin(avatar), std::end(avatar), box.winnerAvatar);

    // The seats go round from the winner: if seat 2 wins, the blocks belong to seats 2, 0 and 1.
    const Block blocks[seatCount] = {winnerBlock(m, winner), otherBlock(m, (winner + 1) % seatCount, 0),
                                     otherBlock(m, (winner + 2) % seatCount, 1)};
    switch (m.u16(L::kind)) {
    case ResultWin:
        win(m, box, blocks, m.u16(L::goCount), "%s님 승리", "<<< %s님 승리 >>>", true);
        break;
    case ResultThreeBbuk:
        win(m, box, blocks, m.u16(L::goCount), "%s님 3번 싼걸로 승", "<<< %s님 3번 싼걸로 승 >>>", false);
        break;
    case ResultChongtong: chongtong(box, blocks); break;
    // A drawn game sets only the title; money and wins stay as they are.
    case ResultNagari:
        gsPlaySound(SoundNagari);
        setText(box.title, plat::cp949("점수가 나지 않았습니다"));
        break;
    case ResultDisconnection: disconnection(box, blocks); break;
    // An unknown kind still leaves the box open, but empty apart from the avatar.
    default: break;
    }
}

} // namespace gostop
