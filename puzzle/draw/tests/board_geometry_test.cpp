// Where the room draws its pieces, read from the pixels of a sprite whose
// frames are blocks of their own colours: cells on the big and small boards,
// the links of the marble room, the column room's falling and next column,
// the waiting pictures and the item frames of both clients.
#include "draw_fixture.h"

#include "framework2d/gfx/text_draw.h"

#include "puzzle/draw/board_draw.h"
#include "puzzle/draw/partial_redraws.h"
#include "puzzle/draw/seat_panels.h"

#include <cstring>
#include <string>

namespace puzzle::testing {
namespace {

// Puts the player in seat 2 instead of seat 0, so a seat's number and its screen slot are not the
// same thing; the tests go from slot to seat through seatInScreenSlot. seatOwn has to come before
// startGame, which reaches the own seat through own() and so needs ownSeat set.
struct PuzzleBoardGeometry : DrawTest {
    void SetUp() override
    {
        DrawTest::SetUp();
        seatOwn(2);
        for (uint16_t seat : {0, 1, 3, 4, 5})
            seatOther(seat);
        startGame();
    }
};

// Each case puts one marble per seat in the same cell and looks for its top-left corner. On the
// big board x is 206 + 27 * column and y is 476 - 27 * row, so cell (3, 6) lands on (287, 314).
// The small boards use the same rule with a pitch of 13.
TEST_F(PuzzleBoardGeometry, CellsSitOnTheirGridWithRowZeroAtTheBottom)
{
    struct Case { int32_t column, row, ownX, ownY; };
    // boardRect[0] is (206,125)-(421,502): 27-pixel cells from the bottom.
    const Case cases[] = {
        {0, 0, 206, 476}, {7, 0, 395, 476}, {0, 13, 206, 125}, {7, 13, 395, 125}, {3, 6, 287, 314},
    };
    for (const Case& c : cases) {
        for (uint16_t seat = 0; seat < seatCount; ++seat) {
            // The previous case's marble has to go first, since the grids live on between cases.
            std::memset(&room->seats[seat].grid, 0, sizeof(BoardGrid));
            // Every seat gets a different colour, so a board drawn in the wrong slot fails the
            // check; seat 2 gets colour 3.
            room->seats[seat].grid.colourPlane[cellIndex(c.column, c.row)] = uint8_t(1 + seat % 6);
        }
        // Wipes the marbles of the previous case from the back buffer.
        paintBoardImage();
        redrawOwnBoard(scene);
        // The own seat is passed too, and that is harmless: redrawSeatBoard leaves the own seat
        // alone.
        for (uint16_t seat = 0; seat < seatCount; ++seat)
            redrawSeatBoard(scene, seat);
        const std::string where = std::to_string(c.column) + "," + std::to_string(c.row);
        EXPECT_TRUE(cornerAt(FrameOwnCell + 3, c.ownX, c.ownY)) << where;  // the own seat is seat 2
        for (int32_t slot = 1; slot < seatCount; ++slot) {
            const uint16_t seat = uint16_t(seatInScreenSlot(*room, slot));
            const PuzzleRect& b = layout->boardRect[slot];
            // bottom is the last row inside the board, so a 13-pixel cell standing on it starts 12
            // pixels higher.
            EXPECT_TRUE(cornerAt(FrameSmallCell + 1 + seat % 6, b.left + 13 * c.column, b.bottom - 12 - 13 * c.row))
                << where << " slot " << slot;
        }
    }
    EXPECT_FALSE(debugFileWritten());
}

// A link frame is its base plus twice the colour: colour 1 gives + 2 and colour 4 gives + 8. The
// test frames are far smaller than a 27-pixel cell, so a link covers only the corner of the marble
// it is drawn at, and the partner marble still shows its plain cell frame.
TEST_F(PuzzleBoardGeometry, LinksJoinOnlyEqualColoursOneToSix)
{
    // Row 0: 1 1 T T 8 8 2 3; row 1: 1 above the first 1, 7 above the second T.
    drawBoard(own().grid, {
                              "1..T....",
                              "11TTXX23",
                          });
    redrawOwnBoard(scene);
    auto cell = [&](int32_t column, int32_t row) { return ownCellPoint(*layout, column, row); };
    // Side-by-side link at the left marble, stacked link at the lower one;
    // the link covers the cell's corner, so the corner tells which was drawn last.
    EXPECT_EQ(frameAt(cell(0, 0).x, cell(0, 0).y), FrameLinkStacked + 2);  // drawn after the side link
    EXPECT_EQ(frameAt(cell(1, 0).x, cell(1, 0).y), FrameOwnCell + 1);
    EXPECT_EQ(frameAt(cell(0, 1).x, cell(0, 1).y), FrameOwnCell + 1);
    // Transparent marbles are equal neighbours here both sideways and upwards, yet keep their
    // plain frame, as the dead ones below do; only codes 1 to 6 link.
    for (int32_t column : {2, 3})
        EXPECT_EQ(frameAt(cell(column, 0).x, cell(column, 0).y), FrameOwnCell + int32_t(CellTransparent)) << column;
    EXPECT_EQ(frameAt(cell(3, 1).x, cell(3, 1).y), FrameOwnCell + int32_t(CellTransparent));
    for (int32_t column : {4, 5})
        EXPECT_EQ(frameAt(cell(column, 0).x, cell(column, 0).y), FrameOwnCell + int32_t(CellDead)) << column;
    EXPECT_EQ(frameAt(cell(6, 0).x, cell(6, 0).y), FrameOwnCell + 2);

    // The side link alone.
    drawBoard(own().grid, {"44......"});
    // drawBoard cleared the colour plane before writing its one row, so nothing of the first board
    // can still link.
    redrawOwnBoard(scene);
    EXPECT_EQ(frameAt(cell(0, 0).x, cell(0, 0).y), FrameLinkSide + 8);
    EXPECT_EQ(frameAt(cell(1, 0).x, cell(1, 0).y), FrameOwnCell + 4);
}

// The anchor cell is column 2 at pieceRow, and in all four orientations the link is expected at
// that cell. The frame is again the base plus twice the colour, so a pair of 5s gives + 10 and a
// pair of 3s gives + 6. Pairs that must not link show the first marble's plain cell there.
TEST_F(PuzzleBoardGeometry, FallingPairIsLinkedOnlyWhenBothMarblesShareAColour)
{
    struct Case {
        const char* what;
        uint16_t orientation, first, second;
        int32_t row;
        int32_t anchorFrame;  // at the anchor cell
    };
    const Case cases[] = {
        {"lying pair of one colour", 0, 5, 5, 4, FrameLinkSide + 10},
        {"lying to the left", 2, 5, 5, 4, FrameLinkSide + 10},
        {"standing pair", 1, 3, 3, 4, FrameLinkStacked + 6},
        {"standing below", 3, 3, 3, 4, FrameLinkStacked + 6},
        {"two colours", 0, 2, 3, 4, FrameOwnCell + 2},
        {"transparent pair", 0, 7, 7, 4, FrameOwnCell + 7},
        {"the upper marble above the board: no link", 1, 6, 6, 13, FrameOwnCell + 6},
    };
    for (const Case& c : cases) {
        // An empty grid leaves the falling pair as the only thing to draw.
        std::memset(&own().grid, 0, sizeof(BoardGrid));
        room->pieceColumn = 2;
        room->pieceRow = c.row;
        room->orientation = c.orientation;
        room->pieceColours[0] = c.first;
        room->pieceColours[1] = c.second;
        // The check above the top row compares with the board image, so the image has to be whole
        // before each redraw.
        paintBoardImage();
        redrawOwnBoard(scene);
        const PuzzlePoint anchor = ownCellPoint(*layout, 2, c.row);
        EXPECT_EQ(frameAt(anchor.x, anchor.y), c.anchorFrame) << c.what;
        // Nothing of the pair above the top row.
        const PuzzlePoint above = ownCellPoint(*layout, 2, boardRows);
        // Matters most for the last case: row 13 is the top row, so the second marble of that
        // standing pair would land in row 14, outside the board.
        EXPECT_EQ(px(above.x, above.y), boardPixel(above.x, above.y)) << c.what;
    }
    // While the pieces resolve, or a swap is on its way, no pair shows.
    for (auto hide : {+[](PuzzleRoom& r) { r.resolvePhase = PhaseRemoval; },
                      +[](PuzzleRoom& r) { r.swapTarget = 4; }}) {
        // Both hiding conditions are put back before hide sets one of them, so each pass tests a
        // single reason. The pair still has the two 6s of the last case and would be seen if it
        // were drawn.
        room->pieceRow = 4;
        room->orientation = 0;
        room->resolvePhase = PhaseFalling;
        room->swapTarget = noSwapTarget;
        // The unary plus turns each captureless lambda into a plain function pointer, which gives
        // the braced list one element type to loop over.
        hide(*room);
        redrawOwnBoard(scene);
        const PuzzlePoint anchor = ownCellPoint(*layout, 2, 4);
        // Zero is neither a frame colour nor a board image pixel, so it shows that the redraw
        // blanked the cell and put nothing on it.
        EXPECT_EQ(px(anchor.x, anchor.y), 0);
    }
}

// The same seats and running game in the column room. useColumnLook comes after the base SetUp
// because it replaces the marble layout, sprite and look made there; the room record stays as it
// was.
struct PuzzleColumnGeometry : PuzzleBoardGeometry {
    void SetUp() override
    {
        PuzzleBoardGeometry::SetUp();
        useColumnLook();
        room->pieceColours[0] = 1;  // bottom
        room->pieceColours[1] = 2;
        room->pieceColours[2] = 3;  // top
    }
};

// pieceRow is the row of the lowest block and the others stand above it. With 13 as the top row, a
// column at row 12 has blocks in rows 12, 13 and 14, so two show; at row 11 all three fit.
TEST_F(PuzzleColumnGeometry, TheFallingColumnShowsOnlyItsBlocksInsideTheBoard)
{
    struct Case { int32_t column, row, shown; };
    const Case cases[] = {{3, 13, 1}, {3, 12, 2}, {3, 11, 3}, {7, 0, 3}, {0, 5, 3}};
    const PuzzleRect& b = layout->boardRect[0];
    for (const Case& c : cases) {
        std::memset(&own().grid, 0, sizeof(BoardGrid));
        room->pieceColumn = c.column;
        room->pieceRow = c.row;
        paintBoardImage();
        redrawOwnBoard(scene);
        const int32_t x = b.left + 27 * c.column;
        for (int32_t block = 0; block < 3; ++block) {
            // The grid sum is written out here instead of asking ownCellPoint, so the expected
            // place does not depend on that helper. The 26 leads from the board's last pixel row
            // up to the top of a 27-pixel cell.
            const int32_t y = b.bottom - 27 * (c.row + block) - 26;
            if (block < c.shown)
                EXPECT_TRUE(cornerAt(FrameOwnCell + 1 + block, x, y)) << c.column << "," << c.row << " block " << block;
            else
                EXPECT_EQ(px(x, y), boardPixel(x, y)) << c.column << "," << c.row << " block " << block;
        }
    }
    // Ties the relative sums above to a fixed screen place: 7 * 27 = 189, so the board starts at x
    // = 206 as in the marble room.
    EXPECT_EQ(layout->boardRect[0].left + 189, 395);  // column 7
}

// Checks the standing next column and then a row of equal blocks on the board. The marble room
// would join that row with side links; here each block must keep its own cell frame.
TEST_F(PuzzleColumnGeometry, TheNextColumnStandsInItsTallBoxAndEqualBlocksStaySeparate)
{
    room->nextColours[0] = 7;
    room->nextColours[1] = 7;
    room->nextColours[2] = 7;
    drawNextPiece(scene);
    const PuzzleRect& box = layout->nextPieceBox;  // (472,124)-(498,204)
    EXPECT_EQ(box.left, 472);
    for (int32_t dy : {0, 27, 54})
        EXPECT_TRUE(cornerAt(FrameOwnCell + 7, box.left, box.top + dy)) << dy;
    // The marble room puts its second next marble 27 pixels to the right, so this spot tells the
    // two looks apart.
    EXPECT_NE(frameAt(box.left + 27, box.top), FrameOwnCell + 7);  // never side by side

    drawBoard(own().grid, {"333....."});
    // pieceColumn and pieceRow are still zero from SetUp, which would put the falling column's
    // bottom block, colour 1, on cell (0, 0) and hide the first 3.
    room->pieceColumn = 6;  // the falling column away from them
    room->pieceRow = 10;
    redrawOwnBoard(scene);
    for (int32_t column = 0; column < 3; ++column) {
        const PuzzlePoint p = ownCellPoint(*layout, column, 0);
        EXPECT_TRUE(cornerAt(FrameOwnCell + 3, p.x, p.y)) << column;
    }
    EXPECT_FALSE(debugFileWritten());
}

// The column room shows the picture 2 pixels lower than the marble room in every slot. The marble
// case has to run first, because useColumnLook has no way back within a test.
TEST_F(PuzzleBoardGeometry, TheWaitingPictureOfBothClients)
{
    struct Case {
        const char* what;
        bool column;
        int32_t ownX, ownY, otherDy;
    };
    const Case cases[] = {{"marble room", false, 261, 217, 2}, {"column room", true, 261, 219, 4}};
    for (const Case& c : cases) {
        if (c.column)
            useColumnLook();
        room->gameRunning = 0;
        paintBoardImage();
        // drawSeatPanel is called between drawBegin and drawEnd, while the partial redraws in
        // these tests are called on their own.
        fw2d::drawBegin();
        drawSeatPanel(scene);
        fw2d::drawEnd();
        EXPECT_TRUE(cornerAt(FrameWaiting, c.ownX, c.ownY)) << c.what;
        for (int32_t slot = 1; slot < seatCount; ++slot) {
            const PuzzleRect& box = layout->avatarBox[slot];
            EXPECT_TRUE(cornerAt(FrameWaiting, box.left, box.top + c.otherDy)) << c.what << " slot " << slot;
        }
    }
}

// An item's frame is a base plus its kind, and kinds start at 1. The column sprite's four bases
// lie 12 below the marble ones, so kind 1 on the own board is frame 141 in one room and 129 in the
// other.
TEST_F(PuzzleBoardGeometry, ItemFramesOfBothClients)
{
    // Kind k in both clients: own marker, small marker, slot icon, flight.
    struct Client {
        const char* what;
        bool column;
        int32_t ownMarker, smallMarker, icon, flight;
    };
    const Client clients[] = {{"marble", false, 140, 156, 172, 204}, {"column", true, 128, 144, 160, 192}};
    for (const Client& c : clients) {
        if (c.column)
            useColumnLook();
        for (uint8_t kind = 1; kind <= lastItemKind; ++kind) {
            const std::string what = std::string(c.what) + " kind " + std::to_string(kind);
            std::memset(&own().grid, 0, sizeof(BoardGrid));
            // The marker is expected on the marble's own corner, so it has to be drawn after the
            // colour 3 cell frame.
            own().grid.colourPlane[cellIndex(1, 2)] = 3;
            own().grid.itemPlane[cellIndex(1, 2)] = kind;
            // smallCellPoint below takes the slot, 4, while the grid is reached through the seat
            // sitting there.
            const uint16_t other = uint16_t(seatInScreenSlot(*room, 4));
            std::memset(&room->seats[other].grid, 0, sizeof(BoardGrid));
            room->seats[other].grid.colourPlane[cellIndex(5, 0)] = 2;
            room->seats[other].grid.itemPlane[cellIndex(5, 0)] = kind;
            std::fill(std::begin(room->itemSlots), std::end(room->itemSlots), freeItemSlot);
            // The same kind in two slots checks the 18-pixel step between icons as well as the
            // frame.
            room->itemSlots[0] = kind;
            room->itemSlots[1] = kind;
            effectTablesReset(*effects);
            effects->flightActive[0] = 1;
            effects->flightKind[0] = kind;
            effects->flightFrame[0] = 3;
            // With flightFrame at 3 the picture is expected at points[2], so the path index is one
            // less than the frame. It is drawn 16 pixels left of and above the path point, at
            // (284, 184).
            effects->flightPath[0].points[2] = {300, 200};
            redrawOwnBoard(scene);
            redrawSeatBoard(scene, other);
            drawItemSlots(scene);

            const PuzzlePoint ownAt = ownCellPoint(*layout, 1, 2);
            const PuzzlePoint smallAt = smallCellPoint(*layout, 4, 5, 0);
            EXPECT_TRUE(cornerAt(c.ownMarker + kind, ownAt.x, ownAt.y)) << what;
            EXPECT_TRUE(cornerAt(c.smallMarker + kind, smallAt.x, smallAt.y)) << what;
            const PuzzleRect& slots = layout->itemSlotsBox;
            EXPECT_TRUE(cornerAt(c.icon + kind, slots.left, slots.top)) << what;
            EXPECT_TRUE(cornerAt(c.icon + kind, slots.left + 18, slots.top)) << what;
            EXPECT_TRUE(cornerAt(c.flight + kind, 300 - 16, 200 - 16)) << what;
        }
    }
    EXPECT_FALSE(debugFileWritten());
}

// Icons close up to the left: an effect that is off leaves no gap. The step is 18 pixels for the
// own seat and 9 for the others.
TEST_F(PuzzleBoardGeometry, EffectAndShieldIconsInTheirOrderAndSpacing)
{
    room->speedTurns = 0;
    room->reverseTurns = 2;
    room->transparentTurns = 1;
    own().shieldCount = 2;
    drawEffectIcons(scene);
    const PuzzleRect& e0 = layout->effectIconsBox[0];
    const PuzzleRect& s0 = layout->shieldIconsBox[0];
    EXPECT_TRUE(cornerAt(184, e0.left, e0.top));       // reversed keys first when no speed
    EXPECT_TRUE(cornerAt(187, e0.left + 18, e0.top));  // transparent pieces
    EXPECT_TRUE(cornerAt(178, s0.left, s0.top));
    EXPECT_TRUE(cornerAt(178, s0.left + 18, s0.top));
    // SetUp filled the buffer with the board image, which has no zero pixel, so zero means the box
    // was blanked and a third shield was not drawn.
    EXPECT_EQ(px(s0.left + 36, s0.top), 0);

    const uint16_t other = uint16_t(seatInScreenSlot(*room, 5));
    room->seats[other].speedMark = 1;
    room->seats[other].transparentMark = 1;
    room->seats[other].shieldCount = 9;  // never more than five icons
    drawSeatBox(scene, other);
    const PuzzleRect& e5 = layout->effectIconsBox[5];
    const PuzzleRect& s5 = layout->shieldIconsBox[5];
    EXPECT_TRUE(cornerAt(201, e5.left, e5.top));
    EXPECT_TRUE(cornerAt(203, e5.left + 9, e5.top));
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(frameAt(s5.left + 9 * i, s5.top), 194) << i;
    // Five icons at a step of 9 end with the one at + 36; a sixth would start at + 45.
    EXPECT_NE(frameAt(s5.left + 45, s5.top), 194);
}

} // namespace
} // namespace puzzle::testing
