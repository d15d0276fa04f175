/*
 * Advances the game by one tick. The result countdown and the dead rows run for the whole room;
 * the gauge, the speed and the board's phase follow only while the own board is in play and no
 * countdown runs. resolvePhase selects one kind of work per tick: falling moves or lands the piece
 * through the rules table, the others resolve the board. resolveToRest runs the same tick in a
 * loop until the phase is falling again.
 */
#include "puzzle/game/game_tick.h"

#include "puzzle/game/board_grid.h"
#include "puzzle/game/own_board.h"
#include "platform/time/clock.h"

namespace puzzle {
namespace {

constexpr uint32_t gaugeMarks = 8;
constexpr int32_t lastDeadRow = topRow;

// The countdown after the result; at its end every seat watches again.
void countDown(PuzzleRoom& room)
{
    if (!room.endCountdown)
        return;
    // The call that finds 0 ends the game, so a count of 3 ends it on the fourth call.
    if (room.endCountdownTicks > 0) {
        --room.endCountdownTicks;
        return;
    }
    room.gameRunning = 0;
    room.endCountdown = 0;
    room.ownGameActive = 0;
    for (PuzzleSeat& seat : room.seats)
        seat.state = SeatWatching;
}

// A topped-out board turns dead one row a tick, from row 1 up to row 13.
void advanceDeadRows(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    // The own board goes first and the rest follow in a circle: from own seat 2 the order is 2, 3
    // and so on, then 0 and 1. Without an own seat it starts at 0.
    const uint32_t first = hasOwnSeat(room) ? room.ownSeat : 0;
    for (uint32_t k = 0; k < uint32_t(seatCount); ++k) {
        const uint16_t seat = uint16_t((first + k) % seatCount);
        PuzzleSeat& s = room.seats[seat];
        if (s.seatNumber == noSeat || s.state != SeatToppedOut)
            continue;
        if (s.deadRows < lastDeadRow) {
            // Raised before use, so a count of 0 kills row 1 first and row 0 is never touched.
            ++s.deadRows;
            killRow(s.grid, s.deadRows);
        }
        g.host->redrawSeatBoard(seat);
    }
}

void stepGauge(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    if (room.pendingAttack > 0) {
        --room.pendingAttack;
        // One pending attack moves into the gauge per tick. From 8 the next one gives 9, which
        // wraps to 1; with nothing pending a full gauge is emptied to 0 on the following tick
        // instead.
        if (++room.attackGauge > gaugeMarks)
            room.attackGauge -= gaugeMarks;
        g.host->drawAttackGauge();
    } else if (room.attackGauge == gaugeMarks) {
        room.attackGauge = 0;
        g.host->drawAttackGauge();
    }
}

void stepSpeed(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    const uint32_t s = room.speedStage < uint32_t(speedStageCount) ? room.speedStage : speedStageCount - 1;
    const SpeedStage& stage = g.rules->speedStages[s];
    const uint32_t now = plat::timeGetTime();
    // Reaching either the cleared target or the time limit ends the stage; both start afresh
    // below.
    if (room.clearedInStage < stage.clearedTarget && now - room.stageStart < stage.timeMs)
        return;
    room.clearedInStage = 0;
    room.stageStart = now;
    // After the last stage play goes back and forth between the last two.
    room.speedStage = s + 1 < uint32_t(speedStageCount) ? s + 1 : speedStageCount - 2;
    // Taken from the new stage, this also replaces a delay of 1 left by speedTurns, though the
    // tick sets it again while turns remain.
    room.fallDelay = g.rules->speedStages[room.speedStage].fallDelay;
}

void stepFall(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    if (room.swapTarget != noSwapTarget)
        return;  // the own swap is in flight: the piece waits
    // With a delay of 4 the first three ticks only count and the fourth moves the piece.
    if (++room.fallCounter < room.fallDelay)
        return;
    // A piece that cannot go down lands in the same tick.
    if (!g.rules->movePieceDown(g))
        g.rules->landPiece(g);
    g.host->redrawOwnBoard();
    room.fallCounter = 0;
}

} // namespace

void puzzleGameTick(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    if (!room.gameRunning)
        return;
    countDown(room);
    advanceDeadRows(g);
    // Tested after the two steps above, so other boards go on turning dead when the own one is out
    // of play.
    if (room.endCountdown || !ownBoardInPlay(room))
        return;
    stepGauge(g);
    stepSpeed(g);
    if (room.speedTurns > 0)
        room.fallDelay = 1;  // and it stays 1 until the next stage change
    switch (room.resolvePhase) {
    case PhaseFalling:
        stepFall(g);
        break;
    case PhaseDrop:
        if (g.rules->dropLoosePiece) {
            g.rules->dropLoosePiece(g);
            break;
        }
        room.resolvePhase = PhaseFalling;
        break;
    case PhaseRemoval:
        removeMatched(g);
        break;
    case PhaseGravity:
        applyGravity(g);
        break;
    // An unknown phase goes back to falling, so the board cannot get stuck in it.
    default:
        room.resolvePhase = PhaseFalling;
        break;
    }
}

int canStartGame(const PuzzleRoom& room)
{
    if (room.endCountdown || room.playerCount < 2 || !hasOwnSeat(room) || room.ownSeat != room.masterSeat)
        return 0;
    // Index 0 counts the seats without a team. Empty seats and team numbers out of range are left
    // out.
    uint32_t members[teamCount] = {};
    for (const PuzzleSeat& seat : room.seats)
        if (seat.seatNumber != noSeat && seat.team < teamCount)
            ++members[seat.team];
    const uint32_t t0 = members[0], t1 = members[1], t2 = members[2], t3 = members[3];
    if (t1 == 0 && t2 == 0 && t3 == 0)
        return 1;  // nobody chose a team
    // Sizes 2, 2, 0 may start and 2, 1, 0 may not. Everybody in one team, such as 3, 0, 0, fails
    // too, as there is no opposing team.
    if (t0 == 0) {
        // Everybody chose: the teams in use are of one size.
        if ((t1 == t2 && t2 == t3) || (t1 == 0 && t2 == t3) || (t2 == 0 && t1 == t3) || (t3 == 0 && t1 == t2))
            return 1;
        return 0;
    }
    // Some chose no team: every team has at most one member.
    return t1 < 2 && t2 < 2 && t3 < 2 ? 1 : 0;
}

bool ownBoardCanResolve(const PuzzleRoom& room)
{
    return room.gameRunning && !room.endCountdown && ownBoardInPlay(room);
}

void resolveToRest(PuzzleGame& g)
{
    // The limit bounds the loop should the phase never come back to falling.
    for (int32_t ticks = 0; ticks < restTickLimit; ++ticks) {
        // Tested before each tick, so a board at rest does not let its piece fall. Without the
        // second test the loop would go on waiting after the own board left play, as the tick then
        // no longer touches the phase.
        if (g.room->resolvePhase == PhaseFalling || !ownBoardCanResolve(*g.room))
            return;
        // These are full ticks: the gauge, the speed stage and the dead rows advance along with
        // the board.
        puzzleGameTick(g);
        g.host->busyWait(restWaitMs);
    }
}

} // namespace puzzle
