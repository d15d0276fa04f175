#pragma once
// The hidden demo option of the 2D clients, for machines without a screen:
// screenshots of the back buffer and a timed quit (see ShellDemoOptions).
#include "framework2d/shell/shell_state.h"

namespace fw2d {

// Reads SUITE_SCREENSHOT_DIR, SUITE_SCREENSHOT_EVERY_MS, SUITE_EXIT_AFTER_MS
// and SUITE_NOTE_FIRST_FRAME.
ShellDemoOptions demoOptionsFromEnvironment();
// After each tick: the shots that are due, and the quit once the time is up.
void demoAfterTick();

} // namespace fw2d
