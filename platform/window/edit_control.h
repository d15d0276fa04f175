#pragma once
// Single-line edit controls: children of a window, made hidden, holding
// CP949 text. Every key press is first offered to the control's procedure
// as WM_KEYDOWN and then as WM_CHAR; the control acts on the key only when
// the procedure passes both on to editClassProc. Subclassing (setWindowProc)
// therefore sees each key before the control does and can swallow it.
// Text from input methods (Korean composition) goes straight to the control.
#include "platform/window/messages.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Window styles the programs pass for edit controls.
enum : uint32_t {
    ES_PASSWORD = 0x0020,
    ES_AUTOHSCROLL = 0x0080,
    WS_BORDER = 0x00800000,
    WS_VISIBLE = 0x10000000,
    WS_CHILD = 0x40000000,
};

// Creates the control in the parent's client area, hidden unless the style
// has WS_VISIBLE, frameless unless it has WS_BORDER, with password echo for
// ES_PASSWORD. 0 when the parent is unknown.
HWND createEdit(HWND parent, int x, int y, int width, int height, uint32_t style);

// The edit class's own procedure: passes key and character messages on to
// the control; everything else is answered with 0.
LRESULT editClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The most CP949 bytes the control holds (0 = no limit). Typing, pasting or
// composing that would go past it is refused.
bool setEditLimit(HWND edit, std::size_t bytes);

// A logical font: face name (UTF-8), character height in pixels, weight
// (400 normal, 700 bold). Text is drawn without antialiasing.
struct FontSpec {
    std::string face;
    int pixelHeight = 12;
    int weight = 400;
};
bool setEditFont(HWND edit, const FontSpec& font);

// Selects the whole text, so that the next typed character replaces it.
bool selectAllEditText(HWND edit);

bool isEditControl(HWND hwnd);

} // namespace plat
