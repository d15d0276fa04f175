/*
 * Sends the messages that open a login and turns the server's acceptance into the player record.
 * Each outgoing message is allocated in the session, given its code in the header, filled and
 * flushed before the next one starts, so the order is decoys, stamp, decoys, request. The
 * acceptance is read at fixed offsets after one length check, and its money, games and wins also
 * become the at-login values.
 */
#include "framework2d/login/login_messages.h"

#include "framework2d/net/messages_login.h"
#include "platform/random/random.h"

#include <cstring>

namespace fw2d {
namespace {

void sendDecoys(NetSession& session, uint32_t countBase, uint32_t countSpread, uint32_t lengthBase,
                uint32_t lengthSpread)
{
    // The spreads are divisors and must not be 0. The random value is made unsigned before the
    // remainder is taken, so the result stays between base and base + spread - 1: base 2 with
    // spread 8 gives 2 to 9.
    uint32_t count = countBase + static_cast<uint32_t>(plat::rand()) % countSpread;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = lengthBase + static_cast<uint32_t>(plat::rand()) % lengthSpread;
        // The body means nothing; it stays zero like every unused byte we send.
        if (uint8_t* m = packetAlloc(session, length))
            storeU16(m + kHeaderCode, MsgKeepAlive);
        // Flushed even when packetAlloc returned null; that decoy is then left out and the loop
        // goes on.
        packetFlush(session);
    }
}

} // namespace

void loginSendSequence(NetSession& session, const char* userId, const char* password, uint16_t clientVersion)
{
    using D = LoginDecoys;
    sendDecoys(session, D::firstCountBase, D::firstCountSpread, D::firstLengthBase, D::firstLengthSpread);

    if (uint8_t* m = packetAlloc(session, ClientStampLayout::length)) {
        storeU16(m + kHeaderCode, MsgClientStamp);
        MessageWriter(m, ClientStampLayout::length).u32(ClientStampLayout::stamp, session.settings.clientStamp);
    }
    packetFlush(session);

    sendDecoys(session, D::secondCountBase, D::secondCountSpread, D::secondLengthBase, D::secondLengthSpread);

    using L = LoginRequestFullLayout;
    if (uint8_t* m = packetAlloc(session, L::length)) {
        storeU16(m + kHeaderCode, MsgLoginRequest);
        MessageWriter w(m, L::length);
        w.text(L::userId, L::userIdSize, userId);
        w.text(L::password, L::passwordSize, password);
        w.u16(L::clientVersion, clientVersion);
    }
    packetFlush(session);
}

int loginFillPlayer(const MessageReader& message, PlayerRecord& record, bool takesEventResult)
{
    using L = LoginAcceptedLayout;
    if (message.length() < L::length)
        return 0;
    message.text(L::userId, L::userIdSize, record.userId, sizeof record.userId);
    message.text(L::name, L::nameSize, record.name, sizeof record.name);

    record.sex = message.u8(L::sex);
    record.bodyType = message.u8(L::bodyType);
    record.face = message.u16(L::face);
    record.hair = message.u16(L::hair);
    record.clothes = message.u16(L::clothes);
    record.pants = message.u16(L::pants);
    record.accessory = message.u16(L::accessory);
    record.level = message.u16(L::level);
    record.age = message.u16(L::age);
    record.games = message.u32(L::games);
    record.wins = message.u32(L::wins);

    std::memset(record.profile, 0, sizeof record.profile);
    message.text(L::profile, L::profileSize, record.profile, sizeof record.profile);
    record.guildRank = message.u16(L::guildRank);
    // The guild name has no NUL when it fills its 8 bytes; the record's
    // field is longer, so it always ends.
    std::memset(record.guildName, 0, sizeof record.guildName);
    message.text(L::guildName, L::guildNameSize, record.guildName, sizeof record.guildName);

    // Both halves are widened to 64 bits before the high one moves up, since shifting a 32-bit
    // value by 32 is undefined. Low 5 and high 1 give 4294967301.
    uint64_t money = uint64_t(message.u32(L::moneyLow)) | uint64_t(message.u32(L::moneyHigh)) << 32;
    playerSetMoney(record, money);
    record.moneyAtLogin = money;
    // Copied from the record, so games and wins must already have been read above.
    record.gamesAtLogin = record.games;
    record.winsAtLogin = record.wins;
    // When not asked, the record keeps the event result it had.
    if (takesEventResult)
        record.eventResult = message.u16(L::eventResult);
    return 1;
}

} // namespace fw2d
