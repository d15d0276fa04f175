/*
 * Keeps the records in a vector with one shared read cursor: each successful read moves it on, so
 * repeated reads walk the list until one returns 0.
 */
#include "billiards/replay/shot_recorder.h"

#include <algorithm>

namespace billiards {

int32_t CShotRecorder::shotRecorderAppend(const ShotRecord& record)
{
    records_.push_back(record);
    return 1;
}

int32_t CShotRecorder::shotRecorderRead(ShotRecord& out)
{
    if (cursor_ >= shotRecorderCount())
        return 0;
    out = records_[static_cast<size_t>(cursor_)];
    ++cursor_;
    return 1;
}

// The count itself is allowed: there, reads fail until something is appended.
void CShotRecorder::shotRecorderSetCursor(int32_t n) { cursor_ = std::clamp(n, 0, shotRecorderCount()); }

void CShotRecorder::shotRecorderClear()
{
    records_.clear();
    cursor_ = 0;
}

} // namespace billiards
