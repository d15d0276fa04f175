#pragma once
// The Go-Stop client's versions of the framework's screens and windows.
// Most of what sets them apart is data: the variants of the login, channel
// and waiting-room screens and of the game lobby, user information and 1:1
// chat windows, which the framework's screens run as they run their own.
// What is behaviour has a function of its own here (gsInviteUser, and
// gsGameLobbyDrawMyInfo, which the puzzle clients share, in
// shared2d/screens/my_info_panel.h).
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/windows/window_records.h"

#include <cstdint>

namespace gostop {

// The Go-Stop client's screen states and version.
constexpr uint32_t goStopRoomState = 2;
constexpr uint16_t goStopClientVersion = 290;

// The login (gsLoginScreenInit, gsLoginRun): the framework's pages with a
// larger page 6 for an ID that is logged in already; the accepted record
// carries no event result.
const fw2d::LoginVariant& goStopLoginVariant();

// The channel screen (gsChannelScreenInit): no event pages, and the 1:1-chat
// offer kept on entry. Its click hook and message loop (gsChannelOnClick,
// gsChannelHandleMessages) are the framework's under this variant: with no
// event page made none is answered or revealed, and the quit and
// waiting-room states come from the client's profile (5 and 4 here, 6 and 5
// in the puzzle clients, whose channel variants are made alike).
const fw2d::ChannelVariant& goStopChannelVariant();

// The waiting room (gsLobbyScreenInit, gsLobbyScreenDraw,
// gsLobbyHandleMessages, gsLobbyOnClick): one room size (three seats, no
// choice on the make-room form, MsgRoomMake without seats), the invitation
// on page 18, no pages 18, 20 and 21 of the framework, its own answers to
// enter results and notices, fields, frames and scroll bars.
const fw2d::LobbyVariant& goStopLobbyVariant();

// The game lobby window (gsGameLobbyInit, gsGameLobbyOnCreate,
// gsGameLobbyOnInput, gsGameLobbySetCursor): the Go-Stop boards, the layout
// button one pixel right, the player's panel by gsGameLobbyDrawMyInfo and
// the invite button by gsInviteUser.
fw2d::GameLobbyVariant goStopGameLobbyVariant();
// The user information window (gsUserInfoInit, gsUserInfoDrawOther,
// gsUserInfoOnInput, gsUserInfoOnTimer): no expel vote, the money and
// record lines of another user at y 137 and 158.
fw2d::UserInfoVariant goStopUserInfoVariant();

// The invite button of the game lobby window: with only the waiting users
// listed, nothing without a selected row; a room of three players is full;
// otherwise the framework's invitation of the selected user.
void gsInviteUser();

} // namespace gostop
