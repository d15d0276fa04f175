#pragma once
// Subclassed EDIT controls: every key press in a control reaches the input
// handler of the screen or window it belongs to before the control sees it,
// and Enter and Tab never reach the control at all (a chat line sends on
// Enter and inserts nothing).
#include "framework2d/input/edit_box.h"
#include "framework2d/input/mouse_state.h"
#include "platform/window/messages.h"

#include <array>
#include <functional>

namespace fw2d {

// Window types of editCreateSubclassed; any other value means the main window.
enum : int32_t { EditMainWindow = 0, EditGameLobbyWindow = 1, EditSayWindow = 2, EditUserInfoWindow = 3 };

// Where the key presses of one window type's controls go: the key is stored
// in `mouse->key`, then `onInput` runs. For the main window that record is
// the shell's main mouse state, whose key is the shell's last key, and
// `onInput` is the click-hook call, which consumes the key; for the other
// windows it is the window's own state and input handler, and the key is
// cleared again after the handler.
struct EditKeyTarget {
    MouseState* mouse = nullptr;
    std::function<void()> onInput;
};

struct EditSubclassState {
    std::array<EditKeyTarget, 4> targets;  // by window type
    // The edit class's own procedure that subclassing replaced, kept once per
    // window type (it is the same for every control of the type).
    std::array<plat::WndProc, 4> classProc;
};

// The one record of the program; tests make it fresh with `editSubclassState() = {}`.
EditSubclassState& editSubclassState();

// editCreate, then the control is subclassed with the procedure of the
// window type. 1, or 0 when the control cannot be made.
int editCreateSubclassed(EditBox& box, plat::HWND parent, uintptr_t instance, int32_t x, int32_t y, int32_t width,
                         int32_t height, uint32_t style, int32_t windowType);

plat::LRESULT mainEditProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT gameLobbyEditProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT sayEditProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT userInfoEditProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

} // namespace fw2d
