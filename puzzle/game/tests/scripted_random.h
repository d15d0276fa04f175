#pragma once
// rand() answers from a script, for the puzzle tests: the seeding a client
// does at start-up changes nothing, and past the script's end it answers 0
// and counts the overrun.
#include "platform/random/random.h"

#include <deque>
#include <initializer_list>

namespace puzzle::testing {

class ScriptedRandom final : public plat::RandomSource {
public:
    std::deque<int> script;
    int overruns = 0;
    void seed(uint32_t) override {}
    int next() override
    {
        if (script.empty()) {
            ++overruns;
            return 0;
        }
        const int v = script.front();
        script.pop_front();
        return v;
    }
    void push(std::initializer_list<int> values) { script.insert(script.end(), values); }
};

} // namespace puzzle::testing
