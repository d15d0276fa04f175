#pragma once
// The hidden EDIT child windows the screens place over their drawn input
// fields. The box keeps the control's handle, its parent, the instance and
// where it was made; every operation on a box without a control does nothing.
// These live beside the subclassing, which needs them, so that the widgets
// built on the mouse state can use both.
#include "platform/window/edit_control.h"
#include "platform/window/messages.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

struct EditBox {
    plat::HWND window = 0;  // 0 when not created
    plat::HWND parent = 0;
    uintptr_t instance = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Destroys an earlier control of the box, then makes a hidden child EDIT
// control (style as given, e.g. plat::ES_PASSWORD) at that place, without
// text. 1, or 0 when the control cannot be made.
int editCreate(EditBox& box, plat::HWND parent, uintptr_t instance, int32_t x, int32_t y, int32_t width,
               int32_t height, uint32_t style);
// Copies the text (CP949) into buffer: at most size - 1 bytes, never half a
// character, then a NUL. The bytes copied; 0 when the box has no control.
std::size_t editGetText(const EditBox& box, char* buffer, std::size_t size);
// Sets the text (CP949, NUL-terminated) when the box has a control.
void editSetText(const EditBox& box, const char* text);
// Destroys the control and forgets it and its parent; 0 when there was none.
int editDestroy(EditBox& box);
void editHide(const EditBox& box);
void editSetFont(const EditBox& box, const plat::FontSpec& font);
// Selects all the text of the control, so that typing replaces it.
void editSelectAll(const EditBox& box);

} // namespace fw2d
