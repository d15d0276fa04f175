#pragma once
// The generic functions of the game rooms: the chat notice handler, the
// exit-reservation notice, the mouse-move, cursor and close hooks, the leave
// that follows a reservation and the quit. They work on the current room
// binding (room_binding.h); without one they do nothing.
#include "framework2d/net/message_reader.h"
#include "framework2d/widgets/popup.h"
#include "shared2d/room/room_binding.h"

#include <cstddef>

namespace shared2d {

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
// The exit-reservation notice (MsgPokerExitReserved in the poker rooms; the
// other rooms' notice has the same layout).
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
// The close hook asks as the leave button does (roomAskToLeave).
void roomCloseHook();

// The leave button: the leave question while no game holds the player, else
// the reserve question (noting the game it is about), else the note that
// leaving is reserved already. A page already up is not shown afresh.
void roomAskToLeave();
// The reserve question's answer (button 1 yes). A yes while the game it came
// up in still holds the player reserves leaving after that game (the notice
// to the server and the own chat line); a yes after that game ended, the
// next one begun or not, leaves now. Every answer takes the question down.
void roomAnswerReserveQuestion(int button);
// Every tick of the running room.
void roomLeaveIfReserved();
// Ends the room into the program's quit state; 0 (switchScreen's result).
int roomQuit();

// The room's level-icon line "<ID> 님이 나가기 예약을 하셨습니다." (also
// written by the room itself when the player reserves).
void roomAddExitReservedLine(const char* id, uint16_t level);

// The room's popup pages 0-13, the same in every game room but for the two
// texts that name the game (page 1 and the leave question, page 3). 1 when
// all were added.
int roomAddPages(fw2d::Popup& popup, const char* receivingGameUtf8, const char* leaveQuestionUtf8);

// The own information at once (the user information window with the
// player's record), or a request for another user's information with the
// room's wait page up until the reply. `seat` is the user's seat in this
// room, fw2d::userInfoNoSeat for a user from the waiting room's list.
void roomRequestUserInfo(const char* id, uint16_t requestKind, uint16_t target, uint32_t level, uint16_t seat);
// A click on a chat line's sender who is in the waiting room's user list
// asks for that user's information; true when the click was taken.
bool roomChatSenderClick(fw2d::TextView& view);

// No page up: the current key is the hidden page 0 or none at all.
bool roomNoPopupPage();

// ---- the chat line (room_input.cpp) ----

// The chat line's keys: Esc closes the line; Enter opens it, or reads its
// text into `text` (size bytes: cut there, never inside a character) and
// sends it as a room line of the own seat while others sit in the room,
// then empties and closes it. The key is taken.
void roomChatLineKeys(int32_t& open, fw2d::EditBox& edit, char* text, std::size_t size, int32_t playerCount,
                      uint16_t ownSeat);


} // namespace shared2d
