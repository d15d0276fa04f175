#include "framework2d/sound/sound_events.h"

#include <thread>

namespace fw2d {

void soundSlotSet(SoundEventTable& table, int slot, SoundClip* clip)
{
    if (slot >= 0 && slot < soundQuitEvent)
        table.slots[slot].store(clip);
}

void soundEventSet(SoundEventTable& table, int event) { table.events.set(event); }

void soundSlotsClear(SoundEventTable& table)
{
    for (auto& slot : table.slots)
        slot.store(nullptr);
    // The thread announces a clip in `taken` before it looks at the slot a
    // second time (both sequentially consistent): either it sees the slot
    // empty and leaves the clip alone, or it is seen here and waited for.
    // A play is a few backend calls, so the wait is short.
    while (table.taken.load() != nullptr)
        std::this_thread::yield();
}

void eventWaitThread(SoundEventTable& table)
{
    for (;;) {
        int event = table.events.waitAny();
        if (event < 0 || event == soundQuitEvent)
            return;
        table.events.reset(event);
        SoundClip* clip = table.slots[event].load();
        if (!clip)
            continue;
        table.taken.store(clip);
        if (table.slots[event].load() == clip)
            soundPlay(*clip, 0);
        table.taken.store(nullptr);
    }
}

} // namespace fw2d
