/*
 * Carries out what the player asks to do with another user: look up information, invite, chat,
 * find, put out or vote. An action finds its user in the shown list or the channel list, checks
 * what would forbid it, then sends a short message or gives a local notice. The player record, the
 * window records and the lists in the application resources are the shared state, so these must be
 * set up first. Lists are CP949 text, and the place column decides whether a user is waiting or
 * playing.
 */
#include "framework2d/windows/user_actions.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/say_window.h"
#include "framework2d/windows/user_info_window.h"
#include "framework2d/windows/window_records.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

#include <cstring>
#include <string>

namespace fw2d {
namespace {

constexpr uint16_t localRed = 0;
constexpr uint16_t localGreen = 0;
constexpr uint16_t localBlue = 255;
constexpr uint32_t sameLineGuardMs = 2000;
constexpr uint32_t otherLineGuardMs = 1000;

// Converted once and kept, because the place column is compared with it byte for byte.
const std::string& waitingPlace()
{
    static const std::string text = plat::cp949("대기실");
    return text;
}

// A notice around a user ID: our own texts around the ID, which is never
// read as a format.
std::string aroundId(const char* beforeUtf8, const char* id, const char* afterUtf8)
{
    return plat::cp949(beforeUtf8) + (id ? id : "") + plat::cp949(afterUtf8);
}

bool isOwnId(const char* id) { return id && std::strcmp(id, ownUserId()) == 0; }

// The bounds come first, since a selection of -1 must not index the used table.
bool rowUsed(const ListView& list, int32_t row) { return row >= 0 && row < list.capacity && list.used[row]; }

int32_t rowLevel(const ListView& list, int32_t row) { return listViewGetInt(list, UserListLevel, row); }

// The packet is only begun here: the caller fills in its fields and then flushes, and must skip
// both when this returns null.
uint8_t* newMessage(uint16_t code, uint16_t length)
{
    uint8_t* m = packetAlloc(netSession(), length);
    if (m)
        storeU16(m + kHeaderCode, code);
    return m;
}

void sendU16Message(uint16_t code, uint16_t length, uint16_t value)
{
    if (uint8_t* m = newMessage(code, length)) {
        // Invitations, kicks and expel votes share this shape, one 16-bit value at offset 6.
        storeU16(m + 6, value);
        packetFlush(netSession());
    }
}

void sendUserInfoRequestFromList(uint16_t userNumber)
{
    if (uint8_t* m = newMessage(MsgUserInfoRequest, UserInfoRequestLayout::length)) {
        storeU16(m + UserInfoRequestLayout::kind, 0);
        storeU16(m + UserInfoRequestLayout::target, userNumber);
        packetFlush(netSession());
    }
}

// The information request for a row of a list, asked with this number.
void requestInfoForRow(const ListView& list, int32_t row, uint16_t userNumber)
{
    UserInfoRecord* info = userInfoRecord();
    if (!info)
        return;
    const char* id = listViewGetText(list, UserListId, row);
    plat::cp949CopyField(info->requestedId, sizeof info->requestedId, id ? id : "");
    // The player's own data is at hand, so the window opens at once and no request goes out.
    if (isOwnId(info->requestedId)) {
        plat::cp949CopyField(info->shownId, sizeof info->shownId, ownUserId());
        userInfoOpen();
    } else {
        sendUserInfoRequestFromList(userNumber);
        // The level is kept from the list, because userInfoFillFromReply takes it as a separate
        // argument beside the reply. The mask keeps 16 bits, so -1 would become 65535.
        info->requestedLevel = static_cast<uint32_t>(rowLevel(list, row)) & 0xFFFF;
        popupGoTo(mainPopup(), roomUserInfoWaitPage);
    }
    // A user picked from a list is tied to no seat, so no expel vote can be asked for from this
    // choice.
    info->seat = userInfoNoSeat;
}

} // namespace

int32_t selectedShownRow()
{
    // The waiting list may be showing but empty, in which case a selection left over in it must
    // not count.
    ListView& list = shownUserList();
    if (!shownListUsable() || !list.used || !rowUsed(list, list.selected))
        return -1;
    return list.selected;
}

void inviteIntoRoom(int32_t seats, const RoomSeatTable& room)
{
    // The room's own counter wins; without one the game lobby record is asked, and without that
    // the room counts as empty.
    int32_t players = room.playerCount ? room.playerCount()
                                       : (gameLobbyWindow() ? gameLobbyWindow()->playerCount : 0);
    // Checked before the selection, so the full notice appears even when no user is selected. With
    // 6 seats, 6 players are refused and 5 are not.
    if (players >= seats) {
        noticeToLobbyChat(plat::cp949("방이 꽉 차서 더이상 초대를 할 수 없습니다.").c_str(), -1);
        return;
    }
    int32_t row = selectedShownRow();
    if (row < 0)
        return;
    const ListView& list = shownUserList();
    const char* id = listViewGetText(list, UserListId, row);
    const char* place = listViewGetText(list, UserListPlace, row);
    // Only a user whose place is exactly the waiting room text gets an invitation; a user in a
    // room with one player is refused too, unlike in placeIsPlaying.
    if (place && waitingPlace() == place) {
        sendU16Message(MsgInvite, InviteLayout::length,
                       static_cast<uint16_t>(listViewGetInt(list, UserListNumber, row)));
        noticeToLobbyChat(aroundId("'", id, "' 님을  초대하였습니다.").c_str(), rowLevel(list, row));
    } else {
        noticeToLobbyChat(aroundId("'", id, "' 님이 게임중이어서 초대를 할 수 없습니다.").c_str(), rowLevel(list, row));
    }
}

namespace {

void startPrivateChat(const char* id)
{
    sayWindowOpen();
    if (SayWindow* say = sayWindow())
        plat::cp949CopyField(say->partner, sizeof say->partner, id ? id : "");
}

void expelVote(const RoomSeatTable& room)
{
    UserInfoRecord* info = userInfoRecord();
    if (!info)
        return;
    // The offer is used up before the seat is checked, so one offer leads to at most one request,
    // and to none if the seat has emptied meanwhile.
    info->expelOffer = 0;
    if (info->seat != userInfoNoSeat && room.seatOccupied && room.seatOccupied(info->seat)) {
        sendU16Message(MsgExpelVoteRequest, ExpelVoteRequestLayout::length, info->seat);
        if (room.expelVoteSent)
            room.expelVoteSent();
    }
}

void addNotice(TextView& view, const char* text, int32_t iconLevel)
{
    // Level 0 is a real icon, so only negative values select the plain line.
    if (iconLevel >= 0)
        textViewAddIconLine(view, text, localRed, localGreen, localBlue, static_cast<uint16_t>(iconLevel));
    else
        textViewAddLine(view, text, localRed, localGreen, localBlue);
}

} // namespace

ListView& shownUserList()
{
    PlayerRecord* record = playerRecord();
    Resources& r = appResources();
    // Without a player record the channel list is used, as it is when the flag is anything but 1.
    return record && record->waitingOnly == 1 ? r.waitingUserList : r.channelUserList;
}

bool shownListUsable()
{
    PlayerRecord* record = playerRecord();
    return !(record && record->waitingOnly == 1 && appResources().waitingUserList.usedRows == 0);
}

int32_t placeRoomNumber(const char* place)
{
    // Reading place[1] is within the text because place[0] was found to be a digit, not the
    // terminator. "3 x" gives 3, "10x" gives 10, "3x" gives 0, and of "123" only the first two
    // digits count, giving 12.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!place || !digit(place[0]))
        return 0;
    if (place[1] == ' ')
        return place[0] - '0';
    if (digit(place[1]))
        return (place[0] - '0') * 10 + (place[1] - '0');
    return 0;
}

bool placeIsPlaying(const char* place)
{
    if (!place || waitingPlace() == place)
        return false;
    int32_t number = placeRoomNumber(place);
    // Place texts count rooms from 1 and slots count from 0, so "10x" looks at slot 9. A text
    // without a number yields no slot and counts as not playing.
    const RoomSlot* slot = number > 0 ? roomListSlot(appResources().roomList, number - 1) : nullptr;
    // One player alone in a room is not playing yet.
    return slot && slot->players >= 2;
}

void copyWaitingUsers()
{
    Resources& r = appResources();
    ListView& all = r.channelUserList;
    ListView& waiting = r.waitingUserList;
    if (!all.used || !waiting.used)
        return;
    // Noted before the rows are cleared, so that the rebuild does not lose the player's place in
    // the list.
    const int32_t top = waiting.topRow;
    const int32_t selected = waiting.selected;
    for (int32_t row = 0; row < waiting.capacity; ++row)
        if (waiting.used[row])
            listViewRemoveRow(waiting, row);
    for (int32_t row = 0; row < all.capacity && row < waiting.capacity; ++row) {
        const char* place = all.used[row] ? listViewGetText(all, UserListPlace, row) : nullptr;
        if (!place || waitingPlace() != place)
            continue;
        // A user keeps the same row number as in the channel list. The saved selection relies on
        // this, and rows of users who are not waiting stay unused as gaps.
        listViewAddRow(waiting, row);
        for (int32_t c = 0; c < all.columnCount && c < waiting.columnCount; ++c) {
            int32_t type = all.columns[c].type;
            // The column type decides which value to copy; a number-text column holds both a
            // number and a text, and losing either would leave the copy incomplete.
            if (type == ListColumnText)
                listViewSetText(waiting, c, row, listViewGetText(all, c, row));
            else if (type == ListColumnNumberText) {
                listViewSetInt(waiting, c, row, listViewGetInt(all, c, row));
                listViewSetText(waiting, c, row, listViewGetText(all, c, row));
            } else
                listViewSetInt(waiting, c, row, listViewGetInt(all, c, row));
        }
    }
    // If the selected user has left the waiting room the row is now unused, and the selection is
    // not put back.
    if (rowUsed(waiting, selected))
        waiting.selected = selected;
    listViewSetTop(waiting, top);
}

int32_t channelUserRowById(const char* userId)
{
    // An empty ID is turned away here, so it is never searched for in the list.
    if (!userId || !*userId)
        return -1;
    return listViewFindText(appResources().channelUserList, UserListId, userId);
}

void noticeToLobbyChat(const char* text, int32_t iconLevel) { addNotice(appResources().lobbyChat, text, iconLevel); }

void noticeToPrivatePane(const char* text, int32_t iconLevel)
{
    SayWindow* say = sayWindow();
    if (say && sayWindowExists()) {
        addNotice(say->pane, text, iconLevel);
        // Called after the line is added, so the repaint of the raised window already shows it.
        sayWindowOpen();
    } else {
        noticeToLobbyChat(text, iconLevel);
    }
}

void showOwnInfo()
{
    UserInfoRecord* info = userInfoRecord();
    if (!info)
        return;
    plat::cp949CopyField(info->shownId, sizeof info->shownId, ownUserId());
    userInfoOpen();
    info->seat = userInfoNoSeat;
}

void requestUserInfoFromList(uint16_t userNumber)
{
    int32_t row = selectedShownRow();
    if (row >= 0)
        requestInfoForRow(shownUserList(), row, userNumber);
}

// A number that is not in the channel list is ignored without a notice.
void requestUserInfo(uint16_t userNumber)
{
    const ListView& all = appResources().channelUserList;
    int32_t row = listViewFindInt(all, UserListNumber, userNumber);
    if (row >= 0)
        requestInfoForRow(all, row, userNumber);
}

bool chatFloodGuardPasses(uint32_t now, uint32_t lastTime, const char* lastText, const char* text)
{
    bool same = lastText && text && std::strcmp(lastText, text) == 0;
    // The unsigned difference stays right when the clock wraps. A null text on either side counts
    // as a different line and needs only the shorter wait.
    return now - lastTime >= (same ? sameLineGuardMs : otherLineGuardMs);
}

int sendChatLine(const char* text)
{
    PlayerRecord* record = playerRecord();
    if (!record || !text || !*text)
        return 0;
    uint32_t now = plat::timeGetTime();
    // A line held back leaves the stored time alone, so trying again does not lengthen the wait.
    if (!chatFloodGuardPasses(now, record->lastChatTime, record->lastChatText, text))
        return 0;
    record->lastChatTime = now;
    plat::cp949CopyField(record->lastChatText, sizeof record->lastChatText, text);
    size_t n = std::strlen(text);
    size_t length = ChatSendLayout::text + n;
    // Rounds the message up to an even length: 11 becomes 12, and 12 stays.
    length += length & 1u;
    // Must come before the cast to 16 bits, which could otherwise cut a long length down to a
    // small one.
    if (length > kPacketMaxLength)
        return 0;
    if (uint8_t* m = newMessage(MsgChatSend, static_cast<uint16_t>(length))) {
        storeU16(m + ChatSendLayout::kind, 0);
        std::memcpy(m + ChatSendLayout::text, text, n);
        packetFlush(netSession());
    }
    return 1;
}

void inviteUser() { inviteIntoRoom(6, windowLinks().sixSeatRoom); }
void inviteUserFive() { inviteIntoRoom(5, windowLinks().fiveSeatRoom); }

void openPrivateChatFromList()
{
    int32_t row = selectedShownRow();
    if (row < 0)
        return;
    const ListView& list = shownUserList();
    const char* id = listViewGetText(list, UserListId, row);
    // The own ID is tested first, so the player gets that notice whatever the own place says.
    if (isOwnId(id)) {
        noticeToPrivatePane(plat::cp949("자기자신 에겐 1:1대화를 할 수 없습니다.").c_str(), -1);
    } else if (placeIsPlaying(listViewGetText(list, UserListPlace, row))) {
        noticeToPrivatePane(aroundId("'", id, "'님은 게임 중이어서 1:1대화를 할 수 없습니다.").c_str(),
                            rowLevel(list, row));
    } else {
        startPrivateChat(id);
    }
}

void openPrivateChat(const char* userId)
{
    if (!userId)
        return;
    if (isOwnId(userId)) {
        noticeToPrivatePane(plat::cp949("자기자신 에겐 1:1대화를 할 수 없습니다.").c_str(), -1);
        return;
    }
    int32_t row = channelUserRowById(userId);
    // Here the ID comes from a caller and not from a list row, so the user may have left the
    // channel.
    if (row < 0) {
        noticeToPrivatePane(aroundId("'", userId, "'님은 채널에 없어 1:1대화를 할 수 없습니다.").c_str(), -1);
        return;
    }
    const ListView& all = appResources().channelUserList;
    if (placeIsPlaying(listViewGetText(all, UserListPlace, row))) {
        noticeToPrivatePane(aroundId("'", userId, "'님은 게임 중이어서 1:1대화를 할 수 없습니다.").c_str(),
                            rowLevel(all, row));
        return;
    }
    // The ID may be the partner field itself (a name clicked in the pane).
    char id[playerNameSize];
    plat::cp949CopyField(id, sizeof id, userId);
    startPrivateChat(id);
}

// The answer comes back through showFindUserReply. The ID field takes 14 bytes from offset 6,
// which ends at the message length of 20; a null ID goes out as empty text.
void requestFindUser(const char* userId)
{
    if (uint8_t* m = newMessage(MsgFindUser, FindUserLayout::length)) {
        plat::cp949CopyField(reinterpret_cast<char*>(m + FindUserLayout::userId), FindUserLayout::userIdSize,
                             userId ? userId : "");
        packetFlush(netSession());
    }
}

void kickUser(const char* userId)
{
    if (!userId)
        return;
    if (isOwnId(userId)) {
        noticeToLobbyChat(plat::cp949("자기자신을 아웃 시킬순 없습니다.").c_str(), -1);
        return;
    }
    // The message names the user by number, so the ID has to be found in the channel list first.
    int32_t row = channelUserRowById(userId);
    if (row < 0) {
        noticeToLobbyChat(aroundId("'", userId, "'님은 채널에 없어 아웃 시킬 수 없습니다.").c_str(), -1);
        return;
    }
    sendU16Message(MsgKickUser, KickUserLayout::length,
                   static_cast<uint16_t>(listViewGetInt(appResources().channelUserList, UserListNumber, row)));
}

// The two forms differ only in the seat table that is asked whether the seat is taken and told of
// the vote.
void requestExpelVote() { expelVote(windowLinks().sixSeatRoom); }
void requestExpelVoteFive() { expelVote(windowLinks().fiveSeatRoom); }

} // namespace fw2d
