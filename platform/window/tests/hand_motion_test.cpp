// A window holding the pointer, as an aiming table does: every move it is
// told is measured from the hold point, and after each one the program puts
// the pointer back there. The display server is played by a small model: a
// pointer clamped to its screen, hand motions that come as a raw motion and
// the pointer's motion, warps that come as a motion alone and are carried
// out only after the hand's motions already on their way. Whatever the
// hand, the latency or the toolkit's merging, the program's turn is the sum
// of the hand's moves and the pointer ends at the hold point.
#include "platform/window/hand_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace plat {
namespace {

struct StreamMotion {
    uint32_t time;
    int x, y;
};

// The display server: its pointer, and the motions its stream has told of
// that the toolkit has not delivered yet.
struct ModelServer {
    int width = 1024, height = 768;
    int x = 0, y = 0;
    uint32_t now = 1000;
    std::deque<StreamMotion> toDeliver;

    void moveBy(HandMotion& hand, int dx, int dy)
    {
        ++now;
        noteRawMotion(hand, now);
        const int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
        if (nx == x && ny == y)
            return;  // held at an edge: a raw motion and no more
        x = nx;
        y = ny;
        notePointerMotion(hand, now, x, y, false);
        toDeliver.push_back({now, x, y});
    }
    // The program's own warp.
    void warpTo(HandMotion& hand, int wx, int wy)
    {
        ++now;
        const int nx = std::clamp(wx, 0, width - 1), ny = std::clamp(wy, 0, height - 1);
        if (nx == x && ny == y)
            return;
        x = nx;
        y = ny;
        notePointerMotion(hand, now, x, y, true);
        toDeliver.push_back({now, x, y});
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
        holdPointerAt(hand, 1, holdX, holdY);
        return true;
    }
};

TEST(HandMotion, TheTurnIsTheSumOfTheHandsMovesAndThePointerEndsAtTheHoldPoint)
{
    const struct {
        const char* name;
        int holdX, holdY;   // on the screen
        int dx, dy;         // each move of the hand
        int moves;
        int perFrame;       // moves of the hand between two frames
        int inFlight;       // moves the server carries out before a warp it was asked for
        int mergeEvery;     // the toolkit delivers only every n-th motion (1: all)
        int turnEvery;      // the hand turns back after so many moves (0: never)
    } cases[] = {
        {"slow hand, one move a frame", 400, 400, 1, 0, 40, 1, 0, 1, 0},
        {"steady hand, moves on their way at each warp", 400, 400, 3, 0, 120, 2, 1, 1, 0},
        {"fast hand, several moves on their way", 400, 400, 5, -2, 200, 4, 3, 1, 7},
        {"the toolkit merges motions", 400, 400, 2, 1, 150, 3, 2, 3, 11},
        {"a hand that goes back and forth over the hold point", 400, 400, 1, 1, 91, 1, 1, 1, 1},
        {"the hold point off the screen's right edge", 1100, 400, -2, 0, 80, 2, 1, 1, 0},
        {"the hold point off the screen, the hand pushing outwards", 1100, 400, 4, 0, 60, 3, 2, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandMotion hand;
        hand.watching = true;
        ModelServer server;
        server.x = 300;
        server.y = 300;
        AimingProgram program;
        program.holdX = c.holdX;
        program.holdY = c.holdY;
        // The capture: the hold point set and the pointer put there.
        holdPointerAt(hand, 1, c.holdX, c.holdY);
        server.warpTo(hand, c.holdX, c.holdY);

        long handX = 0, handY = 0;  // what the hand did, as the server carried it out
        int delivered = 0;
        std::deque<int> warpsAsked;  // for each, the hand's moves still to come before it is carried out
        const auto deliver = [&] {
            while (!server.toDeliver.empty()) {
                const StreamMotion m = server.toDeliver.front();
                server.toDeliver.pop_front();
                if (++delivered % c.mergeEvery != 0 && !server.toDeliver.empty())
                    continue;  // merged into the next
                const SeenMove seen = moveAsSeen(hand, m.time, m.x, m.y);
                if (seen.deliver)
                    program.told(seen.x, seen.y);
            }
        };
        for (int k = 0; k < c.moves; ++k) {
            const int sign = c.turnEvery && (k / c.turnEvery) % 2 ? -1 : 1;
            const int bx = server.x, by = server.y;
            server.moveBy(hand, sign * c.dx, sign * c.dy);
            handX += server.x - bx;
            handY += server.y - by;
            for (int& w : warpsAsked)
                --w;
            while (!warpsAsked.empty() && warpsAsked.front() <= 0) {
                server.warpTo(hand, c.holdX, c.holdY);
                warpsAsked.pop_front();
            }
            if ((k + 1) % c.perFrame == 0) {
                deliver();
                if (program.frame(hand))
                    warpsAsked.push_back(c.inFlight);
                while (!warpsAsked.empty() && warpsAsked.front() <= 0) {
                    server.warpTo(hand, c.holdX, c.holdY);
                    warpsAsked.pop_front();
                }
            }
        }
        // The hand rests: the last warps are carried out, the last moves
        // delivered, the last frame runs.
        for (std::size_t w = 0; w < warpsAsked.size(); ++w)
            server.warpTo(hand, c.holdX, c.holdY);
        warpsAsked.clear();
        deliver();
        if (program.frame(hand))
            server.warpTo(hand, c.holdX, c.holdY);
        deliver();
        EXPECT_EQ(program.turnX, handX);
        EXPECT_EQ(program.turnY, handY);
        EXPECT_EQ(server.x, std::clamp(c.holdX, 0, server.width - 1));
        EXPECT_EQ(server.y, std::clamp(c.holdY, 0, server.height - 1));
        EXPECT_NE(handX, 0);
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
    noteRawMotion(hand, 10);
    EXPECT_TRUE(notePointerMotion(hand, 10, 50, 60, false));
    EXPECT_TRUE(notePointerMotion(hand, 11, 500, 300, false)) << "another program's warp";
    EXPECT_EQ(moveAsSeen(hand, 10, 50, 60), (SeenMove{true, 50, 60}));
    EXPECT_EQ(moveAsSeen(hand, 11, 500, 300), (SeenMove{true, 500, 300}));

    holdPointerAt(hand, 7, 400, 400);
    noteRawMotion(hand, 12);
    notePointerMotion(hand, 12, 503, 300, false);
    EXPECT_EQ(moveAsSeen(hand, 12, 503, 300), (SeenMove{true, 403, 400}));
    EXPECT_EQ(moveAsSeen(hand, 12, 503, 300), (SeenMove{true, 403, 400})) << "asked again by another receiver";
    EXPECT_EQ(heldPointer(hand), (SeenMove{true, 403, 400}));
    EXPECT_FALSE(notePointerMotion(hand, 13, 400, 400, true));
    EXPECT_EQ(moveAsSeen(hand, 13, 400, 400), SeenMove{}) << "the program's own warp is no move";
    EXPECT_TRUE(notePointerMotion(hand, 14, 400, 410, false));
    EXPECT_EQ(moveAsSeen(hand, 14, 400, 410), (SeenMove{true, 403, 410})) << "another program's warp moves it";

    // Away: moves are not told; back, they count from the hold point.
    hand.suspended = true;
    noteRawMotion(hand, 15);
    notePointerMotion(hand, 15, 600, 100, false);
    EXPECT_EQ(moveAsSeen(hand, 15, 600, 100), SeenMove{});
    holdPointerAt(hand, 7, 400, 400);
    notePointerMotion(hand, 16, 400, 400, true);
    noteRawMotion(hand, 17);
    notePointerMotion(hand, 17, 398, 401, false);
    EXPECT_EQ(moveAsSeen(hand, 17, 398, 401), (SeenMove{true, 398, 401}));

    releaseHold(hand);
    noteRawMotion(hand, 18);
    notePointerMotion(hand, 18, 390, 380, false);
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
