#pragma once
// The display context of a 2D client: the back buffer of the main window,
// the current draw target, the blend tables, the two clip rectangles of the
// clipped blitters and the text state of a drawing pass. They live in one
// record; the operations below work on the current one, which a test can
// replace with a fresh record (ScopedDisplay).
#include "framework2d/gfx/blend_tables.h"
#include "framework2d/gfx/pixels.h"
#include "platform/surface/surface.h"
#include "platform/surface/text.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <memory>

namespace fw2d {

// The main window's 16-bit surface. The width is a multiple of 4 and is also
// the pitch; pixels belong to `bitmap`.
struct BackBuffer {
    plat::HWND window = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t* pixels = nullptr;
    plat::Surface bitmap;
};

// A secondary window's 16-bit surface, made like the back buffer.
struct OffscreenBuffer {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t* pixels = nullptr;
    plat::Surface bitmap;
};

// Where every blitter, fill and text operation draws.
struct DrawTarget {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;   // pixels per row, also the width
    int32_t height = 0;
    plat::HWND window = 0;
    plat::Surface* bitmap = nullptr;

    plat::SurfaceView view() const { return {pixels, pitch, height, pitch}; }
};

// Left, top, right, bottom in target pixels; right and bottom exclusive.
struct ClipRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The text state of one drawing pass (drawBegin .. drawEnd).
struct TextState {
    // One painter for every pass, made by the first (a pass takes no memory).
    std::unique_ptr<plat::TextPainter> painter;
    bool open = false;                          // inside a pass: drawDC() is the painter
    plat::HFONT earlierFont = nullptr;          // the font before the first selectFont
    bool earlierFontKept = false;
    plat::HFONT currentFont = nullptr;
    int32_t fontHeight = 0;                     // requested height of the current font
};

// The display mode of the clients: the back buffer shown in a window.
constexpr int32_t displayModeWindow = 3;

struct Display {
    int32_t mode = 0;
    plat::HWND window = 0;
    BackBuffer back;
    DrawTarget target;
    BlendTables blend{};
    ClipRect spriteClip;
    ClipRect frameClip;
    TextState text;
};

// The current display context.
Display& display();
// Replaces the current context with a fresh, empty one.
void displayReset();

// Installs a fresh context for its lifetime and puts the earlier one back.
class ScopedDisplay {
public:
    ScopedDisplay();
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;
    Display& operator*() const { return *mine_; }
    Display* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<Display> mine_;
    Display* earlier_;
};

// Shortcuts into the current context.
inline DrawTarget& drawTarget() { return display().target; }
inline const BlendTables& blendTables() { return display().blend; }
// The clip rectangles of spriteDrawClipped and loadedFrameDrawClipped; callers
// set them directly before drawing.
inline ClipRect& spriteClipRect() { return display().spriteClip; }
inline ClipRect& frameClipRect() { return display().frameClip; }

// Creates the back buffer (width a multiple of 4), builds the blend tables,
// clears the buffer and selects it as the target. 1, or 0 after an "ERROR"
// box ("가로 크기를 4의 배수로 하십시오." for a bad width, "비트맵 이미지 생성에
// 실패 했습니다." when the bitmap cannot be made); nothing is created then.
int displayInit(plat::HWND window, int32_t width, int32_t height, int32_t mode);
// Drops the back buffer's bitmap (the target too when it pointed there); 1.
int displayRelease();
// Every back buffer pixel to 0.
void clearBackBuffer();

// The same for a secondary window's buffer; 1 or 0 with the same boxes.
int offscreenCreate(OffscreenBuffer& buffer, int32_t width, int32_t height);

void selectMainTarget();
void selectOffscreenTarget(plat::HWND window, OffscreenBuffer& buffer);

} // namespace fw2d
