#pragma once
// The 1:1 chat window: a private conversation with one partner of the
// channel. Its pane collects whispers, 1:1 texts and the refusals of the
// 1:1 checks; its chat line sends private lines while the partner can be
// reached. It stays open across screens.
#include "framework2d/core/work_pool.h"
#include "framework2d/windows/window_records.h"

#include <cstdint>

namespace fw2d {

constexpr const char* sayBoardFile = "Image\\sayboard.img";
constexpr const char* sayCaptureBoardFile = "Image\\sayBoard.img";

// The record from the pool (board, buffer, pane with its bar and icons);
// 1, or 0 after its box.
int sayWindowInit(WorkPool& pool);
void sayWindowRelease();
void sayWindowOnCreate(plat::HWND hwnd);
void sayWindowOnClose();
void sayWindowOnTimer();
void sayWindowPaint();
// Raises and repaints an existing window, or creates it and plays the
// 1:1 sound.
void sayWindowOpen();
void sayWindowOnInput();
void sayWindowSetCursor();
void sayWindowClose();
bool sayWindowExists();

// Why a private line cannot go to the partner now; SayReachable when it can.
enum class SayState { Reachable, WhispersRefused, PartnerAbsent, PartnerPlaying };
SayState sayWindowState();

} // namespace fw2d
