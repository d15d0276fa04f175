#pragma once
// ScrollBar: two auto-repeating arrows and a draggable thumb over a filled
// track, moving its owner's first-visible counter. The owner keeps the three
// counters (total, first, visible); the bar holds pointers to them.
#include "framework2d/core/interval_timer.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/widgets/sprite_button.h"

#include <cstdint>

namespace fw2d {

enum : int32_t { ScrollHorizontal = 0, ScrollVertical = 1 };
enum : int32_t { ScrollNotPaging = 0, ScrollPagingBack = 1, ScrollPagingForward = 2 };

// Arrow and paging repeat: first step after this delay, then one per interval.
constexpr uint32_t scrollRepeatDelayMs = 500;
constexpr uint32_t scrollRepeatIntervalMs = 70;

// Frames from the bar's first frame: back arrow 0-2, forward arrow 3-5,
// thumb 6-8 (normal, hover, pressed each).
constexpr int32_t scrollBarFrameCount = 9;

struct ScrollBar {
    MouseState* mouse = nullptr;
    int32_t travel = 0;        // pixels the thumb can move, minus one
    int32_t thumbLength = 0;
    int32_t trackStartX = 0;
    int32_t trackStartY = 0;
    int32_t thumbLastX = 0;    // the thumb's last place
    int32_t thumbLastY = 0;
    int32_t farEdge = 0;       // right edge of a vertical bar, bottom of a horizontal one
    int32_t pagingState = ScrollNotPaging;
    int32_t pagingPhase = 0;   // 0 waiting for the first delay, 1 repeating
    IntervalTimer pagingFirstDelay;
    IntervalTimer pagingRepeat;
    uint16_t trackColour = 0;  // a 5-5-5 pixel
    int32_t orientation = ScrollHorizontal;
    SpriteButton arrowBack;
    SpriteButton arrowForward;
    SpriteButton thumb;
    int32_t* total = nullptr;    // the owner's counters
    int32_t* first = nullptr;    // 0 .. total - visible
    int32_t* visible = nullptr;
};

// Clears the three buttons, the counter references, the geometry and the mouse.
void scrollBarReset(ScrollBar& bar);

// 0 when the orientation is above 1, the sprite is missing or has fewer than
// 9 frames from the first frame; else builds the bar in the rectangle
// (inclusive edges) and returns 1.
int scrollBarInit(ScrollBar& bar, int32_t orientation, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  const SpriteSet* sprite, int32_t firstFrame, int32_t* total, int32_t* first, int32_t* visible,
                  uint16_t trackColour, MouseState* mouse);

// Nothing when visible is at least total; else fills the track and draws the
// arrows and the thumb.
void scrollBarDraw(ScrollBar& bar);

// Moves the thumb to the place the first counter gives.
void scrollBarPlaceThumb(ScrollBar& bar);

// Arrows, dragging and paging for one tick; 1 when the thumb moved.
int scrollBarUpdate(ScrollBar& bar);

} // namespace fw2d
