// A window holding the pointer, as an aiming table does: every move it is
// told is measured from the hold point, and after each one the program puts
// the pointer back there. The display server is played by a small model: a
// pointer clamped to its screen, moved by the hand through a transformation
// (slowed or sped up, so that it lands between pixels), hand motions that
// come as a raw motion and the pointer's motion, warps that come as a motion
// alone and are carried out only after the hand's motions already on their
// way; the toolkit truncates each place to a whole device pixel and scales
// it to the program's pixels. Whatever the hand, the latency, the scale or
// the toolkit's merging, the program's turn is the hand's motion in the
// program's pixels (to the pixel below) and the pointer ends where it is
// put back.
#include "platform/window/hand_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace plat {
namespace {

constexpr uint16_t kPointer = 2;       // the program's master pointer
constexpr uint16_t kOtherPointer = 9;  // a second person's

struct StreamMotion {
    uint32_t time;
    double x, y;  // as the toolkit tells the window system's window: scaled exactly
};

// The toolkit's move reaches the window system's window at the place scaled
// exactly, then the widget at the place rounded: one move, one answer.
SeenMove toldToBoth(HandMotion& hand, const StreamMotion& m)
{
    const SeenMove seen = moveAsSeen(hand, m.time, m.x, m.y);
    EXPECT_EQ(moveAsSeen(hand, m.time, std::round(m.x), std::round(m.y)), seen) << "the widget is told otherwise";
    return seen;
}

// The display server: its pointer, and the motions its stream has told of
// that the toolkit has not delivered yet.
struct ModelServer {
    int width = 1024, height = 768;  // device pixels
    Fixed x = 0, y = 0;
    uint32_t now = 1000;
    double speed = 1.0;  // the pointer's transformation: device pixels per pixel of the hand
    double scale = 1.0;  // the toolkit's device pixels per program pixel
    std::deque<StreamMotion> toDeliver;

    void place(Fixed nx, Fixed ny, HandMotion& hand, bool ownWarp)
    {
        x = nx;
        y = ny;
        notePointerMotion(hand, kPointer, now, x, y, ownWarp);
        // The toolkit truncates to a whole device pixel.
        toDeliver.push_back({now, static_cast<int>(x / kFixedOne) / scale, static_cast<int>(y / kFixedOne) / scale});
    }
    Fixed clampX(Fixed v) const { return std::clamp<Fixed>(v, 0, Fixed(width - 1) * kFixedOne); }
    Fixed clampY(Fixed v) const { return std::clamp<Fixed>(v, 0, Fixed(height - 1) * kFixedOne); }
    void moveBy(HandMotion& hand, int dx, int dy)
    {
        ++now;
        noteRawMotion(hand, kPointer, now);
        const Fixed nx = clampX(x + std::llround(dx * speed * kFixedOne));
        const Fixed ny = clampY(y + std::llround(dy * speed * kFixedOne));
        if (nx == x && ny == y)
            return;  // held at an edge: a raw motion and no more
        place(nx, ny, hand, false);
    }
    // The program's own warp to a point in its pixels.
    void warpTo(HandMotion& hand, PointerPlace at)
    {
        ++now;
        const Fixed nx = clampX(std::llround(at.x * scale) * kFixedOne);
        const Fixed ny = clampY(std::llround(at.y * scale) * kFixedOne);
        if (nx == x && ny == y)
            return;
        place(nx, ny, hand, true);
    }
    ScreenArea area() const
    {
        return {0, 0, static_cast<int>(std::lround(width / scale)), static_cast<int>(std::lround(height / scale))};
    }
};

// The program: each move it is told turns it by the distance from the hold
// point, its frame then puts the pointer back there.
struct AimingProgram {
    int holdX = 400, holdY = 400;
    long turnX = 0, turnY = 0;
    bool moved = false;
    int lastX = 400, lastY = 400;

    void told(int x, int y)
    {
        lastX = x;
        lastY = y;
        moved = true;
    }
    // The frame: the turn of the last move told, and the pointer back.
    bool frame(HandMotion& hand)
    {
        if (!moved)
            return false;
        turnX += lastX - holdX;
        turnY += lastY - holdY;
        moved = false;
        holdPointerAt(hand, 1, holdX, holdY, 0, 0);
        return true;
    }
};

// The hand's motion in whole program pixels, the part below not yet told.
long programPixels(Fixed hand, double scale)
{
    return static_cast<long>(std::floor(static_cast<double>(hand) / (scale * kFixedOne)));
}

TEST(HandMotion, TheTurnIsTheHandsMotionAndThePointerEndsWhereItIsPutBack)
{
    const struct {
        const char* name;
        int holdX, holdY;   // on the screen, program pixels
        int dx, dy;         // each move of the hand
        int moves;
        int perFrame;       // moves of the hand between two frames
        int inFlight;       // moves the server carries out before a warp it was asked for
        int mergeEvery;     // the toolkit delivers only every n-th motion (1: all)
        int turnEvery;      // the hand turns back after so many moves (0: never)
        double speed = 1.0;
        double scale = 1.0;
    } cases[] = {
        {"slow hand, one move a frame", 400, 400, 1, 0, 40, 1, 0, 1, 0},
        {"steady hand, moves on their way at each warp", 400, 400, 3, 0, 120, 2, 1, 1, 0},
        {"fast hand, several moves on their way", 400, 400, 5, -2, 200, 4, 3, 1, 7},
        {"the toolkit merges motions", 400, 400, 2, 1, 150, 3, 2, 3, 11},
        {"a hand that goes back and forth over the hold point", 400, 400, 1, 1, 91, 1, 1, 1, 1},
        {"the hold point off the screen's right edge", 1100, 400, -2, 0, 80, 2, 1, 1, 0},
        {"the hold point off the screen, the hand pushing outwards", 1100, 400, 4, 0, 61, 3, 2, 1, 2},
        {"the hold point at the screen's edge, the hand pushing outwards", 1023, 767, 3, 2, 60, 1, 0, 1, 0},
        {"the pointer slowed to half: one move a frame", 400, 400, 1, 0, 40, 1, 0, 1, 0, 0.5},
        {"the pointer slowed to half: moves on their way", 400, 400, 1, -1, 127, 2, 1, 1, 5, 0.5},
        {"an accelerated pointer, the toolkit merging", 400, 400, 3, 2, 150, 3, 2, 2, 9, 1.37},
        {"a screen scaled by 2", 300, 300, 4, -4, 150, 1, 0, 1, 0, 1.0, 2.0},
        {"a screen scaled by 2, moves on their way", 300, 300, 3, 1, 150, 2, 1, 1, 13, 1.0, 2.0},
        {"a screen scaled by 1.25, the pointer slowed", 400, 300, 4, -3, 150, 2, 1, 1, 0, 0.5, 1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandMotion hand;
        hand.watching = true;
        hand.pointer = kPointer;
        hand.scale = c.scale;
        ModelServer server;
        server.speed = c.speed;
        server.scale = c.scale;
        server.x = 300 * kFixedOne;
        server.y = 300 * kFixedOne;
        AimingProgram program;
        program.holdX = c.holdX;
        program.holdY = c.holdY;
        program.lastX = c.holdX;
        program.lastY = c.holdY;
        // The capture: the hold point set and the pointer put there.
        holdPointerAt(hand, 1, c.holdX, c.holdY, 0, 0);
        const PointerPlace back = warpPointFor(hand, server.area());
        server.warpTo(hand, back);

        Fixed handX = 0, handY = 0;  // what the hand did, as the server carried it out
        int delivered = 0;
        std::deque<int> warpsAsked;  // for each, the hand's moves still to come before it is carried out
        const auto deliver = [&] {
            while (!server.toDeliver.empty()) {
                const StreamMotion m = server.toDeliver.front();
                server.toDeliver.pop_front();
                if (++delivered % c.mergeEvery != 0 && !server.toDeliver.empty())
                    continue;  // merged into the next
                const SeenMove seen = toldToBoth(hand, m);
                if (seen.deliver)
                    program.told(seen.x, seen.y);
            }
        };
        for (int k = 0; k < c.moves; ++k) {
            const int sign = c.turnEvery && (k / c.turnEvery) % 2 ? -1 : 1;
            const Fixed bx = server.x, by = server.y;
            server.moveBy(hand, sign * c.dx, sign * c.dy);
            handX += server.x - bx;
            handY += server.y - by;
            for (int& w : warpsAsked)
                --w;
            while (!warpsAsked.empty() && warpsAsked.front() <= 0) {
                server.warpTo(hand, back);
                warpsAsked.pop_front();
            }
            if ((k + 1) % c.perFrame == 0) {
                deliver();
                if (program.frame(hand))
                    warpsAsked.push_back(c.inFlight);
                while (!warpsAsked.empty() && warpsAsked.front() <= 0) {
                    server.warpTo(hand, back);
                    warpsAsked.pop_front();
                }
            }
        }
        // The hand rests: the last warps are carried out, the last moves
        // delivered, the last frame runs.
        for (std::size_t w = 0; w < warpsAsked.size(); ++w)
            server.warpTo(hand, back);
        warpsAsked.clear();
        deliver();
        if (program.frame(hand))
            server.warpTo(hand, back);
        deliver();
        EXPECT_EQ(program.turnX, programPixels(handX, c.scale));
        EXPECT_EQ(program.turnY, programPixels(handY, c.scale));
        EXPECT_EQ(server.x, server.clampX(std::llround(back.x * c.scale) * kFixedOne));
        EXPECT_EQ(server.y, server.clampY(std::llround(back.y * c.scale) * kFixedOne));
        EXPECT_TRUE(handX != 0 || handY != 0) << "the hand moved the pointer on the whole";
    }
}

// The stroke: the program holds the pointer and puts it back no more, each
// move's distance from the last is its power. Every motion of the server is
// a move of its own, whatever its place's fraction: none is merged into the
// next (which would double its distance) and none is lost.
TEST(HandMotion, EveryMotionBetweenPixelsIsAMoveOfItsOwn)
{
    const struct {
        const char* name;
        double speed, scale;
        int dy;
    } cases[] = {
        {"the pointer slowed to half", 0.5, 1.0, 2},
        {"the pointer slowed to half, moves of one pixel", 0.5, 1.0, 1},
        {"a screen scaled by 2", 1.0, 2.0, 2},
        {"an accelerated pointer on a screen scaled by 1.25", 1.6, 1.25, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandMotion hand;
        hand.watching = true;
        hand.pointer = kPointer;
        hand.scale = c.scale;
        ModelServer server;
        server.speed = c.speed;
        server.scale = c.scale;
        server.x = 301 * kFixedOne + kFixedOne / 2;
        server.y = 200 * kFixedOne + kFixedOne / 4;
        notePointerMotion(hand, kPointer, server.now, server.x, server.y, true);  // where the pointer is
        holdPointerAt(hand, 1, 400, 400, 0, 0);
        std::vector<int> told;
        for (int k = 0; k < 40; ++k) {
            server.moveBy(hand, 0, c.dy);
            ASSERT_EQ(server.toDeliver.size(), 1u);
            const StreamMotion m = server.toDeliver.front();
            server.toDeliver.clear();
            const SeenMove seen = toldToBoth(hand, m);
            ASSERT_TRUE(seen.deliver) << "move " << k << " at " << m.x << ", " << m.y << " was not told";
            told.push_back(seen.y);
        }
        // Each move's distance is the hand's, to the pixel: never two moves' worth.
        const double perMove = c.dy * c.speed / c.scale;
        int last = 400;
        for (int y : told) {
            EXPECT_LE(y - last, std::ceil(perMove)) << "a move told with more than its own distance";
            last = y;
        }
        EXPECT_EQ(told.back() - 400, static_cast<int>(std::floor(40 * perMove + 1e-9)));
    }
}

// Two master pointers on one display: only the program's own counts, and a
// motion of the other one is no move of the holding window's.
TEST(HandMotion, OnlyTheProgramsOwnPointerMovesTheHold)
{
    HandMotion hand;
    hand.watching = true;
    hand.pointer = kPointer;
    holdPointerAt(hand, 1, 400, 400, 0, 0);
    notePointerMotion(hand, kPointer, 10, 400 * kFixedOne, 400 * kFixedOne, true);  // the warp's landing
    uint32_t now = 10;
    int ownX = 400, otherX = 100;
    for (int k = 0; k < 10; ++k) {
        // The other person's hand moves at the same times, its raw motion
        // coming between the program's pointer's raw motion and motion.
        ++now;
        noteRawMotion(hand, kPointer, now);
        noteRawMotion(hand, kOtherPointer, now);
        otherX += 7;
        EXPECT_FALSE(notePointerMotion(hand, kOtherPointer, now, otherX * kFixedOne, 50 * kFixedOne, false));
        ownX += 2;
        EXPECT_TRUE(notePointerMotion(hand, kPointer, now, ownX * kFixedOne, 400 * kFixedOne, false));
        EXPECT_EQ(moveAsSeen(hand, now, otherX, 50), SeenMove{}) << "the other pointer's move";
        EXPECT_EQ(moveAsSeen(hand, now, ownX, 400), (SeenMove{true, ownX, 400}));
    }
    // The other pointer warped by its own program: no move either.
    EXPECT_FALSE(notePointerMotion(hand, kOtherPointer, ++now, 900 * kFixedOne, 700 * kFixedOne, false));
    EXPECT_EQ(heldPointer(hand), (SeenMove{true, 420, 400}));
}

// The window holding the pointer moves (the window manager, full screen,
// or while the program is away): the hand's moves go on from the hold point
// where the window is now, and the pointer is put back there.
TEST(HandMotion, AHoldFollowsItsWindowWhenTheWindowMoves)
{
    HandMotion hand;
    hand.watching = true;
    hand.pointer = kPointer;
    holdPointerAt(hand, 7, 400, 400, 100, 50);
    EXPECT_EQ(warpPointFor(hand, {0, 0, 1280, 1024}), (PointerPlace{500, 450}));
    notePointerMotion(hand, kPointer, 20, 500 * kFixedOne, 450 * kFixedOne, true);
    noteRawMotion(hand, kPointer, 21);
    notePointerMotion(hand, kPointer, 21, 503 * kFixedOne, 449 * kFixedOne, false);
    EXPECT_EQ(moveAsSeen(hand, 21, 503, 449), (SeenMove{true, 503, 449}));

    // Moved by the window manager while holding: the next move counts from
    // where the pointer was, told from the hold point as the window is now.
    moveHolder(hand, 7, 300, 200);
    moveHolder(hand, 8, 0, 0);  // another window's move changes nothing
    EXPECT_EQ(heldPointer(hand), (SeenMove{true, 703, 599}));
    noteRawMotion(hand, kPointer, 22);
    notePointerMotion(hand, kPointer, 22, 505 * kFixedOne, 449 * kFixedOne, false);
    EXPECT_EQ(moveAsSeen(hand, 22, 505, 449), (SeenMove{true, 705, 599}));
    EXPECT_EQ(warpPointFor(hand, {0, 0, 1280, 1024}), (PointerPlace{700, 600}));

    // Away, moved again, back: taken again at the hold point as the window
    // is now, nothing of the way the hand went meanwhile.
    hand.suspended = true;
    moveHolder(hand, 7, 10, 20);
    noteRawMotion(hand, kPointer, 23);
    notePointerMotion(hand, kPointer, 23, 900 * kFixedOne, 10 * kFixedOne, false);
    EXPECT_EQ(moveAsSeen(hand, 23, 900, 10), SeenMove{});
    holdPointerAt(hand, 7, hand.holdX, hand.holdY, hand.originX, hand.originY);
    EXPECT_EQ(warpPointFor(hand, {0, 0, 1280, 1024}), (PointerPlace{410, 420}));
    notePointerMotion(hand, kPointer, 24, 410 * kFixedOne, 420 * kFixedOne, true);
    noteRawMotion(hand, kPointer, 25);
    notePointerMotion(hand, kPointer, 25, 409 * kFixedOne, 424 * kFixedOne, false);
    EXPECT_EQ(moveAsSeen(hand, 25, 409, 424), (SeenMove{true, 409, 424}));
}

// Where the pointer is put back: the hold point itself when the screen
// leaves room around it, else the nearest point that does, on the screen
// the window is on.
TEST(HandMotion, ThePointerIsPutBackInsideTheScreenWithRoomToMove)
{
    const struct {
        const char* name;
        int originX, originY, holdX, holdY;
        ScreenArea screen;
        PointerPlace expected;
    } cases[] = {
        {"room all round", 112, 84, 400, 400, {0, 0, 1024, 768}, {512, 484}},
        {"at the right edge", 624, 100, 400, 300, {0, 0, 1024, 768}, {1023 - kHoldRoom, 400}},
        {"past the bottom and left edges", -500, 500, 400, 400, {0, 0, 1024, 768}, {kHoldRoom, 767 - kHoldRoom}},
        {"a screen that does not start at 0", 1300, 0, 400, 0, {1024, 0, 1280, 1024}, {1700, kHoldRoom}},
        {"a small screen: room of a quarter", 0, 0, 0, 0, {0, 0, 200, 100}, {50, 25}},
    };
    for (const auto& c : cases) {
        HandMotion hand;
        holdPointerAt(hand, 1, c.holdX, c.holdY, c.originX, c.originY);
        EXPECT_EQ(warpPointFor(hand, c.screen), c.expected) << c.name;
    }
}

// Without a hold, a move is where the pointer went. Held, the program's own
// warp is no move while another program's is one; a hold taken again on the
// program's return counts nothing of the way the hand went while it was
// away.
TEST(HandMotion, OutsideAHoldMovesPassAsTheyComeAndAHoldTakenAgainStartsAfresh)
{
    HandMotion hand;
    hand.watching = true;
    const auto pointerMotion = [&hand](uint32_t time, int x, int y, bool ownWarp) {
        return notePointerMotion(hand, kPointer, time, x * kFixedOne, y * kFixedOne, ownWarp);
    };
    noteRawMotion(hand, kPointer, 10);
    EXPECT_TRUE(pointerMotion(10, 50, 60, false));
    EXPECT_TRUE(pointerMotion(11, 500, 300, false)) << "another program's warp";
    EXPECT_EQ(moveAsSeen(hand, 10, 50, 60), (SeenMove{true, 50, 60}));
    EXPECT_EQ(moveAsSeen(hand, 11, 500, 300), (SeenMove{true, 500, 300}));

    holdPointerAt(hand, 7, 400, 400, 0, 0);
    noteRawMotion(hand, kPointer, 12);
    pointerMotion(12, 503, 300, false);
    EXPECT_EQ(moveAsSeen(hand, 12, 503, 300), (SeenMove{true, 403, 400}));
    EXPECT_EQ(moveAsSeen(hand, 12, 503, 300), (SeenMove{true, 403, 400})) << "asked again by another receiver";
    EXPECT_EQ(heldPointer(hand), (SeenMove{true, 403, 400}));
    EXPECT_FALSE(pointerMotion(13, 400, 400, true));
    EXPECT_EQ(moveAsSeen(hand, 13, 400, 400), SeenMove{}) << "the program's own warp is no move";
    EXPECT_TRUE(pointerMotion(14, 400, 410, false));
    EXPECT_EQ(moveAsSeen(hand, 14, 400, 410), (SeenMove{true, 403, 410})) << "another program's warp moves it";

    // Away: moves are not told; back, they count from the hold point.
    hand.suspended = true;
    noteRawMotion(hand, kPointer, 15);
    pointerMotion(15, 600, 100, false);
    EXPECT_EQ(moveAsSeen(hand, 15, 600, 100), SeenMove{});
    holdPointerAt(hand, 7, 400, 400, 0, 0);
    pointerMotion(16, 400, 400, true);
    noteRawMotion(hand, kPointer, 17);
    pointerMotion(17, 398, 401, false);
    EXPECT_EQ(moveAsSeen(hand, 17, 398, 401), (SeenMove{true, 398, 401}));

    releaseHold(hand);
    noteRawMotion(hand, kPointer, 18);
    pointerMotion(18, 390, 380, false);
    EXPECT_EQ(moveAsSeen(hand, 18, 390, 380), (SeenMove{true, 390, 380}));
}

// The landing of a warp bears its request's number; so may motions of the
// hand the server handed out with it, and a warp whose pointer was already
// there lands not at all.
TEST(WarpRequests, TheLandingIsTheMotionWithoutTheHandThatBearsTheWarpsNumber)
{
    const struct {
        const char* name;
        uint32_t asked;
        uint32_t motion;  // the number the motion bears
        bool landing;
    } cases[] = {
        {"a motion from before the warp", 40, 39, false},
        {"the landing", 40, 40, true},
        {"a motion after another request: the warp had no landing", 40, 41, false},
        {"across the numbers' wrap", 0xFFFFFFFFu, 0xFFFFFFFFu, true},
    };
    for (const auto& c : cases) {
        WarpRequests requests;
        requests.sent(c.asked);
        EXPECT_EQ(requests.landing(c.motion), c.landing) << c.name;
    }

    WarpRequests requests;
    requests.sent(70);
    requests.sent(75);
    requests.settle(70);  // a hand's motion bearing the first warp's number
    EXPECT_TRUE(requests.landing(70)) << "the first warp's landing after the hand's motion";
    EXPECT_FALSE(requests.landing(72)) << "another program's warp";
    requests.settle(80);
    EXPECT_FALSE(requests.landing(80)) << "the second warp never landed and is forgotten";
    EXPECT_TRUE(requests.pending.empty());
}

} // namespace
} // namespace plat
