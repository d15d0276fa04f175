/*
 * Turns polled mouse state into clicks, repeat steps and the frame to show for a rectangular
 * button. A press inside arms the button, and only an armed button can click or repeat. Updates
 * take the events they act on out of the mouse state, so among widgets sharing it the order of
 * updates decides who gets one. Drawing and change detection read the same state without taking
 * events, and the shared widgetPressed flag keeps other buttons unlit while one is held.
 */
#include "framework2d/widgets/sprite_button.h"

#include "framework2d/widgets/widget_state.h"

namespace fw2d {
namespace {

uint32_t lookOf(const SpriteButton& b) { return b.kind & ButtonKindMask; }
bool repeats(const SpriteButton& b) { return (b.kind & ButtonAutoRepeat) != 0; }

void play(SoundClip* clip)
{
    if (clip)
        soundPlay(*clip, 0);
}

// The state a drawing shows, from the last poll of the mouse.
struct Look {
    bool inside = false;
    bool pressed = false;       // armed, held and inside
    bool heldOutside = false;   // armed and held with the pointer outside
    bool otherPress = false;    // a press on another widget is under way
};

Look lookNow(const SpriteButton& b)
{
    Look l;
    if (!b.mouse)
        return l;
    l.inside = buttonContains(b, b.mouse->x, b.mouse->y);
    bool held = b.mouse->leftDown != 0;
    l.pressed = b.armed && held && l.inside;
    l.heldOutside = b.armed && held && !l.inside;
    l.otherPress = widgetState().widgetPressed && !b.armed;
    return l;
}

// The frame the look shows on top (buttonNoFrame: nothing).
int32_t frameOf(const SpriteButton& b, const Look& l)
{
    // An armed button stays lit while the pointer is dragged off it, since coming back and
    // releasing still clicks.
    const bool lit = (l.inside && !l.otherPress) || l.heldOutside;
    const int32_t f = b.firstFrame;
    switch (lookOf(b)) {
    case ButtonKindPressOnly:
        return l.pressed ? f : buttonNoFrame;
    case ButtonKindTwoFrame:
        return l.pressed ? f + 1 : lit ? f : buttonNoFrame;
    default:
        return l.pressed ? f + 2 : lit ? f + 1 : f;
    }
}

} // namespace

bool buttonContains(const SpriteButton& b, int32_t x, int32_t y)
{
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

int buttonInit(SpriteButton& b, uint32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
               int32_t drawX, int32_t drawY, const SpriteSet* sprite, int32_t firstFrame, SoundClip* hoverSound,
               SoundClip* clickSound, MouseState* mouse)
{
    // Cleared before the checks, so a refused button has no mouse and buttonUpdate ignores it.
    b.hoverSound = nullptr;
    b.clickSound = nullptr;
    b.mouse = nullptr;
    if ((kind & ButtonKindMask) > ButtonKindThreeFrame || !sprite)
        return 0;
    b.kind = kind;
    b.left = left;
    b.top = top;
    b.right = right;
    b.bottom = bottom;
    b.drawX = drawX;
    b.drawY = drawY;
    b.sprite = sprite;
    b.firstFrame = firstFrame;
    b.currentFrame = buttonNoFrame;
    b.hoverSound = hoverSound;
    b.clickSound = clickSound;
    b.mouse = mouse;
    b.armed = 0;
    b.hover = 0;
    b.repeatPhase = 0;
    timerStart(b.firstDelayTimer, 0);
    timerStart(b.repeatTimer, 0);
    return 1;
}

int buttonSetRepeat(SpriteButton& b, uint32_t firstDelayMs, uint32_t repeatMs)
{
    // The flag comes from buttonInit, which also resets the intervals, so call this afterwards.
    if (!repeats(b))
        return 0;
    timerStart(b.firstDelayTimer, firstDelayMs);
    timerStart(b.repeatTimer, repeatMs);
    b.repeatPhase = 0;
    return 1;
}

void buttonMove(SpriteButton& b, int32_t x, int32_t y)
{
    // Both shifts are worked out before left and top change. Moving to x 15 turns left 10, right
    // 29 and drawX 12 into 15, 34 and 17, so the size and the drawing offset stay.
    int32_t dx = x - b.left;
    int32_t dy = y - b.top;
    b.left += dx;
    b.right += dx;
    b.top += dy;
    b.bottom += dy;
    b.drawX += dx;
    b.drawY += dy;
}

int buttonUpdate(SpriteButton& b)
{
    MouseState* m = b.mouse;
    if (!m)
        return 0;
    WidgetState& shared = widgetState();

    if (m->leftEvent == MouseDown) {
        // Tests the place of the press, as the pointer may have moved on. A press elsewhere
        // disarms this button and stays in the mouse state for other widgets.
        if (buttonContains(b, m->lastLeftX, m->lastLeftY)) {
            b.armed = 1;
            m->leftEvent = MouseNoEvent;
            shared.widgetPressed = 1;
            if (repeats(b)) {
                timerStart(b.firstDelayTimer, b.firstDelayTimer.interval);
                b.repeatPhase = 0;
            }
        } else {
            b.armed = 0;
        }
    }

    // An armed button takes the release even outside its rectangle, which ends the press without a
    // click.
    if (b.armed && m->leftEvent == MouseUp) {
        b.armed = 0;
        m->leftEvent = MouseNoEvent;
        shared.widgetPressed = 0;
        if (buttonContains(b, m->lastLeftX, m->lastLeftY)) {
            if (lookOf(b) != ButtonKindPressOnly)
                play(b.clickSound);
            return 1;
        }
    }

    // Leaving the rectangle only pauses repeating: armed and the phase are kept, so coming back
    // resumes it.
    if (b.armed && repeats(b) && m->leftDown && buttonContains(b, m->x, m->y)) {
        if (b.repeatPhase == 0) {
            if (timerExpired(b.firstDelayTimer)) {
                timerStart(b.repeatTimer, b.repeatTimer.interval);
                b.repeatPhase = 1;
                return 1;
            }
        } else if (timerTick(b.repeatTimer)) {
            return 1;
        }
    }

    // Reached only when no click or step is returned. Clearing the flag while the mouse button is
    // up keeps an old press from holding other buttons unlit.
    mousePoll(*m);
    if (!m->leftDown)
        shared.widgetPressed = 0;
    return 0;
}

void buttonDraw(SpriteButton& b)
{
    if (!b.sprite)
        return;
    Look l = lookNow(b);

    // The hover sound marks the pointer's arrival; a press elsewhere that is
    // still held keeps this button quiet and unlit.
    if (l.inside && !l.otherPress) {
        if (!b.hover) {
            b.hover = 1;
            play(b.hoverSound);
        }
    } else if (!l.inside) {
        // With the pointer inside during a press elsewhere neither branch runs, so an arrival in
        // that time is sounded only once that press has ended.
        b.hover = 0;
    }
    const int32_t drawn = frameOf(b, l);
    switch (lookOf(b)) {
    case ButtonKindPressOnly:
        if (drawn != buttonNoFrame)
            spriteDraw(*b.sprite, b.left, b.top, drawn);
        break;
    case ButtonKindTwoFrame:
        if (drawn != buttonNoFrame)
            spriteDraw(*b.sprite, b.drawX, b.drawY, drawn);
        break;
    default:
        spriteDraw(*b.sprite, b.drawX, b.drawY, b.firstFrame);
        if (drawn != b.firstFrame)
            spriteDraw(*b.sprite, b.drawX, b.drawY, drawn);
        break;
    }
    b.currentFrame = drawn;
}

int buttonStateChanged(SpriteButton& b)
{
    if (!b.sprite)
        return 0;
    // hover is left alone, so the next drawing can still play its sound. After a 1 the caller has
    // to draw, as the new frame already counts as drawn.
    const int32_t now = frameOf(b, lookNow(b));
    if (now == b.currentFrame)
        return 0;
    b.currentFrame = now;
    return 1;
}

} // namespace fw2d
