// The partial redraws draw only while the own play is on screen; otherwise
// they leave the back buffer alone and the next whole frame shows the change.
#include "draw_fixture.h"

#include "framework2d/shell/resources.h"
#include "puzzle/draw/partial_redraws.h"

#include <functional>

namespace puzzle::testing {
namespace {

// Gives each redraw in the table below something visible to paint: boards for seats 0, 1 and 4, a
// next pair, an item, a gauge value and icons. Without that, a redraw that did nothing could not
// be told from one with nothing to show.
struct PuzzleRedrawGuard : DrawTest {
    void SetUp() override
    {
        DrawTest::SetUp();
        seatOwn(0);
        seatOther(1);
        seatOther(4);
        startGame();
        drawBoard(own().grid, {"12"});
        drawBoard(room->seats[1].grid, {"34"});
        drawBoard(room->seats[4].grid, {"56"});
        room->nextColours[0] = 2;
        room->nextColours[1] = 3;
        room->itemSlots[0] = ItemSpeedUp;
        room->attackGauge = 3;
        room->speedTurns = 2;
        room->seats[1].speedMark = 1;
        room->seats[4].shieldCount = 1;
    }
};

struct Redraw {
    const char* what;
    std::function<void(const PuzzleScene&)> run;
};

// Both table tests run through this list, so a redraw added here is checked for painting and for
// holding back. The lambdas fix the seat number, which gives all entries the same call.
const Redraw redraws[] = {
    {"own board", redrawOwnBoard},
    {"seat board", [](const PuzzleScene& s) { redrawSeatBoard(s, 1); }},
    {"next piece", drawNextPiece},
    {"item slots", drawItemSlots},
    {"gauge", drawAttackGauge},
    {"effect icons", drawEffectIcons},
    {"seat box", [](const PuzzleScene& s) { drawSeatBox(s, 4); }},
};

TEST_F(PuzzleRedrawGuard, EachRedrawPaintsWhileTheOwnPlayIsOnScreen)
{
    for (const Redraw& r : redraws) {
        // Each redraw starts from the bare board image, so its change cannot be hidden by what an
        // earlier one left.
        paintBoardImage();
        const auto before = snapshot();
        r.run(scene);
        EXPECT_NE(snapshot(), before) << r.what;
    }
    EXPECT_FALSE(debugFileWritten());
}

TEST_F(PuzzleRedrawGuard, NothingIsDrawnWhenTheOwnPlayIsNotOnScreen)
{
    struct Condition {
        const char* what;
        std::function<void(PuzzleRoom&)> apply;
    };
    const Condition conditions[] = {
        {"a popup page is up", [](PuzzleRoom&) { fw2d::mainPopup().currentKey = 5; }},
        {"the own seat watches", [](PuzzleRoom& r) { r.seats[r.ownSeat].state = SeatWatching; }},
        {"the own seat topped out", [](PuzzleRoom& r) { r.seats[r.ownSeat].state = SeatToppedOut; }},
        {"the end countdown runs", [](PuzzleRoom& r) { r.endCountdown = 1; }},
        {"no game runs", [](PuzzleRoom& r) { r.gameRunning = 0; }},
    };
    for (const Condition& c : conditions) {
        // One condition at a time, on a game that is otherwise running.
        c.apply(*room);
        for (const Redraw& r : redraws) {
            const auto before = snapshot();
            r.run(scene);
            EXPECT_EQ(snapshot(), before) << r.what << " while " << c.what;
        }
        // Undoes whichever condition was applied. startGame restores the own seat's state and the
        // running game; the popup key and the countdown need their own lines.
        fw2d::mainPopup().currentKey = fw2d::popupNoPage;
        startGame();
        room->endCountdown = 0;
    }
}

// Seat 0 is the own seat, seat 1 has just been emptied, and the others were not seated at all.
TEST_F(PuzzleRedrawGuard, SeatRedrawsLeaveTheOwnSeatAndEmptySeatsAlone)
{
    // Only the number is cleared. The marbles, state and speed mark of seat 1 remain, so the
    // redraws have to go by seatNumber to stay quiet.
    room->seats[1].seatNumber = noSeat;  // seat 1 left
    for (uint16_t seat : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(6), noSeat}) {
        const auto before = snapshot();
        redrawSeatBoard(scene, seat);
        drawSeatBox(scene, seat);
        EXPECT_EQ(snapshot(), before) << seat;
    }
}

// Practice must pass the same guard as SeatPlaying, unlike watching or being topped out.
TEST_F(PuzzleRedrawGuard, PracticeDrawsLikePlay)
{
    own().state = SeatPractice;
    const auto before = snapshot();
    redrawOwnBoard(scene);
    EXPECT_NE(snapshot(), before);
}

} // namespace
} // namespace puzzle::testing
