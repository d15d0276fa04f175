/*
 * Puts the balls of a view at a game's starting positions. rackForGameType chooses by m_gameType.
 * The carom racks pass fixed spots to caromRack, where the index in the table is the ball number;
 * the pocket racks draw an order with shuffledNumbers and pass it with a table of slots to
 * pocketRack. Both paths set positions through place, which also stops the ball and marks it in
 * play.
 */
#include "billiards/physics/racks.h"

#include "platform/random/random.h"

#include <ctime>

namespace billiards {

namespace {

struct Spot {
    double x, y;
};

void place(CBall& ball, Spot at)
{
    ballStopMotion(ball);
    ballSetActive(ball);
    ball.x = at.x;
    ball.y = at.y;
}

// Carom racks: the balls of the rack in play, the others out.
void caromRack(ViewFields& view, const Spot* spots, int32_t used)
{
    for (int32_t i = 0; i < tableBalls; ++i) {
        if (i < used) {
            place(view.m_balls[i], spots[i]);
        } else {
            // A ball left out gets no new position here, only the mark; spots needs just `used`
            // entries.
            ballClearActive(view.m_balls[i]);
        }
    }
}

// The numbers 1..n in a random order: each drawn as rand() % n + 1 until
// it differs from all numbers drawn before.
void shuffledNumbers(int32_t n, int32_t* out)
{
    // Seeding happens on each call, so two racks within the same second draw the same order.
    plat::srand(static_cast<uint32_t>(std::time(nullptr)));
    for (int32_t k = 0; k < n; ++k) {
        for (;;) {
            const int32_t number = plat::rand() % n + 1;
            bool fresh = true;
            // With n = 9 a draw of 20 gives 20 % 9 + 1 = 3; if 3 is already in out[0..k-1], the
            // outer loop draws again.
            for (int32_t m = 0; m < k; ++m) {
                if (out[m] == number) {
                    fresh = false;
                }
            }
            if (fresh) {
                out[k] = number;
                break;
            }
        }
    }
}

void pocketRack(ViewFields& view, const Spot* slots, const int32_t* numbers, int32_t n)
{
    for (int32_t i = 0; i < tableBalls; ++i) {
        ballStopMotion(view.m_balls[i]);
        ballSetActive(view.m_balls[i]);
    }
    place(view.m_balls[0], {250, 250});
    for (int32_t k = 0; k < n; ++k) {
        // numbers[k] is the ball and k the slot: numbers[0] = 7 puts ball 7 at the head of the
        // rack.
        place(view.m_balls[numbers[k]], slots[k]);
    }
}

} // namespace

void rackThreeBall(ViewFields& view)
{
    static const Spot spots[] = {{250, 210}, {750, 250}, {250, 250}};
    caromRack(view, spots, 3);
}

void rackFourBall(ViewFields& view)
{
    static const Spot spots[] = {{250, 210}, {865, 250}, {250, 250}, {740, 250}};
    caromRack(view, spots, 4);
}

void rackFifteen(ViewFields& view)
{
    // Rows of 1 to 5 balls, 22 units apart in x and 24 apart in y within a row, centred on y =
    // 250.
    static const Spot slots[15] = {{750, 250}, {772, 238}, {772, 262}, {794, 226}, {794, 250},
                                   {794, 274}, {816, 214}, {816, 238}, {816, 262}, {816, 286},
                                   {838, 202}, {838, 226}, {838, 250}, {838, 274}, {838, 298}};
    int32_t numbers[15];
    shuffledNumbers(15, numbers);
    // Ball 8 goes to slot 3, the ball there to where 8 was.
    for (int32_t k = 0; k < 15; ++k) {
        // A swap keeps numbers a permutation, so each ball still gets one slot. With 8 at k = 10
        // and 5 at index 3, 5 moves to index 10; with 8 already at index 3 nothing changes.
        if (numbers[k] == 8) {
            numbers[k] = numbers[3];
            numbers[3] = 8;
            break;
        }
    }
    pocketRack(view, slots, numbers, 15);
}

void rackNine(ViewFields& view)
{
    static const Spot slots[9] = {{750, 250}, {772, 238}, {772, 262}, {794, 226}, {794, 250},
                                  {794, 274}, {816, 238}, {816, 262}, {838, 250}};
    int32_t numbers[9];
    shuffledNumbers(9, numbers);
    pocketRack(view, slots, numbers, 9);
}

void rackForGameType(ViewFields& view)
{
    switch (view.m_gameType) {
    case GameFourBall:
        rackFourBall(view);
        break;
    case GameFifteen:
    case GameFreePocket:
        rackFifteen(view);
        break;
    case GameNine:
        rackNine(view);
        break;
    default:
        rackThreeBall(view);
        break;
    }
}

} // namespace billiards
