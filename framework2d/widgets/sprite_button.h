#pragma once
// SpriteButton: a hit rectangle, a place to draw and up to three frames of a
// sprite set, polled once per tick against a MouseState. A button can repeat
// while it is held (scroll-bar arrows).
#include "framework2d/core/interval_timer.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/sound/sound.h"

#include <cstdint>

namespace fw2d {

// The button sounds every client loads at start-up: the click sound plays
// on a release inside a button, the hover sound when the pointer comes over
// it. The popup and the poker room's buttons are given the two clips the
// other way round (they hover with "Button.wav" and click with
// "ButtonOn.wav"), as those widgets have always been set up.
inline constexpr const char* buttonClickSoundFile = "Sound\\Button.wav";
inline constexpr const char* buttonHoverSoundFile = "Sound\\ButtonOn.wav";

// Looks (the kind's low byte):
//   0: one frame, drawn only while pressed, at the hit rectangle's top-left;
//   1: two frames, nothing at rest, frame 0 hovered, frame 1 pressed;
//   2: three frames, frame 0 always, frame 1 hovered over it, frame 2 pressed.
enum : uint32_t {
    ButtonKindPressOnly = 0,
    ButtonKindTwoFrame = 1,
    ButtonKindThreeFrame = 2,
    ButtonKindMask = 0xFF,
    ButtonAutoRepeat = 0x80000000u,  // repeats while held (buttonSetRepeat)
};

// Frame value before the first drawing.
constexpr int32_t buttonNoFrame = 0xFFFF;

struct SpriteButton {
    MouseState* mouse = nullptr;  // none: the button is inactive
    uint32_t kind = 0;
    int32_t armed = 0;            // 1 after a press inside the hit rectangle, until the release
    int32_t firstFrame = 0;
    int32_t currentFrame = buttonNoFrame;  // frame drawn last; buttonNoFrame when none
    int32_t hover = 0;            // 1 while the pointer is over the button
    int32_t left = 0;             // hit rectangle, all edges inclusive
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t drawX = 0;
    int32_t drawY = 0;
    const SpriteSet* sprite = nullptr;
    SoundClip* hoverSound = nullptr;  // may be none
    SoundClip* clickSound = nullptr;  // may be none
    int32_t repeatPhase = 0;      // 0 waiting for the first delay, 1 repeating
    IntervalTimer firstDelayTimer;
    IntervalTimer repeatTimer;
};

// Clears sounds and mouse; 0 when the kind's low byte is above 2 or the
// sprite is missing (the button stays inactive). Otherwise stores
// everything, clears armed, hover and repeat state, starts both timers now
// with interval 0 and returns 1.
int buttonInit(SpriteButton& button, uint32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
               int32_t drawX, int32_t drawY, const SpriteSet* sprite, int32_t firstFrame, SoundClip* hoverSound,
               SoundClip* clickSound, MouseState* mouse);

// Auto-repeat buttons only (else 0): sets both intervals, starts both timers
// now, phase 0; 1.
int buttonSetRepeat(SpriteButton& button, uint32_t firstDelayMs, uint32_t repeatMs);

// Moves hit rectangle and draw position together so that the rectangle's
// top-left corner is (x, y).
void buttonMove(SpriteButton& button, int32_t x, int32_t y);

// One poll: 1 on a click (release inside after a press inside) or a repeat
// step, else 0. Takes the down and up events it acts on out of the mouse.
int buttonUpdate(SpriteButton& button);

// Draws the look of the current state; plays the hover sound when the
// pointer has just come over the button.
void buttonDraw(SpriteButton& button);

// 1 once when the look the button would draw now differs from the look it
// drew last, which it then takes as drawn; else 0. Lets a screen redraw a
// button only when it changed. Plays no sound.
int buttonStateChanged(SpriteButton& button);

// True while the pointer is inside the hit rectangle (inclusive edges).
bool buttonContains(const SpriteButton& button, int32_t x, int32_t y);

} // namespace fw2d
