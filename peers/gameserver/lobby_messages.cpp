/*
 * Builds the lobby messages a server sends and reads back the ones a client sent. Most builders
 * get a buffer of the final length from zeroMessage and store their values at the offsets of the
 * message's layout; roomList instead grows its buffer entry by entry, and messages with a single
 * number use oneU16. The readers go the other way, taking numbers and texts from a RecordedMessage
 * at the layout's offsets. All offsets count from the start of the message, header included, and
 * no call depends on an earlier one.
 */
#include "peers/gameserver/lobby_messages.h"

#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/wire.h"
#include "peers/gameserver/message_fields.h"

#include <algorithm>
#include <cstring>

namespace peer {
namespace {

} // namespace

// A countOverride of 0 or more is stored in place of the real number of rooms, while the entries
// still follow the list; a negative one means the real number. This way a message can announce a
// count that differs from its contents.
std::vector<uint8_t> roomList(const std::vector<RoomEntry>& rooms, int countOverride)
{
    using L = fw2d::RoomListMessageLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgRoomList, L::rooms);
    fw2d::storeU16(m.data() + L::roomCount,
                   static_cast<uint16_t>(countOverride >= 0 ? countOverride : static_cast<int>(rooms.size())));
    for (const RoomEntry& r : rooms) {
        // Entries come in two sizes, so the place of one cannot be worked out from its index; each
        // starts where the message ends so far. The resize may move the buffer, which is why
        // addresses are taken anew after it.
        size_t at = m.size();
        m.resize(at + (r.players ? L::usedEntrySize : L::freeEntrySize));
        m[at + L::capacity] = r.capacity;
        m[at + L::players] = r.players;
        // A room without players gets the free entry size and carries only its capacity and the
        // player count 0.
        if (r.players) {
            m[at + L::secret] = r.secret;
            // The limit is one less than the field, so the last byte keeps the zero that resize
            // gave it and the title stays terminated.
            putField(m.data() + at + L::title, L::titleSize - 1, r.title);
        }
    }
    // The length has to be stored again because zeroMessage knew only the part before the first
    // entry. Without this the header would leave out the entries.
    fw2d::storeU16(m.data() + fw2d::kHeaderLength, static_cast<uint16_t>(m.size()));
    return m;
}

std::vector<uint8_t> lobbyUserList(const std::vector<LobbyUser>& users, int countOverride)
{
    using L = fw2d::LobbyUserListLayout;
    // User entries all have the same size, so the whole length is known here and the pointers into
    // the buffer stay valid through the loop.
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgLobbyUserList, L::users + L::entrySize * users.size());
    uint8_t* d = m.data();
    // Works as in roomList: two users with countOverride 5 give a count of 5 followed by two
    // entries, and an override of 0 announces none although both are there.
    fw2d::storeU16(d + L::userCount,
                   static_cast<uint16_t>(countOverride >= 0 ? countOverride : static_cast<int>(users.size())));
    for (size_t i = 0; i < users.size(); ++i) {
        const LobbyUser& u = users[i];
        uint8_t* e = d + L::users + L::entrySize * i;
        fw2d::storeU16(e + L::user, u.number);
        putField(e + L::userId, L::userIdSize - 1, u.userId);
        e[L::level] = u.level;
        e[L::room] = u.room;
        e[L::moneyClass] = u.moneyClass;
        e[L::sex] = u.sex;
        e[L::bodyType] = u.bodyType;
        fw2d::storeU16(e + L::face, u.face);
        fw2d::storeU16(e + L::hair, u.hair);
    }
    return m;
}

std::vector<uint8_t> roomEnterResult(uint16_t result) { return oneU16(fw2d::MsgRoomEnterResult, result); }

std::vector<uint8_t> roomMade(uint16_t room, uint16_t capacity, uint16_t secret, std::string_view title)
{
    using L = fw2d::RoomMadeLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgRoomMade, L::minLength);
    fw2d::storeU16(m.data() + L::room, room);
    fw2d::storeU16(m.data() + L::capacity, capacity);
    fw2d::storeU16(m.data() + L::secret, secret);
    putField(m.data() + L::title, L::titleSize - 1, title);
    return m;
}

std::vector<uint8_t> roomChanged(uint16_t room, uint16_t players)
{
    using L = fw2d::RoomChangedLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgRoomChanged, L::minLength);
    fw2d::storeU16(m.data() + L::room, room);
    fw2d::storeU16(m.data() + L::playerCount, players);
    return m;
}

std::vector<uint8_t> lobbyNotice(uint16_t notice) { return oneU16(fw2d::MsgLobbyNotice, notice); }

std::vector<uint8_t> userEntered(const LobbyUser& u)
{
    using L = fw2d::UserEnteredLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgUserEntered, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::user, u.number);
    // One byte is held back for the terminator, as in the user list. The room number has no place
    // in this message, so u.room is not sent.
    putField(d + L::userId, L::userIdSize - 1, u.userId);
    d[L::level] = u.level;
    d[L::moneyClass] = u.moneyClass;
    d[L::sex] = u.sex;
    d[L::bodyType] = u.bodyType;
    fw2d::storeU16(d + L::face, u.face);
    fw2d::storeU16(d + L::hair, u.hair);
    return m;
}

std::vector<uint8_t> userLeft(uint16_t number) { return oneU16(fw2d::MsgUserLeft, number); }

std::vector<uint8_t> userClassChanged(uint16_t number, uint8_t moneyClass)
{
    using L = fw2d::UserClassChangedLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgUserClassChanged, L::minLength);
    fw2d::storeU16(m.data() + L::user, number);
    m[L::moneyClass] = moneyClass;
    return m;
}

std::vector<uint8_t> userMoved(uint16_t number, uint8_t room)
{
    using L = fw2d::UserMovedLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgUserMoved, L::minLength);
    fw2d::storeU16(m.data() + L::user, number);
    m[L::room] = room;
    return m;
}

std::vector<uint8_t> userInfoReply(const UserInfoEntry& info)
{
    using L = fw2d::UserInfoReplyFullLayout;
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgUserInfoReply, L::length);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::age, info.age);
    d[L::sex] = info.sex;
    d[L::bodyType] = info.bodyType;
    fw2d::storeU16(d + L::face, info.face);
    fw2d::storeU16(d + L::hair, info.hair);
    fw2d::storeU16(d + L::clothes, info.clothes);
    fw2d::storeU16(d + L::pants, info.pants);
    fw2d::storeU16(d + L::accessory, info.accessory);
    putField(d + L::name, L::nameSize - 1, info.name);
    fw2d::storeU32(d + L::games, info.games);
    fw2d::storeU32(d + L::wins, info.wins);
    fw2d::storeU64(d + L::money, info.money);
    // The profile and the guild name may fill their fields to the last byte, unlike the name
    // above. A text of full length therefore has no NUL after it, and a reader must stop at the
    // field's size.
    putField(d + L::profile, L::profileSize, info.profile);
    fw2d::storeU16(d + L::guildRank, info.guildRank);
    putField(d + L::guildName, L::guildNameSize, info.guildName);
    return m;
}

std::vector<uint8_t> invitation(uint16_t room) { return oneU16(fw2d::MsgInvitation, room); }

std::vector<uint8_t> whisperRefused(uint16_t number) { return oneU16(fw2d::MsgWhisperRefused, number); }

std::vector<uint8_t> chatNoticeTagged(uint16_t kind, uint16_t sender, std::string_view guild, uint16_t guildRank,
                                      std::string_view text)
{
    using L = fw2d::ChatNoticeLayout;
    // The text is the last field and sets the message's length; it goes out whole, with no
    // terminator added.
    std::vector<uint8_t> m = zeroMessage(fw2d::MsgChatNotice, L::text + text.size());
    fw2d::storeU16(m.data() + L::kind, kind);
    fw2d::storeU16(m.data() + L::sender, sender);
    // The guild's name may use the full tag field, so here too a NUL follows only a shorter one.
    putField(m.data() + L::tag, L::tagSize, guild);
    fw2d::storeU16(m.data() + L::senderKind, guildRank);
    std::memcpy(m.data() + L::text, text.data(), text.size());
    return m;
}

RoomMakeSeen readRoomMake(const RecordedMessage& m)
{
    using L = fw2d::RoomMakeLayout;
    fw2d::MessageReader r = m.reader();
    return {r.u16(L::room), r.u16(L::seats), fieldText(r, L::title, L::titleSize),
            fieldText(r, L::password, L::passwordSize)};
}

SecretJoinSeen readSecretRoomJoin(const RecordedMessage& m)
{
    using L = fw2d::SecretRoomJoinLayout;
    fw2d::MessageReader r = m.reader();
    return {r.u16(L::room), fieldText(r, L::password, L::passwordSize)};
}

std::string readFindUser(const RecordedMessage& m)
{
    // The id begins at byte 6, directly after the header, and takes up to 14 bytes.
    constexpr size_t userId = 6, userIdSize = 14;
    return fieldText(m.reader(), userId, userIdSize);
}

ChatSendSeen readChatSend(const RecordedMessage& m)
{
    using L = fw2d::ChatSendFullLayout;
    fw2d::MessageReader r = m.reader();
    ChatSendSeen seen;
    seen.kind = r.u16(L::kind);
    seen.target = r.u16(L::target);
    // The text has no length field: it is whatever follows L::text. The check also keeps the
    // unsigned subtraction from wrapping around on a shorter message, for which the text stays
    // empty.
    if (r.length() > L::text)
        seen.text.assign(reinterpret_cast<const char*>(m.bytes.data()) + L::text, r.length() - L::text);
    // Drops a single closing NUL, so "hi" sent with its terminator reads as two characters. Text
    // sent without one is kept as it is.
    if (!seen.text.empty() && seen.text.back() == '\0')
        seen.text.pop_back();
    return seen;
}

// Serves client messages whose payload opens with a 16-bit number, whatever the code; checking the
// code is left to the caller.
uint16_t readFirstU16(const RecordedMessage& m) { return m.reader().u16(6); }

} // namespace peer
