#pragma once
// A fake of the view for the physics frame: it records every call, answers
// "connected" as the test says, and counts the step events into the view's
// counters as the real view does.
#include "billiards/physics/shot_rules.h"
#include "billiards/services/view_services.h"

#include <string>
#include <vector>

namespace billiards::testing {

struct PlayedSound {
    int32_t index;
    int32_t volume;
    bool operator==(const PlayedSound&) const = default;
};

class RecordingHost final : public PhysicsHost {
public:
    explicit RecordingHost(ViewFields& view) : view_(view) {}

    bool connected = false;

    std::vector<PlayedSound> sounds;
    std::vector<StepResult> steps;
    int shotEnds = 0;
    std::vector<std::pair<uint32_t, std::string>> chatLines;  // CP949 text
    std::vector<std::pair<int32_t, uint32_t>> timers;
    int practiceStarts = 0;
    int turnsStarted = 0;
    int invalidations = 0;

    bool frameConnected() const override { return connected; }
    void viewPlaySound(int32_t index, int32_t volume) override { sounds.push_back({index, volume}); }
    void viewCountShotEvent(const StepResult& step) override
    {
        steps.push_back(step);
        billiards::viewCountShotEvent(view_, step);
    }
    void viewSendShotEnd() override { ++shotEnds; }
    void frameAddChatLine(uint32_t colour, const std::string& text) override { chatLines.emplace_back(colour, text); }
    void viewSetTimer(int32_t id, uint32_t ms) override { timers.emplace_back(id, ms); }
    void viewStartPractice() override { ++practiceStarts; }
    void viewTurnStarted() override { ++turnsStarted; }
    void viewInvalidate(int32_t, int32_t, int32_t, int32_t) override { ++invalidations; }

    bool played(int32_t index) const
    {
        for (const PlayedSound& s : sounds) {
            if (s.index == index) {
                return true;
            }
        }
        return false;
    }

private:
    ViewFields& view_;
};

} // namespace billiards::testing
