#pragma once
// The puzzle clients' versions of the framework's screens and windows, one
// set for both games: what sets them apart from the framework is data (the
// variants of the login, channel and waiting-room screens and of the three
// windows), and what sets the two games apart is their names, files and two
// habits, in each game's descriptor. The channel screen and the game lobby
// window's own panel are the Go-Stop client's.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/player/money_class.h"
#include "framework2d/windows/window_records.h"

#include <cstdint>

namespace puzzle {

// The room screen's state in both clients.
constexpr uint32_t puzzleRoomState = 2;

// What the screens of one puzzle game name and do their own way.
struct PuzzleProgram {
    const char* program;         // "beadfall"
    const char* titleUtf8;       // the main window's
    const char* quitQuestionUtf8;
    const char* roomMemoryTextUtf8;
    uint16_t clientVersion;
    // The game lobby window's boards (one file under the names the window
    // gives it in different places) and their failure texts.
    const char* lobbyBoardFile;
    const char* lobbyWideBoardFile;
    const char* lobbyCaptureBoardFile;
    const char* lobbyBoardFailTextUtf8;
    const char* lobbyWideBoardFailTextUtf8;
    // The marble client numbers its start-up's out-of-memory texts.
    bool numberedMemoryTexts;
    // The column client's user information window takes its own key presses.
    bool userInfoKeysFromWindow;
};
const PuzzleProgram& beadfallGame();
const PuzzleProgram& hexaGame();

// pzLevelNames with the money classes of both clients: the Go-Stop bounds.
inline const fw2d::MoneyClassProfile& pzLevelNames() { return fw2d::puzzleMoneyClasses(); }
// pzChannelClassNames: "평민방" .. "자유방" of the puzzle clients.
const fw2d::ChannelClassNames& pzChannelClassNames();

// The login pages that differ from the framework's numbers.
constexpr uint32_t pzLoginPageWrongVersion = 13;
constexpr uint32_t pzLoginPageNoChannel = 14;

// The login (pzLoginScreenInit, pzLoginRun): no age page, the version page
// 13 and the no-channel page 14; no event result taken. Its click hook
// (pzLoginOnClick) is the framework's: every refusal page closes into the
// quit, page 7 asks, and there is no page 15 to answer.
const fw2d::LoginVariant& puzzleLoginVariant();

// The channel screen (pzChannelScreenInit, pzChannelHandleMessages) on the
// Go-Stop one: the puzzle class names, and the 1:1-chat offer cleared on
// entry.
const fw2d::ChannelVariant& puzzleChannelVariant();

// The waiting room (pzLobbyScreenInit, pzLobbyScreenDraw,
// pzLobbyHandleMessages, pzLobbyOnClick): rooms for 2, 4 or 6 players, the
// expelled-by-vote page, no page 21, the chat field and scroll bars moved
// right. The room icons' messages come with the puzzle room list.
const fw2d::LobbyVariant& puzzleLobbyVariant();

// The three windows (pzGameLobbyInit, pzGameLobbyOnCreate,
// pzGameLobbyOnInput, pzGameLobbySetCursor; pzUserInfoDrawOwn,
// pzUserInfoDrawOther, pzUserInfoOnInput, hexaUserInfoWndProc;
// pzSayWindowInit) of a game.
fw2d::GameLobbyVariant puzzleGameLobbyVariant(const PuzzleProgram& game);
fw2d::UserInfoVariant puzzleUserInfoVariant(const PuzzleProgram& game);
fw2d::SayWindowVariant puzzleSayWindowVariant(const PuzzleProgram& game);

} // namespace puzzle
