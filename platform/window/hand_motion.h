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
// The toolkit delivers the same motions later, each as a move event. While
// a window holds the pointer, the place it is told for a move is the hold
// point plus what the hand did since the program last looked: the mark of
// this move minus the mark of the move delivered last before the hold
// began. Motions queued before a warp but delivered after it therefore
// count once, from the hold point, and nothing waits for the warp's own.
//
// Plain data and functions: tests make the stream up and read the record.
#include "platform/window/messages.h"

#include <cstdint>
#include <deque>

namespace plat {

struct HandMark {
    uint32_t time = 0;  // the server's time of the motion, ms
    int x = 0;          // where the pointer went, screen coordinates
    int y = 0;
    int64_t handX = 0;  // the hand's sum once this motion is counted
    int64_t handY = 0;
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
    bool rawPending = false;
    uint32_t rawTime = 0;
    bool havePointer = false;
    int pointerX = 0;  // the pointer's place after the last motion seen
    int pointerY = 0;
    int64_t handX = 0;
    int64_t handY = 0;
    std::deque<HandMark> marks;  // motions of the hand not yet delivered, oldest first

    // The delivery side, in the toolkit's order.
    int64_t deliveredX = 0;  // the mark of the last move delivered
    int64_t deliveredY = 0;
    HWND holder = 0;  // the window holding the pointer, 0 when none
    bool suspended = false;  // held, but the program is not active: no moves, no warps
    int holdX = 0;    // the hold point, screen coordinates
    int holdY = 0;
    int64_t baseX = 0;  // the mark delivered last when the hold point was set
    int64_t baseY = 0;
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

// A raw motion of a pointing device at server time `time`.
void noteRawMotion(HandMotion& motion, uint32_t time);
// Whether a pointer motion at `time` is the hand's: a raw motion of that
// time came just before it.
bool rawMotionOf(const HandMotion& motion, uint32_t time);
// The pointer moved to screen point (x, y) at `time`; `ownWarp`: it is the
// landing of one of the program's warps (never a motion of the hand's).
// True when the motion is a move (the hand's, or another program's warp),
// false for the program's own warp.
bool notePointerMotion(HandMotion& motion, uint32_t time, int x, int y, bool ownWarp);

// The program puts the pointer at screen point (x, y) for `window`, which
// holds it from now on: later moves are told from this point.
void holdPointerAt(HandMotion& motion, HWND window, int x, int y);
void releaseHold(HandMotion& motion);

// The toolkit delivers a move to (x, y) of server time `time`. One move
// reaches several receivers (the window system's window, the widget, the
// observers): asked again for the same move, the answer is the same.
SeenMove moveAsSeen(HandMotion& motion, uint32_t time, int x, int y);
// Where a window holding the pointer takes it to be now (for its clicks);
// not to be delivered when no window holds it or the stream is not read.
SeenMove heldPointer(const HandMotion& motion);

} // namespace plat
