#pragma once
// The caption of the program's own message boxes, whichever part raises them.

namespace billiards {

inline constexpr const char* kProgramCaption = "Tovacue";

} // namespace billiards
