#pragma once
// SIGTERM (a shutdown), SIGHUP (a logout, its terminal closed) and SIGINT
// (Ctrl+C in a terminal) end the installer as its Cancel does: they are turned into a call on the window's
// thread, between two events, never inside the signal handler.
#include <functional>

namespace setup {

// From now on, each of them calls `end` on the thread of the running Qt
// application (made before). Once for the program's life.
void onEndSignals(std::function<void(int signal)> end);

} // namespace setup
