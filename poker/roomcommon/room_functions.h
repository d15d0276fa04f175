#pragma once
// The generic functions of the game rooms: the chat notice handler, the
// exit-reservation notice, the mouse-move, cursor and close hooks, the leave
// that follows a reservation and the quit. They work on the current room
// binding (room_binding.h); without one they do nothing.
#include "framework2d/net/message_reader.h"
#include "poker/roomcommon/room_binding.h"

#include <cstddef>

namespace poker {

// Chat texts are cut to this many bytes (on a character boundary).
constexpr std::size_t roomChatTextMax = 255;
// Chat notice kinds.
enum : uint16_t {
    ChatLobbyLine = 0,
    ChatRoomLine = 1,
    ChatWhisperEcho = 2,
    ChatSystemText = 3,
    ChatLobbySystem = 4,
    ChatRoomSystem = 5,
    ChatPrivateText = 6,
    ChatWhisperReceived = 7,
};

// MsgChatNotice.
void roomOnChat(const fw2d::MessageReader& message);
// MsgPokerExitReserved (and the other rooms' notice of the same layout).
void roomOnExitReserved(const fw2d::MessageReader& message);

// The waiting room's list updates while the player sits in a room: rooms
// made and changed, users entered, left, moved and reclassed go into the
// shared room list and user list; refused invitations and whispers into the
// waiting room's chat and the 1:1 chat window.
void roomApplyLobbyUpdate(const fw2d::MessageReader& message);

// The framework's codes a room reads besides its own: the list updates
// above, MsgFindUserReply and MsgChatNotice. True when the code was one of
// them (and was handled).
bool roomHandleLobbyMessage(const fw2d::MessageReader& message);
// The shortest message of the list updates and the find-user reply
// (MsgRoomMade in the room list's form); 0 for any other code.
uint16_t roomLobbyMessageMinLength(uint16_t code);

// The player count changed: the game lobby window's count, and the 1:1 chat
// offered only while the player sits alone (its window closes otherwise).
void roomPlayerCountChanged(int32_t count);

// Hooks.
void roomMouseMoveHook();
void roomCursorHook();
void roomCloseHook();
// Every tick of the running room.
void roomLeaveIfReserved();
// Ends the room into the program's quit state; 0 (switchScreen's result).
int roomQuit();

// The room's level-icon line "<ID> 님이 나가기 예약을 하셨습니다." (also
// written by the room itself when the player reserves).
void roomAddExitReservedLine(const char* id, uint16_t level);

// No page up: the current key is the hidden page 0 or none at all.
bool roomNoPopupPage();

} // namespace poker
