/*
 * Feeds key presses in edit controls to their window's handler before the control handles them.
 * editCreateSubclassed installs one of four thin procedures, which differ in the window type they
 * pass to subclassProc; that type indexes both the key target and the replaced procedure in the
 * shared state. A target must be registered there for its handler to run; without one, keys other
 * than Enter and Tab simply go on to the control.
 */
#include "framework2d/input/edit_subclass.h"

#include "platform/window/edit_control.h"
#include "platform/window/virtual_keys.h"

namespace fw2d {
namespace {

plat::LRESULT subclassProc(int32_t type, plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    EditSubclassState& state = editSubclassState();
    if (msg == plat::WM_KEYDOWN) {
        // Copied: the handler may replace the targets (a screen change).
        EditKeyTarget target = state.targets[type];
        if (target.mouse)
            target.mouse->key = static_cast<uint32_t>(wParam);
        if (target.onInput)
            target.onInput();
        // Cleared through the copy, so the MouseState must outlive its handler even when that
        // handler replaces the targets.
        if (type != EditMainWindow && target.mouse)
            target.mouse->key = 0;
    }
    // Both messages are stopped because one Enter press brings a key-down and then a character,
    // and the character codes 13 and 9 equal the two key codes.
    if ((msg == plat::WM_KEYDOWN || msg == plat::WM_CHAR) && (wParam == plat::VK_RETURN || wParam == plat::VK_TAB))
        return 0;
    // Empty until the first control of the type is subclassed, or after a state reset; the
    // platform's edit procedure then takes the message.
    const plat::WndProc& original = state.classProc[type];
    return original ? original(hwnd, msg, wParam, lParam) : plat::editClassProc(hwnd, msg, wParam, lParam);
}

} // namespace

EditSubclassState& editSubclassState()
{
    static EditSubclassState state;
    return state;
}

int editCreateSubclassed(EditBox& box, plat::HWND parent, uintptr_t instance, int32_t x, int32_t y, int32_t width,
                         int32_t height, uint32_t style, int32_t windowType)
{
    if (!editCreate(box, parent, instance, x, y, width, height, style))
        return 0;
    plat::WndProc proc;
    int32_t type = windowType;
    switch (windowType) {
    case EditGameLobbyWindow:
        proc = gameLobbyEditProc;
        break;
    case EditSayWindow:
        proc = sayEditProc;
        break;
    case EditUserInfoWindow:
        proc = userInfoEditProc;
        break;
    default:
        proc = mainEditProc;
        type = EditMainWindow;
        break;
    }
    plat::WndProc original = plat::setWindowProc(box.window, proc);
    if (!editSubclassState().classProc[type])
        editSubclassState().classProc[type] = std::move(original);
    return 1;
}

plat::LRESULT mainEditProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    return subclassProc(EditMainWindow, h, m, w, l);
}

plat::LRESULT gameLobbyEditProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    return subclassProc(EditGameLobbyWindow, h, m, w, l);
}

plat::LRESULT sayEditProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    return subclassProc(EditSayWindow, h, m, w, l);
}

plat::LRESULT userInfoEditProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    return subclassProc(EditUserInfoWindow, h, m, w, l);
}

} // namespace fw2d
