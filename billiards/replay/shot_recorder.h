#pragma once
// The list of recorded shots the view keeps: every shot of a game, and the
// practice strokes while recording is on. Records are appended at the end and
// never reordered; a cursor (0..count) says which record is read next.
#include "billiards/records/shot_record.h"

#include <cstdint>
#include <vector>

namespace billiards {

class CShotRecorder {
public:
    // Copies the record to the end of the list; returns 1.
    int32_t shotRecorderAppend(const ShotRecord& record);
    // When the cursor is before the end: copies the record at the cursor,
    // advances the cursor and returns 1; else 0.
    int32_t shotRecorderRead(ShotRecord& out);
    // The cursor goes to n, held to 0..count.
    void shotRecorderSetCursor(int32_t n);
    int32_t shotRecorderGetCursor() const { return cursor_; }
    int32_t shotRecorderCount() const { return static_cast<int32_t>(records_.size()); }
    // Empties the list; the cursor goes to 0.
    void shotRecorderClear();

private:
    std::vector<ShotRecord> records_;
    int32_t cursor_ = 0;
};

} // namespace billiards
