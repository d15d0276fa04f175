// The room's keys and clicks: game keys by the own seat's state, item keys,
// the popup answers and clicks on the seats with their edges.
#include "puzzle/room/tests/room_fixture.h"

#include "framework2d/input/mouse_state.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/puzzle_room_messages.h"
#include "platform/window/virtual_keys.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Starts each test in a running game with items on, the player in seat 0 and others in seats 2 and
// 4. The sent log is emptied last, so a test sees only what its own keys and clicks send.
class PuzzleRoomInput : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        shell->appActive = 1;
        enter({2, 4});
        startGame();
        room().itemPlay = 1;
        forgetSent();
    }
    // A key press as the window delivers it; true when the room took it.
    bool press(uint32_t vk)
    {
        fw2d::lastKey() = vk;
        puzzleRoomInput();
        // The room takes a key by writing 0 over it. A key it did not look at keeps its value.
        return fw2d::lastKey() == 0;
    }
    void clickAt(int32_t x, int32_t y)
    {
        fw2d::MouseState& m = fw2d::mainMouse();
        m.leftEvent = fw2d::MouseDown;
        m.lastLeftX = x;
        m.lastLeftY = y;
        puzzleRoomInput();
    }
};

// One row of the key test: state puts a freshly restarted room into the situation named by what,
// and moves says whether the Left key may shift the piece.
struct KeyCase {
    const char* what;
    void (*state)(PuzzleRoom&, PuzzleRoomContext&);
    bool moves;
};

// Changes nothing, since a restarted room is already in play.
void playing(PuzzleRoom&, PuzzleRoomContext&) {}
void practising(PuzzleRoom& r, PuzzleRoomContext&) { r.seats[r.ownSeat].state = SeatPractice; }
void watching(PuzzleRoom& r, PuzzleRoomContext&) { r.seats[r.ownSeat].state = SeatWatching; }
void resolving(PuzzleRoom& r, PuzzleRoomContext&) { r.resolvePhase = PhaseRemoval; }
void swapPending(PuzzleRoom& r, PuzzleRoomContext&) { r.swapTarget = 2; }
void chatOpen(PuzzleRoom& r, PuzzleRoomContext&) { r.chatActive = 1; }
void countdown(PuzzleRoom& r, PuzzleRoomContext&) { r.endCountdown = 1; }
void pageUp(PuzzleRoom&, PuzzleRoomContext&) { fw2d::popupShow(fw2d::mainPopup(), PuzzlePageSystem); }

TEST_F(PuzzleRoomInput, MovementKeysActOnlyWhileTheOwnPieceFalls)
{
    const KeyCase cases[] = {
        {"playing", playing, true},        {"practising", practising, true}, {"watching", watching, false},
        {"resolving a landing", resolving, false}, {"a swap pending", swapPending, false},
        {"chat line open", chatOpen, false}, {"end countdown", countdown, false}, {"a page up", pageUp, false},
    };
    for (const KeyCase& c : cases) {
        // Each case needs a fresh room, because the states before it leave flags set and the piece
        // may have moved.
        restart();
        c.state(room(), *context);
        const bool taken = press(plat::VK_LEFT);
        // The piece starts in column 3, so one step left gives 2 and an ignored key leaves 3.
        EXPECT_EQ(room().pieceColumn, c.moves ? 2 : 3) << c.what;
        // Game keys are forgotten whether or not they act, except where the
        // chat line or the countdown keeps them from being looked at.
        EXPECT_EQ(taken, c.state != chatOpen && c.state != countdown) << c.what;
    }
}

TEST_F(PuzzleRoomInput, ReversedKeysSwapLeftAndRightEvenInPractice)
{
    // With the turn reversed, Left moves the piece from column 3 to 4 and Right brings it back to
    // 3.
    room().reverseTurns = 2;
    seat(0).state = SeatPractice;
    press(plat::VK_LEFT);
    EXPECT_EQ(room().pieceColumn, 4);
    press(plat::VK_RIGHT);
    EXPECT_EQ(room().pieceColumn, 3);
}

TEST_F(PuzzleRoomInput, DownOnARestingPairLandsItAndSpaceDropsItWithItsSound)
{
    // Row 0 is the floor, so the pair has nowhere to fall and Down must land it at once.
    room().pieceRow = 0;
    numbers.script = {0, 0};
    press(plat::VK_DOWN);
    EXPECT_NE(seat(0).grid.colourPlane[cellIndex(3, 0)], CellEmpty);
    // Landing by Down must not play the drop sound. The log may be empty here, so that is tested
    // before back() is called.
    EXPECT_TRUE(context->soundLog.empty() || context->soundLog.back() != SoundSpace);
    press(plat::VK_SPACE);
    // The next pair falls in the same column, onto the cell just filled, and so comes to rest in
    // row 1.
    EXPECT_NE(seat(0).grid.colourPlane[cellIndex(3, 1)], CellEmpty);
    EXPECT_EQ(context->soundLog.back(), SoundSpace);
    EXPECT_TRUE(sent().empty()) << "the landings leave with the tick's flush";
    // Both landings are still queued at this point and go out together.
    flushQueued();
    EXPECT_EQ(sentCodes(), (std::vector<uint16_t>{MsgPuzzlePieceLanded, MsgPuzzlePieceLanded}));
}

TEST_F(PuzzleRoomInput, UpTurnsThePair)
{
    press(plat::VK_UP);
    EXPECT_EQ(room().orientation, 1);
}

class PuzzleColumnRoomInput : public PuzzleRoomInput {
protected:
    // Chosen before SetUp enters the room, so the whole test runs on the column rules.
    PuzzleColumnRoomInput() { variant = &hexaVariant(); }
};

TEST_F(PuzzleColumnRoomInput, UpCyclesTheColumnsColours)
{
    room().pieceColours[0] = 1;
    room().pieceColours[1] = 2;
    room().pieceColours[2] = 3;
    // The first colour goes to the end and the others move up one: 1, 2, 3 becomes 2, 3, 1.
    press(plat::VK_UP);
    EXPECT_EQ(room().pieceColours[0], 2);
    EXPECT_EQ(room().pieceColours[2], 1);
}

TEST_F(PuzzleRoomInput, ItemKeysNameSeatsByNumberAndActOnlyWhileTheOwnSeatPlays)
{
    // Keys count seats from 1 while the room counts from 0, so '3' means seat 2 and numpad 5 means
    // seat 4. A target of -1 stands for a use that must not happen.
    struct Case {
        const char* what;
        uint32_t key;
        void (*state)(PuzzleRoom&, PuzzleRoomContext&);
        int target;  // the seat of the item use sent, or -1
    } cases[] = {
        {"'3' names seat 2", '3', playing, 2},
        {"numpad 5 names seat 4", plat::VK_NUMPAD0 + 5, playing, 4},
        {"Home names seat 1, which is empty", plat::VK_HOME, playing, -1},
        {"Hanja names the own seat", plat::VK_HANJA, playing, 0},
        {"in practice nothing", '3', practising, -1},
        {"with a swap pending nothing", '3', swapPending, -1},
    };
    for (const auto& c : cases) {
        restart();
        room().itemSlots[0] = ItemMarkersRemove;
        c.state(room(), *context);
        // The key is taken in every case, also where it has no effect.
        EXPECT_TRUE(press(c.key)) << c.what;
        flushQueued();
        const std::vector<SentMessage> out = sent();
        if (c.target < 0) {
            EXPECT_TRUE(out.empty()) << c.what;
            // A use that is refused must not cost the item: it stays in its slot.
            EXPECT_EQ(room().itemSlots[0], ItemMarkersRemove) << c.what;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.what;
        // Length 10, code 0x1D, then the target seat and the item, 14.
        EXPECT_EQ(out[0].bytes, (Bytes{0x1F, 0x2F, 10, 0, 0x1D, 0, uint8_t(c.target), 14, 0, 0})) << c.what;
        EXPECT_EQ(room().itemSlots[0], freeItemSlot) << c.what;
    }
}

TEST_F(PuzzleRoomInput, HangulThrowsTheFirstItemAwayEvenWhileALandingResolves)
{
    room().itemSlots[0] = ItemFieldClear;
    room().itemSlots[1] = ItemLineAdd;
    // A landing is being resolved, a phase in which the movement keys do nothing; throwing an item
    // away must still work.
    room().resolvePhase = PhaseRemoval;
    EXPECT_TRUE(press(plat::VK_HANGUL));
    // The second item moves up into the first slot, so the slots close the gap.
    EXPECT_EQ(room().itemSlots[0], ItemLineAdd);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PuzzleRoomInput, AClickOnABoardDuringTheGameThrowsTheItemEdgesIncluded)
{
    // The area that can be hit runs from the seat panel's top left corner to the board's bottom
    // right corner. All four edges belong to it, so the misses lie just one pixel outside.
    const PuzzleLayout& l = *context->layout;
    // Seat 2 shows in screen slot 2 (from the own seat 0).
    struct Case {
        int32_t x, y;
        bool hits;
    } cases[] = {
        {l.seatPanel[2].left, l.seatPanel[2].top, true},
        {l.boardRect[2].right, l.boardRect[2].bottom, true},
        {l.seatPanel[2].left - 1, l.seatPanel[2].top, false},
        {l.boardRect[2].right, l.boardRect[2].bottom + 1, false},
    };
    for (const Case& c : cases) {
        restart();
        room().itemSlots[0] = ItemMarkersRemove;
        clickAt(c.x, c.y);
        flushQueued();
        EXPECT_EQ(sent().size(), c.hits ? 1u : 0u) << c.x << "," << c.y;
    }
}

TEST_F(PuzzleRoomInput, AClickOnASeatPanelBetweenGamesAsksForThePlayersInformation)
{
    // The record lives on this test's stack. The shell only borrows its address, which is why the
    // pointer is set back to null at the end.
    fw2d::UserInfoRecord info;
    shell->resources.windows.userInfo = &info;
    // Between games a click asks for information; during a game the same click would throw an
    // item.
    room().gameRunning = 0;
    seat(0).state = SeatWatching;
    const PuzzleLayout& l = *context->layout;
    // The panel's right and bottom edges still count as inside.
    clickAt(l.seatPanel[4].right, l.seatPanel[4].bottom);  // seat 4, in slot 4
    ASSERT_EQ(sent().size(), 1u);
    // Length 10 and code 0x27; the last 16-bit value is the seat asked about, 4.
    EXPECT_EQ(sent()[0].bytes, (Bytes{0x1F, 0x2F, 10, 0, 0x27, 0, 1, 0, 4, 0}));
    EXPECT_EQ(popup().currentKey, PuzzlePageReceivingPlayer);
    EXPECT_EQ(info.seat, 4);
    EXPECT_STREQ(info.requestedId, "p4");
    fw2d::popupShow(popup(), PuzzlePageNone);
    clickAt(l.boardRect[4].left + 5, l.boardRect[4].top + 5);  // the board is not the panel
    // The count is still the 1 from the first click, so the click on the board sent nothing.
    EXPECT_EQ(sent().size(), 1u);
    shell->resources.windows.userInfo = nullptr;
}

TEST_F(PuzzleRoomInput, PopupAnswers)
{
    // One answer to one page: the button pressed, whether the own game is still running, the exact
    // bytes sent (empty for none) and the page showing afterwards.
    struct Case {
        const char* what;
        uint32_t page;
        int button;
        bool gameActive;
        Bytes sent;
        uint32_t pageAfter;
    } cases[] = {
        {"leave: yes while the own game runs is ignored", PuzzlePageLeaveQuestion, 1, true, {},
         PuzzlePageLeaveQuestion},
        {"leave: yes between games", PuzzlePageLeaveQuestion, 1, false, {0x1F, 0x2F, 6, 0, 0x11, 0},
         PuzzlePageReceivingServer},
        {"leave: no", PuzzlePageLeaveQuestion, 2, false, {}, PuzzlePageNone},
        {"reserve: yes", PuzzlePageReserveQuestion, 1, true, {0x1F, 0x2F, 6, 0, 0x14, 0}, PuzzlePageNone},
        {"reserve: yes after the own game ended leaves now", PuzzlePageReserveQuestion, 1, false,
         {0x1F, 0x2F, 6, 0, 0x11, 0}, PuzzlePageReceivingServer},
        {"reserve: no", PuzzlePageReserveQuestion, 2, true, {}, PuzzlePageNone},
        {"vote: yes", PuzzlePageExpelVote, 1, true, {0x1F, 0x2F, 8, 0, 0x2D, 0, 1, 0}, PuzzlePageNone},
        {"vote: no", PuzzlePageExpelVote, 2, true, {0x1F, 0x2F, 8, 0, 0x2D, 0, 0, 0}, PuzzlePageNone},
        {"system text", PuzzlePageSystem, 1, true, {}, PuzzlePageNone},
    };
    for (const Case& c : cases) {
        restart();
        // The same Yes depends on this flag. While the own game runs, the leave question ignores
        // it and the reserve question sends 0x14; once the game is over, both send 0x11 and wait
        // for the server.
        room().ownGameActive = c.gameActive ? 1 : 0;
        room().reserveAskedIn = room().gamesStarted;  // asked during this game
        fw2d::popupShow(popup(), c.page);
        puzzleAnswerPopup(c.page, c.button);
        // Read without a flush, because the answers are sent at once and not queued for the tick.
        const std::vector<SentMessage> out = sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(out.empty()) << c.what;
        } else {
            ASSERT_EQ(out.size(), 1u) << c.what;
            EXPECT_EQ(out[0].bytes, c.sent) << c.what;
        }
        EXPECT_EQ(popup().currentKey, c.pageAfter) << c.what;
    }
    EXPECT_EQ(room().exitReserved, 0);
    // A new room with its game running: Yes to the reserve question sets the flag and writes the
    // chat line.
    restart();
    room().reserveAskedIn = room().gamesStarted;
    puzzleAnswerPopup(PuzzlePageReserveQuestion, 1);
    EXPECT_EQ(room().exitReserved, 1);
    EXPECT_TRUE(chatHas("tester 님이 나가기 예약을 하셨습니다."));
}

TEST_F(PuzzleRoomInput, NoAnswerAndLostConnectionPagesEndTheRoom)
{
    puzzleAnswerPopup(PuzzlePageNoAnswer, 1);
    // Giving up on a silent server still sends one message, 0xF1, before the room is left.
    EXPECT_EQ(sentCodes(), (std::vector<uint16_t>{0xF1}));
    EXPECT_EQ(shell->screenState, 6u);
    restart();
    puzzleAnswerPopup(PuzzlePageConnectionEnded, 1);
    EXPECT_EQ(shell->screenState, 6u);
    // With the connection ended the room is left the same way, but nothing is sent.
    EXPECT_TRUE(sent().empty());
}

TEST_F(PuzzleRoomInput, RoomChatLinesArePaddedToEvenLengthAndCutOnACharacterBoundary)
{
    puzzleSendChatLine("abc");
    puzzleSendChatLine("ab");
    const std::string hangul = plat::cp949("가");  // two bytes
    // 126 letters and a two-byte character make 128 bytes, one more than the 127 allowed.
    std::string longLine(126, 'x');
    longLine += hangul;  // would end at byte 128
    puzzleSendChatLine(longLine.c_str());
    const std::vector<SentMessage> out = sent();
    ASSERT_EQ(out.size(), 3u);
    // Ten bytes come before the text. "abc" gets a zero byte to make it even, 10 + 4 = 14, while
    // "ab" needs none and gives 12.
    EXPECT_EQ(out[0].bytes, (Bytes{0x1F, 0x2F, 14, 0, 0xF5, 0, 1, 0, 0, 0, 'a', 'b', 'c', 0}));
    EXPECT_EQ(out[1].bytes, (Bytes{0x1F, 0x2F, 12, 0, 0xF5, 0, 1, 0, 0, 0, 'a', 'b'}));
    EXPECT_EQ(out[2].bytes.size(), 10u + 126u) << "the half character goes, not the whole line";
}

} // namespace
} // namespace puzzle::testing
