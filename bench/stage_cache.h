#pragma once
// One room stage at a time per benchmark program: the stages share the
// program's current records, so a stage for another room replaces the last.
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

namespace bench {

// The stage in `slot` for `key` (the room's set-up, compared by address),
// built when another one (or none) is up; null with the state skipped when
// the room cannot be set up.
template <class Stage, class Key>
Stage* stageFor(std::unique_ptr<Stage>& slot, const Key& key, const Key& (Stage::*keyOf)() const,
                benchmark::State& state)
{
    if (!slot || &((*slot).*keyOf)() != &key) {
        slot.reset();
        try {
            slot = std::make_unique<Stage>(key);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return nullptr;
        }
    }
    if (!slot->failure().empty()) {
        state.SkipWithError(slot->failure().c_str());
        return nullptr;
    }
    return slot.get();
}

} // namespace bench
