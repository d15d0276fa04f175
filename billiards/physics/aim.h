#pragma once
// Aim points travel in scene units; the strike takes table units. Every
// caller (the shot message, the practice stroke, the replay, the tools)
// converts through this one helper, so that all of them strike the same
// float: the float widened, times the double 1.6, rounded once to float.
namespace billiards {

constexpr float aimToTable(float sceneUnits) { return static_cast<float>(static_cast<double>(sceneUnits) * 1.6); }

} // namespace billiards
