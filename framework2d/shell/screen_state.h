#pragma once
// The screen state machine: the one top-level ScreenState, the hooks of the
// current screen, the quit step and the room driver.
#include "framework2d/shell/shell_state.h"

#include <cstdint>

namespace fw2d {

// Stores the state, empties all 64 sound slots, removes the four hooks and
// clears the button state of the main mouse; the screens' sub-states are
// the caller's. 0.
int switchScreen(uint32_t state);
// switchScreen to the client's quit state.
void screenLeaveToQuit();

void setClickHook(Hook hook);
void setMoveHook(Hook hook);
void setCloseHook(Hook hook);
void setMessageHook(Hook hook);
void clearHooks();

// Call the hook when one is set, then clear the left-button event, the left
// double-click mark and the last key; nothing at all without a hook.
void callClickHook();
void callMoveHook();
// Calls the message hook when one is set.
void callMessageHook();
// 1 when the window may close now (the state is close, or no close hook is
// set); otherwise calls the close hook and returns 0.
int callCloseHook();

// The quit state's step: MsgDisconnect goes out when connected (one tick
// before the window closes); without a connection the state becomes close.
void quitSequence();

// One tick of a game room: sub-state 0 builds (and runs the first frame in
// the same tick), 3 runs a frame, anything else quits the room.
int roomScreenStep(const RoomDriver& room);

// Does nothing; kept where the start-up, the shutdown and the window
// closing call it.
void noOp();

} // namespace fw2d
