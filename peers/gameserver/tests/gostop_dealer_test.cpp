// The fake server's Go-Stop table: whole hands from shuffled decks to their
// results, plays checked against the own hand, and the arranged decks the
// scripts use.
#include "gostop/protocol/gostop_messages.h"
#include "peers/gameserver/gostop_dealer.h"
#include "peers/gameserver/gostop_room_messages.h"
#include "peers/gameserver/gostop_scripts.h"
#include "peers/gameserver/tests/collected_replies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace peer {
namespace {

using namespace gostop;

// Every card is somewhere: a hand, the floor, a pile or the deck.
int cardsOnTable(const GostopDealer& d)
{
    // Each pile is counted on its own, so a card dropped on the way between two places lowers the
    // sum and one left in both raises it.
    const GostopTable& t = d.table();
    int n = d.deckLeft();
    for (int s = 0; s < 3; ++s) {
        const GostopSeat& seat = t.seats[s];
        n += int(d.hand(s).size()) + seat.gwangCount + seat.yeolCount + seat.ttiCount + seat.piCount;
    }
    // Bonus cards lying on a stack are not part of floorCounts, so they are added separately;
    // without them the sum would fall short while one lies there.
    for (int st = 0; st < floorStackCount; ++st)
        n += t.floorCounts[st] + bonusCardsOnStack(t, st);
    return n;
}


TEST(GostopDealer, ShuffledDecksDealEveryCardOnce)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GostopDeal deal = shuffledGostopDeal(seed);
        // The set keeps one copy of each id, so a card dealt in another's place leaves 50 ids and
        // fails the check. Of the 51, the deck holds 24 and the hands and floor the other 27.
        std::set<uint8_t> all(deal.deck.begin(), deal.deck.end());
        for (const auto& h : deal.hands)
            all.insert(h.begin(), h.end());
        all.insert(deal.floor.begin(), deal.floor.end());
        EXPECT_EQ(all.size(), 51u);
        EXPECT_EQ(deal.deck.size(), 24u);
    }
    EXPECT_NE(shuffledGostopDeal(1).deck, shuffledGostopDeal(2).deck);
}

TEST(GostopDealer, WholeHandsRunToTheirResults)
{
    std::set<uint16_t> kinds;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // A new dealer for each seed starts with fresh money, so the total checked at the end is
        // the same each time round.
        GostopDealer d(0);
        d.setPolicy(1, GostopPolicy{true, true, 1, true});
        Messages out = d.deal(shuffledGostopDeal(seed), uint16_t(seed % 3));
        ASSERT_EQ(codeOf(out.front()), MsgGostopNewDeal);
        // The deal is only the start: the acknowledgement and then the end of the animation have
        // to be reported before the hand goes on to its questions.
        d.onDealAck();
        out = d.onAnimationDone();
        int answers = 0;
        // The limit keeps a hand that never ends from hanging the test; the check after the loop
        // then fails with its seed.
        while (!d.handOver() && answers < 100) {
            // Counted before each answer and once more after the last, so a lost card shows right
            // after the step that lost it.
            ASSERT_EQ(cardsOnTable(d), 51) << "seed " << seed;
            out = d.answerForOwn();
            ++answers;
        }
        ASSERT_TRUE(d.handOver()) << "seed " << seed;
        ASSERT_EQ(cardsOnTable(d), 51) << "seed " << seed;
        kinds.insert(d.resultKind());
        EXPECT_EQ(d.money(0) + d.money(1) + d.money(2), 3 * 500000u) << "money moves, it is not made";
    }
    EXPECT_TRUE(kinds.count(ResultWin)) << "some hands end in a win";
}

TEST(GostopDealer, PlaysAreCheckedAgainstTheOwnHand)
{
    GostopDealer d(0);
    // Seat 0 gets three 0x1x cards whose fourth, 0x13, lies on the floor, 0x20 with two matches
    // there, and the bonus card 0xC0. The last list is the top of the deck: 0x90 is the first card
    // turned.
    const GostopDeal deal = arrangedGostopDeal(
        {{{0x10, 0x11, 0x12, 0x20, 0x30, 0x40, 0xC0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
          {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}},
        {0x13, 0x22, 0x23, 0x50, 0x60, 0x70}, {0x90, 0x91});
    d.deal(deal, 0);
    d.onDealAck();
    d.onAnimationDone();
    ASSERT_EQ(d.waiting(), GostopWait::Play);
    // An empty reply is a refusal. The refused calls must leave the table as it was, since the
    // bonus card played next needs seat 0 still to be on turn.
    EXPECT_TRUE(d.onPlayCard(0, 0x80).empty()) << "not in the hand";
    EXPECT_TRUE(d.onPlayCard(0, noCard).empty()) << "no play without a card while cards are held";
    EXPECT_TRUE(d.onFloorChoice(0x22).empty()) << "nothing to choose";
    // A bonus card: to the pi pile, a deck card into the hand, play again.
    Messages out = d.onPlayCard(0, 0xC0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(codeOf(out[0]), MsgGostopCardPlayed);
    EXPECT_EQ(out[1], gostopDeckCardTurned(false, 0x90));
    EXPECT_EQ(out[2], gostopTurn(0)) << "the same seat's turn again";
    EXPECT_EQ(d.waiting(), GostopWait::Play);
    EXPECT_EQ(d.table().seats[0].piCount, 1);
    // 0x20 onto 0x22 and 0x23: the player picks one of the two.
    out = d.onPlayCard(0, 0x20);
    EXPECT_EQ(codeOf(out.back()), MsgGostopPickFloorCard);
    EXPECT_EQ(d.waiting(), GostopWait::FloorChoice);
    // 0x13 does lie on the floor, but only the two cards that match 0x20 may be picked, and the
    // question stays open after a wrong pick.
    EXPECT_TRUE(d.onFloorChoice(0x13).empty()) << "not offered";
    out = d.onFloorChoice(0x23);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(codeOf(out.front()), MsgGostopCapture);
    EXPECT_EQ(d.table().seats[0].piCount, 2) << "0x20 is a gwang, 0x23 a pi beside the bonus card";
    EXPECT_EQ(d.table().seats[0].gwangCount, 1);
    // The index is that of the stack, not the card's high digit: the 0x2x cards lie on stack 1
    // here.
    EXPECT_EQ(d.table().floorCounts[1], 1) << "0x22 stays";
    // Three of a month with the fourth down go at once.
    EXPECT_EQ(d.currentPlayer(), 0) << "the other seats have played";
    // The declaration is answered by the announcement alone. The cards go with the play that
    // follows, whose first argument is 1 where the plain plays pass 0.
    out = d.onDeclareThree(0x11);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(codeOf(out[0]), MsgGostopAnnounce);
    out = d.onPlayCard(1, 0x10);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], gostopCardPlayed({0x10, 0x11, 0x12}));
    // Seven plays less two, 0x20 and the three together; the bonus card used up none.
    EXPECT_EQ(d.playsLeft(0), 5);
    // Seven cards, less 0xC0, plus 0x90 from the deck, less 0x20, less the three: 0x30, 0x40 and
    // 0x90 remain. That is fewer cards than plays left.
    EXPECT_EQ(d.hand(0).size(), 3u);
}

} // namespace
} // namespace peer



namespace peer {
namespace {

// The whole hand asks what it promises: a floor choice, go or stop, a win.
TEST(GostopScripts, TheWholeHandHasItsChoicesAndEndsInTheOwnWin)
{
    const GostopHandPlan plan = planGostopHand(gostopWholeHandDeal(), 0);
    std::vector<GostopWait> asked;
    for (const GostopOwnStep& step : plan.own)
        asked.push_back(step.asked);
    // The floor choice may come anywhere in the hand, but go or stop has to be the last question,
    // so that its answer ends the hand.
    EXPECT_NE(std::find(asked.begin(), asked.end(), GostopWait::FloorChoice), asked.end());
    EXPECT_EQ(asked.back(), GostopWait::GoStop);
    EXPECT_EQ(plan.resultKind, ResultWin);
    EXPECT_EQ(plan.winner, 0);
    EXPECT_GT(plan.moneyAfter[0], gostopOwnMoney);
    for (const GostopOwnStep& step : plan.own)
        if (step.asked == GostopWait::Play) {
            // Six header bytes come first, so index 7 is the second byte of the body, where a play
            // carries its card. Other answers are skipped because they need not have a card there.
            const uint8_t card = step.message[7];
            EXPECT_NE(std::find(step.ownHand.begin(), step.ownHand.end(), card), step.ownHand.end());
        }
}

} // namespace
} // namespace peer
