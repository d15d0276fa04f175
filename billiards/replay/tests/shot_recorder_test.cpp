// The list of recorded shots: records in the order appended, read from the
// cursor, the cursor held to 0..count, and emptied by clearing.
#include "billiards/replay/shot_recorder.h"

#include <gtest/gtest.h>

namespace billiards {
namespace {

// A record known by its power alone, which is enough to tell the order of reading.
ShotRecord withPower(int32_t power)
{
    ShotRecord r;
    r.power = power;
    return r;
}

TEST(ShotRecorder, ReadsFromTheCursorInTheOrderAppended)
{
    CShotRecorder recorder;
    ShotRecord out;
    EXPECT_EQ(recorder.shotRecorderRead(out), 0) << "an empty list";
    for (int32_t p : {10, 20, 30})
        EXPECT_EQ(recorder.shotRecorderAppend(withPower(p)), 1);
    EXPECT_EQ(recorder.shotRecorderCount(), 3);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 0) << "appending leaves the cursor";

    // From cursor 1 the two reads give 20 and 30, each moving the cursor by one, until it equals
    // the count of 3 and the next read returns 0.
    recorder.shotRecorderSetCursor(1);
    ASSERT_EQ(recorder.shotRecorderRead(out), 1);
    EXPECT_EQ(out.power, 20);
    ASSERT_EQ(recorder.shotRecorderRead(out), 1);
    EXPECT_EQ(out.power, 30);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 3);
    EXPECT_EQ(recorder.shotRecorderRead(out), 0);
    EXPECT_EQ(out.power, 30) << "a failed read leaves the output";

    // Positions outside the list are brought to the nearest end: 7 becomes 3, which is past the
    // last record, and -2 becomes 0.
    recorder.shotRecorderSetCursor(7);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 3) << "at most the count";
    recorder.shotRecorderSetCursor(-2);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 0) << "never before the first";

    // Moved off 0 first, so the 0 expected afterwards must come from clearing.
    recorder.shotRecorderSetCursor(2);
    recorder.shotRecorderClear();
    EXPECT_EQ(recorder.shotRecorderCount(), 0);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 0);
    EXPECT_EQ(recorder.shotRecorderRead(out), 0);
}

} // namespace
} // namespace billiards
