#pragma once
// Everything a 2D client takes at start-up and keeps until the end: the five
// work pools, the six fonts, the button sounds, the popup, the window-button
// sprite, the game-server session with its two message buffers, the data of
// the secondary windows and the waiting room's long-lived widgets.
#include "framework2d/core/min_heap.h"
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/net/packet.h"
#include "framework2d/roomlist/room_list.h"
#include "framework2d/sound/sound.h"
#include "framework2d/views/list_view.h"
#include "framework2d/views/text_view.h"
#include "framework2d/widgets/popup.h"
#include "platform/surface/text.h"

#include <cstdint>

namespace fw2d {

// Pool sizes in bytes.
constexpr uint32_t mainPoolBytes = 2228224;
constexpr uint32_t screenPoolBytes = 131072;
// The image pool's size is the client profile's (imagePoolBytes).
constexpr uint32_t capturePoolBytes = 1638400;
constexpr uint32_t avatarPoolBytes = 1048576;

struct WorkPools {
    WorkPool main;     // everything made at start-up; never reset
    WorkPool screen;   // the current screen's or room's record; reset by each build step
    WorkPool image;    // the current screen's boards and sprites; reset by each build step
    WorkPool capture;  // work memory of a screen capture
    WorkPool avatar;   // avatar part frames; rewound by the avatar cache
};

// The six fonts, face "굴림체", Hangul character set.
struct AppFonts {
    plat::HFONT normal12 = nullptr;  // 12 / 6 / 500: lists and chat
    plat::HFONT bold12 = nullptr;    // 12 / 0 / 700
    plat::HFONT normal14 = nullptr;  // 14 / 7 / 500
    plat::HFONT bold14 = nullptr;    // 14 / 0 / 700
    plat::HFONT normal16 = nullptr;  // 16 / 8 / 500
    plat::HFONT bold16 = nullptr;    // 16 / 0 / 700: the popup
};

struct GameLobbyWindow;
struct SayWindow;
struct UserInfoRecord;

// The records of the user information, game lobby and 1:1 chat windows,
// made in the main pool by the profile's secondaryWindowsInit.
struct SecondaryWindowData {
    GameLobbyWindow* gameLobby = nullptr;
    SayWindow* say = nullptr;
    UserInfoRecord* userInfo = nullptr;
};

// The waiting room's user lists: 9 columns, 200 rows.
constexpr int32_t userListColumns = 9;
constexpr int32_t userListRows = 200;
constexpr int32_t lobbyChatLines = 360;

// Frames of "Sprite\WinButton.spr": the capture button and its hint.
enum : int32_t { WinFrameCapture = 27, WinFrameCaptureHint = 31 };

struct Resources {
    uint16_t clientVersion = 0;
    WorkPools pools;
    AppFonts fonts;
    MinHeap heap;                     // 128 entries, for the hand evaluator
    SoundClip* hoverSound = nullptr;  // buttonHoverSoundFile, from the main pool
    SoundClip* clickSound = nullptr;  // buttonClickSoundFile, from the main pool
    Popup popup;                      // 25 pages; reads the shell's main mouse
    SpriteSet winButton;              // "Sprite\WinButton.spr": scroll arrows, window buttons
    NetSession net;                   // the game-server connection and its buffers
    SecondaryWindowData windows;
    RoomList roomList;                // the channel's rooms
    ListView channelUserList;         // every user of the channel
    ListView waitingUserList;         // the users in the waiting room
    TextView lobbyChat;               // the channel chat
    SoundClip* myOrderSound = nullptr;  // "Sound\myOrder.wav", for the 1:1 chat window
};

// The current shell's resources.
Resources& appResources();
// Shortcuts the screens use.
inline Popup& mainPopup() { return appResources().popup; }
inline NetSession& netSession() { return appResources().net; }
inline WorkPools& workPools() { return appResources().pools; }
inline AppFonts& appFonts() { return appResources().fonts; }

// The sound-on setting: 1 at start, toggled by the channel screen's sound
// button; every sound play asks it.
int soundOnSetting();
void setSoundOnSetting(int on);

// Creates everything in order; 1, or 0 after the failing step's box.
int resourcesInit();
// Frees the pools, deletes the fonts, releases the secondary windows' data; 1.
int resourcesFree();

// For a profile without secondary windows: loads the files their start-up
// names into the pool, with the same boxes; 1, or 0 after its box.
int secondaryWindowFilesCheck(WorkPool& pool);

} // namespace fw2d
