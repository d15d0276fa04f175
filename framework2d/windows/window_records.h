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
#include "framework2d/lobby/lobby_screen.h"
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
    // Told when an expel-vote request went out (a room that counts them).
    std::function<void()> expelVoteSent;
};

// A client's game lobby window: its boards and their failure texts (UTF-8),
// the places that move, the player's panel and the invite button.
struct GameLobbyVariant {
    const char* startBoardFile = "Image\\pokerlobyboard.img";  // loaded at start-up
    const char* boardFile = "Image\\pokerLobyboard.img";       // the normal layout
    const char* wideBoardFile = "Image\\pokerLobyWideboard.img";
    const char* captureBoardFile = "Image\\pokerLobyBoard.img";  // named in screen captures
    const char* startFailTextUtf8 = "Image\\pokerlobyboard.img 데이터파일이 없거나 손상 돼었습니다.";
    const char* boardFailTextUtf8 = "Image\\pokerlobyboard.img 데이터파일이 없거나 손상 돼었습니다.";
    const char* wideBoardFailTextUtf8 = "Image\\pokerlobyWideboard.img 데이터파일이 없거나 손상 돼었습니다.";
    Area layoutButton{513, 548, 526, 561};
    LobbyEditPlace chatEdit{16, 549, 486, 13};
    // What the layout button changes of the shared chat pane and room list.
    const LobbyLayout* normalLayout = &lobbyNormalLayout();
    const LobbyLayout* wideLayout = &lobbyWideLayout();
    // The waiting users' list is rebuilt on every mouse move while it is shown.
    bool refreshWaitingOnMove = false;
    // The player's panel; unset: gameLobbyDrawMyInfo.
    std::function<void()> drawMyInfo;
    // The invite button; unset: the six-seat room's or the five-seat room's
    // invitation by the screen state.
    std::function<void()> invite;
};

// A client's user information window.
struct UserInfoVariant {
    // The expel-vote button and its offer.
    bool expelVote = true;
    // Tops of the money and record lines of another user's page.
    int32_t otherMoneyTop = 144;
    int32_t otherRecordTop = 165;
    // The guild line without a guild, and behind the guild name of a member
    // (ranks above 1 but 8 and 9), UTF-8.
    const char* noGuildUtf8 = "길드: 없음";
    const char* memberSuffixUtf8 = " ";
    // Key presses in the window itself reach its input, not only those of
    // its find control.
    bool keysFromWindow = false;
};

// A client's 1:1 chat window: its two out-of-memory texts (UTF-8).
struct SayWindowVariant {
    const char* recordMemoryTextUtf8 = "작업용 메모리가 모자랍니다.";
    const char* paneMemoryTextUtf8 = "작업용 메모리가 모자랍니다.";
};

struct WindowLinks {
    // The screen states of the six-seat and the five-seat room (poker: 2, 3);
    // a client with one room names no five-seat state.
    uint32_t sixSeatRoomState = 2;
    uint32_t fiveSeatRoomState = 3;
    RoomSeatTable sixSeatRoom;
    RoomSeatTable fiveSeatRoom;
    // The client's variants of the three windows.
    GameLobbyVariant gameLobby;
    UserInfoVariant userInfo;
    SayWindowVariant say;
};

// A screen state that no client has.
constexpr uint32_t noScreenState = 0xFFFFFFFFu;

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
