/*
 * Manages the current display record: makes and drops the back buffer, makes offscreen buffers and
 * chooses the surface that is drawn on. The current record comes from display(), which returns the
 * one a ScopedDisplay installed or else a default made on first use. The draw target copies a
 * buffer's pointers and sizes, so it must be selected again once that buffer is made anew or
 * released.
 */
#include "framework2d/gfx/display.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <cstring>

namespace fw2d {

namespace {

Display& defaultDisplay()
{
    static Display* instance = new Display;  // lives for the whole program
    return *instance;
}

Display* current = nullptr;

// Checks the width and makes the surface; the error boxes are the caller's
// only notice of a failure.
int makeSurface(plat::Surface& bitmap, int32_t width, int32_t height)
{
    if (width % 4 != 0) {
        plat::messageBox(0, plat::cp949("가로 크기를 4의 배수로 하십시오."), "ERROR", plat::MB_OK);
        return 0;
    }
    if (!bitmap.create(width, height)) {
        plat::messageBox(0, plat::cp949("비트맵 이미지 생성에 실패 했습니다."), "ERROR", plat::MB_OK);
        return 0;
    }
    return 1;
}

} // namespace

Display& display() { return current ? *current : defaultDisplay(); }

void displayReset()
{
    Display& d = display();
    // The assignment below goes in member order and would replace back before text, so the text
    // state is emptied separately.
    d.text = TextState{};  // close a pass before its surface goes
    d = Display{};
}

ScopedDisplay::ScopedDisplay() : mine_(std::make_unique<Display>()), earlier_(current) { current = mine_.get(); }

// Put back before mine_ is destroyed, so current does not point at a dead record; nested scopes
// must end in reverse order.
ScopedDisplay::~ScopedDisplay() { current = earlier_; }

int displayInit(plat::HWND window, int32_t width, int32_t height, int32_t mode)
{
    Display& d = display();
    d.mode = mode;
    d.window = window;
    // Made in a local first, so a failure leaves the earlier back buffer in place.
    plat::Surface bitmap;
    if (!makeSurface(bitmap, width, height))
        return 0;
    d.text = TextState{};  // a pass cannot outlive the surface it draws on
    d.back.window = window;
    d.back.width = width;
    d.back.height = height;
    d.back.bitmap = std::move(bitmap);
    // Asked from the bitmap that owns the surface after the move.
    d.back.pixels = d.back.bitmap.pixels();
    buildBlendTables(d.blend);
    clearBackBuffer();
    // Comes after the fields of back are set, because the target copies them.
    selectMainTarget();
    return 1;
}

int displayRelease()
{
    Display& d = display();
    // A target on an offscreen buffer stays selected, and its text state is kept.
    if (d.target.bitmap == &d.back.bitmap) {
        d.text = TextState{};
        d.target = DrawTarget{};
    }
    d.back.bitmap.release();
    d.back.pixels = nullptr;
    d.back.width = 0;
    d.back.height = 0;
    return 1;
}

void clearBackBuffer()
{
    const BackBuffer& back = display().back;
    // Two bytes per pixel; after displayRelease the pointer is null and nothing is written.
    if (back.pixels)
        std::memset(back.pixels, 0, std::size_t(back.width) * std::size_t(back.height) * 2);
}

int offscreenCreate(OffscreenBuffer& buffer, int32_t width, int32_t height)
{
    plat::Surface bitmap;
    if (!makeSurface(bitmap, width, height))
        return 0;
    buffer.width = width;
    buffer.height = height;
    buffer.bitmap = std::move(bitmap);
    buffer.pixels = buffer.bitmap.pixels();
    return 1;
}

void selectMainTarget()
{
    Display& d = display();
    d.target = {d.back.pixels, d.back.width, d.back.height, d.back.window, &d.back.bitmap};
}

void selectOffscreenTarget(plat::HWND window, OffscreenBuffer& buffer)
{
    // Keeps the address of buffer.bitmap, so the buffer must stay where it is and outlive its time
    // as the target.
    display().target = {buffer.pixels, buffer.width, buffer.height, window, &buffer.bitmap};
}

} // namespace fw2d
