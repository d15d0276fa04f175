#include "platform/window/hand_motion.h"

#include <algorithm>
#include <cmath>

namespace plat {

HandMotion& handMotion()
{
    static HandMotion motion;
    return motion;
}

int toolkitPixel(Fixed v) { return static_cast<int>(v / kFixedOne); }

void WarpRequests::sent(uint32_t sequence)
{
    pending.push_back(sequence);
    if (pending.size() > 64)
        pending.pop_front();  // long landed or never to land
}

void WarpRequests::settle(uint32_t sequence)
{
    // Request numbers wrap: compared by their difference.
    while (!pending.empty() && static_cast<int32_t>(sequence - pending.front()) > 0)
        pending.pop_front();
}

bool WarpRequests::landing(uint32_t sequence)
{
    settle(sequence);
    if (pending.empty() || pending.front() != sequence)
        return false;
    pending.pop_front();
    return true;
}

namespace {

bool countedPointer(const HandMotion& motion, uint16_t device)
{
    return motion.pointer == 0 || device == motion.pointer;
}

// The hand's motion since the hold's base, in whole program pixels: the
// part of a pixel below stays for later moves.
int toldPixels(const HandMotion& motion, Fixed sinceBase)
{
    return static_cast<int>(std::floor(static_cast<double>(sinceBase) / (motion.scale * kFixedOne)));
}

// What of the hand's motion since the base has not been told in whole pixels.
Fixed untold(const HandMotion& motion, Fixed sinceBase)
{
    return sinceBase - std::llround(toldPixels(motion, sinceBase) * motion.scale * kFixedOne);
}

} // namespace

void noteRawMotion(HandMotion& motion, uint16_t device, uint32_t time)
{
    if (!countedPointer(motion, device))
        return;  // another person's pointer
    motion.rawPending = true;
    motion.rawTime = time;
}

bool rawMotionOf(const HandMotion& motion, uint32_t time)
{
    // A raw motion and the pointer's motion it causes carry one time; a
    // raw motion that moved no pointer (held at a screen edge) must not
    // make a later motion look like the hand's.
    return motion.rawPending && motion.rawTime == time;
}

bool notePointerMotion(HandMotion& motion, uint16_t device, uint32_t time, Fixed x, Fixed y, bool ownWarp)
{
    if (!countedPointer(motion, device))
        return false;
    const bool moves = rawMotionOf(motion, time) || !ownWarp;
    motion.rawPending = false;
    if (moves) {
        if (motion.havePointer) {
            motion.handX += x - motion.pointerX;
            motion.handY += y - motion.pointerY;
        }
        motion.marks.push_back({time, toolkitPixel(x), toolkitPixel(y), motion.handX, motion.handY});
        if (motion.marks.size() > kHandMarksKept)
            motion.marks.pop_front();
    }
    motion.havePointer = true;
    motion.pointerX = x;
    motion.pointerY = y;
    return moves;
}

void holdPointerAt(HandMotion& motion, HWND window, int x, int y, int originX, int originY)
{
    const bool goesOn = motion.holder && motion.holder == window && !motion.suspended;
    motion.baseX = motion.deliveredX - (goesOn ? untold(motion, motion.deliveredX - motion.baseX) : 0);
    motion.baseY = motion.deliveredY - (goesOn ? untold(motion, motion.deliveredY - motion.baseY) : 0);
    motion.holder = window;
    motion.suspended = false;
    motion.holdX = x;
    motion.holdY = y;
    motion.originX = originX;
    motion.originY = originY;
}

void moveHolder(HandMotion& motion, HWND window, int originX, int originY)
{
    if (!motion.holder || motion.holder != window)
        return;
    motion.originX = originX;
    motion.originY = originY;
}

void releaseHold(HandMotion& motion)
{
    motion.holder = 0;
    motion.suspended = false;
}

PointerPlace warpPointFor(const HandMotion& motion, const ScreenArea& screen)
{
    const auto inside = [](int v, int from, int size) {
        if (size <= 0)
            return v;
        const int room = std::min(kHoldRoom, size / 4);
        return std::clamp(v, from + room, from + size - 1 - room);
    };
    return {inside(motion.originX + motion.holdX, screen.x, screen.width),
            inside(motion.originY + motion.holdY, screen.y, screen.height)};
}

SeenMove heldPointer(const HandMotion& motion)
{
    if (!motion.watching || !motion.holder || motion.suspended)
        return {};
    return {true, motion.originX + motion.holdX + toldPixels(motion, motion.deliveredX - motion.baseX),
            motion.originY + motion.holdY + toldPixels(motion, motion.deliveredY - motion.baseY)};
}

namespace {

// The toolkit scales a whole device pixel to the program's pixels (and
// rounds that to a whole one for the widget).
int scaledPixel(int device, double scale) { return static_cast<int>(std::floor(device / scale + 0.5)); }

SeenMove placeOfMove(HandMotion& motion, uint32_t time, int x, int y)
{
    const SeenMove asItCame{true, x, y};
    if (!motion.watching)
        return asItCame;
    bool found = false;
    for (std::size_t i = 0; i < motion.marks.size(); ++i) {
        const HandMark& m = motion.marks[i];
        if (m.time != time || scaledPixel(m.x, motion.scale) != asItCame.x ||
            scaledPixel(m.y, motion.scale) != asItCame.y)
            continue;
        motion.deliveredX = m.handX;
        motion.deliveredY = m.handY;
        // The marks before it were never delivered as moves of their own;
        // their motion is in this one's sum.
        motion.marks.erase(motion.marks.begin(), motion.marks.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        found = true;
        break;
    }
    if (!motion.holder)
        return asItCame;
    if (!found)
        return {};  // a warp's motion, another pointer's, or one the toolkit made up
    return heldPointer(motion);
}

} // namespace

SeenMove moveAsSeen(HandMotion& motion, uint32_t time, double x, double y)
{
    // The window system's window may be told the place scaled exactly and
    // the widget the same place rounded: one move, asked about at the whole
    // pixel.
    const int wholeX = static_cast<int>(std::lround(x)), wholeY = static_cast<int>(std::lround(y));
    if (motion.asked && motion.askedTime == time && motion.askedX == wholeX && motion.askedY == wholeY)
        return motion.answer;
    motion.answer = placeOfMove(motion, time, wholeX, wholeY);
    motion.asked = true;
    motion.askedTime = time;
    motion.askedX = wholeX;
    motion.askedY = wholeY;
    return motion.answer;
}

} // namespace plat
