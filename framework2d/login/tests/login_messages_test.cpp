/*
 * Tests the login messages without a network: filling a player record from an accepted message,
 * the order and sizes of the login sequence, and the support address lookup. The sequence test
 * sends into a memory channel, unscrambles the captured bytes, cuts them into messages and
 * compares these with a list drawn from a second generator with the same seed. That holds only
 * while the replay draws its numbers in the same order as loginSendSequence.
 */
#include "framework2d/login/login_messages.h"
#include "framework2d/login/login_screen.h"

#include "framework2d/net/memory_channel.h"
#include "framework2d/net/messages_login.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "platform/encoding/cp949.h"
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fw2d {
namespace {

// Builds a complete accepted message. The argument changes only the length written in the header;
// the buffer keeps the full layout size, so a test can announce a shorter message than it holds.
std::vector<uint8_t> accepted(uint16_t length = LoginAcceptedLayout::length)
{
    using L = LoginAcceptedLayout;
    std::vector<uint8_t> m(L::length);
    storeHeader(m.data(), length, MsgLoginAccepted);
    MessageWriter w(m.data(), m.size());
    w.text(L::userId, L::userIdSize, "player1");
    w.text(L::name, L::nameSize, "Name");
    w.u32(L::moneyLow, 0x00000010);
    w.u32(L::moneyHigh, 0x00000004);  // 2^34 + 16 units: above the last class bound
    w.u8(L::sex, 1);
    w.u8(L::bodyType, 2);
    w.u16(L::face, 101);
    w.u16(L::hair, 202);
    w.u16(L::clothes, 303);
    w.u16(L::pants, 404);
    w.u16(L::accessory, 505);
    w.u16(L::level, 7);
    w.u16(L::age, 33);
    w.u32(L::games, 120);
    w.u32(L::wins, 57);
    std::memset(m.data() + L::profile, 'p', L::profileSize);  // no NUL in the field
    w.u16(L::guildRank, 9);
    std::memcpy(m.data() + L::guildName, "ABCDEFGH", 8);     // fills the field
    w.u16(L::eventResult, 4);
    return m;
}

TEST(LoginAccepted, FillsTheRecordWith64BitMoneyAndCutFields)
{
    ScopedPlayerContext context;
    PlayerRecord record{};
    // Filled with non-zero bytes, so that the string checks below prove that loginFillPlayer ends
    // both texts itself.
    std::memset(record.profile, 'x', sizeof record.profile);
    std::memset(record.guildName, 'x', sizeof record.guildName);
    auto m = accepted();
    ASSERT_EQ(loginFillPlayer(MessageReader(m.data(), m.size()), record, true), 1);
    EXPECT_STREQ(record.userId, "player1");
    EXPECT_STREQ(record.name, "Name");
    // The 4 is widened before the shift, since shifting a 32-bit value by 32 is undefined; the sum
    // is 17179869200.
    const uint64_t money = (uint64_t(4) << 32) + 16;
    EXPECT_EQ(record.money, money);
    EXPECT_EQ(record.moneyAtLogin, money);
    EXPECT_EQ(record.moneyClass, moneyClassOf(pokerMoneyClasses(), money));
    // Checked as a plain number too, because the line above would still pass if the class table
    // changed.
    EXPECT_EQ(record.moneyClass, 8);
    EXPECT_EQ(record.bodyType, 2);
    EXPECT_EQ(record.pants, 404);
    EXPECT_EQ(record.accessory, 505);
    EXPECT_EQ(record.gamesAtLogin, 120u);
    EXPECT_EQ(record.winsAtLogin, 57u);
    EXPECT_EQ(std::strlen(record.profile), LoginAcceptedLayout::profileSize);  // the old rest was cleared
    EXPECT_STREQ(record.guildName, "ABCDEFGH");
    EXPECT_EQ(record.guildRank, 9u);
    EXPECT_EQ(record.eventResult, 4u);

    // The same bytes with the event flag off: the 4 in the message must not reach the record.
    PlayerRecord goStop{};
    ASSERT_EQ(loginFillPlayer(MessageReader(m.data(), m.size()), goStop, false), 1);
    EXPECT_EQ(goStop.eventResult, 0u);
}

TEST(LoginAccepted, AShortMessageLeavesTheRecordAlone)
{
    ScopedPlayerContext context;
    PlayerRecord record{};
    record.money = 5;
    // The header says one byte too few while the buffer is complete, so the refusal has to come
    // from the announced length.
    auto m = accepted(LoginAcceptedLayout::length - 1);
    EXPECT_EQ(loginFillPlayer(MessageReader(m.data(), m.size()), record, true), 0);
    EXPECT_EQ(record.money, 5u);
    EXPECT_EQ(record.userId[0], 0);
}

// A generator whose seed the program cannot change, so that a test picks it.
class PinnedRandom final : public plat::RandomSource {
public:
    explicit PinnedRandom(uint32_t seed) : inner_(seed) {}
    void seed(uint32_t) override {}
    int next() override { return inner_.next(); }

private:
    plat::LcgRandom inner_;
};

struct SentMessage {
    uint16_t code;
    std::vector<uint8_t> bytes;
};

// Splits a plain stream at the lengths in the message headers. A length below the header size
// stops the cut, which also keeps a zero length from looping forever, and so does one that runs
// past the end. Left-over bytes are dropped, so a damaged stream shows up as a wrong message
// count.
std::vector<SentMessage> cut(const std::vector<uint8_t>& plain)
{
    std::vector<SentMessage> out;
    size_t at = 0;
    while (at + kPacketHeaderSize <= plain.size()) {
        uint16_t length = loadU16(plain.data() + at + kHeaderLength);
        if (length < kPacketHeaderSize || at + length > plain.size())
            break;
        out.push_back({loadU16(plain.data() + at + kHeaderCode),
                       std::vector<uint8_t>(plain.begin() + long(at), plain.begin() + long(at + length))});
        at += length;
    }
    return out;
}

TEST(LoginSequence, DecoysAroundTheStampThenTheRequestForSeveralSeeds)
{
    for (uint32_t seed : {1u, 7u, 4242u, 90001u}) {
        WorkPool pool;
        poolConstruct(pool);
        // Room for the send and the receive buffer, which are both taken from this pool, and 64
        // bytes more.
        poolCreate(pool, 2 * kPacketBufferSize + 64);
        NetSession session;
        // The first value is used again below as the scrambler's start, and the last one is
        // expected back as the client stamp.
        session.settings = {0x1234, 0x5A, 0xCAFEF00Du};
        packetTemplatesInit(session);
        netTimersInit(session);
        sendBufferInit(session, kPacketBufferSize, pool);
        receiveBufferInit(session, kPacketBufferSize, pool);
        MemoryChannel peer;
        // With a channel set, netSend never touches the socket, so none is opened; connected is
        // set by hand because no connect notification arrives here.
        session.socket.channel = &peer;
        session.socket.connected = 1;

        PinnedRandom random(seed);
        plat::ScopedRandom scoped(random);
        // The commas in the password check that it travels as one field and is not split.
        loginSendSequence(session, "someone", "pw,with,comma", 440);

        std::vector<uint8_t> plain = peer.sent();
        uint16_t counter = 0x1234;
        // Running the send scrambler a second time from the same start value brings back the plain
        // bytes; with another start the headers could not be cut.
        scrambleSend(plain.data(), plain.size(), counter);
        std::vector<SentMessage> sent = cut(plain);

        // The same generator drawn as the sequence draws it.
        plat::LcgRandom replay(seed);
        std::vector<SentMessage> expected;
        // A group draws its count first and then one length for each message. With the first
        // group's arguments, a count draw of 13 gives 2 + 13 % 8 = 7 messages, and a length draw
        // of 40 gives 10 + 40 % 32 = 18 bytes. The vectors stand for sizes only; their contents
        // are not compared.
        auto decoys = [&](uint32_t base, uint32_t spread, uint32_t lengthBase, uint32_t lengthSpread) {
            uint32_t n = base + uint32_t(replay.next()) % spread;
            for (uint32_t i = 0; i < n; ++i)
                expected.push_back({MsgKeepAlive, std::vector<uint8_t>(lengthBase + uint32_t(replay.next()) % lengthSpread)});
            return n;
        };
        uint32_t firstCount = decoys(2, 8, 10, 32);
        expected.push_back({MsgClientStamp, std::vector<uint8_t>(ClientStampLayout::length)});
        uint32_t secondCount = decoys(3, 4, 10, 16);
        expected.push_back({MsgLoginRequest, std::vector<uint8_t>(LoginRequestFullLayout::length)});
        // The bounds follow from the remainders: 2 plus 0 to 7 is 2 to 9, and 3 plus 0 to 3 is 3
        // to 6.
        EXPECT_GE(firstCount, 2u);
        EXPECT_LE(firstCount, 9u);
        EXPECT_GE(secondCount, 3u);
        EXPECT_LE(secondCount, 6u);

        // Has to stop the test on a mismatch, since the loop below uses one index for both lists
        // and the stamp is found by its position.
        ASSERT_EQ(sent.size(), expected.size()) << "seed " << seed;
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].code, expected[i].code) << "seed " << seed << " message " << i;
            EXPECT_EQ(sent[i].bytes.size(), expected[i].bytes.size()) << "seed " << seed << " message " << i;
            if (sent[i].code == MsgKeepAlive) {  // the body carries nothing
                for (size_t b = kPacketHeaderSize; b < sent[i].bytes.size(); ++b)
                    ASSERT_EQ(sent[i].bytes[b], 0) << "seed " << seed;
            }
        }
        // The first decoys take the indexes 0 to firstCount - 1, so the stamp sits at firstCount.
        MessageReader stamp(sent[firstCount].bytes.data(), sent[firstCount].bytes.size());
        EXPECT_EQ(stamp.u32(ClientStampLayout::stamp), 0xCAFEF00Du);
        const std::vector<uint8_t>& request = sent.back().bytes;
        using L = LoginRequestFullLayout;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + L::userId)), "someone");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + L::password)), "pw,with,comma");
        EXPECT_EQ(loadU16(request.data() + L::clientVersion), 440);
        // Every byte after the texts is written: zero up to the field's end.
        EXPECT_EQ(request[L::userId + L::userIdSize - 1], 0);
        EXPECT_EQ(request[L::password + L::passwordSize - 1], 0);
        poolFree(pool);
    }
}

TEST(SupportAddress, ReadFromTheLoginSectionOnly)
{
    // The first entry has the right key in the wrong section. The second differs in case and has
    // blanks around key and value, which must be matched and trimmed; its %s must come through as
    // ordinary text.
    const std::string ini = "[Network]\nSupportAddress=wrong@x\n"
                            "[login]\r\n  supportaddress = help%s@example.org \r\n";
    char out[64];
    ASSERT_TRUE(parseSupportAddress(ini.data(), ini.size(), out, sizeof out));
    EXPECT_STREQ(out, "help%s@example.org");

    char small[6];
    ASSERT_TRUE(parseSupportAddress(ini.data(), ini.size(), small, sizeof small));
    // Six bytes hold five characters and the final NUL.
    EXPECT_STREQ(small, "help%");

    const std::string none = "[Network]\nSendScramblerSeed=1\n";
    // The buffer still holds the address of the first call, so the empty string below shows that a
    // failed lookup clears it.
    EXPECT_FALSE(parseSupportAddress(none.data(), none.size(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

} // namespace
} // namespace fw2d
