/*
 * Turns plain structs and values into the byte messages the server sends in a poker room, and
 * reads the one value of a client message. Apart from the one-value messages, a builder takes a
 * zeroed message and stores its values at the offsets of the matching layout type, so bytes it
 * doesn't store stay 0. Messages with a list take both their length and their count from the
 * vector passed in. No state is kept between calls: the caller keeps seats, counts and money
 * consistent from one message to the next.
 */
#include "peers/gameserver/poker_room_messages.h"

#include "framework2d/net/wire.h"
#include "peers/gameserver/message_fields.h"
#include "poker/protocol/poker_messages.h"

#include <algorithm>
#include <cstring>

namespace peer {
namespace {

using namespace poker;

// 13 bytes at most, so the field keeps its NUL.
void putPokerName(std::vector<uint8_t>& m, size_t offset, const std::string& text)
{
    // The bytes after a short name are not written; they are 0 only because the message comes
    // fresh from zeroMessage.
    std::memcpy(m.data() + offset, text.data(), std::min(poker::nameFieldSize - 1, text.size()));
}

// Both player messages carry the same personal fields at different offsets, so the caller passes
// its layout's offsets, counted from `at`. The seat, the playing flag and the cards are left to
// the caller. The offsets are all size_t in a row, so a swapped pair still compiles and puts
// values into the wrong fields.
void putPlayerBody(std::vector<uint8_t>& m, size_t at, size_t id, size_t name, size_t level, size_t sex, size_t body,
                   size_t face, size_t hair, size_t clothes, size_t pants, size_t accessory, size_t money,
                   const PokerPlayer& p)
{
    uint8_t* d = m.data() + at;
    putPokerName(m, at + id, p.id);
    putPokerName(m, at + name, p.name);
    fw2d::storeU16(d + level, p.level);
    d[sex] = p.sex;
    d[body] = p.body;
    fw2d::storeU16(d + face, p.face);
    fw2d::storeU16(d + hair, p.hair);
    fw2d::storeU16(d + clothes, p.clothes);
    fw2d::storeU16(d + pants, p.pants);
    fw2d::storeU16(d + accessory, p.accessory);
    fw2d::storeU64(d + money, p.money);
}

} // namespace

std::vector<uint8_t> pokerRoomEntered(const PokerRoomState& s, const std::vector<PokerPlayer>& others)
{
    using L = PokerRoomEnteredLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerRoomEntered, L::entries + L::entrySize * others.size());
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::gameRunning, s.gameRunning);
    fw2d::storeU64(d + L::pot, s.pot);
    fw2d::storeU64(d + L::ante, s.ante);
    fw2d::storeU16(d + L::ownSeat, s.ownSeat);
    fw2d::storeU16(d + L::leadSeat, s.leadSeat);
    // The own player has no entry but is counted: two others give 3, an empty list gives 1.
    fw2d::storeU16(d + L::playerCount, static_cast<uint16_t>(others.size() + 1));
    fw2d::storeU16(d + L::voteRunning, s.voteRunning);
    for (size_t i = 0; i < others.size(); ++i) {
        const PokerPlayer& p = others[i];
        size_t e = L::entries + L::entrySize * i;
        fw2d::storeU16(d + e + L::seat, p.seat);
        fw2d::storeU16(d + e + L::playing, p.playing);
        putPlayerBody(m, e, L::id, L::name, L::level, L::sex, L::body, L::face, L::hair, L::clothes, L::pants,
                      L::accessory, L::money, p);
        // Places without a card keep the 255 that PokerPlayer starts with.
        std::memcpy(d + e + L::openCards, p.openCards.data(), 4);
        fw2d::storeU16(d + e + L::cardCount, p.cardCount);
    }
    return m;
}

std::vector<uint8_t> pokerEnterFailed(uint16_t reason) { return oneU16(MsgPokerEnterFailed, reason); }

std::vector<uint8_t> pokerPlayerEntered(uint16_t playerCount, const PokerPlayer& p)
{
    using L = PokerPlayerEnteredLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerPlayerEntered, L::minLength);
    fw2d::storeU16(m.data() + L::playerCount, playerCount);
    fw2d::storeU16(m.data() + L::seat, p.seat);
    // This layout's offsets count from the start of the message, hence 0. The player's playing,
    // openCards and cardCount are not sent here.
    putPlayerBody(m, 0, L::id, L::name, L::level, L::sex, L::body, L::face, L::hair, L::clothes, L::pants,
                  L::accessory, L::money, p);
    return m;
}

// playerCount is the number of players after this one has gone: the scripts pass 2 when one of
// three leaves.
std::vector<uint8_t> pokerPlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t leadSeat,
                                     uint64_t money)
{
    using L = PokerPlayerLeftLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerPlayerLeft, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::reason, reason);
    fw2d::storeU16(d + L::playerCount, playerCount);
    fw2d::storeU16(d + L::seat, seat);
    fw2d::storeU16(d + L::leadSeat, leadSeat);
    fw2d::storeU64(d + L::money, money);
    return m;
}

std::vector<uint8_t> pokerNewDeal(uint16_t firstSeat, std::array<uint8_t, 3> ownCards)
{
    using L = PokerNewDealLayout;
    // Header 6, seat 2 and cards 3 make 11 bytes, so 12 with the pad.
    std::vector<uint8_t> m = zeroMessage(MsgPokerNewDeal, 12);  // one pad byte keeps the length even
    fw2d::storeU16(m.data() + L::firstSeat, firstSeat);
    std::memcpy(m.data() + L::ownCards, ownCards.data(), 3);
    return m;
}

std::vector<uint8_t> pokerOpenCards(const std::vector<PokerOpenCard>& entries)
{
    using L = PokerOpenCardsLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerOpenCards, L::entries + L::entrySize * entries.size());
    fw2d::storeU16(m.data() + L::count, static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = m.data() + L::entries + L::entrySize * i;
        fw2d::storeU16(e + L::seat, entries[i].seat);
        e[L::index] = entries[i].index;
        e[L::card] = entries[i].card;
    }
    return m;
}

std::vector<uint8_t> pokerDealCard(uint16_t firstSeat, const std::vector<PokerDealtCard>& entries)
{
    using L = PokerDealCardLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerDealCard, L::entries + L::entrySize * entries.size());
    fw2d::storeU16(m.data() + L::firstSeat, firstSeat);
    fw2d::storeU16(m.data() + L::count, static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = m.data() + L::entries + L::entrySize * i;
        fw2d::storeU16(e + L::seat, entries[i].seat);
        e[L::card] = entries[i].card;
    }
    return m;
}

std::vector<uint8_t> pokerBetAction(uint16_t actingSeat, uint16_t action, uint64_t callPart, uint64_t raisePart,
                                    uint16_t nextSeat, PokerAllowed allowed)
{
    using L = PokerBetActionLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerBetAction, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::actingSeat, actingSeat);
    fw2d::storeU16(d + L::action, action);
    fw2d::storeU64(d + L::callPart, callPart);
    fw2d::storeU64(d + L::raisePart, raisePart);
    fw2d::storeU16(d + L::nextSeat, nextSeat);
    // One byte for each choice in the order of PokerAllowed: {1, 0, 1, 0, 0, 1} offers check, ping
    // and die. The default argument sends six zeros, which offers nothing.
    std::memcpy(d + L::allowed, allowed.data(), allowed.size());
    return m;
}

std::vector<uint8_t> pokerResult(uint16_t winner, uint16_t kind, const std::vector<PokerResultEntry>& entries)
{
    using L = PokerResultLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerResult, L::entries + L::entrySize * entries.size());
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::winner, winner);
    fw2d::storeU16(d + L::kind, kind);
    fw2d::storeU16(d + L::count, static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries go out in the caller's order; the winner is named by seat in the fixed part, not
        // by its place in the list.
        uint8_t* e = d + L::entries + L::entrySize * i;
        const PokerResultEntry& r = entries[i];
        fw2d::storeU16(e + L::seat, r.seat);
        e[L::hiddenFirst] = r.hiddenFirst;
        e[L::hiddenSecond] = r.hiddenSecond;
        e[L::seventh] = r.seventh;
        fw2d::storeU64(e + L::amount, r.amount);
        fw2d::storeU64(e + L::moneyAfter, r.moneyAfter);
        fw2d::storeU64(e + L::bonus, r.bonus);
    }
    return m;
}

std::vector<uint8_t> pokerExitReserved(uint16_t seat) { return oneU16(MsgPokerExitReserved, seat); }

std::vector<uint8_t> pokerExpelVoteStart(uint16_t askingSeat, uint8_t targetSeat, uint8_t mayVote)
{
    using L = PokerExpelVoteStartLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerExpelVoteStart, L::minLength);
    fw2d::storeU16(m.data() + L::askingSeat, askingSeat);
    // One byte here, while the vote result carries the target seat as 16 bits, so callers have to
    // narrow the seat.
    m[L::targetSeat] = targetSeat;
    m[L::mayVote] = mayVote;
    return m;
}

std::vector<uint8_t> pokerExpelVoteResult(uint8_t yes, uint8_t no, uint16_t targetSeat)
{
    using L = PokerExpelVoteResultLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPokerExpelVoteResult, L::minLength);
    m[L::yes] = yes;
    m[L::no] = no;
    fw2d::storeU16(m.data() + L::targetSeat, targetSeat);
    return m;
}

// The message code isn't looked at, so the caller must have matched it first; the same field is a
// card index, a bet or a vote depending on that code.
uint16_t readPokerValue(const RecordedMessage& m) { return m.reader().u16(PokerOneValueLayout::value); }

} // namespace peer
