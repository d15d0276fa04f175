// The whole room frame: what shows between games and during one, the
// results of the end countdown, the lights and signs of the buttons, and
// the expel vote's countdown bar.
#include "draw_fixture.h"

#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/widgets/sprite_button.h"
#include "platform/time/clock.h"
#include "puzzle/draw/board_draw.h"
#include "puzzle/draw/room_draw.h"

#include <cstring>
#include <string>
#include <utility>

namespace puzzle::testing {
namespace {

// A room between games with the player as master in seat 0 and watchers in seats 1, 3 and 5. Since
// the own seat is 0, these sit in the slots of the same number. Boards, next pair, gauge and item
// are filled although no game runs, so a test can tell that they are held back and not merely
// empty.
struct PuzzleRoomFrame : DrawTest {
    // Declared before scopedClock, which is built from it; members are made in this order and
    // destroyed in reverse.
    plat::ManualClock clock{500000};
    plat::ScopedClock scopedClock{clock};

    void SetUp() override
    {
        DrawTest::SetUp();
        placeButtons();
        seatOwn(0);
        room->masterSeat = 0;
        // Overrides seatOther's default of SeatPlaying, as nobody plays between games.
        for (uint16_t seat : {1, 3, 5})
            seatOther(seat, SeatWatching);
        for (uint16_t seat = 0; seat < seatCount; ++seat)
            if (seatOccupied(*room, seat))
                drawBoard(room->seats[seat].grid, {"1.", "23"});
        room->nextColours[0] = 4;
        room->nextColours[1] = 5;
        room->attackGauge = 2;
        room->itemSlots[0] = ItemLineRemove;
        room->itemPlay = 1;  // no "no items" mark over the first item slot
    }

    // The buttons where the room's set-up puts them (kind 1: nothing at rest).
    void placeButtons()
    {
        // The left and top values serve twice, as the corner of the button's rectangle and as the
        // place it is drawn. The two item buttons share one rectangle.
        struct Place { fw2d::SpriteButton* button; int32_t left, top, right, bottom, frame; };
        PuzzleScreen& w = *screen;
        const Place places[] = {
            {&w.leaveButton, 679, 545, 778, 564, 0},      {&w.gameLobbyButton, 571, 545, 670, 564, 2},
            {&w.teamButtons[0], 34, 100, 119, 121, 25},   {&w.teamButtons[1], 34, 131, 119, 152, 27},
            {&w.teamButtons[2], 34, 155, 119, 176, 29},   {&w.teamButtons[3], 34, 179, 119, 200, 31},
            {&w.startButton, 14, 245, 118, 264, 23},      {&w.practiceButton, 14, 275, 118, 294, 64},
            {&w.itemOffButton, 14, 215, 118, 234, 69},    {&w.itemOnButton, 14, 215, 118, 234, 72},
        };
        for (const Place& p : places)
            ASSERT_EQ(fw2d::buttonInit(*p.button, fw2d::ButtonKindTwoFrame, p.left, p.top, p.right, p.bottom, p.left,
                                       p.top, &w.gameSprites, p.frame, nullptr, nullptr, &fw2d::mainMouse()),
                      1);
    }

    // The cells of the own board's pieces show the board image.
    bool ownBoardBare() const
    {
        // These are the three cells that SetUp's {"1.", "23"} fills, so a board that was drawn
        // would show in at least one of them.
        for (const auto& [column, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
            const PuzzlePoint p = ownCellPoint(*layout, column, row);
            if (px(p.x, p.y) != boardPixel(p.x, p.y))
                return false;
        }
        return true;
    }
    // Stricter than finding no frame: a spot blanked to zero fails as well.
    bool bare(int32_t x, int32_t y) const { return px(x, y) == boardPixel(x, y); }
};

TEST_F(PuzzleRoomFrame, BetweenGamesTheSeatsShowAvatarsAndNoBoardIsDrawn)
{
    puzzleRoomDraw(scene);
    EXPECT_TRUE(ownBoardBare());
    const PuzzleRect& next = layout->nextPieceBox;
    EXPECT_TRUE(bare(next.left, next.top));
    // The gauge fills from the bottom, and this is the corner of its lowest mark.
    EXPECT_TRUE(bare(layout->gaugeBox.left, layout->gaugeBox.bottom - 17));
    EXPECT_TRUE(bare(layout->itemSlotsBox.left, layout->itemSlotsBox.top));
    for (int32_t slot = 1; slot < seatCount; ++slot) {
        const PuzzlePoint p = smallCellPoint(*layout, slot, 0, 0);
        // Slots 1, 3 and 5 have marbles at this cell in their grids, so a bare pixel means the
        // board was held back.
        EXPECT_TRUE(bare(p.x, p.y)) << slot;
    }
    EXPECT_TRUE(cornerAt(FrameWaiting, 261, 217));
    for (int32_t slot : {1, 3, 5})  // seats 1, 3 and 5
        EXPECT_TRUE(cornerAt(FrameWaiting, layout->avatarBox[slot].left, layout->avatarBox[slot].top + 2)) << slot;
    EXPECT_TRUE(bare(layout->avatarBox[2].left, layout->avatarBox[2].top + 2));  // seat 2 is empty
    EXPECT_EQ(frameAt(214, 19), FrameOwnPanel);  // the master's mark covers its corner
    EXPECT_TRUE(cornerAt(FrameMaster, 204, 9));
    EXPECT_FALSE(debugFileWritten());
}

// One room drawn twice, with only the own seat's state and the piece's place changed in between.
// Watching keeps the own board, and so its marbles, off the screen without hiding the boards of
// those who play.
TEST_F(PuzzleRoomFrame, AWatchingOwnSeatLeavesTheBigBoardToTheImageWhileTheSmallBoardsShow)
{
    room->gameRunning = 1;
    own().state = SeatWatching;
    // SetUp left this seat watching, and its small board is the one checked.
    room->seats[1].state = SeatPlaying;
    puzzleRoomDraw(scene);
    EXPECT_TRUE(ownBoardBare());
    const PuzzlePoint p = smallCellPoint(*layout, 1, 0, 0);
    EXPECT_TRUE(cornerAt(FrameSmallCell + 2, p.x, p.y));
    EXPECT_EQ(frameAt(214, 19), FrameOwnPanelAside);
    EXPECT_FALSE(cornerAt(FrameWaiting, 261, 217));

    // Playing, the own board, gauge, next pair and item slot show.
    own().state = SeatPlaying;
    // The piece's place is still (0, 0) from SetUp; this moves it off the cell checked below.
    room->pieceColumn = 5;
    room->pieceRow = 9;
    puzzleRoomDraw(scene);
    const PuzzlePoint cell = ownCellPoint(*layout, 0, 0);
    EXPECT_TRUE(cornerAt(FrameOwnCell + 2, cell.x, cell.y));
    EXPECT_TRUE(cornerAt(FrameOwnCell + 4, layout->nextPieceBox.left, layout->nextPieceBox.top));
    EXPECT_TRUE(cornerAt(FrameOwnCell + 5, layout->nextPieceBox.left + 27, layout->nextPieceBox.top));
    EXPECT_TRUE(cornerAt(FrameGaugeMark, layout->gaugeBox.left, layout->gaugeBox.bottom - 17));
    // A gauge of 2 gives two marks 18 pixels apart, at 17 and 35 above the bottom edge; the place
    // of a third, at 53, stays bare.
    EXPECT_EQ(frameAt(layout->gaugeBox.left, layout->gaugeBox.bottom - 17 - 18), FrameGaugeMark);
    EXPECT_TRUE(bare(layout->gaugeBox.left, layout->gaugeBox.bottom - 17 - 36));
    EXPECT_TRUE(cornerAt(marbleLook().iconBase + ItemLineRemove, layout->itemSlotsBox.left, layout->itemSlotsBox.top));
    EXPECT_FALSE(debugFileWritten());
}

// A place picture is a base plus the place: third is 53 on the big board and 59 on a small one.
// The winner shows first place, 51 and 57, although its place field is 0, so resultWon decides
// there. A loser with place 0 gets the loss panel alone.
TEST_F(PuzzleRoomFrame, TheEndCountdownShowsEachSeatsResult)
{
    struct Case {
        const char* what;
        uint32_t won;
        uint16_t place;
        int32_t ownPlace, panel, smallPlace;  // -1: no place picture
    };
    const Case cases[] = {
        {"winner", 1, 0, 51, FrameWinPanel, 57},
        {"third place", 0, 3, 53, FrameLossPanel, 59},
        {"a loser without a place", 0, 0, -1, FrameLossPanel, -1},
    };
    for (const Case& c : cases) {
        room->gameRunning = 1;
        room->endCountdown = 1;
        // Only the own seat and seat 3 took part; seats 1 and 5 stay watchers from SetUp.
        for (uint16_t seat : {0, 3}) {
            room->seats[seat].state = SeatToppedOut;
            room->seats[seat].resultWon = c.won;
            room->seats[seat].place = c.place;
        }
        puzzleRoomDraw(scene);
        const PuzzleRect& b0 = layout->boardRect[0];
        const PuzzleRect& b3 = layout->boardRect[3];  // seat 3 is in slot 3
        if (c.ownPlace >= 0) {
            // One cell to the right and two down from the board's corner, at 27 pixels a cell here
            // and 13 on the small board.
            EXPECT_TRUE(cornerAt(c.ownPlace, b0.left + 27, b0.top + 54)) << c.what;
            EXPECT_TRUE(cornerAt(c.smallPlace, b3.left + 13, b3.top + 26)) << c.what;
        } else {
            // The case before drew its picture on this spot, so this also checks that a whole
            // frame starts again from the board image.
            EXPECT_TRUE(bare(b0.left + 27, b0.top + 54)) << c.what;
        }
        EXPECT_TRUE(cornerAt(c.panel, layout->resultBox[0].left, layout->resultBox[0].top)) << c.what;
        EXPECT_TRUE(cornerAt(c.panel, layout->resultBox[3].left, layout->resultBox[3].top)) << c.what;
        // A seat that only watched the game gets no result.
        EXPECT_TRUE(bare(layout->resultBox[1].left, layout->resultBox[1].top)) << c.what;
    }
    EXPECT_FALSE(debugFileWritten());
}

// The start light needs the master and no running game; the practice light needs the master
// watching a running one. The item switch is for the master between games, and everyone else sees
// a plain sign. Items being off adds the mark over the item slots, whoever is looking.
TEST_F(PuzzleRoomFrame, LightsAndItemSignsFollowTheRoom)
{
    struct Case {
        const char* what;
        bool master, game;
        uint16_t ownState;
        uint16_t itemPlay;
        bool startLit, practiceLit;
        int32_t sign;  // at (14, 215)
        bool noItemsMark;
    };
    const Case cases[] = {
        {"the master between games, items on", true, false, SeatWatching, 1, true, false, FrameItemsOnSwitch, false},
        {"the master between games, items off", true, false, SeatWatching, 0, true, false, FrameItemsOffSwitch, true},
        {"another player between games", false, false, SeatWatching, 1, false, false, FrameItemsOnSign, false},
        {"the master during a game he watches", true, true, SeatWatching, 0, false, true, FrameItemsOffSign, true},
        {"practising during a game", false, true, SeatPractice, 1, false, false, FrameItemsOnSign, false},
    };
    for (const Case& c : cases) {
        // Seat 1 stands in as master in the rows where the player is not.
        room->masterSeat = c.master ? 0 : 1;
        room->gameRunning = c.game;
        own().state = c.ownState;
        room->itemPlay = c.itemPlay;
        puzzleRoomDraw(scene);
        EXPECT_EQ(cornerAt(FrameStartLit, 14, 245), c.startLit) << c.what;
        EXPECT_EQ(cornerAt(FramePracticeLit, 14, 275), c.practiceLit) << c.what;
        EXPECT_TRUE(cornerAt(c.sign, 14, 215)) << c.what;
        EXPECT_EQ(cornerAt(FrameNoItems, layout->noItemsBox.left, layout->noItemsBox.top), c.noItemsMark) << c.what;
    }
    // Teams that cannot start together leave the start button dark.
    room->masterSeat = 0;
    room->gameRunning = 0;
    // The last row of the table left the own seat practising.
    own().state = SeatWatching;
    room->seats[0].team = 1;
    room->seats[1].team = 1;
    room->seats[3].team = 2;
    room->seats[5].team = 2;
    puzzleRoomDraw(scene);
    EXPECT_TRUE(cornerAt(FrameStartLit, 14, 245));
    // Two against two becomes three against one, seats 0, 1 and 5 against seat 3, and the light
    // goes out.
    room->seats[5].team = 1;
    puzzleRoomDraw(scene);
    EXPECT_FALSE(cornerAt(FrameStartLit, 14, 245));
}

// Panels and chosen-button frames step by two per team, team marks by one. For team 2 that means
// FrameOwnPanel + 4, FrameTeamChosen + 4 and FrameTeamMark + 2.
TEST_F(PuzzleRoomFrame, TheOwnTeamsMarkAndChosenButton)
{
    for (uint16_t team = 0; team < teamCount; ++team) {
        own().team = team;
        puzzleRoomDraw(scene);
        const PuzzlePoint& mark = layout->teamMarkPoint[team];
        EXPECT_TRUE(cornerAt(FrameTeamMark + team, mark.x, mark.y)) << team;
        const fw2d::SpriteButton& chosen = screen->teamButtons[team];
        EXPECT_TRUE(cornerAt(FrameTeamChosen + 2 * team, chosen.drawX, chosen.drawY)) << team;
        // Read from inside the panel, because the master's mark lies over its corner.
        EXPECT_EQ(frameAt(214, 19), FrameOwnPanel + 2 * team) << team;
    }
}

// The count is elapsed * 28 / 15000 rounded down: 535 gives 14980 / 15000, so 0, and 536 gives
// 15008 / 15000, so 1. Past fifteen seconds it stays at 28; without that limit 400000 would give
// 746.
TEST_F(PuzzleRoomFrame, TheVoteBarGrowsToTwentyEightMarksInFifteenSeconds)
{
    struct Case { uint32_t elapsed; int32_t marks; };
    const Case cases[] = {{0, 0}, {535, 0}, {536, 1}, {7500, 14}, {14999, 27}, {15000, 28}, {400000, 28}};
    for (const Case& c : cases)
        EXPECT_EQ(voteBarMarks(c.elapsed), c.marks) << c.elapsed;

    // Half of the fifteen seconds has gone, which should give 14 marks. The clock's start of
    // 500000 leaves room to count back without going below zero.
    room->voteStart = plat::timeGetTime() - 7500;
    fw2d::mainPopup().currentKey = expelVotePage;
    puzzleRoomDraw(scene);
    // Marks stand 7 pixels apart, and cornerAt needs the gap between them to see each as a block
    // of its own. The fifteenth would start at x = 395.
    for (int32_t i = 0; i < 14; ++i)
        EXPECT_TRUE(cornerAt(FrameVoteMark, 297 + 7 * i, 329)) << i;
    EXPECT_TRUE(bare(297 + 7 * 14, 329));
}

} // namespace
} // namespace puzzle::testing
