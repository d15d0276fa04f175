#pragma once
// The physics of one rendered frame: as many steps as the frame rate asks,
// over all balls, with the contact sounds, the step events for the view and
// the actions at the end of a shot.
#include "billiards/services/view_services.h"

namespace billiards {

// The steps one frame runs at `fps` frames per second (single precision, as
// every client computes it); 0 for no step.
int32_t physicsStepsPerFrame(float fps);

// Runs while the view's m_mayShoot is 0; sets it to 1 in the step after the
// last ball came to rest.
void scenePhysicsFrame(ViewFields& view, PhysicsHost& host);

// Sound indexes of the physics.
enum : int32_t {
    SoundBallHard = 1,
    SoundCushionHard = 2,
    SoundBallSoft = 13,
    SoundCushionSoft = 14,
    SoundPocket = 27,
};

// Windows colour of the practice result lines.
constexpr uint32_t chatColourWhite = 0xFFFFFF;

} // namespace billiards
