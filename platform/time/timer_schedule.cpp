/*
 * Keeps the set timers in a flat list searched by id; set goes through kill first, so an id is
 * held at most once, and takeDue restarts the timers it reports.
 */
#include "platform/time/timer_schedule.h"

#include <algorithm>

namespace plat {

void TimerSchedule::set(uintptr_t id, uint32_t periodMs, uint32_t now)
{
    kill(id);
    if (++lastSetting_ == 0)
        lastSetting_ = 1;  // 0 stands for none
    timers_.push_back({id, periodMs, now, lastSetting_});
}

bool TimerSchedule::kill(uintptr_t id)
{
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    return true;
}

bool TimerSchedule::isSet(uintptr_t id) const
{
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

uint32_t TimerSchedule::settingOf(uintptr_t id) const
{
    for (const Timer& t : timers_)
        if (t.id == id)
            return t.setting;
    return 0;
}

std::vector<uintptr_t> TimerSchedule::takeDue(uint32_t now)
{
    // Elapsed time by unsigned subtraction: the clock's wrap is harmless.
    std::vector<Timer*> due;
    for (Timer& t : timers_)
        if (now - t.start >= t.periodMs)
            due.push_back(&t);
    // Most overdue first: at now 100, a timer with start 0 and period 30 is 70 late and precedes
    // one with start 50 and period 20, 30 late; ties keep list order.
    std::stable_sort(due.begin(), due.end(), [now](const Timer* a, const Timer* b) {
        return (now - a->start) - a->periodMs > (now - b->start) - b->periodMs;
    });
    std::vector<uintptr_t> ids;
    // The pointers into timers_ stay valid because nothing is added or erased before this loop
    // ends.
    for (Timer* t : due) {
        ids.push_back(t->id);
        t->start = now;
    }
    return ids;
}

} // namespace plat
