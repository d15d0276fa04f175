/*
 * Holds a row of flags under one mutex, with a condition variable that wakes waiters to scan it
 * again.
 */
#include "platform/sound/sound_events.h"

namespace plat {

SoundEvents::SoundEvents(int count) : set_(count > 0 ? count : 0, 0) {}

bool SoundEvents::set(int index)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_ || index < 0 || index >= count())
            return false;
        set_[index] = 1;
    }
    changed_.notify_all();
    return true;
}

bool SoundEvents::reset(int index)
{
    std::lock_guard lock(mutex_);
    if (closed_ || index < 0 || index >= count())
        return false;
    set_[index] = 0;
    return true;
}

bool SoundEvents::isSet(int index) const
{
    std::lock_guard lock(mutex_);
    return index >= 0 && index < count() && set_[index] != 0;
}

int SoundEvents::waitAny()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // Tested before the flags, so closing wins over an event that is still set.
        if (closed_)
            return -1;
        for (int i = 0; i < count(); ++i)
            if (set_[i])
                return i;
        // Every wake leads to a fresh scan, since it may be spurious or the event may already be
        // reset.
        changed_.wait(lock);
    }
}

void SoundEvents::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

} // namespace plat
