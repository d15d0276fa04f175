/*
 * Applies lobby messages to the room list and the user list, and turns chat messages into lines of
 * text. A handler reads the message, finds the slot or row it concerns and updates it; those that
 * return a row give a negative number when there was none to change. A user's whereabouts exist
 * only as text in the place column, which is parsed again to free a seat, so formatting and
 * parsing must agree. Chat is first read into a ChatNotice, and the colour, line and system text
 * functions work from that.
 */
#include "framework2d/lobby/lobby_list_updates.h"

#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "platform/encoding/cp949.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace fw2d {
namespace {

const std::string& waitingPlaceText()
{
    // Converted once, on the first call, and never changed, so the pointer waitingRoomPlace hands
    // out stays valid.
    static const std::string text = plat::cp949("대기실");
    return text;
}

const std::string& roomPlaceSuffix()
{
    static const std::string text = plat::cp949(" 번방");
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Fills a row with a user; the place is the caller's.
struct UserCells {
    uint16_t number;
    // Borrowed from the caller's buffer, which must last until setUserRow returns.
    const char* id;
    uint8_t level;
    uint8_t moneyClass;
    uint8_t sex;
    uint8_t bodyType;
    uint16_t face;
    uint16_t hair;
};

void setUserRow(ListView& users, int32_t row, const UserCells& u, const char* place)
{
    listViewAddRow(users, row);
    listViewSetText(users, UserColumnId, row, u.id);
    listViewSetInt(users, UserColumnNumber, row, u.number);
    listViewSetInt(users, UserColumnLevel, row, u.level);
    listViewSetText(users, UserColumnPlace, row, place);
    listViewSetText(users, UserColumnClass, row, levelName(u.moneyClass));
    listViewSetInt(users, UserColumnSex, row, u.sex);
    listViewSetInt(users, UserColumnBody, row, u.bodyType);
    listViewSetInt(users, UserColumnFace, row, u.face);
    listViewSetInt(users, UserColumnHair, row, u.hair);
}

// Takes the user from the row's cells, not from a message, so the row must be filled before this
// is called.
void seatRowInRoom(RoomList& rooms, const ListView& users, int32_t row, int32_t room)
{
    roomListSeat(rooms, room, listViewGetInt(users, UserColumnNumber, row), listViewGetInt(users, UserColumnSex, row),
                 listViewGetInt(users, UserColumnBody, row), listViewGetInt(users, UserColumnFace, row),
                 listViewGetInt(users, UserColumnHair, row), listViewGetInt(users, UserColumnLevel, row),
                 listViewGetText(users, UserColumnId, row));
}

// Copies text into out (size bytes), cut on a character boundary.
void copyCut(char* out, std::size_t size, const char* text)
{
    // size must be at least 1, or size - 1 wraps round. With size 6 and three two-byte characters
    // the limit is 5, so 4 bytes are kept and the third character goes whole.
    std::size_t n = plat::cp949FitLength(text, std::strlen(text), size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The message forms of the list's layout; the poker forms for a list not
// made yet.
const RoomListMessageForms& roomListMessageForms(const RoomList& rooms)
{
    return (rooms.layout ? *rooms.layout : pokerRoomListLayout()).messages;
}

} // namespace

const char* waitingRoomPlace() { return waitingPlaceText().c_str(); }

// Compares the text, not the pointer, so a copy held by a list matches too.
bool placeIsWaitingRoom(const char* place) { return place && waitingPlaceText() == place; }

void formatRoomPlace(char* out, uint32_t roomIndex)
{
    // Room index 0 becomes "1 번방". The space that opens the suffix is what roomNumberOfPlace looks
    // for after a single digit.
    std::snprintf(out, placeTextSize, "%u%s", roomIndex + 1, roomPlaceSuffix().c_str());
}

int32_t roomNumberOfPlace(const char* place)
{
    // Gives the number as shown, counted from one: "7 번방" gives 7 and "12 번방" gives 12. Zero means
    // no room number, as for null or the waiting room's text.
    if (!place || !isDigit(place[0]))
        return 0;
    if (place[1] == ' ')
        return place[0] - '0';
    if (isDigit(place[1]))
        return (place[0] - '0') * 10 + (place[1] - '0');
    return 0;
}

void lobbyApplyRoomList(RoomList& rooms, const MessageReader& m)
{
    using L = RoomListMessageLayout;
    const RoomListMessageForms& form = roomListMessageForms(rooms);
    // Offsets within an entry of this list's form.
    const size_t players = form.entryCapacity ? 1 : 0;
    // With both optional fields the player count is at 1, secret at 2, flags at 3 and 4, and the
    // title at 5. With neither, the count is at 0, secret at 1 and the title at 2. A free entry
    // ends right after its player count.
    const size_t secret = players + 1;
    const size_t iconFlags = secret + 1;
    const size_t title = iconFlags + (form.entryIconFlags ? 2 : 0);
    const size_t freeEntry = players + 1;
    const size_t usedEntry = title + L::titleSize;
    uint32_t count = m.u16(L::roomCount);
    size_t at = L::rooms;
    for (uint32_t i = 0; i < count; ++i) {
        // The player count must be readable before the entry's real size is known. Slots already
        // filled stay so when the message ends early.
        if (!m.covers(at, freeEntry))
            return;
        uint8_t playerCount = m.u8(at + players);
        size_t entry = playerCount ? usedEntry : freeEntry;
        // A used room cut short by the message's end is no room at all.
        if (!m.covers(at, entry))
            return;
        // Entries beyond the list's slots are stepped over without being stored.
        if (i < static_cast<uint32_t>(rooms.slotCount)) {
            int32_t slot = static_cast<int32_t>(i);
            if (form.entryCapacity)
                roomListSetCapacity(rooms, slot, m.u8(at));
            roomListSetUsed(rooms, slot, playerCount);
            RoomSlot* s = roomListSlot(rooms, slot);
            if (playerCount) {
                char text[L::titleSize];
                m.text(at + title, L::titleSize, text, sizeof text);
                roomListSetTitle(rooms, slot, text);
                if (s) {
                    s->secret = m.u8(at + secret) == 1 ? 1u : 0u;
                    if (form.entryIconFlags) {
                        s->extraFlag1 = m.u8(at + iconFlags);
                        s->extraFlag2 = m.u8(at + iconFlags + 1);
                    }
                }
            } else if (s) {
                // A free entry carries no secret byte, so the mark of the slot's previous room is
                // cleared here.
                s->secret = 0;
            }
        }
        at += entry;
    }
}

uint16_t lobbyRoomMadeMinLength(const RoomList& rooms)
{
    // The title's offset depends on the list's form, so the shortest length does too.
    return static_cast<uint16_t>(roomListMessageForms(rooms).madeTitle + RoomMadeLayout::titleSize);
}

void lobbyApplyRoomMade(RoomList& rooms, const MessageReader& m)
{
    using L = RoomMadeLayout;
    const RoomListMessageForms& form = roomListMessageForms(rooms);
    int32_t slot = m.u16(L::room);
    RoomSlot* s = roomListSlot(rooms, slot);
    // A room number without a slot is dropped before anything is changed.
    if (!s)
        return;
    char title[L::titleSize];
    m.text(form.madeTitle, L::titleSize, title, sizeof title);
    roomListSetTitle(rooms, slot, title);
    // A new room starts with one player; the message's count is not consulted.
    roomListSetUsed(rooms, slot, 1);
    // An offset of zero means this form has no capacity field.
    if (form.madeCapacity)
        roomListSetCapacity(rooms, slot, m.u16(form.madeCapacity));
    s->secret = m.u16(form.madeSecret) == 1 ? 1u : 0u;
    if (form.iconFlagUpdates) {
        s->extraFlag1 = 0;
        s->extraFlag2 = 1;
    }
}

bool lobbyApplyRoomExtraFlag(RoomList& rooms, const MessageReader& m)
{
    using L = RoomExtraFlagLayout;
    // False says this list's form takes no flag updates. A room without a slot still returns true,
    // with nothing changed.
    if (!roomListMessageForms(rooms).iconFlagUpdates)
        return false;
    if (RoomSlot* s = roomListSlot(rooms, m.u16(L::room)))
        (m.code() == MsgRoomExtraFlag1 ? s->extraFlag1 : s->extraFlag2) = m.u16(L::value);
    return true;
}

void lobbyApplyRoomChanged(RoomList& rooms, const MessageReader& m)
{
    using L = RoomChangedLayout;
    int32_t slot = m.u16(L::room);
    RoomSlot* s = roomListSlot(rooms, slot);
    if (!s)
        return;
    int32_t players = m.u16(L::playerCount);
    roomListSetUsed(rooms, slot, players);
    // An emptied room goes back to the full seat count and loses its secret mark, ready for the
    // next one made there.
    if (players == 0) {
        roomListSetCapacity(rooms, slot, roomSeatMax);
        s->secret = 0;
    }
}

int32_t lobbyFindUser(const ListView& users, uint16_t userNumber)
{
    return listViewFindInt(users, UserColumnNumber, userNumber);
}

int32_t lobbyApplyUserList(RoomList& rooms, ListView& users, const MessageReader& m)
{
    using L = LobbyUserListLayout;
    // Every row is cleared first, so a shorter new list leaves no users behind from a longer old
    // one.
    for (int32_t row = 0; row < users.capacity; ++row)
        listViewRemoveRow(users, row);
    // A negative capacity would turn into a huge unsigned limit, so it counts as zero.
    uint32_t capacity = users.capacity > 0 ? static_cast<uint32_t>(users.capacity) : 0;
    uint32_t n = m.clampCount(m.u16(L::userCount), L::users, L::entrySize, capacity);
    for (uint32_t i = 0; i < n; ++i) {
        size_t e = L::users + L::entrySize * i;
        char id[L::userIdSize];
        m.text(e + L::userId, L::userIdSize, id, sizeof id);
        UserCells u{m.u16(e + L::user), id,          m.u8(e + L::level),    m.u8(e + L::moneyClass),
                    m.u8(e + L::sex),   m.u8(e + L::bodyType), m.u16(e + L::face), m.u16(e + L::hair)};
        uint8_t room = m.u8(e + L::room);
        int32_t row = static_cast<int32_t>(i);
        // Only lobbyRoomNone is the waiting room. A room past the slots is
        // still a room (its user is not waiting and cannot be invited); only
        // nobody is seated in a slot for it.
        bool waiting = room == lobbyRoomNone;
        // Filled only for a user in a room, and read only in that case.
        char place[placeTextSize];
        if (!waiting)
            formatRoomPlace(place, room);
        setUserRow(users, row, u, waiting ? waitingRoomPlace() : place);
        // Must follow setUserRow, since the seat is filled from the row's cells.
        if (!waiting && room < rooms.slotCount)
            seatRowInRoom(rooms, users, row, room);
    }
    return static_cast<int32_t>(n);
}

int32_t lobbyApplyUserEntered(ListView& users, const MessageReader& m)
{
    using L = UserEnteredLayout;
    int32_t row = listViewFreeRow(users);
    // With no free row the user is not added.
    if (row < 0)
        return -1;
    char id[L::userIdSize];
    m.text(L::userId, L::userIdSize, id, sizeof id);
    UserCells u{m.u16(L::user), id,          m.u8(L::level),  m.u8(L::moneyClass),
                m.u8(L::sex),   m.u8(L::bodyType), m.u16(L::face), m.u16(L::hair)};
    setUserRow(users, row, u, waitingRoomPlace());
    return row;
}

int32_t lobbyApplyUserLeft(ListView& users, const MessageReader& m)
{
    int32_t row = lobbyFindUser(users, m.u16(UserLeftLayout::user));
    if (row >= 0)
        listViewRemoveRow(users, row);
    // The row is the one the user had before removal, or negative for a user not listed.
    return row;
}

int32_t lobbyApplyUserClassChanged(ListView& users, const MessageReader& m)
{
    using L = UserClassChangedLayout;
    int32_t row = lobbyFindUser(users, m.u16(L::user));
    uint8_t moneyClass = m.u8(L::moneyClass);
    // The class indexes the level names, so it is checked before the lookup.
    if (row < 0 || moneyClass >= moneyClassCount)
        return -1;
    listViewSetText(users, UserColumnClass, row, levelName(moneyClass));
    return row;
}

int32_t lobbyApplyUserMoved(RoomList& rooms, ListView& users, const MessageReader& m)
{
    using L = UserMovedLayout;
    uint16_t number = m.u16(L::user);
    int32_t row = lobbyFindUser(users, number);
    if (row < 0)
        return -1;
    uint8_t room = m.u8(L::room);
    if (room == L::waitingRoom) {
        // The old place must be read before it is overwritten, as it alone tells which seat to
        // free. "12 번방" gives 12, so slot 11 is unseated.
        const char* place = listViewGetText(users, UserColumnPlace, row);
        if (!placeIsWaitingRoom(place)) {
            int32_t from = roomNumberOfPlace(place);
            if (from > 0)
                roomListUnseat(rooms, from - 1, number);
        }
        listViewSetText(users, UserColumnPlace, row, waitingRoomPlace());
        return row;
    }
    // A room past the slots leaves the row and its place as they were.
    if (room >= rooms.slotCount)
        return -1;
    seatRowInRoom(rooms, users, row, room);
    char place[placeTextSize];
    formatRoomPlace(place, room);
    listViewSetText(users, UserColumnPlace, row, place);
    return row;
}

void lobbyReadChatNotice(const ListView& users, const MessageReader& m, ChatNotice& out)
{
    using L = ChatNoticeLayout;
    // Resets everything first, so tag and sender details keep their defaults when the branches
    // below do not fill them.
    out = ChatNotice{};
    out.kind = m.u16(L::kind);
    out.sender = m.u16(L::sender);
    out.guildRank = m.u16(L::senderKind);
    m.textToEnd(L::text, out.text, sizeof out.text);
    // Keeps the text's length as sent, which chatSystemText needs to find the message's last byte.
    // The comparison stops a short message from wrapping the subtraction.
    out.wireTextBytes = m.length() > L::text ? m.length() - L::text : 0;
    if (out.guildRank >= chatTagMinRank) {
        char guild[L::tagSize + 1];
        m.text(L::tag, L::tagSize, guild, sizeof guild);
        std::snprintf(out.tag, sizeof out.tag, "[%s]", guild);
    }
    // A sender missing from the list is no error: the notice keeps its text, with a negative row
    // and no name or level filled in.
    out.senderRow = lobbyFindUser(users, out.sender);
    if (out.senderRow >= 0) {
        if (const char* id = listViewGetText(users, UserColumnId, out.senderRow))
            copyCut(out.senderId, sizeof out.senderId, id);
        out.senderLevel = static_cast<uint16_t>(listViewGetInt(users, UserColumnLevel, out.senderRow));
    }
}

ChatColour chatTagColourOf(const ChatNotice& notice)
{
    return notice.guildRank == chatMasterRank ? chatMasterTagColour : chatTagColour;
}

void lobbyAddChatLine(TextView& view, const ChatNotice& notice, const char* arrow)
{
    char line[chatNoticeTextSize];
    // The arrow is joined before the cut, so an overlong line loses the end of its text and not
    // the arrow.
    std::string joined = std::string(arrow ? arrow : "") + notice.text;
    copyCut(line, sizeof line, joined.c_str());
    ChatColour tag = chatTagColourOf(notice);
    textViewAddNamedLine(view, notice.senderId, chatNameColour.red, chatNameColour.green, chatNameColour.blue,
                         notice.tag, tag.red, tag.green, tag.blue, line, chatTextColour.red, chatTextColour.green,
                         chatTextColour.blue, notice.senderLevel);
}

void lobbyAddSystemLine(TextView& view, const ChatNotice& notice)
{
    textViewAddLine(view, notice.text, chatSystemColour.red, chatSystemColour.green, chatSystemColour.blue);
}

void chatSystemText(const ChatNotice& notice, char* out, std::size_t size)
{
    if (!out || size == 0)
        return;
    // The last byte of the message goes; a text that stopped at a NUL
    // before it loses nothing more.
    std::size_t length = std::strlen(notice.text);
    // With 10 bytes sent and no NUL among them, the limit is 9, or 8 kept if a two-byte character
    // straddles it. If the text stopped after 6 bytes, it is under the limit and all 6 stay.
    std::size_t limit = notice.wireTextBytes ? notice.wireTextBytes - 1 : 0;
    std::size_t keep = length > limit ? plat::cp949FitLength(notice.text, length, limit) : length;
    // A second cut for a smaller buffer, leaving one byte for the terminator and again splitting
    // no character.
    if (keep > size - 1)
        keep = plat::cp949FitLength(notice.text, keep, size - 1);
    std::memcpy(out, notice.text, keep);
    out[keep] = '\0';
}

} // namespace fw2d
