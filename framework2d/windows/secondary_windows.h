#pragma once
// The start-up and shutdown of the three secondary windows as a client
// profile names them, and the links of the channel screen to them.
#include "framework2d/core/work_pool.h"
#include "framework2d/shell/client_profile.h"

namespace fw2d {

// userInfoInit, gameLobbyInit and sayWindowInit in that order (1, or 0
// after the failing one's box); then the channel and waiting-room screens'
// links.
int secondaryWindowsInit(WorkPool& pool);
// Closes the windows and drops their records' resources.
void secondaryWindowsRelease();
// The profile runs the windows' start-up and shutdown.
void useSecondaryWindows(ClientProfile& profile);
// The channel screen's links: the find reply, the own information, the
// 1:1 window closed on entry, the information window for a user ID.
void linkChannelScreen();
// The waiting room's links: the information window (own information, the
// reply, the offers on entry, the find reply), the game lobby window closed
// on entry, the 1:1 window and its pane, and the capture of the back buffer.
void linkLobbyScreen();

} // namespace fw2d
