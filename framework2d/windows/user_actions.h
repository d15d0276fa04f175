#pragma once
// The actions that the game lobby window and the user information window
// run on a user picked from the channel's user lists, from a seated face,
// from a chat line's name or from the information window: information
// requests, chat lines with the flood guard, invitations into the player's
// room, 1:1 chat with its checks, finding a user, putting a user out of the
// channel and asking for an expel vote. Notices to the player are local
// lines in (0, 0, 255), in the lobby chat or in the 1:1 chat pane.
#include "framework2d/views/list_view.h"
#include "framework2d/windows/window_records.h"

#include <cstdint>

namespace fw2d {

// User list columns (the waiting room fills them).
enum : int32_t {
    UserListId = 0,
    UserListNumber = 1,
    UserListLevel = 2,
    UserListPlace = 3,
};

// Requests of these actions (offsets from the start of the message).
struct FindUserLayout {
    static constexpr size_t userId = 6;  // 14-byte text, at most 13 bytes
    static constexpr size_t userIdSize = 14;
    static constexpr uint16_t length = 20;
};
struct KickUserLayout {
    static constexpr size_t user = 6;  // u16
    static constexpr uint16_t length = 8;
};

// The room screens' wait page for user information ("플레이어 정보를 받는
// 중입니다.").
constexpr uint32_t roomUserInfoWaitPage = 11;

// ---- the shared lists ----

// The list shown: the waiting users when the waiting-only flag is 1.
ListView& shownUserList();
// False in waiting-only mode while the waiting users' list has no rows:
// list actions then do nothing.
bool shownListUsable();
// The room number (1-based) a place text names: one digit and a blank, or
// two digits; 0 for the waiting room or any other text.
int32_t placeRoomNumber(const char* place);
// In a room (not the waiting room) whose slot holds 2 or more players.
bool placeIsPlaying(const char* place);
// The selected row of the shown list, or -1 (none, or an unusable list).
int32_t selectedShownRow();
// Rebuilds the waiting users' list from the channel's users in the waiting
// room, keeping the selected row when it is still used, and the top row.
void copyWaitingUsers();
// The row of the channel's user list with the ID, or -1.
int32_t channelUserRowById(const char* userId);

// A local notice (CP949). The 1:1 pane takes it when the 1:1 chat window
// exists (and the window is raised), else the lobby chat does. iconLevel < 0:
// no icon.
void noticeToLobbyChat(const char* text, int32_t iconLevel);
void noticeToPrivatePane(const char* text, int32_t iconLevel);

// ---- the actions ----

void showOwnInfo();
// For the selected row of the shown list; the number is the callers'.
void requestUserInfoFromList(uint16_t userNumber);
// The row of the channel's user list with that number, as above.
void requestUserInfo(uint16_t userNumber);
// The flood guard, then MsgChatSend kind 0; 1 when sent, 0 when held back.
int sendChatLine(const char* text);
// A room of `seats` places: when it is full the full notice; otherwise the
// selected user of the shown list is invited when waiting, or told to be
// playing. The player count is the room's, or the game lobby window's.
void inviteIntoRoom(int32_t seats, const RoomSeatTable& room);
void inviteUser();
void inviteUserFive();
void openPrivateChatFromList();
void openPrivateChat(const char* userId);
void requestFindUser(const char* userId);
void kickUser(const char* userId);
void requestExpelVote();
void requestExpelVoteFive();

// The flood guard: at least 2000 ms since the last line when the text is
// the same, 1000 ms otherwise (unsigned difference of clock values).
bool chatFloodGuardPasses(uint32_t now, uint32_t lastTime, const char* lastText, const char* text);

} // namespace fw2d
