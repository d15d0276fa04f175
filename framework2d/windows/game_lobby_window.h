#pragma once
// The game lobby window: the waiting room beside a room screen. It draws
// the shared room list, user lists and lobby chat into its own buffer and
// reads them with its own mouse while it exists; closing it gives them the
// main window's mouse back.
#include "framework2d/core/work_pool.h"
#include "framework2d/windows/window_records.h"

namespace fw2d {

// Its boards are the client's (GameLobbyVariant in the window links).
int gameLobbyInit(WorkPool& pool);
void gameLobbyRelease();
void gameLobbyOnCreate(plat::HWND hwnd);
void gameLobbyOnClose();
void gameLobbyOnTimer();
void gameLobbyPaint();
void gameLobbyDrawMyInfo();
void gameLobbyOpen();
void gameLobbyOnInput();
void gameLobbySetCursor();
void gameLobbyClose();
bool gameLobbyExists();

// The mouse every shared widget reads (lists with their bars, the lobby
// chat with its bar, the room list).
void bindSharedWidgetsMouse(MouseState* mouse);

} // namespace fw2d
