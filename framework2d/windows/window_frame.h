#pragma once
// The frame of the secondary windows: their creators (class registered on
// the first call, a top-level window without owner placed at a fixed offset
// from the screen's centre, shown and updated) and their window procedures,
// which turn window messages into calls of each window's handlers. Every
// message then goes to the default procedure, so WM_CLOSE destroys the
// window after its handler.
#include "framework2d/windows/window_records.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

#include <cstdint>

namespace fw2d {

// Placement offsets of the client area from the centred position.
struct WindowOffset {
    int32_t x;
    int32_t y;
};
inline constexpr WindowOffset gameLobbyOffset{120, 80};
inline constexpr WindowOffset sayWindowOffset{-220, -140};
inline constexpr WindowOffset userInfoOffset{280, -100};

// Class name (CP949, also the title), client width and height; 1, or 0 when
// the window cannot be made.
int createGameLobbyWindow(const char* className, int32_t width, int32_t height);
int createSayWindow(const char* className, int32_t width, int32_t height);
int createUserInfoWindow(const char* className, int32_t width, int32_t height);

plat::LRESULT gameLobbyWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT sayWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT userInfoWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

// Helpers the windows share.
// True while the window exists.
inline bool windowExists(const SecondaryWindow& w) { return w.hwnd != 0; }
// At shutdown: destroys a window record's open window and ends the record,
// which lives in the main pool and so is never freed singly.
template <typename Record>
void releaseWindowRecord(Record*& slot)
{
    if (!slot)
        return;
    if (slot->window.hwnd)
        plat::destroyWindow(slot->window.hwnd);
    slot->~Record();
    slot = nullptr;
}
// Forgets the button events, the double-click marks and the key.
void clearWindowClicks(MouseState& mouse);
// The hand cursor while the window is in front and `hand` holds, else the arrow.
void setWindowCursor(const SecondaryWindow& w, bool hand);
// The window becomes the draw target and a drawing pass begins; ends it,
// shows the buffer in the window and gives the target back to the main
// buffer.
void windowDrawBegin(SecondaryWindow& w);
void windowDrawEnd(SecondaryWindow& w);

} // namespace fw2d
