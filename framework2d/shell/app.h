#pragma once
// The program of a 2D client: entry, main window, start-up and shutdown of
// the shared services, and the 71 ms tick.
#include "framework2d/shell/client_profile.h"
#include "platform/window/messages.h"

#include <cstdint>

namespace fw2d {

// The program entry of every 2D client's main: refuses a second client
// (box "경고" / "Velkor 게임이 이미 실행 중입니다"), creates the main
// window, runs appInit and the message loop. The exit code of the loop, or
// 0 when the start-up failed. The profile must outlive the call.
int clientMain(int argc, char** argv, const ClientProfile& profile);

// clientMain without the message loop, for the headless driver: 1 once the
// client runs (its tick timer may be stopped by the caller), 0 when the
// start-up failed (everything made so far is released). The arguments are
// wiped once parsed, as in clientMain.
int clientStart(int argc, char** argv, const ClientProfile& profile);
// Closes a client that clientStart left running without its loop: the
// window is destroyed and appShutdown has run.
void clientStop();

// Registers and creates the main window (title from the profile, fixed
// client size, centred), shows it and paints the splash; 1, or 0.
int createMainWindow(uintptr_t instance, int showCommand, const char* className, int32_t clientWidth,
                     int32_t clientHeight);
plat::LRESULT mainWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

// Starts every shared service in order; 1, or 0 at the first failure.
int appInit();
// Stops the sound thread and releases everything appInit made; 1.
int appShutdown();
// One tick of the current ScreenState; returns at once while a tick runs.
void appTick();

} // namespace fw2d
