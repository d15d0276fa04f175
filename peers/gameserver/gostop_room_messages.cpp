/*
 * Turns Go-Stop room events into the byte messages a server sends, and picks single answer bytes
 * out of recorded client messages. A builder asks zeroMessage for a buffer of the full length,
 * then stores numbers, cards and texts at the offsets of that message's layout struct, which count
 * from the start of the message, header included. Messages that carry a single 16-bit number go
 * through oneU16 instead. Nothing is kept between calls, so builders can be called in any order;
 * the right sequence of messages is up to the caller.
 */
#include "peers/gameserver/gostop_room_messages.h"

#include "framework2d/net/wire.h"
#include "gostop/protocol/gostop_messages.h"
#include "peers/gameserver/message_fields.h"

#include <algorithm>
#include <cstring>

namespace peer {
namespace {

using namespace gostop;

// 13 bytes at most, so the field keeps its NUL.
void putGostopName(std::vector<uint8_t>& m, size_t offset, const std::string& text)
{
    // No terminator is written here: the NUL is the zero already in the buffer, so the target
    // field must still be untouched when this runs. A longer text is cut by bytes, not by
    // characters.
    std::memcpy(m.data() + offset, text.data(), std::min(gostopNameSize - 1, text.size()));
}

// Writes the block that both entry messages share, starting at `at`. The seat is not part of it:
// each caller stores the seat itself, at an offset of its own layout. The message must already be
// long enough for the whole block.
void putGostopPlayer(std::vector<uint8_t>& m, size_t at, const GostopPlayer& p)
{
    using P = GostopPlayerFields;
    uint8_t* d = m.data() + at;
    putGostopName(m, at + P::userId, p.id);
    putGostopName(m, at + P::name, p.name);
    fw2d::storeU16(d + P::level, p.level);
    d[P::sex] = p.sex;
    d[P::body] = p.body;
    fw2d::storeU16(d + P::face, p.face);
    fw2d::storeU16(d + P::hair, p.hair);
    fw2d::storeU16(d + P::clothes, p.clothes);
    fw2d::storeU16(d + P::pants, p.pants);
    fw2d::storeU16(d + P::accessory, p.accessory);
    fw2d::storeU64(d + P::money, p.money);
}

// Up to `size` codes, the rest of the field 0xFF.
void putCards(std::vector<uint8_t>& m, size_t at, size_t size, const std::vector<uint8_t>& cards)
{
    // The fill must come before the copy, since it covers the whole field. With size 3, one card
    // 0x50 gives 50 FF FF, an empty list gives FF FF FF, and a fourth card would be dropped.
    std::fill(m.begin() + long(at), m.begin() + long(at + size), uint8_t(0xFF));
    std::copy(cards.begin(), cards.begin() + long(std::min(size, cards.size())), m.begin() + long(at));
}

} // namespace

std::vector<uint8_t> gostopRoomEntered(uint64_t roomValue, uint16_t ownSeat, uint16_t firstPlayer,
                                       const std::vector<GostopPlayer>& others)
{
    using L = GostopRoomEnteredLayout;
    // The length grows by one entry per other player, so the buffer has its final size before any
    // offset into it is used and `d` stays valid throughout.
    std::vector<uint8_t> m = zeroMessage(MsgGostopRoomEntered, L::entries + L::entrySize * others.size());
    uint8_t* d = m.data();
    fw2d::storeU64(d + L::roomValue, roomValue);
    fw2d::storeU16(d + L::ownSeat, ownSeat);
    fw2d::storeU16(d + L::firstPlayer, firstPlayer);
    // `others` must not contain the own player, who is added here: two others give 3.
    fw2d::storeU16(d + L::playerCount, static_cast<uint16_t>(others.size() + 1));
    for (size_t i = 0; i < others.size(); ++i) {
        // Entry i begins i whole entries after the fixed part, and L::seat and L::player count
        // from that beginning, not from the start of the message.
        const size_t e = L::entries + L::entrySize * i;
        fw2d::storeU16(d + e + L::seat, others[i].seat);
        putGostopPlayer(m, e + L::player, others[i]);
    }
    return m;
}

std::vector<uint8_t> gostopEnterFailed(uint16_t reason) { return oneU16(MsgGostopEnterFailed, reason); }

std::vector<uint8_t> gostopPlayerEntered(uint16_t playerCount, const GostopPlayer& player)
{
    using L = GostopPlayerEnteredLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopPlayerEntered, L::minLength);
    fw2d::storeU16(m.data() + L::playerCount, playerCount);
    fw2d::storeU16(m.data() + L::seat, player.seat);
    putGostopPlayer(m, L::player, player);
    return m;
}

std::vector<uint8_t> gostopPlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t firstPlayer,
                                      uint64_t money)
{
    using L = GostopPlayerLeftLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopPlayerLeft, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::reason, reason);
    fw2d::storeU16(d + L::playerCount, playerCount);
    fw2d::storeU16(d + L::seat, seat);
    fw2d::storeU16(d + L::firstPlayer, firstPlayer);
    fw2d::storeU64(d + L::money, money);
    return m;
}

std::vector<uint8_t> gostopNewDeal(uint16_t firstPlayer, const std::array<uint8_t, 7>& ownHand,
                                   const std::array<uint8_t, 6>& floor)
{
    using L = GostopNewDealLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopNewDeal, L::minLength);
    fw2d::storeU16(m.data() + L::firstPlayer, firstPlayer);
    std::copy(ownHand.begin(), ownHand.end(), m.begin() + L::ownHand);
    std::copy(floor.begin(), floor.end(), m.begin() + L::floorCards);
    return m;
}

std::vector<uint8_t> gostopDealEnd(const std::vector<uint8_t>& bonusCards, const std::vector<uint8_t>& replacements)
{
    using L = GostopDealEndLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopDealEnd, L::minLength);
    // The count is the full size of the list while the field below takes at most maxBonus cards,
    // so the two agree only for lists within that limit. The replacements have no count of their
    // own and are matched to the bonus cards by position.
    fw2d::storeU16(m.data() + L::bonusCount, static_cast<uint16_t>(bonusCards.size()));
    putCards(m, L::bonusCards, L::maxBonus, bonusCards);
    putCards(m, L::replacements, L::maxBonus, replacements);
    // Bytes 14 and 15 carry nothing.
    m[14] = m[15] = 0;
    return m;
}

std::vector<uint8_t> gostopCardPlayed(const std::vector<uint8_t>& cards)
{
    using L = GostopCardPlayedLayout;
    // The cards run to the end of the message without padding, so its length depends on how many
    // there are; an empty list leaves just the part before L::cards.
    std::vector<uint8_t> m = zeroMessage(MsgGostopCardPlayed, L::cards + cards.size());
    fw2d::storeU16(m.data() + L::count, static_cast<uint16_t>(cards.size()));
    std::copy(cards.begin(), cards.end(), m.begin() + L::cards);
    return m;
}

std::vector<uint8_t> gostopDeckCardTurned(bool toFloor, uint8_t card)
{
    using L = GostopDeckCardTurnedLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopDeckCardTurned, L::minLength);
    m[L::toFloor] = toFloor ? 1 : 0;
    m[L::card] = card;
    return m;
}

std::vector<uint8_t> gostopCapture(const std::vector<uint8_t>& captured, const std::vector<uint8_t>& takenFromNext,
                                   const std::vector<uint8_t>& takenFromAfter)
{
    using L = GostopCaptureLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopCapture, L::minLength);
    // Only the captured cards are counted. The two groups taken from the other players carry no
    // count, so their end shows by the 0xFF padding; with the default empty arguments both groups
    // are 0xFF throughout.
    fw2d::storeU16(m.data() + L::count, static_cast<uint16_t>(captured.size()));
    putCards(m, L::cards, L::maxCards, captured);
    putCards(m, L::takenFromNext, L::takenGroup, takenFromNext);
    putCards(m, L::takenFromAfter, L::takenGroup, takenFromAfter);
    return m;
}

std::vector<uint8_t> gostopTurn(uint16_t seat) { return oneU16(MsgGostopTurn, seat); }

std::vector<uint8_t> gostopPickFloorCard(uint8_t first, uint8_t second)
{
    std::vector<uint8_t> m = zeroMessage(MsgGostopPickFloorCard, GostopPickFloorCardLayout::minLength);
    m[GostopPickFloorCardLayout::first] = first;
    m[GostopPickFloorCardLayout::second] = second;
    return m;
}

std::vector<uint8_t> gostopAnnounce(const std::array<uint8_t, 3>& cards)
{
    std::vector<uint8_t> m = zeroMessage(MsgGostopAnnounce, GostopAnnounceLayout::minLength);
    std::copy(cards.begin(), cards.end(), m.begin() + GostopAnnounceLayout::cards);
    return m;
}

std::vector<uint8_t> gostopBbuk(uint16_t seat, uint16_t number, const std::array<uint64_t, 3>& moneys)
{
    using L = GostopBbukLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopBbuk, L::minLength);
    fw2d::storeU16(m.data() + L::seat, seat);
    fw2d::storeU16(m.data() + L::number, number);
    // Each amount takes 8 bytes, so the three lie at 0, 8 and 16 from L::moneys, in the order the
    // caller gave them.
    for (size_t k = 0; k < 3; ++k)
        fw2d::storeU64(m.data() + L::moneys + 8 * k, moneys[k]);
    return m;
}

// A length of 6 is the header alone: the code sits in bytes 4 and 5 and a payload would begin at
// byte 6. The message code is all this says.
std::vector<uint8_t> gostopAskDoublePi() { return zeroMessage(MsgGostopAskDoublePi, 6); }
std::vector<uint8_t> gostopAskGoStop(uint16_t goNumber) { return oneU16(MsgGostopAskGoStop, goNumber); }
std::vector<uint8_t> gostopDoublePiTaken() { return zeroMessage(MsgGostopDoublePiTaken, 6); }
std::vector<uint8_t> gostopGoDeclared(uint16_t goNumber) { return oneU16(MsgGostopGoDeclared, goNumber); }
std::vector<uint8_t> gostopExitReserved(uint16_t seat) { return oneU16(MsgGostopExitReserved, seat); }

std::vector<uint8_t> gostopResult(uint16_t winner, uint16_t kind, uint16_t goCount, uint16_t resultCard,
                                  const std::array<GostopResultSeat, 3>& blocks)
{
    using L = GostopResultLayout;
    std::vector<uint8_t> m = zeroMessage(MsgGostopResult, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::winner, winner);
    fw2d::storeU16(d + L::kind, kind);
    // The winner's block goes into the fixed front part of the message, mixed with values that
    // exist once per result, such as the go count and the result card. That is why it is not
    // written by the loop below.
    const GostopResultSeat& w = blocks[0];
    fw2d::storeU16(d + L::score, w.score);
    fw2d::storeU16(d + L::goCount, goCount);
    for (size_t k = 0; k < 3; ++k)
        fw2d::storeU16(d + L::flags + 2 * k, w.flags[k]);
    fw2d::storeU64(d + L::money, w.money);
    fw2d::storeU64(d + L::amount, w.amount);
    fw2d::storeU16(d + L::resultCard, resultCard);
    // All six places are copied whatever the hand's size. Places the caller leaves alone hold 255
    // from GostopResultSeat, the same filler putCards uses.
    std::copy(w.hand.begin(), w.hand.end(), m.begin() + L::hand);
    // L::others gives the start of each remaining block, and the other* offsets count from there.
    // Block o + 1 belongs to seat (winner + o + 1) mod 3: with winner 2, o = 0 writes seat 0 and o
    // = 1 writes seat 1.
    for (size_t o = 0; o < 2; ++o) {
        const GostopResultSeat& b = blocks[o + 1];
        const size_t at = L::others[o];
        fw2d::storeU16(d + at + L::otherScore, b.score);
        for (size_t k = 0; k < 3; ++k)
            fw2d::storeU16(d + at + L::otherFlags + 2 * k, b.flags[k]);
        fw2d::storeU64(d + at + L::otherMoney, b.money);
        fw2d::storeU64(d + at + L::otherAmount, b.amount);
        std::copy(b.hand.begin(), b.hand.end(), m.begin() + long(at + L::otherHand));
    }
    return m;
}

// Byte 6 is the first after the header. In a play-card message it holds the three-at-once flag and
// the card is in byte 7; in the other answers the value itself is here.
uint8_t gostopByte6(const RecordedMessage& m) { return m.reader().u8(6); }
uint8_t gostopByte7(const RecordedMessage& m) { return m.reader().u8(7); }

} // namespace peer
