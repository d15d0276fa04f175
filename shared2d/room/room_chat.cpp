/*
 * Shows chat and exit-reservation messages in the panes of the current room, the lobby or the 1:1
 * chat window, or in the popup. roomOnChat reads the message into a Notice and picks the target by
 * its kind; names and badges come from the lobby list for lobby and 1:1 lines, and from the room's
 * seat look-ups for room lines. A named line whose sender cannot be found there is dropped.
 * Without a bound room both message handlers return before reading anything.
 */
#include "shared2d/room/room_functions.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/shell/resources.h"
#include "framework2d/widgets/popup.h"
#include "platform/encoding/cp949.h"

#include <cstdio>
#include <string>

namespace shared2d {
namespace {

using fw2d::MessageReader;
using fw2d::TextView;

// Columns of the waiting room's user lists.
constexpr int32_t userIdColumn = 0;
constexpr int32_t userNumberColumn = 1;
constexpr int32_t userLevelColumn = 2;

constexpr uint16_t guildMasterRank = 9;
constexpr uint16_t guildTagRank = 2;

struct Notice {
    uint16_t kind;
    uint16_t sender;
    uint16_t senderRank;
    char tag[16];   // "[guild]" or empty
    char text[roomChatTextMax + 1];
};

Notice readNotice(const MessageReader& m)
{
    using L = fw2d::ChatNoticeLayout;
    // Zeroed first, so the tag is an empty string for ranks below 2, whose tag field is not read.
    Notice n{};
    n.kind = m.u16(L::kind);
    n.sender = m.u16(L::sender);
    n.senderRank = m.u16(L::senderKind);
    if (n.senderRank >= guildTagRank) {
        char guild[L::tagSize + 1];
        m.text(L::tag, L::tagSize, guild, sizeof guild);
        std::snprintf(n.tag, sizeof n.tag, "[%s]", guild);
    }
    // A message shorter than its header reads as an empty text.
    m.textToEnd(L::text, n.text, sizeof n.text);
    return n;
}

void addNamedLine(TextView& view, const char* name, const Notice& n, const char* restPrefixUtf8, uint16_t icon)
{
    // The 32 extra bytes leave space for the prefix, such as " : ", ahead of a text of full
    // length.
    char rest[roomChatTextMax + 32];
    std::snprintf(rest, sizeof rest, "%s%s", plat::cp949(restPrefixUtf8).c_str(), n.text);
    bool master = n.senderRank == guildMasterRank;
    fw2d::textViewAddNamedLine(view, name, 48, 48, 160, n.tag, master ? 255 : 150, master ? 100 : 150,
                               master ? 40 : 150, rest, 0, 0, 36, icon);
}

// The lobby user list row of a user number, or -1.
int32_t lobbyRow(uint16_t user)
{
    return fw2d::listViewFindInt(fw2d::appResources().channelUserList, userNumberColumn, user);
}

const char* lobbyId(int32_t row)
{
    // A null text becomes an empty one, so callers can use the result as a string.
    const char* id = fw2d::listViewGetText(fw2d::appResources().channelUserList, userIdColumn, row);
    return id ? id : "";
}

uint16_t lobbyLevel(int32_t row)
{
    return static_cast<uint16_t>(fw2d::listViewGetInt(fw2d::appResources().channelUserList, userLevelColumn, row));
}

bool seatTaken(const RoomBinding& room, uint16_t seat)
{
    // The range is checked before the look-up is called, which also keeps 0xFFFF, the value for no
    // seat, from reaching it. A room without the look-up counts as having no one seated.
    return seat < room.seatCount && room.seatOccupied && room.seatOccupied(seat);
}

// Kinds 2, 6 and 7 go to the 1:1 chat window, only while the player sits
// alone and the sender is in the lobby list.
void toSayWindow(const RoomBinding& room, const Notice& n)
{
    // The count includes the own player, so 2 means someone else is in the room.
    if (!room.playerCount || *room.playerCount >= 2)
        return;
    // Looked up before the window is asked for, so an unknown sender does not open one.
    int32_t row = lobbyRow(n.sender);
    if (row < 0)
        return;
    RoomWindowLinks& w = roomWindows();
    TextView* pane = w.sayWindowOpen ? w.sayWindowOpen(lobbyId(row)) : nullptr;
    if (!pane)
        return;
    if (n.kind == ChatPrivateText)
        fw2d::textViewAddLine(*pane, n.text, 99, 33, 33);
    else
        addNamedLine(*pane, lobbyId(row), n, n.kind == ChatWhisperEcho ? " -> " : " <- ", lobbyLevel(row));
}

} // namespace

void roomOnChat(const MessageReader& message)
{
    RoomBinding* room = currentRoom();
    if (!room)
        return;
    Notice n = readNotice(message);
    fw2d::Resources& r = fw2d::appResources();
    switch (n.kind) {
    case ChatLobbyLine: {
        int32_t row = lobbyRow(n.sender);
        if (row >= 0)
            addNamedLine(r.lobbyChat, lobbyId(row), n, " : ", lobbyLevel(row));
        break;
    }
    case ChatRoomLine:
        // seatId is called without a check of its own, so a room that sets seatOccupied has to set
        // seatId too; seatLevel may be left out.
        if (seatTaken(*room, n.sender) && room->chatView)
            addNamedLine(*room->chatView, room->seatId(n.sender), n, " : ",
                         room->seatLevel ? room->seatLevel(n.sender) : fw2d::textViewNoIcon);
        break;
    case ChatWhisperEcho:
    case ChatPrivateText:
    case ChatWhisperReceived:
        toSayWindow(*room, n);
        break;
    case ChatSystemText:
        fw2d::popupSetPlainText(r.popup, room->pages.systemText, 6, 0, 0, 0, n.text);
        // Goes to the page only once its text is in place.
        fw2d::popupGoTo(r.popup, room->pages.systemText);
        break;
    case ChatLobbySystem:
        fw2d::textViewAddLine(r.lobbyChat, n.text, 99, 33, 33);
        break;
    case ChatRoomSystem:
        if (room->chatView)
            fw2d::textViewAddLine(*room->chatView, n.text, 99, 33, 33);
        break;
    default:
        break;
    }
}

void roomAddExitReservedLine(const char* id, uint16_t level)
{
    RoomBinding* room = currentRoom();
    if (!room || !room->chatView)
        return;
    std::string line = std::string(id ? id : "") + plat::cp949(" 님이 나가기 예약을 하셨습니다.");
    fw2d::textViewAddIconLine(*room->chatView, line.c_str(), 0, 0, 36, level);
}

void roomOnExitReserved(const MessageReader& message)
{
    RoomBinding* room = currentRoom();
    if (!room)
        return;
    uint16_t seat = message.u16(6);
    // The own reservation was written when it was made; a server that tells
    // the whole room, the reserving player included, gets no second line.
    const bool ownAlreadyWritten =
        room->ownSeat && seat == *room->ownSeat && room->exitReserved && *room->exitReserved != 0;
    // With either ownSeat or exitReserved unbound, the own line cannot be recognised and is
    // written like another player's.
    if (seatTaken(*room, seat) && !ownAlreadyWritten)
        roomAddExitReservedLine(room->seatId(seat), room->seatLevel ? room->seatLevel(seat) : fw2d::textViewNoIcon);
}

} // namespace shared2d
