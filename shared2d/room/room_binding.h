#pragma once
// What the generic room functions need of a game room. The poker rooms, the
// Go-Stop room and the puzzle rooms each keep their own record; each binds
// the fields and seat look-ups these functions use here when it is built,
// and the functions (installed as the framework's hooks, which take no
// arguments) work on the current binding. The secondary windows (user
// information, 1:1 chat, game lobby) and the waiting room's list updates are
// reached through links, so the rooms do not depend on those windows' code.
#include "framework2d/input/edit_box.h"
#include "framework2d/net/message_reader.h"
#include "framework2d/views/text_view.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace shared2d {

struct RoomRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

inline bool rectContains(const RoomRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The room's own popup pages that the generic functions show.
struct RoomPages {
    uint32_t none = 0;             // the hidden page: no page up
    uint32_t leaveQuestion = 3;    // "포커 게임에서 나가시겠습니까?"
    uint32_t reserveQuestion = 4;  // "나가기 예약을 하시겠습니까?"
    uint32_t alreadyReserved = 8;  // "이미 나가기 예약이 돼있습니다."
    uint32_t waitServer = 9;       // "서버 정보를 받고 있습니다."
    uint32_t systemText = 10;      // "시스템 메시지 입니다."
    uint32_t receivingPlayer = 11; // "플레이어 정보를 받는 중입니다."
};

struct RoomBinding {
    fw2d::TextView* chatView = nullptr;
    // A second pane with a scroll bar of its own (the help and result
    // lines of a room that keeps them apart from the chat); none by default.
    fw2d::TextView* infoPanel = nullptr;
    fw2d::EditBox* chatEdit = nullptr;
    uint16_t* exitReserved = nullptr;
    uint16_t* inGame = nullptr;
    int32_t* leaveSent = nullptr;
    // Games begun in the room (counted at each deal) and the one during
    // which the reserve question came up: a yes that comes after that game
    // ended leaves at once. Without them the question counts for the game
    // that runs when it is answered.
    const uint32_t* gamesStarted = nullptr;
    uint32_t* reserveAskedIn = nullptr;
    const uint16_t* ownSeat = nullptr;     // 0xFFFF: none
    const int32_t* playerCount = nullptr;  // the own player included
    int32_t seatCount = 6;
    // Seat look-ups by seat number (0 .. seatCount - 1).
    std::function<bool(int32_t)> seatOccupied;
    std::function<const char*(int32_t)> seatId;      // CP949
    std::function<uint16_t(int32_t)> seatLevel;      // frame of the level badge
    // The seat area of a place (places count from the own seat).
    std::function<RoomRect(int32_t)> seatArea;
    // Draws and presents the whole room at once.
    std::function<void()> draw;
    RoomPages pages;
};

// The secondary windows and the waiting room's lists as far as the rooms use
// them. The flags stand for the user information window's fields until that
// window is built; an unset function does nothing.
struct RoomWindowLinks {
    int expelOffer = 0;        // the user information window offers an expel vote
    int privateChatOffer = 1;  // ... and a 1:1 chat
    int32_t gameLobbyPlayerCount = 0;
    // Opens or raises the 1:1 chat window; when it was not open, the partner
    // becomes the given ID first. Its text pane, or null.
    std::function<fw2d::TextView*(const char* partnerId)> sayWindowOpen;
    std::function<void()> sayWindowClose;
    // A user information, 1:1 chat or game lobby window exists (the room's
    // chat line then leaves the keyboard to it).
    std::function<bool()> secondaryWindowOpen;
    // The 1:1 chat window's text pane while the window is open, else null.
    std::function<fw2d::TextView*()> sayWindowPane;
    // The ID the user information window shows (CP949), or null.
    std::function<const char*()> userInfoShownId;
    // The seat of the user it shows, 0xFFFF when not in this room.
    std::function<uint16_t()> userInfoShownSeat;
    std::function<void()> userInfoClose;
    std::function<void()> userInfoOpen;
    // MsgUserInfoReply: fills the window and the user's class column.
    std::function<void(const fw2d::MessageReader&)> userInfoFill;
    // MsgFindUserReply: status, channel group, channel, room.
    std::function<void(uint16_t, uint16_t, uint16_t, uint16_t)> showFindUserReply;
};

struct RoomCommonContext {
    RoomBinding* room = nullptr;  // the running room, null outside one
    RoomWindowLinks windows;
};

RoomCommonContext& roomCommonContext();
inline RoomBinding* currentRoom() { return roomCommonContext().room; }
inline RoomWindowLinks& roomWindows() { return roomCommonContext().windows; }

// A fresh context for its lifetime (tests).
class ScopedRoomCommonContext {
public:
    ScopedRoomCommonContext();
    ~ScopedRoomCommonContext();
    ScopedRoomCommonContext(const ScopedRoomCommonContext&) = delete;
    ScopedRoomCommonContext& operator=(const ScopedRoomCommonContext&) = delete;
    RoomCommonContext* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<RoomCommonContext> mine_;
    RoomCommonContext* earlier_;
};

// The seat at a place and the place of a seat, counted from the own seat
// (no own seat counts from seat 0); both always within 0 .. seatCount - 1.
int32_t seatAtPlace(uint16_t ownSeat, int32_t place, int32_t seatCount);
int32_t placeOfSeat(uint16_t ownSeat, int32_t seat, int32_t seatCount);

} // namespace shared2d
