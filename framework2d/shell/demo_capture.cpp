/*
 * Turns environment settings into numbered PNG shots of the back buffer and a timed quit. The work
 * hangs on being called after each tick: every call compares the shell's screen state and present
 * count with the marks left by earlier calls, and so finds a screen's first frame, its settled
 * look and the shots due at an interval. Those marks live in the shell state beside the options,
 * not in this code.
 */
#include "framework2d/shell/demo_capture.h"

#include "framework2d/gfx/display.h"
#include "framework2d/shell/screen_state.h"
#include "platform/surface/surface.h"
#include "platform/time/clock.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fw2d {
namespace {

// A settled shot follows the first frame of a screen by this much, when the
// screen's first answers from the server have come in.
constexpr uint32_t settledShotMs = 1500;

// Names come from the profile's own numbers, or from the defaults while no profile is set. The
// start state has no name here: with poker's numbers 5 gives "lobby" and 0 gives "state0".
std::string stateName(uint32_t state)
{
    ShellState& s = shell();
    ScreenNumbers n = s.profile ? s.profile->states : ScreenNumbers{};
    if (state == n.login)
        return "login";
    if (state == n.channel)
        return "channel";
    if (state == n.lobby)
        return "lobby";
    if (state == n.quit)
        return "quit";
    if (state == n.close)
        return "close";
    return "state" + std::to_string(state);
}

void saveShot(const std::string& what)
{
    ShellState& s = shell();
    const BackBuffer& b = display().back;
    if (!b.pixels)
        return;
    char number[16];
    // The counter rises only once there are pixels to save, so the first shot is 01, as in
    // "01-login.png", and file names sort in the order taken.
    std::snprintf(number, sizeof number, "%02d", ++s.demoCapture.shotCounter);
    std::string path = s.demo.screenshotDir + "/" + number + "-" + what + ".png";
    plat::SurfaceView view{b.pixels, b.width, b.height, b.width};
    if (plat::savePng(view, path))
        std::fprintf(stderr, "screenshot %s\n", path.c_str());
}

} // namespace

ShellDemoOptions demoOptionsFromEnvironment()
{
    ShellDemoOptions o;
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"); dir && *dir)
        o.screenshotDir = dir;
    // Text that is no number reads as 0, which leaves the timed quit off; the interval below works
    // the same way.
    if (const char* ms = std::getenv("SUITE_EXIT_AFTER_MS"); ms && *ms)
        o.exitAfterMs = static_cast<uint32_t>(std::strtoul(ms, nullptr, 10));
    if (const char* ms = std::getenv("SUITE_SCREENSHOT_EVERY_MS"); ms && *ms)
        o.everyMs = static_cast<uint32_t>(std::strtoul(ms, nullptr, 10));
    if (const char* note = std::getenv("SUITE_NOTE_FIRST_FRAME"); note && *note && *note != '0')
        o.noteFirstFrame = true;
    return o;
}

void demoAfterTick()
{
    ShellState& s = shell();
    DemoCaptureState& c = s.demoCapture;
    uint32_t now = plat::timeGetTime();
    if (!s.demo.screenshotDir.empty()) {
        if (s.screenState != c.seenState) {
            c.seenState = s.screenState;
            c.changeTime = now;
            // A frame presented in the tick that changed the state is already counted here, so the
            // first shot waits for a later one and cannot show the previous screen.
            c.presentsAtChange = s.presentCount;
            c.firstShotTaken = c.settledShotTaken = 0;
        }
        if (!c.firstShotTaken && s.presentCount > c.presentsAtChange) {
            // The settled shot is an alternative branch, so it comes in a later tick than this
            // one: a change seen at 10000 ms gives it at the first tick from 11500 ms.
            saveShot(stateName(s.screenState));
            c.firstShotTaken = 1;
        } else if (c.firstShotTaken && !c.settledShotTaken && now - c.changeTime >= settledShotMs) {
            saveShot(stateName(s.screenState) + "-settled");
            c.settledShotTaken = 1;
        }
        // A running game changes without changing screens: timed shots
        // catch it mid-hand and at its result.
        if (s.demo.everyMs && c.firstShotTaken && now - c.lastEveryShot >= s.demo.everyMs) {
            c.lastEveryShot = now;
            saveShot(stateName(s.screenState) + "-" + std::to_string((now - c.startTime) / 1000) + "s");
        }
    }
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps. The flag
    // makes the quit a single request, however many ticks the quit screen still takes.
    if (s.demo.exitAfterMs && !c.exitAsked && now - c.startTime >= s.demo.exitAfterMs) {
        c.exitAsked = 1;
        if (!s.demo.screenshotDir.empty())
            saveShot("last");
        screenLeaveToQuit();
    }
}

} // namespace fw2d
