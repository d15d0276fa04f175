#pragma once
// The pointer's motion told apart from the program's own warps, so that a
// window holding the pointer (aiming by relative moves, the pointer put back
// at one point after each) gets every move of the hand and nothing else.
//
// The display server reports, in the order things happened, each motion
// of the hand as a raw device motion followed by the pointer's motion to its
// new place; a warp moves the pointer with no raw motion before it, and the
// program knows which warps are its own. Watching that stream
// (noteRawMotion, notePointerMotion), the record sums where the pointer has
// been moved by anything but the program's own warps (`handX`, `handY`: the
// hand, and another program that put the pointer somewhere; the program's
// warps left out wherever they landed, clamped by a screen edge or not) and
// marks each such motion with that sum.
//
// The server's places are its own: 16.16 fixed point in the screen's device
// pixels, so that a pointer slowed or accelerated between whole pixels
// sums to exactly where it went. Only the motions of one master pointer
// count (the one the program warps and that holds its windows); another
// person's pointer on the same display moves nothing here.
//
// The toolkit delivers the same motions later, each as a move event, at the
// whole device pixel it truncates the place to, scaled to the program's
// pixels (exactly for the window system's window, rounded for the widget:
// one move, found at the whole pixel; on a scaled screen two places of the
// device may be one of the program, and the time tells them apart). While a window holds the pointer, the place it is told for a move
// is the hold point plus what the hand did since the hold was set, in the
// program's pixels: parts of a pixel not told yet are carried to the next
// hold of the same window, so that nothing of the hand is lost however
// small its moves. The hold point is kept in the window's client
// coordinates with the client area's place on the screen as it is now, so
// that a window moved while it holds (or while the program is away) goes on
// from where the hand is, and where the real pointer is put back
// (warpPointFor) stays inside the screen with room to move every way.
//
// Plain data and functions: tests make the stream up and read the record.
#include "platform/window/messages.h"

#include <cstdint>
#include <deque>

namespace plat {

// A coordinate as the display server reports it: 16.16 fixed point.
using Fixed = int64_t;
constexpr Fixed kFixedOne = 65536;

// The whole pixel the toolkit makes of a server coordinate (it truncates).
int toolkitPixel(Fixed v);

struct HandMark {
    uint32_t time = 0;  // the server's time of the motion, ms
    int x = 0;          // where the pointer went, the toolkit's whole device pixels
    int y = 0;
    Fixed handX = 0;  // the hand's sum once this motion is counted
    Fixed handY = 0;
};

struct SeenMove {
    bool deliver = false;  // false: no move of the hand, the window is not told
    int x = 0;             // where the window is told the pointer is, screen coordinates
    int y = 0;
    bool operator==(const SeenMove&) const = default;
};

struct HandMotion {
    // The stream side, in the server's order.
    bool watching = false;  // the toolkit's moves come from the stream read: else they pass as they come
    uint16_t pointer = 0;   // the master pointer whose motions count; 0: any
    bool rawPending = false;
    uint32_t rawTime = 0;
    bool havePointer = false;
    Fixed pointerX = 0;  // the pointer's place after the last motion seen
    Fixed pointerY = 0;
    Fixed handX = 0;
    Fixed handY = 0;
    std::deque<HandMark> marks;  // motions of the hand not yet delivered, oldest first

    // The delivery side, in the toolkit's order.
    double scale = 1.0;  // device pixels per program pixel
    Fixed deliveredX = 0;  // the mark of the last move delivered
    Fixed deliveredY = 0;
    HWND holder = 0;  // the window holding the pointer, 0 when none
    bool suspended = false;  // held, but the program is not active: no moves, no warps
    int holdX = 0;    // the hold point, the holder's client coordinates
    int holdY = 0;
    int originX = 0;  // the holder's client area on the screen now, program pixels
    int originY = 0;
    Fixed baseX = 0;  // the hand's sum that the moves told are measured from
    Fixed baseY = 0;
    // The last move asked about, and the answer.
    bool asked = false;
    uint32_t askedTime = 0;
    int askedX = 0;
    int askedY = 0;
    SeenMove answer;
};

// The program's warps that have not landed yet, by the number of their
// request on the connection to the display server. The server tells of a
// warp's landing (when the pointer moved) as it carries the request out, so
// the landing bears the request's number; an event with a later number
// means the warp has landed or never will. The hand's motions handed out
// along with the landing may bear the number too, so only a motion without
// the hand is asked about.
struct WarpRequests {
    std::deque<uint32_t> pending;  // oldest first

    void sent(uint32_t sequence);
    // Forgets the warps that an event numbered `sequence` comes after.
    void settle(uint32_t sequence);
    // A motion without the hand numbered `sequence`: whether it is the
    // landing of one of the warps.
    bool landing(uint32_t sequence);
};

// The window layer's record (tests make it fresh with `handMotion() = {}`).
HandMotion& handMotion();

// At most this many marks wait for their move events; older ones go (their
// sums live on in every later mark).
constexpr std::size_t kHandMarksKept = 512;

// A raw motion of master pointer `device` at server time `time`.
void noteRawMotion(HandMotion& motion, uint16_t device, uint32_t time);
// Whether a pointer motion at `time` is the hand's: a raw motion of that
// time came just before it.
bool rawMotionOf(const HandMotion& motion, uint32_t time);
// Master pointer `device` moved to screen point (x, y) (device pixels) at
// `time`; `ownWarp`: it is the landing of one of the program's warps (never
// a motion of the hand's). True when the motion is a move (the hand's, or
// another program's warp), false for the program's own warp and for a
// motion of another master pointer.
bool notePointerMotion(HandMotion& motion, uint16_t device, uint32_t time, Fixed x, Fixed y, bool ownWarp);

// `window`, whose client area is at screen point (originX, originY), holds
// the pointer from now on at its client point (x, y): later moves are told
// from this point. Held again by the same window, the part of a pixel the
// hand went and that was not told yet counts on; a new hold (another
// window, or the program back from away) starts afresh.
void holdPointerAt(HandMotion& motion, HWND window, int x, int y, int originX, int originY);
// The window's client area is now at (originX, originY) on the screen.
void moveHolder(HandMotion& motion, HWND window, int originX, int originY);
void releaseHold(HandMotion& motion);

struct PointerPlace {
    int x = 0;
    int y = 0;
    bool operator==(const PointerPlace&) const = default;
};
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Room kept between the real pointer and the screen's edges while held.
constexpr int kHoldRoom = 100;
// Where the real pointer is put back for the hold (screen coordinates): the
// hold point, pulled in from the edges of `screen` so that the hand can
// move it every way (the moves are told from the hold point all the same).
PointerPlace warpPointFor(const HandMotion& motion, const ScreenArea& screen);

// The toolkit delivers a move to (x, y) (screen coordinates in the program's
// pixels, as the toolkit scaled them) of server time `time`. One move
// reaches several receivers (the window system's window, the widget, the
// observers): asked again for the same move, the answer is the same.
SeenMove moveAsSeen(HandMotion& motion, uint32_t time, double x, double y);
// Where a window holding the pointer takes it to be now (for its clicks);
// not to be delivered when no window holds it or the stream is not read.
SeenMove heldPointer(const HandMotion& motion);

} // namespace plat
