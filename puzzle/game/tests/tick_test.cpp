// The game tick with the test clock: speed stages of both rule sets, the
// speed item's delay, the attack gauge, dead rows, the resolve phases of a
// chain, the resolve-to-rest loop, and who may start a game.
#include "puzzle/game/tests/game_fixture.h"

#include "puzzle/game/game_tick.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

class PuzzleTick : public GameTest {
protected:
    // The board is emptied and the piece placed after startPlay, so each test begins with a known
    // piece at the start cells. Three colours are given so that the piece is also complete under
    // the column rules.
    void SetUp() override
    {
        seatOwn(0);
        seatOther(1);
        startPlay();
        drawBoard(own(), {});
        placePiece(3, 13, 0, {1, 2, 3});
    }
    // A tick that finds the piece not due to fall.
    void idleTick()
    {
        // Both values are set on every call, so the counter cannot add up over many ticks and the
        // piece stays put while the rest of the tick runs.
        room->fallCounter = 0;
        room->fallDelay = 100;
        puzzleGameTick(game);
    }
};

TEST_F(PuzzleTick, StagesEndByClearedPiecesOrByTimeAndTheLastTwoAlternate)
{
    // A stage ends at 30 cleared pieces or when its time is up, whichever comes first. The delay
    // is compared only when the stage changes, so the row that stays in stage 0 carries a 0 there.
    struct Case {
        const char* what;
        bool column;
        uint32_t stage;
        uint32_t cleared;
        uint32_t elapsed;
        uint32_t newStage;
        uint32_t delay;
    } cases[] = {
        {"30 cleared within 5 s", false, 0, 30, 5000, 1, 8},
        {"29 cleared, time left", false, 0, 29, 14999, 0, 0},
        {"no clears, 15 s passed", false, 0, 0, 15000, 1, 8},
        {"stage 6 lasts 10 s", false, 6, 0, 10000, 7, 4},
        {"after stage 18 comes 17", false, 18, 0, 15000, 17, 2},
        {"after stage 17 comes 18", false, 17, 0, 10000, 18, 1},
        {"column: first stage change", true, 0, 30, 0, 1, 10},
        {"column: 15 to 16", true, 15, 0, 15000, 16, 2},
        {"column: after 18 comes 17", true, 18, 30, 0, 17, 3},
        {"column: after 17 comes 18", true, 17, 30, 0, 18, 2},
    };
    for (const Case& c : cases) {
        // Nothing switches back to the marble rules, so the column rows have to stay last in the
        // table.
        if (c.column)
            useColumnRules();
        room->speedStage = c.stage;
        room->clearedInStage = c.cleared;
        room->stageStart = clock.now();
        clock.advance(c.elapsed);
        // A delay of 0 cannot be mistaken for one of the expected delays, so a match shows that
        // the tick wrote it. It also lets the piece fall, which is why the row is put back to 13
        // for each case.
        room->fallDelay = 0;
        room->fallCounter = 0;
        room->pieceRow = 13;
        puzzleGameTick(game);
        EXPECT_EQ(room->speedStage, c.newStage) << c.what;
        if (c.newStage != c.stage) {
            EXPECT_EQ(room->fallDelay, c.delay) << c.what;
            EXPECT_EQ(room->clearedInStage, 0u) << c.what;
            EXPECT_EQ(room->stageStart, clock.now()) << c.what;
        }
    }
}

TEST_F(PuzzleTick, ThePieceFallsOneRowEveryFallDelayTicks)
{
    for (bool column : {false, true}) {
        if (column)
            useColumnRules();
        // The start comes after the choice of rules because the first delay depends on them: 9
        // ticks for marbles, 11 for columns. The piece must still be in row 13 after 8 or 10 ticks
        // and fall on the next.
        startPlay();
        room->pieceRow = 13;
        const uint32_t delay = column ? 11 : 9;
        for (uint32_t t = 1; t < delay; ++t)
            puzzleGameTick(game);
        EXPECT_EQ(room->pieceRow, 13) << column;
        puzzleGameTick(game);
        EXPECT_EQ(room->pieceRow, 12) << column;
        EXPECT_EQ(room->fallCounter, 0u) << column;
    }
}

TEST_F(PuzzleTick, TheSpeedItemMakesEveryTickFallUntilTheNextStageChange)
{
    room->speedTurns = 1;
    puzzleGameTick(game);
    EXPECT_EQ(room->pieceRow, 12);
    // The item leaves its short delay behind when its turns run out, so the piece goes on falling
    // every tick, from 12 to 10, until a stage change writes a new delay.
    room->speedTurns = 0;  // ran out at a landing
    puzzleGameTick(game);
    puzzleGameTick(game);
    EXPECT_EQ(room->pieceRow, 10);
    clock.advance(15000);
    puzzleGameTick(game);  // stage 1 sets its delay again
    EXPECT_EQ(room->fallDelay, 8u);
    EXPECT_EQ(room->pieceRow, 10);
}

TEST_F(PuzzleTick, TenPendingMarksFillTheGaugeToEightThenStartOver)
{
    // One mark moves to the gauge per tick. The ninth finds it full at 8 and starts again at 1,
    // the tenth makes it 2, and the last two ticks have nothing to move and draw nothing, hence 10
    // draws for 12 ticks.
    room->pendingAttack = 10;
    std::vector<uint32_t> shown;
    for (int t = 0; t < 12; ++t) {
        idleTick();
        shown.push_back(room->attackGauge);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 2, 2}));
    EXPECT_EQ(host.count("gauge"), 10);
    // A full gauge with no mark pending is emptied by the next tick, which costs one more draw.
    room->attackGauge = 8;
    idleTick();
    EXPECT_EQ(room->attackGauge, 0u);
    EXPECT_EQ(host.count("gauge"), 11);
}

TEST_F(PuzzleTick, ATopOutTurnsTheBoardDeadRowByRowWithinThirteenTicks)
{
    seatOther(3);
    // One marble per row, moving a column to the right each time: row 13 gets column 13 % 8 = 5
    // and colour 1 + 13 % 6 = 2, the cell that also carries the item marker.
    for (int32_t r = 0; r < boardRows; ++r)
        grid(3).colourPlane[cellIndex(r % boardColumns, r)] = 1 + r % 6;
    grid(3).itemPlane[cellIndex(5, 13)] = ItemFieldClear;
    room->seats[3].state = SeatToppedOut;
    room->seats[3].deadRows = 0;
    for (int t = 0; t < 12; ++t)
        idleTick();
    EXPECT_EQ(grid(3).colourPlane[cellIndex(5, 13)], 2);  // row 13 still alive
    idleTick();
    // Rows die from the bottom up, one a tick, so row 13 goes last, on the thirteenth tick, and
    // its marker goes with it.
    for (int32_t r = 1; r < boardRows; ++r)
        EXPECT_EQ(grid(3).colourPlane[cellIndex(r % boardColumns, r)], CellDead) << r;
    EXPECT_EQ(grid(3).itemPlane[cellIndex(5, 13)], ItemNone);
    EXPECT_EQ(room->seats[3].deadRows, 13);
    idleTick();
    EXPECT_EQ(room->seats[3].deadRows, 13);
    EXPECT_EQ(host.count("seat board 3"), 14);
}

TEST_F(PuzzleTick, ALooseMarbleDropsOnTheTickAfterTheLandingAndOnlyThenIsReported)
{
    drawBoard(own(), {"...1....", "...4...."});
    // The pair lies on columns 3 and 4. The first marble rests on the two marbles of column 3 and
    // stays in row 2; the second has nothing below it and drops to row 0. The landing message
    // waits for that drop because it carries the final rows.
    placePiece(3, 2, 0, {2, 5});
    room->fallDelay = 1;
    random.push({0, 0});
    puzzleGameTick(game);
    EXPECT_EQ(room->resolvePhase, PhaseDrop);
    EXPECT_TRUE(host.messages.empty());
    puzzleGameTick(game);
    ASSERT_EQ(host.codes(), (std::vector<uint16_t>{MsgPuzzlePieceLanded}));
    EXPECT_EQ(host.messages[0].bytes[8], 2);  // rows of marble 1 and 2
    EXPECT_EQ(host.messages[0].bytes[9], 0);
    EXPECT_EQ(room->resolvePhase, PhaseFalling);
}

TEST_F(PuzzleTick, AThreeStepChainTakesTwoTicksAStepAndRollsItemsOnceAtItsEnd)
{
    room->itemPlay = 1;
    // Column 0: 3 1 1 2 2 3 3 from row 0; a 2 beside the bottom; two pieces far right.
    drawBoard(own(), {"3.......", "3.......", "2.......", "2.......", "1.......", "1.......", "32....45"});
    // The 1 joins the two 1s of column 0, so 3 go. The 2s above them then drop beside the two 2s
    // of column 1 and 4 go, and last the three 3s of column 0 meet. That makes 3 + 4 + 3 = 10
    // cleared in three steps.
    placePiece(1, 1, 1, {1, 2});  // standing, lands at once on the 2
    room->fallDelay = 1;
    random.push({0, 0, 30, 4, 0});  // next pair, the roll, one kind (5), its cell
    std::vector<uint32_t> phases;
    for (int t = 0; t < 7; ++t) {
        puzzleGameTick(game);
        phases.push_back(room->resolvePhase);
    }
    // The landing tick already finds the first group. From then on one tick removes a group and
    // the next drops the rest and searches again, until the last search finds nothing and the
    // piece may fall.
    EXPECT_EQ(phases, (std::vector<uint32_t>{1, 2, 1, 2, 1, 2, 0}));
    EXPECT_EQ(boardText(own(), 1), "......45");
    EXPECT_EQ(room->chainStep, 3u);
    EXPECT_EQ(room->clearedSinceLanding, 10u);
    EXPECT_EQ(room->attackCount, 6u);  // 0 + (3 + 10 - 1) / 2
    EXPECT_EQ(host.codes(), (std::vector<uint16_t>{MsgPuzzlePieceLanded, MsgPuzzleItemsPlaced}));
    EXPECT_EQ(markerText(own(), 1), "......5.");
    EXPECT_EQ(host.count("sound 2"), 3);
    // No overrun and an empty script together prove that exactly five numbers were drawn, so items
    // were rolled once and not at every step.
    EXPECT_EQ(random.overruns, 0);
    EXPECT_TRUE(random.script.empty());
}

TEST_F(PuzzleTick, TheEndCountdownFreezesTheOwnBoardAndThenEndsTheGameForEverySeat)
{
    room->endCountdown = 1;
    room->endCountdownTicks = 2;
    room->pendingAttack = 3;
    // The piece is due on every tick, so only the countdown can hold it in row 13. Two ticks use
    // up the countdown and the third ends the game.
    room->fallDelay = 1;
    puzzleGameTick(game);
    puzzleGameTick(game);
    EXPECT_EQ(room->pieceRow, 13);
    EXPECT_EQ(room->pendingAttack, 3u);
    EXPECT_EQ(room->gameRunning, 1);
    puzzleGameTick(game);
    EXPECT_EQ(room->gameRunning, 0);
    EXPECT_EQ(room->endCountdown, 0u);
    EXPECT_EQ(room->ownGameActive, 0);
    EXPECT_EQ(room->seats[0].state, SeatWatching);
    EXPECT_EQ(room->seats[1].state, SeatWatching);
}

TEST_F(PuzzleTick, TheRestLoopRunsTicksWithWaitsUntilTheBoardRests)
{
    // The test clock stands still by itself; each wait has to move it, or the 40 ms checked below
    // would not pass.
    host.onWait = [this](uint32_t ms) { clock.advance(ms); };
    drawBoard(own(), {"111....."});
    // Searches the board and marks the three 1s for removal. One tick removes them and one finds
    // nothing left to drop, so the loop waits twice.
    game.rules->clearOwnBoard(game);
    ASSERT_EQ(room->resolvePhase, PhaseRemoval);
    random.push({0, 0});
    const uint32_t before = clock.now();
    resolveToRest(game);
    EXPECT_EQ(room->resolvePhase, PhaseFalling);
    EXPECT_EQ(host.count("wait 20"), 2);
    EXPECT_EQ(clock.now() - before, 40u);
}

TEST_F(PuzzleTick, TheRestLoopStopsWhereNoTickCanMoveThePhaseOn)
{
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so each block can change
        // nothing but the room it is given.
        void (*block)(PuzzleRoom&);
    } cases[] = {
        {"no game", [](PuzzleRoom& r) { r.gameRunning = 0; }},
        {"end countdown", [](PuzzleRoom& r) { r.endCountdown = 1; r.endCountdownTicks = 50; }},
        {"own seat watching", [](PuzzleRoom& r) { r.seats[r.ownSeat].state = SeatWatching; }},
        {"own seat topped out", [](PuzzleRoom& r) { r.seats[r.ownSeat].state = SeatToppedOut; }},
    };
    for (const Case& c : cases) {
        // The blocks change the shared room, so the game is set up again for each case.
        SetUp();
        host.clear();
        room->resolvePhase = PhaseRemoval;
        c.block(*room);
        resolveToRest(game);
        EXPECT_EQ(host.count("wait 20"), 0) << c.what;
        EXPECT_EQ(room->resolvePhase, PhaseRemoval) << c.what;
    }
}

// A rule set whose search never ends a chain: the loop must still end.
void endlessSearch(PuzzleGame& g) { g.room->resolvePhase = PhaseRemoval; }

TEST_F(PuzzleTick, TheRestLoopIsBoundedEvenWhenAChainNeverEnds)
{
    PuzzleRules endless = marbleRules();
    endless.clearOwnBoard = endlessSearch;
    // The rules object is local to this test, so the loop must run before the test body ends. Its
    // search sets the removal phase again each time, which leaves the tick limit as the only way
    // out.
    game.rules = &endless;
    room->resolvePhase = PhaseRemoval;
    resolveToRest(game);
    EXPECT_EQ(host.count("wait 20"), restTickLimit);
}

TEST(PuzzleStartRule, WhoMayStartAGame)
{
    // The rows fit one rule: there must be at least two sides, all of equal size, and a player
    // without a team is a side of one. So 0, 0, 1 is three sides of one and may start, while 1, 1,
    // 0 is two against one and may not.
    struct Case {
        const char* what;
        std::vector<int> teams;  // one per seated player, seat 0 the own and master seat
        int allowed;
    } cases[] = {
        {"teams 1, 1, 2", {1, 1, 2}, 0},
        {"teams 1, 2, 3", {1, 2, 3}, 1},
        {"teams 1, 1, 2, 2", {1, 1, 2, 2}, 1},
        {"teams 2, 2, 3, 3", {2, 2, 3, 3}, 1},
        {"teams 1, 1, 1", {1, 1, 1}, 0},
        {"two without team, one on team 1", {0, 0, 1}, 1},
        {"1, 1 and one without team", {1, 1, 0}, 0},
        {"nobody chose", {0, 0, 0, 0}, 1},
        {"one player", {0}, 0},
    };
    for (const Case& c : cases) {
        PuzzleRoom room{};
        // A zeroed seat would carry the number of seat 0, so every seat is marked empty before the
        // players are seated.
        for (PuzzleSeat& s : room.seats)
            s.seatNumber = noSeat;
        room.ownSeat = 0;
        room.masterSeat = 0;
        room.playerCount = uint32_t(c.teams.size());
        for (std::size_t i = 0; i < c.teams.size(); ++i) {
            room.seats[i].seatNumber = uint16_t(i);
            room.seats[i].team = TeamNumber(c.teams[i]);
        }
        EXPECT_EQ(canStartGame(room), c.allowed) << c.what;
        if (c.allowed) {
            room.masterSeat = 1;
            EXPECT_EQ(canStartGame(room), 0) << c.what << ", not the master";
            // The own seat becomes master again, so that the countdown alone can be the cause of
            // the next refusal.
            room.masterSeat = 0;
            room.endCountdown = 1;
            EXPECT_EQ(canStartGame(room), 0) << c.what << ", during the countdown";
        }
    }
}

} // namespace
} // namespace puzzle::testing
