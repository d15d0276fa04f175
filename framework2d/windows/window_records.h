#pragma once
// The records of the three secondary windows: the game lobby window (the
// waiting room's lists seen from a room), the 1:1 chat window and the user
// information window. Each is made once at start-up in the main pool and
// lives for the whole run; a window itself exists from its creator to its
// WM_CLOSE. The shell's resources hold the pointers, so a fresh shell has
// none.
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/player/player_record.h"
#include "framework2d/shell/resources.h"
#include "framework2d/views/text_view.h"
#include "framework2d/widgets/sprite_button.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>

namespace fw2d {

// A rectangle with inclusive edges, as the layouts give them.
struct Area {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// What every secondary window has besides its own fields.
struct SecondaryWindow {
    plat::HWND hwnd = 0;  // 0 while the window does not exist
    int32_t width = 0;    // client size
    int32_t height = 0;
    int classRegistered = 0;
    MouseState mouse;     // its key field is the window's last key
    OffscreenBuffer buffer;
    int painting = 0;     // a paint is in progress
};

constexpr uint32_t windowTimerId = 0;
// Virtual-key codes the windows act on.
constexpr uint32_t keyEnter = 13;
constexpr uint32_t keyF5 = 116;
constexpr uint32_t windowTimerMs = 250;
// Text read from a chat control: 127 characters and the NUL.
constexpr std::size_t windowChatLineSize = 128;

// ---- game lobby window ----

constexpr int32_t gameLobbyWidth = 788;
constexpr int32_t gameLobbyHeight = 572;

struct GameLobbyWindow {
    SecondaryWindow window;
    SpriteSet sprite;   // "Sprite\gameLoby.spr"
    BoardImage board;   // its pixels stay in the main pool; reloaded on creation
    int32_t playerCount = 0;  // players in the player's room; the room screens store it
    Area avatar{593, 8, 648, 72};
    Area idLine{655, 6, 783, 17};
    Area infoLines[4] = {{655, 22, 783, 33}, {655, 36, 783, 47}, {655, 50, 783, 61}, {655, 64, 783, 75}};
    Area badge{659, 10, 674, 25};
    Area classCaption{556, 81, 780, 102};
    Area channelLine{556, 81, 780, 102};
    Area countLine{556, 103, 780, 124};
    Area myInfo{589, 5, 784, 77};
    SpriteButton userInfo;
    SpriteButton privateChat;
    SpriteButton invite;
    SpriteButton close;
    SpriteButton toWide;
    SpriteButton toNormal;
    SpriteButton tabAll;
    SpriteButton tabWaiting;
    SpriteButton capture;  // made when the window is created
    char chatLine[windowChatLineSize] = {};
    EditBox chatEdit;      // made when the window is created
};

// ---- 1:1 chat window ----

constexpr int32_t sayWindowWidth = 380;
constexpr int32_t sayWindowHeight = 252;
constexpr int32_t sayPaneLines = 360;

struct SayWindow {
    SecondaryWindow window;
    BoardImage board;  // "Image\sayboard.img"
    char chatLine[windowChatLineSize] = {};
    Area stateLine{79, 204, 370, 217};
    char partner[playerNameSize] = {};
    TextView pane;
    SpriteButton capture;  // made when the window is created
    EditBox chatEdit;      // made when the window is created
};

// ---- user information window ----

constexpr int32_t userInfoWidth = 252;
constexpr int32_t userInfoHeight = 360;
constexpr uint16_t userInfoNoSeat = 0xFFFF;
constexpr uint32_t findIntervalMs = 5000;
constexpr std::size_t findTextSize = 30;   // 29 characters and the NUL
constexpr std::size_t searchedIdSize = 20;
constexpr std::size_t findResultSize = 256;

struct UserInfoRecord {
    char shownId[playerNameSize] = {};  // equal to the own ID: the own information
    char name[playerNameSize] = {};
    uint32_t age = 0;
    uint32_t level = 0;
    uint32_t sex = 0;
    uint16_t bodyType = 0;
    uint16_t face = 0;
    uint16_t hair = 0;
    uint16_t clothes = 0;
    uint16_t pants = 0;
    uint16_t accessory = 0;
    uint32_t games = 0;
    uint32_t wins = 0;
    uint64_t money = 0;
    char profile[playerProfileSize] = {};
    uint32_t guildRank = 0;
    char guildName[guildNameSize] = {};
    SpriteSet sprite;  // "Sprite\userinfo.spr"
    char requestedId[playerNameSize] = {};
    uint32_t requestedLevel = 0;
    uint16_t seat = userInfoNoSeat;
    uint32_t expelOffer = 0;        // the expel-vote button is shown and active at 1
    uint32_t privateChatOffer = 1;  // the 1:1 button at 1
    SpriteButton expelVote;
    SpriteButton privateChat;
    SpriteButton putOut;
    SpriteButton find;
    char findText[findTextSize] = {};
    uint32_t findPending = 0;
    char searchedId[searchedIdSize] = {};
    char findResult[findResultSize] = {};
    uint32_t lastFindTime = 0;
    EditBox findEdit;  // made when the window is created
    SecondaryWindow window;
};

// The records; null before the start-up made them.
inline GameLobbyWindow* gameLobbyWindow() { return appResources().windows.gameLobby; }
inline SayWindow* sayWindow() { return appResources().windows.say; }
inline UserInfoRecord* userInfoRecord() { return appResources().windows.userInfo; }

// A record made in a pool (aligned, constructed); null when the pool is
// full. Its destructor is run by the window's release at shutdown.
template <typename T>
T* poolNewRecord(WorkPool& pool)
{
    void* p = poolAllocAligned(pool, sizeof(T), alignof(T) < 8 ? 8 : alignof(T));
    return p ? new (p) T{} : nullptr;
}

// What the actions need of the room the player sits in; the room screens
// fill these in. Unset: no players and no occupied seat.
struct RoomSeatTable {
    std::function<int32_t()> playerCount;
    std::function<bool(uint16_t seat)> seatOccupied;
};

struct WindowLinks {
    // The screen states of the six-seat and the five-seat room (poker: 2, 3).
    uint32_t sixSeatRoomState = 2;
    uint32_t fiveSeatRoomState = 3;
    RoomSeatTable sixSeatRoom;
    RoomSeatTable fiveSeatRoom;
};

WindowLinks& windowLinks();
// Installs fresh links for its lifetime and puts the earlier ones back.
class ScopedWindowLinks {
public:
    ScopedWindowLinks();
    ~ScopedWindowLinks();
    ScopedWindowLinks(const ScopedWindowLinks&) = delete;
    ScopedWindowLinks& operator=(const ScopedWindowLinks&) = delete;
    WindowLinks* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<WindowLinks> mine_;
    WindowLinks* earlier_;
};

} // namespace fw2d
