#pragma once
// Window timers on the layer's clock: each timer has an id and a period and
// is due when the clock has moved a period past its start or its last
// firing. A program asks which timers are due and posts their WM_TIMER; a
// timer that fell behind fires once, not once per missed period (as window
// timers do). Tests advance a ManualClock and ask again; nothing waits for
// real time.
#include <cstdint>
#include <vector>

namespace plat {

class TimerSchedule {
public:
    // Starts (or restarts) the timer from `now`.
    void set(uintptr_t id, uint32_t periodMs, uint32_t now);
    bool kill(uintptr_t id);
    bool isSet(uintptr_t id) const;
    // Which setting of the timer stands (0 when it is not set): a tick
    // taken under one setting and delivered after a kill or a new set
    // finds another, and is dropped.
    uint32_t settingOf(uintptr_t id) const;
    // The ids due at `now`, earliest first; each starts its next period from
    // `now`.
    std::vector<uintptr_t> takeDue(uint32_t now);

private:
    struct Timer {
        uintptr_t id;
        uint32_t periodMs;
        uint32_t start;
        uint32_t setting;
    };
    std::vector<Timer> timers_;
    uint32_t lastSetting_ = 0;
};

} // namespace plat
