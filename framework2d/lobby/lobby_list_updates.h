#pragma once
// The waiting room's shared lists kept current from server messages: the
// room list, the channel's user list and the chat lines. The waiting room
// applies them, and so do the room screens of every client while the player
// sits in a room, so that the game lobby window shows the same lists. Each
// function reads its message through the bounded reader and works on the
// lists it is handed; counts are clamped to the lists and to the message,
// and a room index, seat, user or money class out of range is ignored.
//
// User list columns: 0 ID, 1 user number, 2 level, 3 place ("대기실" or
// "%d 번방" with the room index + 1), 4 level name of the money class,
// 5 sex, 6 body type, 7 face, 8 hair.
#include "framework2d/net/message_reader.h"
#include "framework2d/roomlist/room_list.h"
#include "framework2d/views/list_view.h"
#include "framework2d/views/text_view.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

enum : int32_t {
    UserColumnId = 0,
    UserColumnNumber = 1,
    UserColumnLevel = 2,
    UserColumnPlace = 3,
    UserColumnClass = 4,
    UserColumnSex = 5,
    UserColumnBody = 6,
    UserColumnFace = 7,
    UserColumnHair = 8,
};

// The place text of a user in the waiting room, CP949 ("대기실").
const char* waitingRoomPlace();
// True when the place text is the waiting room's.
bool placeIsWaitingRoom(const char* place);
// "%d 번방" with the room index + 1, CP949; `out` holds placeTextSize bytes.
constexpr std::size_t placeTextSize = 16;
void formatRoomPlace(char* out, uint32_t roomIndex);
// The room number (1-based) a place text names: one digit and a blank, or
// two digits, at its start. 0 for the waiting room or any other text.
int32_t roomNumberOfPlace(const char* place);

// ---- rooms ----

// Both read the forms of the list's layout (RoomListLayout::messages).
// MsgRoomList: every slot below the slot count takes its entry (capacity,
// players, secret flag, icon flags, title, as the form has them); entries
// past the slots are read and skipped; slots without an entry in the
// message stay as they were.
void lobbyApplyRoomList(RoomList& rooms, const MessageReader& message);
// MsgRoomMade: title, one player, capacity (when the form has one) and
// secret flag of the slot.
void lobbyApplyRoomMade(RoomList& rooms, const MessageReader& message);
// The shortest MsgRoomMade of the list's form (its title's end).
uint16_t lobbyRoomMadeMinLength(const RoomList& rooms);
// MsgRoomChanged: the player count; a room that became empty goes back to
// six seats and open.
void lobbyApplyRoomChanged(RoomList& rooms, const MessageReader& message);
// MsgRoomExtraFlag1 or 2: that icon flag of a room below the slot count.
// False when the list's form has no icon messages (the code is unknown).
bool lobbyApplyRoomExtraFlag(RoomList& rooms, const MessageReader& message);

// ---- users ----

// MsgLobbyUserList: entry i into row i of the user list (the rows are
// emptied first) and a user in a room seated in that slot. The number of
// rows filled.
int32_t lobbyApplyUserList(RoomList& rooms, ListView& users, const MessageReader& message);
// MsgUserEntered: a free row in the waiting room; the row, or -1 (no free row).
int32_t lobbyApplyUserEntered(ListView& users, const MessageReader& message);
// MsgUserLeft: the user's row removed; the row, or -1 (not in the list).
int32_t lobbyApplyUserLeft(ListView& users, const MessageReader& message);
// MsgUserClassChanged: the level name column; the row, or -1 (unknown user
// or a class outside 0-8).
int32_t lobbyApplyUserClassChanged(ListView& users, const MessageReader& message);
// MsgUserMoved: to the waiting room (unseated from the room its place
// names) or into a room (seated with the row's columns); the row, or -1.
// A move straight between rooms keeps the old seat until that room's own
// updates clear it.
int32_t lobbyApplyUserMoved(RoomList& rooms, ListView& users, const MessageReader& message);

// The row of a user number, or -1.
int32_t lobbyFindUser(const ListView& users, uint16_t userNumber);

// ---- chat ----

struct ChatColour {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
inline constexpr ChatColour chatNameColour{48, 48, 160};
inline constexpr ChatColour chatMasterTagColour{255, 100, 40};
inline constexpr ChatColour chatTagColour{150, 150, 150};
inline constexpr ChatColour chatTextColour{0, 0, 36};
inline constexpr ChatColour chatSystemColour{99, 33, 33};
inline constexpr ChatColour chatLocalColour{0, 0, 255};

// Guild ranks of the chat tag: from this rank on a tag is shown.
constexpr uint16_t chatTagMinRank = 2;
constexpr uint16_t chatMasterRank = 9;
// The text and the built line are kept in 256-byte buffers.
constexpr std::size_t chatNoticeTextSize = 256;

// One MsgChatNotice as read: the text (cut on a character boundary to fit
// its buffer) and, when the sender is in the user list, its row, ID and level.
struct ChatNotice {
    uint16_t kind = 0;
    uint16_t sender = 0;     // user number (seat for room lines)
    uint16_t guildRank = 0;
    int32_t senderRow = -1;  // -1: not in the list
    char senderId[roomUserIdSize] = {};
    uint16_t senderLevel = 0;
    char tag[16] = {};  // "[guild]" when the rank is 2 or more, else ""
    char text[chatNoticeTextSize] = {};
    std::size_t wireTextBytes = 0;  // bytes from the text's offset to the message's end
};

// Reads the notice; the sender is looked up by number in the user list.
void lobbyReadChatNotice(const ListView& users, const MessageReader& message, ChatNotice& out);
// The colour of the notice's tag.
ChatColour chatTagColourOf(const ChatNotice& notice);
// A named line: the sender's ID, the tag, then `arrow` and the text (" : ",
// " -> " or " <- "), the sender's level as its icon. The built line is cut
// to 255 bytes on a character boundary.
void lobbyAddChatLine(TextView& view, const ChatNotice& notice, const char* arrow);
// The text as a plain line in the system colour.
void lobbyAddSystemLine(TextView& view, const ChatNotice& notice);
// The text of a system notice (kind 3) as the popup shows it: its last byte
// is dropped when there is one (the server ends the text with a byte that is
// not shown), never splitting a character. `out` of `size` bytes.
void chatSystemText(const ChatNotice& notice, char* out, std::size_t size);

} // namespace fw2d
