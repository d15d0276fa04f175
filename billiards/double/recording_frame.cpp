/*
 * Turns the recorded blocks into their codes through blockCode, repeats kept, record unchanged.
 */
#include "billiards/double/recording_frame.h"

namespace billiards {

std::vector<int32_t> RecordingFrame::sentCodes() const
{
    std::vector<int32_t> codes;
    for (const GameBlock& b : sent)
        codes.push_back(blockCode(b));
    return codes;
}

} // namespace billiards
