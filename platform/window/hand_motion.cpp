#include "platform/window/hand_motion.h"

namespace plat {

HandMotion& handMotion()
{
    static HandMotion motion;
    return motion;
}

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

void noteRawMotion(HandMotion& motion, uint32_t time)
{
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

bool notePointerMotion(HandMotion& motion, uint32_t time, int x, int y, bool ownWarp)
{
    const bool moves = rawMotionOf(motion, time) || !ownWarp;
    motion.rawPending = false;
    if (moves) {
        if (motion.havePointer) {
            motion.handX += x - motion.pointerX;
            motion.handY += y - motion.pointerY;
        }
        motion.marks.push_back({time, x, y, motion.handX, motion.handY});
        if (motion.marks.size() > kHandMarksKept)
            motion.marks.pop_front();
    }
    motion.havePointer = true;
    motion.pointerX = x;
    motion.pointerY = y;
    return moves;
}

void holdPointerAt(HandMotion& motion, HWND window, int x, int y)
{
    motion.holder = window;
    motion.suspended = false;
    motion.holdX = x;
    motion.holdY = y;
    motion.baseX = motion.deliveredX;
    motion.baseY = motion.deliveredY;
}

void releaseHold(HandMotion& motion)
{
    motion.holder = 0;
    motion.suspended = false;
}

SeenMove heldPointer(const HandMotion& motion)
{
    if (!motion.watching || !motion.holder || motion.suspended)
        return {};
    return {true, motion.holdX + static_cast<int>(motion.deliveredX - motion.baseX),
            motion.holdY + static_cast<int>(motion.deliveredY - motion.baseY)};
}

namespace {

SeenMove placeOfMove(HandMotion& motion, uint32_t time, int x, int y)
{
    if (!motion.watching)
        return {true, x, y};
    bool found = false;
    for (std::size_t i = 0; i < motion.marks.size(); ++i) {
        const HandMark& m = motion.marks[i];
        if (m.time != time || m.x != x || m.y != y)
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
        return {true, x, y};
    if (!found)
        return {};  // a warp's motion, or one the toolkit made up
    return heldPointer(motion);
}

} // namespace

SeenMove moveAsSeen(HandMotion& motion, uint32_t time, int x, int y)
{
    if (motion.asked && motion.askedTime == time && motion.askedX == x && motion.askedY == y)
        return motion.answer;
    motion.answer = placeOfMove(motion, time, x, y);
    motion.asked = true;
    motion.askedTime = time;
    motion.askedX = x;
    motion.askedY = y;
    return motion.answer;
}

} // namespace plat
