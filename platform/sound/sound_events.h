#pragma once
// A fixed group of manual-reset events that one thread waits on together,
// as the 2D clients' sound thread waits on its 64 sound events. An event
// stays set until it is reset; waitAny wakes with the lowest set index.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace plat {

class SoundEvents {
public:
    // `count` events, none set.
    explicit SoundEvents(int count);
    SoundEvents(const SoundEvents&) = delete;
    SoundEvents& operator=(const SoundEvents&) = delete;

    int count() const { return static_cast<int>(set_.size()); }

    // False for an index outside the group or after close.
    bool set(int index);
    bool reset(int index);
    bool isSet(int index) const;

    // Blocks until an event is set and returns the lowest set index; -1
    // once the group is closed (the wait failed).
    int waitAny();

    // Ends every present and future wait with -1.
    void close();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> set_;
    bool closed_ = false;
};

} // namespace plat
