// The room's tick: the deck pauses, the displays that end themselves, the
// leave after a reservation (and a reservation answered too late for its
// hand), and the layout of the table.
#include "gostop/room/tests/room_fixture.h"

#include "gostop/room/gostop_input.h"

#include <functional>

namespace gostop::testing {
namespace {

TEST_F(GostopRoomTest, PausesCountDownAndStopAtZero)
{
    room().dealPauseA = 2;
    room().dealPauseB = 1;
    ticks(3);
    EXPECT_EQ(room().dealPauseA, 0);
    EXPECT_EQ(room().dealPauseB, 0);
}

TEST_F(GostopRoomTest, TimedDisplaysEndThemselves)
{
    struct Step {
        uint32_t at;  // ms since shown
        int32_t reveal;
        int32_t go;
        uint16_t inGame;
        int32_t result;
    };
    const Step steps[] = {
        {0, 1, BannerGo, 1, 1},       {2249, 1, BannerGo, 1, 1}, {2250, 1, BannerGo, 0, 1},
        {2999, 1, BannerGo, 0, 1},    {3000, 0, BannerHidden, 0, 1}, {4499, 0, BannerHidden, 0, 1},
        {4500, 0, BannerHidden, 0, 0},
    };
    enterRoom(0);
    room().gameRunning = 1;
    room().gamePhase = PhasePlaying;
    room().inGame = 1;
    const uint32_t start = clock.now();
    reveal().state = 1;
    reveal().shownTime = start;
    banner().state = BannerGo;
    banner().goTime = start;
    box().shown = 1;
    box().shownTime = start;
    for (const Step& s : steps) {
        clock.set(start + s.at);
        ticks(1);
        EXPECT_EQ(reveal().state, s.reveal) << s.at;
        EXPECT_EQ(banner().state, s.go) << s.at;
        EXPECT_EQ(room().inGame, s.inGame) << s.at;
        EXPECT_EQ(box().shown, s.result) << s.at;
    }
}

TEST_F(GostopRoomTest, AReservedLeaveGoesOutOnceTheResultBoxHasBeenUp)
{
    enterRoom(0);
    room().gameRunning = 1;
    room().inGame = 1;
    room().leaveReserved = 1;
    box().shown = 1;
    box().shownTime = clock.now();
    ticks(1);
    EXPECT_EQ(sentCount(MsgGostopLeave), 0u);
    clock.advance(2250);
    ticks(2);
    EXPECT_EQ(sentCount(MsgGostopLeave), 1u);
    EXPECT_EQ(popup().currentKey, GostopPageReceivingServer);
    EXPECT_EQ(sent().back().bytes, (std::vector<uint8_t>{0x1F, 0x2F, 6, 0, 0x11, 0}));
}

// The reserve question belongs to the hand during which closing the window
// asked it. A yes while that hand runs reserves; a yes after its result box
// cleared the game, or after the next hand was dealt, leaves at once instead
// of holding the player to a further hand.
TEST_F(GostopRoomTest, AReserveYesAfterItsHandEndedLeavesAtOnce)
{
    const std::array<uint8_t, 7> ownHand = {0x02, 0x10, 0x33, 0x41, 0x62, 0x70, 0x91};
    const std::array<uint8_t, 6> floorCards = {0x20, 0x21, 0x60, 0x81, 0xA0, 0xB1};
    // The result box's first 2250 ms are over (as TimedDisplaysEndThemselves).
    const auto handEnds = [this] { room().inGame = 0; };
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool reserves;
    };
    const Case cases[] = {
        {"the hand still runs", [] {}, true},
        {"the result box cleared the game", handEnds, false},
        {"the next hand was dealt",
         [&] {
             handEnds();
             dealAndPlay(ownHand, floorCards, 0);
             ASSERT_EQ(room().inGame, 1);
         },
         false},
    };
    enterRoom(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room().leaveReserved = 0;
        room().leaveSent = 0;
        popup().currentKey = GostopPageNone;
        dealAndPlay(ownHand, floorCards, 0);
        ASSERT_EQ(room().inGame, 1);
        shared2d::roomCloseHook();
        ASSERT_EQ(popup().currentKey, GostopPageReserveQuestion);
        c.meanwhile();
        ASSERT_EQ(popup().currentKey, GostopPageReserveQuestion);
        const size_t reservesBefore = sentCount(MsgGostopReserveExit);
        const size_t leavesBefore = sentCount(MsgGostopLeave);
        gsAnswerPage(GostopPageReserveQuestion, 1);
        EXPECT_EQ(sentCount(MsgGostopReserveExit) - reservesBefore, c.reserves ? 1u : 0u);
        EXPECT_EQ(sentCount(MsgGostopLeave) - leavesBefore, c.reserves ? 0u : 1u);
        EXPECT_EQ(room().leaveReserved, c.reserves ? 1 : 0);
        EXPECT_EQ(popup().currentKey, c.reserves ? GostopPageNone : GostopPageReceivingServer);
    }
}

TEST_F(GostopRoomTest, TheLayoutTable)
{
    EXPECT_EQ(gsLayout().deckX, 361);
    EXPECT_EQ(gsLayout().deckY, 247);
    struct Row {
        int32_t index;
        RoomRect r;
    };
    // Row 38: the top player's hidden hand lies wholly above the screen.
    const Row rows[] = {
        {0, {252, 419, 362, 415}},   {1, {62, 92, 172, 88}},      {11, {288, 68, 398, 64}},
        {12, {196, 420, 249, 483}},  {14, {231, 15, 284, 78}},    {17, {223, 2, 780, 157}},
        {18, {191, 503, 233, 567}},  {24, {449, 503, 491, 567}},  {25, {-53, 185, -11, 249}},
        {38, {671, -65, 713, -1}},   {39, {191, 503, 233, 567}},  {46, {-23, 185, -11, 249}},
        {59, {671, -23, 713, 11}},   {63, {720, 543, 776, 553}},  {64, {366, 421, 408, 485}},
        {73, {100, 242, 142, 306}},  {74, {312, 89, 354, 153}},   {80, {379, 421, 421, 485}},  {108, {352, 89, 394, 153}},
        {109, {456, 421, 498, 485}}, {189, {482, 15, 524, 79}},   {190, {456, 495, 498, 559}},
        {279, {492, 89, 534, 153}},  {280, {596, 495, 638, 559}}, {295, {596, 458, 638, 522}},
        {309, {630, 52, 672, 116}},  {310, {596, 421, 638, 485}}, {327, {970, 421, 1012, 485}},
        {471, {678, 15, 720, 79}},   {472, {400, 169, 454, 244}}, {483, {492, 175, 546, 250}},
        {484, {9, 64, 200, 79}},     {485, {189, 488, 215, 501}}, {493, {277, 83, 303, 96}},
    };
    for (const Row& row : rows) {
        const RoomRect& r = gsLayout().rects[row.index];
        EXPECT_EQ(r.left, row.r.left) << row.index;
        EXPECT_EQ(r.top, row.r.top) << row.index;
        EXPECT_EQ(r.right, row.r.right) << row.index;
        EXPECT_EQ(r.bottom, row.r.bottom) << row.index;
    }
}

} // namespace
} // namespace gostop::testing
