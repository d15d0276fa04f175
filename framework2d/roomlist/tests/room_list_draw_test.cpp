#include "framework2d/roomlist/room_list.h"

#include "room_list_fixture.h"

namespace fw2d {
namespace {

using testing::background;
using testing::cellLeft;
using testing::cellTop;
using testing::badgeColour;
using testing::frameColour;
using testing::RoomListTest;
using testing::smallFaceColour;
using testing::smallHairColour;


struct RoomListDrawTest : RoomListTest {
    void SetUp() override
    {
        RoomListTest::SetUp();
        create();
        fillRoom(0, 5, 2);  // users 100, 101
        //          slot 1 free
        fillRoom(2, 6, 6);  // full
        list.slots[2].secret = 1;
        moveTo(780, 560);   // away from every cell
    }
    void TearDown() override
    {
        // Every frame drawn was in the set: no sprite debug file.
        EXPECT_FALSE(std::filesystem::exists("sprite01.txt"));
        RoomListTest::TearDown();
    }
    // Pixel of cell k at an offset from its top-left corner.
    uint16_t at(int32_t k, int32_t dx, int32_t dy) const { return px(cellLeft(k) + dx, cellTop(k) + dy); }
};

TEST_F(RoomListDrawTest, AUsedRoomShowsItsAvatarsEmptySeatsAndJoinButton)
{
    draw();
    EXPECT_EQ(at(0, 1, 20), frameColour(0));   // room background
    EXPECT_EQ(at(0, 6, 6), frameColour(10));   // room number of slot 0
    for (int32_t m = 0; m < 2; ++m) {
        EXPECT_EQ(at(0, 20 + 30 * m, 45), smallFaceColour) << m;
        EXPECT_EQ(at(0, 20 + 30 * m, 29), smallHairColour) << m;
        EXPECT_EQ(at(0, 8 + 30 * m, 55), frameColour(8)) << m;  // the seat frame behind
    }
    for (int32_t m = 2; m < 5; ++m)
        EXPECT_EQ(at(0, 20 + 30 * m, 45), frameColour(8)) << m;
    EXPECT_EQ(at(0, 20 + 30 * 5, 45), frameColour(0));  // no sixth place at capacity 5
    EXPECT_EQ(at(0, 190, 30), frameColour(2));          // join at rest
    EXPECT_EQ(at(0, 157, 30), frameColour(0));          // no make button
    EXPECT_EQ(at(0, 23, 4), frameColour(0));            // not secret
}

TEST_F(RoomListDrawTest, FreeFullAndSecretRooms)
{
    draw();
    // Free slot 1: its number and the make button, no background.
    EXPECT_EQ(at(1, 6, 6), frameColour(11));
    EXPECT_EQ(at(1, 100, 30), frameColour(5));
    EXPECT_EQ(at(1, 1, 20), background);
    EXPECT_EQ(at(1, 20, 45), background);
    // Full, secret slot 2: the lock, six faces, no join button.
    EXPECT_EQ(at(2, 23, 4), frameColour(1));
    EXPECT_EQ(at(2, 20 + 150, 45), smallFaceColour);
    EXPECT_EQ(at(2, 200, 30), frameColour(0));
}

TEST_F(RoomListDrawTest, FacesAreClippedToTheirSeatFrames)
{
    // A default small face wider and taller than its seat.
    std::vector<testing::Frame> avatar(12, testing::Frame{1, 1, 0, 0, 0x0001});
    avatar[8] = {40, 40, 20, 30, smallFaceColour};
    avatar[9] = {1, 1, 0, 0, smallFaceColour};
    auto bytes = testing::spriteBytes(avatar);
    ASSERT_EQ(spriteSetLoadBytes(playerContext().avatars.defaultAvatar, bytes.data(), bytes.size(), pool), 1);
    draw();
    EXPECT_EQ(at(0, 6, 40), frameColour(8));   // clip starts at + 7
    EXPECT_EQ(at(0, 7, 40), smallFaceColour);
    EXPECT_EQ(at(0, 34, 40), smallFaceColour);
    EXPECT_EQ(at(0, 35, 40), frameColour(8));  // clip ends before + 35
    EXPECT_EQ(at(0, 20, 25), smallFaceColour);
    EXPECT_EQ(at(0, 20, 24), frameColour(8));
    EXPECT_EQ(at(0, 20, 57), frameColour(0));  // below the clip
}

TEST_F(RoomListDrawTest, FacesArePackedAfterAnUnseat)
{
    roomListUnseat(list, 0, 100);
    draw();
    EXPECT_EQ(at(0, 20, 45), smallFaceColour);
    EXPECT_EQ(at(0, 50, 45), frameColour(8));
}

TEST_F(RoomListDrawTest, HoverLooksAndNamesOnlyWhenEnabled)
{
    struct Case { const char* what; int32_t mx, my; int disabled; int32_t px, py; uint16_t colour; };
    const Case cases[] = {
        {"join hovered", cellLeft(0) + 200, cellTop(0) + 30, 0, 190, 30, frameColour(3)},
        {"join still", cellLeft(0) + 200, cellTop(0) + 30, 1, 190, 30, frameColour(2)},
        {"make hovered", cellLeft(1) + 100, cellTop(1) + 30, 0, 257 + 100, 30, frameColour(6)},
        {"make still", cellLeft(1) + 100, cellTop(1) + 30, 1, 257 + 100, 30, frameColour(5)},
        // Second face: name box at + 30 - 8, badge at + 30 - 6.
        {"name box", cellLeft(0) + 61, cellTop(0) + 40, 0, 23, 22, frameColour(9)},
        {"badge", cellLeft(0) + 61, cellTop(0) + 40, 0, 25, 17, badgeColour},
        {"no name box", cellLeft(0) + 61, cellTop(0) + 40, 1, 23, 22, frameColour(0)},
    };
    for (const Case& c : cases) {
        moveTo(c.mx, c.my);
        draw(c.disabled);
        // Offsets are from cell 0's corner.
        EXPECT_EQ(px(cellLeft(0) + c.px, cellTop(0) + c.py), c.colour) << c.what;
    }
}

TEST_F(RoomListDrawTest, GameLobbyListHasNoButtonsAndAlwaysNames)
{
    moveTo(cellLeft(0) + 61, cellTop(0) + 40);
    drawGameLobby();
    EXPECT_EQ(at(0, 190, 30), frameColour(0));  // no join
    EXPECT_EQ(at(1, 100, 30), background);      // no make
    EXPECT_EQ(at(1, 6, 6), frameColour(11));    // a free room shows its number
    EXPECT_EQ(at(0, 21, 22), frameColour(9));   // name box at + 30 - 10
    EXPECT_EQ(at(0, 23, 17), badgeColour);      // badge at + 30 - 8
    draw();
    EXPECT_EQ(at(0, 21, 22), frameColour(0));   // the waiting room's starts 2 further right
}

TEST_F(RoomListDrawTest, ScrolledCellsShowLaterSlotsAndTheBarIsDrawn)
{
    attachScroll();
    list.topRow = 2;
    roomListSetRows(list, 3);  // places the thumb for the top row
    fillRoom(4, 6, 1);
    draw();
    EXPECT_EQ(at(0, 6, 6), frameColour(14));   // cell 0 shows slot 4
    EXPECT_EQ(at(0, 20, 45), smallFaceColour);
    EXPECT_EQ(at(1, 6, 6), frameColour(15));
    EXPECT_EQ(at(5, 6, 6), frameColour(19));
    EXPECT_EQ(at(6, 6, 6), background);        // below the three rows
    EXPECT_EQ(px(530, 110), 0x0C63);           // track above the thumb at the bottom
}

TEST_F(RoomListDrawTest, ThreeColumnVariantHasThreeSeatsThirtyOnePixelsApart)
{
    RoomList gs;
    ASSERT_EQ(roomListCreate(gs, goStopRoomListLayout(), 16, 16, 90, "Sprite\\lobyRoom.spr", nullptr, nullptr, font,
                             pool),
              0);
    ASSERT_EQ(roomListCreate(gs, goStopRoomListLayout(), 15, 16, 90, "Sprite\\lobyRoom.spr", nullptr, nullptr, font,
                             pool),
              1);
    roomListSetMouse(gs, &mouse);
    EXPECT_EQ(gs.visibleRows, 5);
    EXPECT_EQ(gs.slots[4].left, 16 + 171);
    EXPECT_EQ(gs.slots[4].top, 90 + 64);
    EXPECT_EQ(gs.slots[4].right, 16 + 171 + 167);
    EXPECT_EQ(gs.slots[4].joinButton.left, 16 + 171 + 100);

    // Capacity is fixed at three; a middle seat left empty packs the faces.
    for (int32_t user : {1, 2, 3, 4})
        roomListSeat(gs, 4, user, 1, 1, 0, 0, 0, "u");
    EXPECT_EQ(gs.slots[4].userNumber[3], roomSeatEmpty);
    roomListUnseat(gs, 4, 2);
    roomListSetUsed(gs, 4, 2);
    EXPECT_EQ(std::vector<int16_t>(gs.slots[4].userNumber, gs.slots[4].userNumber + 3),
              (std::vector<int16_t>{1, roomSeatEmpty, 3}));
    roomListSetUsed(gs, 5, 4);  // more than three: ignored
    EXPECT_EQ(gs.slots[5].players, 0);

    fillAll();
    drawBegin();
    roomListDraw(gs, 0);
    drawEnd();
    const int32_t l = gs.slots[4].left, t = gs.slots[4].top;
    EXPECT_EQ(px(l + 5, t + 6), frameColour(14));  // number at + 4
    EXPECT_EQ(px(l + 20, t + 45), smallFaceColour);
    EXPECT_EQ(px(l + 51, t + 45), smallFaceColour);
    EXPECT_EQ(px(l + 82, t + 45), frameColour(8));
    EXPECT_EQ(px(l + 150, t + 30), frameColour(2));  // two of three: join

    // Face boxes are 28 wide.
    press(l + 33, t + 40);
    EXPECT_EQ(roomListFaceHitTest(gs), 1);
    mouse.leftEvent = MouseNoEvent;
    press(l + 34, t + 40);
    EXPECT_EQ(roomListFaceHitTest(gs), RoomHitNothing);
    mouse.leftEvent = MouseNoEvent;

    // A full room has no join button.
    roomListSeat(gs, 4, 9, 1, 1, 0, 0, 0, "u");
    roomListSetUsed(gs, 4, 3);
    fillAll();
    roomListDraw(gs, 0);
    EXPECT_EQ(px(l + 150, t + 30), frameColour(0));

    roomListSetRows(gs, 3);
    gs.topRow = 4;
    roomListSetRows(gs, 3);
    EXPECT_EQ(gs.topRow, 2);
}

TEST_F(RoomListDrawTest, PuzzleVariantShowsRoomIconsAndNarrowFaceBoxes)
{
    RoomList pz;
    ASSERT_EQ(roomListCreate(pz, puzzleRoomListLayout(), 20, 11, 90, "Sprite\\lobyRoom.spr", nullptr, nullptr, font,
                             pool),
              1);
    roomListSetMouse(pz, &mouse);
    EXPECT_EQ(pz.totalRows, 10);
    EXPECT_EQ(pz.visibleRows, 5);
    roomListSetCapacity(pz, 0, 4);
    roomListSeat(pz, 0, 77, 1, 1, 0, 0, 3, "p");
    roomListSetUsed(pz, 0, 1);
    pz.slots[0].extraFlag2 = 1;  // a new room's icons
    pz.slots[0].extraFlag1 = 0;
    const int32_t l = 11, t = 90;

    struct Case { int32_t mouseX; bool tag; };
    for (Case c : {Case{l + 33, true}, Case{l + 34, false}}) {
        moveTo(c.mouseX, t + 40);
        fillAll();
        drawBegin();
        roomListDraw(pz, 0);
        drawEnd();
        EXPECT_EQ(px(l + 6, t + 6), frameColour(14));  // slot 0's number
        EXPECT_EQ(px(l + 217, t + 4), frameColour(11));
        EXPECT_EQ(px(l + 234, t + 4), frameColour(12));
        EXPECT_EQ(px(l + 20 + 60, t + 45), frameColour(8));  // places 1 to 3 empty
        EXPECT_EQ(px(l + 20 + 90, t + 45), frameColour(8));
        EXPECT_EQ(px(l - 7, t + 22), c.tag ? frameColour(9) : background) << c.mouseX - l;
        EXPECT_EQ(roomListOverFace(pz), c.tag ? 1 : 0);
    }
}

} // namespace
} // namespace fw2d
