#pragma once
// The sound slots and the sound thread. A screen registers its clips in slots
// 0-62 and plays slot i by setting event i; the sound thread wakes, resets
// the event and plays the slot's clip, so game logic never waits on the
// sound device. Event 63 ends the thread.
//
// The window's thread writes the slots while the sound thread reads them:
// the slots are atomics, and emptying them waits until the sound thread has
// let go of any clip it took, so that the memory of the clips (a screen's
// pool) may be reused right after.
#include "framework2d/sound/sound.h"
#include "platform/sound/sound_events.h"

#include <atomic>

namespace fw2d {

constexpr int soundSlotCount = 64;
constexpr int soundQuitEvent = 63;

struct SoundEventTable {
    plat::SoundEvents events{soundSlotCount};  // manual-reset, none set
    std::atomic<SoundClip*> slots[soundSlotCount]{};
    // The clip the sound thread has taken from a slot and may be playing.
    std::atomic<SoundClip*> taken{nullptr};
};

// Stores the clip (or null) in slot 0-62; other slots are ignored.
void soundSlotSet(SoundEventTable& table, int slot, SoundClip* clip);
// Sets event i: the slot's sound plays (once, however often it is set
// before the thread gets to it). Event 63 ends the thread.
void soundEventSet(SoundEventTable& table, int event);
// Empties all 64 slots; returns once the sound thread holds none of the
// emptied clips.
void soundSlotsClear(SoundEventTable& table);

// The sound thread's body: waits for any event; ends on event 63 or a failed
// wait; otherwise resets the event and plays the slot's clip once.
void eventWaitThread(SoundEventTable& table);

} // namespace fw2d
