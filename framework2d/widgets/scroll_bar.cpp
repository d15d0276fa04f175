/*
 * Moves a first-visible counter that belongs to the bar's owner, and keeps a thumb on the track in
 * step with it. Setup derives the geometry of the track and three buttons from sprite frame sizes.
 * An update then runs arrows, dragging and paging in that order, each changing the counter through
 * the owner's pointer. The thumb is placed from the counter, except in mid-drag, when the counter
 * is computed from the thumb. Drawing shows the thumb where it was last placed.
 */
#include "framework2d/widgets/scroll_bar.h"

#include "framework2d/gfx/fill.h"
#include "framework2d/widgets/widget_state.h"

#include <algorithm>

namespace fw2d {
namespace {

bool vertical(const ScrollBar& bar) { return bar.orientation == ScrollVertical; }

// Coordinates along the bar's axis.
int32_t along(const ScrollBar& bar, int32_t x, int32_t y) { return vertical(bar) ? y : x; }
int32_t across(const ScrollBar& bar, int32_t x, int32_t y) { return vertical(bar) ? x : y; }
int32_t trackStart(const ScrollBar& bar) { return along(bar, bar.trackStartX, bar.trackStartY); }
int32_t thumbLast(const ScrollBar& bar) { return along(bar, bar.thumbLastX, bar.thumbLastY); }
int32_t thumbStart(const ScrollBar& bar) { return along(bar, bar.thumb.left, bar.thumb.top); }
int32_t thumbEnd(const ScrollBar& bar) { return along(bar, bar.thumb.right, bar.thumb.bottom); }
int32_t forwardStart(const ScrollBar& bar) { return along(bar, bar.arrowForward.left, bar.arrowForward.top); }

// Past this check all three pointers are set and total exceeds visible, so lastFirst is at least 1
// and can be divided by.
bool scrolls(const ScrollBar& bar)
{
    return bar.total && bar.first && bar.visible && *bar.visible < *bar.total;
}

int32_t lastFirst(const ScrollBar& bar) { return *bar.total - *bar.visible; }

void moveThumbTo(ScrollBar& bar, int32_t position)
{
    if (vertical(bar))
        buttonMove(bar.thumb, bar.trackStartX, position);
    else
        buttonMove(bar.thumb, position, bar.trackStartY);
}

// Which part of the track a point lies on: -1 before the thumb, 1 after it
// (up to the forward arrow), 0 elsewhere.
int trackPart(const ScrollBar& bar, int32_t x, int32_t y)
{
    int32_t c = across(bar, x, y);
    if (c < across(bar, bar.trackStartX, bar.trackStartY) || c > bar.farEdge)
        return 0;
    // Points on the thumb or on an arrow fall through to 0, so paging starts from bare track only.
    int32_t a = along(bar, x, y);
    if (a >= trackStart(bar) && a < thumbStart(bar))
        return -1;
    if (a > thumbEnd(bar) && a < forwardStart(bar))
        return 1;
    return 0;
}

void pageStep(ScrollBar& bar)
{
    // One entry less than a full view, so one stays in sight across the step: with 30 total and 10
    // visible, first goes from 4 to 13. pagingState gives the direction and must be set before the
    // call.
    int32_t page = *bar.visible - 1;
    if (bar.pagingState == ScrollPagingBack)
        *bar.first = std::max(0, *bar.first - page);
    else
        *bar.first = std::min(lastFirst(bar), *bar.first + page);
    scrollBarPlaceThumb(bar);
}

} // namespace

void scrollBarReset(ScrollBar& bar) { bar = ScrollBar{}; }

int scrollBarInit(ScrollBar& bar, int32_t orientation, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  const SpriteSet* sprite, int32_t firstFrame, int32_t* total, int32_t* first, int32_t* visible,
                  uint16_t trackColour, MouseState* mouse)
{
    // The sum is taken in 64 bits so that a huge firstFrame cannot wrap past the check.
    if (orientation < ScrollHorizontal || orientation > ScrollVertical || !sprite || firstFrame < 0 ||
        int64_t(firstFrame) + scrollBarFrameCount > sprite->frameCount)
        return 0;
    const int32_t f = firstFrame;
    const bool v = orientation == ScrollVertical;
    auto length = [&](int32_t frame) {
        return v ? spriteFrameHeight(*sprite, frame) : spriteFrameWidth(*sprite, frame);
    };
    const int32_t back = length(f), forward = length(f + 3), thumb = length(f + 6);
    const int32_t start = v ? top : left;
    const int32_t end = v ? bottom : right;
    // The number of places the thumb's start can take. Edges 0 and 99, arrows of 10 and a thumb of
    // 20 give 99 - 0 - 10 - 10 - 20 + 2 = 61, places 10 to 70; at 70 the thumb's 20 pixels end at
    // 89, just before the forward arrow.
    const int32_t travel = end - start - back - forward - thumb + 2;
    // A bar too short for its thumb would divide by a travel of zero when dragged.
    if (travel < 1)
        return 0;

    // Built aside and copied over at the end, so a refused call leaves the caller's bar as it was.
    // The counters are only stored here, not read.
    ScrollBar b;
    b.orientation = orientation;
    b.mouse = mouse;
    b.total = total;
    b.first = first;
    b.visible = visible;
    b.trackColour = trackColour;
    const uint32_t arrowKind = ButtonKindThreeFrame | ButtonAutoRepeat;
    if (v) {
        buttonInit(b.arrowBack, arrowKind, left, top, right, top + back - 1, left, top, sprite, f, nullptr, nullptr,
                   mouse);
        buttonInit(b.arrowForward, arrowKind, left, bottom - forward + 1, right, bottom, left, bottom - forward + 1,
                   sprite, f + 3, nullptr, nullptr, mouse);
        buttonInit(b.thumb, ButtonKindThreeFrame, left, top + back, right, top + back + thumb, left, top + back,
                   sprite, f + 6, nullptr, nullptr, mouse);
        b.trackStartX = left;
        b.trackStartY = top + back;
        b.thumbLastX = left;
        b.thumbLastY = b.trackStartY + travel - 1;
        b.farEdge = right;
    } else {
        buttonInit(b.arrowBack, arrowKind, left, top, left + back - 1, bottom, left, top, sprite, f, nullptr, nullptr,
                   mouse);
        buttonInit(b.arrowForward, arrowKind, right - forward + 1, top, right, bottom, right - forward + 1, top,
                   sprite, f + 3, nullptr, nullptr, mouse);
        buttonInit(b.thumb, ButtonKindThreeFrame, left + back, top, left + back + thumb, bottom, left + back, top,
                   sprite, f + 6, nullptr, nullptr, mouse);
        b.trackStartX = left + back;
        b.trackStartY = top;
        b.thumbLastX = b.trackStartX + travel - 1;
        b.thumbLastY = top;
        b.farEdge = bottom;
    }
    // buttonInit starts the timers with interval 0, so the repeat times have to be set after it.
    buttonSetRepeat(b.arrowBack, scrollRepeatDelayMs, scrollRepeatIntervalMs);
    buttonSetRepeat(b.arrowForward, scrollRepeatDelayMs, scrollRepeatIntervalMs);
    b.travel = travel;
    b.thumbLength = thumb;
    b.pagingState = ScrollNotPaging;
    b.pagingPhase = 0;
    timerStart(b.pagingFirstDelay, scrollRepeatDelayMs);
    timerStart(b.pagingRepeat, scrollRepeatIntervalMs);
    bar = b;
    return 1;
}

void scrollBarDraw(ScrollBar& bar)
{
    if (!bar.mouse || !scrolls(bar))
        return;
    if (vertical(bar))
        fillRect16(bar.trackStartX, bar.trackStartY, bar.farEdge, bar.arrowForward.top - 1, bar.trackColour);
    else
        fillRect16(bar.trackStartX, bar.trackStartY, bar.arrowForward.left - 1, bar.farEdge, bar.trackColour);
    buttonDraw(bar.arrowBack);
    buttonDraw(bar.arrowForward);
    buttonDraw(bar.thumb);
}

void scrollBarPlaceThumb(ScrollBar& bar)
{
    if (!scrolls(bar))
        return;
    const int32_t first = *bar.first;
    // Between the ends the place scales with the counter: first 5, range 20 and travel 61 give 5 *
    // 61 / 20 = 15 pixels past the track start. A counter out of range pins the thumb to an end
    // but is not itself corrected.
    const int32_t range = lastFirst(bar);
    int32_t position;
    if (first <= 0)
        position = trackStart(bar);
    else if (first >= range)
        position = thumbLast(bar);
    else
        position = trackStart(bar) + int32_t(int64_t(first) * bar.travel / range);
    moveThumbTo(bar, position);
}

int scrollBarUpdate(ScrollBar& bar)
{
    if (!bar.mouse || !scrolls(bar))
        return 0;
    MouseState& m = *bar.mouse;
    WidgetState& shared = widgetState();

    // Catches up with changes the owner made to the counters. The old place is noted after this,
    // so such changes do not count as movement in the result.
    scrollBarPlaceThumb(bar);
    const int32_t beforeLeft = bar.thumb.left;
    const int32_t beforeTop = bar.thumb.top;

    // Arrows.
    if (buttonUpdate(bar.arrowBack) && *bar.first > 0)
        --*bar.first;
    if (buttonUpdate(bar.arrowForward) && *bar.first < lastFirst(bar))
        ++*bar.first;
    scrollBarPlaceThumb(bar);

    // Dragging: the thumb's middle follows the pointer.
    buttonUpdate(bar.thumb);
    // armed outlasts the pointer leaving the thumb, and only the coordinate along the bar is read,
    // so a drag goes on when the pointer strays sideways.
    if (bar.thumb.armed && m.leftDown) {
        const int32_t p = along(bar, m.x, m.y);
        const int32_t half = bar.thumbLength / 2;
        if (p <= trackStart(bar) + half) {
            *bar.first = 0;
            scrollBarPlaceThumb(bar);
        } else if (p < thumbLast(bar) + half) {
            moveThumbTo(bar, p - half);
            // The way back from place to counter, rounded down: with lastFirst 20, travel 61 and
            // the thumb 25 pixels along, 21 * 24 / 61 = 8. The next update places the thumb from
            // that 8, at 24 pixels.
            int64_t first = int64_t(lastFirst(bar) + 1) * (thumbStart(bar) - trackStart(bar) - 1) / bar.travel;
            *bar.first = int32_t(std::clamp<int64_t>(first, 0, lastFirst(bar)));
        } else {
            *bar.first = lastFirst(bar);
            scrollBarPlaceThumb(bar);
        }
    }

    // Paging: a press on the track moves by a page, and so does holding it.
    if (bar.pagingState == ScrollNotPaging && m.leftEvent == MouseDown) {
        // A button that acts on a press clears the event, so neither the arrows nor the thumb took
        // this one.
        int part = trackPart(bar, m.lastLeftX, m.lastLeftY);
        if (part != 0) {
            // Paging back takes the press; paging forward leaves it in the
            // mouse state, as the bar has always done.
            if (part < 0)
                m.leftEvent = MouseNoEvent;
            bar.pagingState = part < 0 ? ScrollPagingBack : ScrollPagingForward;
            bar.pagingPhase = 0;
            timerStart(bar.pagingFirstDelay, scrollRepeatDelayMs);
            shared.widgetPressed = 1;
            pageStep(bar);
        }
    } else if (bar.pagingState != ScrollNotPaging && m.leftDown) {
        int part = trackPart(bar, m.x, m.y);
        // Stepping stops once the thumb reaches the pointer, as the part is then 0. Crossing to
        // the other side does not reverse it; the direction holds until the mouse button is up.
        bool samePart = (part < 0 && bar.pagingState == ScrollPagingBack) ||
                        (part > 0 && bar.pagingState == ScrollPagingForward);
        if (samePart) {
            if (bar.pagingPhase == 0) {
                if (timerExpired(bar.pagingFirstDelay)) {
                    bar.pagingPhase = 1;
                    timerStart(bar.pagingRepeat, scrollRepeatIntervalMs);
                    pageStep(bar);
                }
            } else if (timerTick(bar.pagingRepeat)) {
                pageStep(bar);
            }
        }
    }

    mousePoll(m);
    if (!m.leftDown) {
        shared.widgetPressed = 0;
        bar.pagingState = ScrollNotPaging;
    }
    // Tells of the thumb, not the counter: with range 1000 and travel 61, first going from 0 to 1
    // stays on the same pixel and gives 0.
    return (bar.thumb.left != beforeLeft || bar.thumb.top != beforeTop) ? 1 : 0;
}

} // namespace fw2d
