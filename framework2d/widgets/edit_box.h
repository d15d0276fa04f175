#pragma once
// EditBox: a hidden single-line edit control, child of a window, that a
// screen places over a drawn input field. The screens show, place and focus
// it themselves; these operations make it, read and write its CP949 text and
// drop it.
#include "platform/window/edit_control.h"
#include "platform/window/messages.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

struct EditBox {
    plat::HWND window = 0;   // 0 when not created
    plat::HWND parent = 0;
    uintptr_t instance = 0;  // kept for the callers; the layer needs none
    int32_t x = 0;
    int32_t y = 0;
};

// Destroys an earlier control of the box, creates a child edit control (the
// style plus child style, no text) at that place, hides it and keeps parent,
// instance, x and y. 1, or 0 when the control cannot be made.
int editCreate(EditBox& box, plat::HWND parent, uintptr_t instance, int32_t x, int32_t y, int32_t width,
               int32_t height, uint32_t style);

// Copies the text, at most size - 1 bytes (never splitting a double-byte
// character) and a NUL. 0 when the box has no control (the buffer then
// holds an empty text when size > 0).
int editGetText(const EditBox& box, char* buffer, std::size_t size);
// Sets the text when a control exists; 1, or 0 without one.
int editSetText(EditBox& box, const char* text);
// Destroys the control and forgets control and parent; 0 when there was none.
int editDestroy(EditBox& box);
// Hides the control; 0 without one.
int editHide(EditBox& box);
// Gives the control the font (no redraw); 0 without one.
int editSetFont(EditBox& box, const plat::FontSpec& font);

} // namespace fw2d
