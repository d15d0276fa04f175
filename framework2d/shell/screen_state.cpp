#include "framework2d/shell/screen_state.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/packet.h"
#include "platform/time/clock.h"

namespace fw2d {

int switchScreen(uint32_t state)
{
    ShellState& s = shell();
    s.screenState = state;
    if (s.soundEvents)
        soundSlotsClear(*s.soundEvents);
    clearHooks();
    MouseState& m = s.mainMouse;
    m.leftDown = m.rightDown = 0;
    m.leftEvent = m.rightEvent = MouseNoEvent;
    m.leftDouble = m.rightDouble = MouseNoEvent;
    return 0;
}

void screenLeaveToQuit() { switchScreen(shell().profile ? shell().profile->states.quit : ScreenNumbers{}.quit); }

void setClickHook(Hook hook) { shell().hooks.clickHook = hook; }
void setMoveHook(Hook hook) { shell().hooks.moveHook = hook; }
void setCloseHook(Hook hook) { shell().hooks.closeHook = hook; }
void setMessageHook(Hook hook) { shell().hooks.messageHook = hook; }
void clearHooks() { shell().hooks = ScreenHooks{}; }

namespace {

// The input the hook has had its chance at is spent, so that the next hook
// call does not see the same click or key again.
void consumeHookInput()
{
    MouseState& m = shell().mainMouse;
    m.leftEvent = MouseNoEvent;
    m.leftDouble = MouseNoEvent;
    m.key = 0;
}

} // namespace

void callClickHook()
{
    if (Hook h = shell().hooks.clickHook) {
        h();
        consumeHookInput();
    }
}

void callMoveHook()
{
    if (Hook h = shell().hooks.moveHook) {
        h();
        consumeHookInput();
    }
}

void callMessageHook()
{
    if (Hook h = shell().hooks.messageHook)
        h();
}

int callCloseHook()
{
    ShellState& s = shell();
    uint32_t closeState = s.profile ? s.profile->states.close : ScreenNumbers{}.close;
    if (s.screenState == closeState || !s.hooks.closeHook)
        return 1;
    s.hooks.closeHook();
    return 0;
}

void quitSequence()
{
    ShellState& s = shell();
    if (s.quitStep != QuitSend)
        return;
    NetSession& net = s.resources.net;
    if (net.socket.connected) {
        if (uint8_t* m = packetAlloc(net, kPacketHeaderSize))
            storeU16(m + kHeaderCode, MsgDisconnect);
        packetFlush(net);
        s.quitStep = QuitWait;
        s.quitSentTime = plat::timeGetTime();
    } else {
        s.screenState = s.profile ? s.profile->states.close : ScreenNumbers{}.close;
    }
}

int roomScreenStep(const RoomDriver& room)
{
    uint32_t& sub = shell().subStates.room;
    // A build that succeeds moves the sub-state on, and the first frame runs
    // in the same tick. A build that says 1 but stays in sub-state 0 is tried
    // again on the next tick rather than spinning here for ever.
    if (sub == 0) {
        int built = room.build ? room.build() : 0;
        if (built != 1) {
            if (room.quit)
                room.quit();
            return built;
        }
        if (sub == 0)
            return 1;
    }
    if (sub == 3) {
        int result = room.frame ? room.frame() : 0;
        if (result == 0 && room.quit)
            room.quit();
        return result;
    }
    if (room.quit)
        room.quit();
    return 1;
}

void noOp() {}

} // namespace fw2d
