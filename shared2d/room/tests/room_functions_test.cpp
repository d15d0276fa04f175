// The generic room functions on a small room of their own: places counted
// from the own seat, the chat notice kinds with short and long texts, the
// exit notice, the close hook's pages, the reserved leave sent once, the quit.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/time/clock.h"
#include "shared2d/room/room_functions.h"
#include "shared2d/room/room_messages.h"
#include "shared2d/room/turn_timer.h"

#include <gtest/gtest.h>

#include <string>

namespace shared2d {
namespace {

// The poker rooms' exit-reservation notice; the handler reads only its
// payload, which every room's notice shares.
constexpr uint16_t exitReservedNoticeCode = 0x99;

TEST(RoomPlaces, SeatAndPlaceAreInverseAndNeverNegative)
{
    // Places count on from the own seat and wrap. Own seat 4 of 6 puts seat 1 at place (1 - 4 + 6)
    // % 6 = 3, and back again (4 + 3) % 6 = 1. The last two rows have an own seat outside the
    // room, 0xFFFF and 9, where place and seat are expected to be equal.
    struct Case {
        uint16_t own;
        int32_t count;
        int32_t seat;
        int32_t place;
    } cases[] = {{0, 6, 0, 0}, {4, 6, 1, 3}, {5, 6, 0, 1}, {2, 5, 1, 4}, {0xFFFF, 6, 3, 3}, {9, 6, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(placeOfSeat(c.own, c.seat, c.count), c.place) << c.own << " " << c.seat;
        EXPECT_EQ(seatAtPlace(c.own, c.place, c.count), c.seat) << c.own << " " << c.place;
    }
}

// One seat of the test room, read by the binding's callbacks, so a test can change the room by
// changing this.
struct Seat {
    bool taken;
    const char* id;
};

// Builds a running five-seat room on a scoped shell, with the player in seat 1, others in seats 0
// and 3, and no game on. The room's state lives in plain members that the binding points to, so a
// test sets a member and the functions see it at once. What they send ends up in the memory
// channel, and what they say in the chat view.
class RoomFunctionsTest : public ::testing::Test {
protected:
    fw2d::ScopedShell shell;
    ScopedRoomCommonContext common;
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool{};
    fw2d::MemoryChannel peer;
    plat::HFONT font = nullptr;
    fw2d::TextView chat{};
    uint16_t exitReserved = 0, inGame = 0, ownSeat = 1;
    int32_t leaveSent = 0, playerCount = 3;
    Seat seats[5] = {{true, "ann"}, {true, "me"}, {false, ""}, {true, "cid"}, {false, ""}};
    // Holds pointers to the members above and callbacks that capture the fixture, so it is valid
    // only as long as the fixture.
    RoomBinding binding;

    void SetUp() override
    {
        shell->profile = &profile;
        // The hooks take 3 as the running room.
        shell->subStates.room = 3;
        fw2d::poolConstruct(pool);
        ASSERT_EQ(fw2d::poolCreate(pool, 1u << 20), 1);
        fw2d::Resources& r = shell->resources;
        fw2d::popupConstruct(r.popup);
        fw2d::popupCreatePages(r.popup, fw2d::popupPageCount, pool);
        for (uint32_t key = 0; key < 14; ++key) {
            fw2d::popupAddPage(r.popup, key, key == 0 ? fw2d::PopupHidden : fw2d::PopupVisible);
            // A lower number is the more important page. Page 0 at 100 gives way to the others,
            // while the questions 3 and 4 and the note 8 share a level and can replace each other,
            // but not a page of level 2.
            int32_t priority = key == 0 ? 100 : (key == 3 || key == 4 || key == 8) ? 3 : 2;
            fw2d::popupLayoutPage(r.popup, key, -1, -1, 20, 5, -1, -1, priority);
        }
        fw2d::NetSession& net = r.net;
        // The first value, 0x1234, is the counter that the tests start from again to read the sent
        // bytes.
        net.settings = {0x1234, 0x5A, 0};
        fw2d::packetTemplatesInit(net);
        fw2d::sendBufferInit(net, fw2d::kPacketBufferSize, pool);
        fw2d::receiveBufferInit(net, fw2d::kPacketBufferSize, pool);
        // The session gets the in-memory peer as a connected socket, so a flush puts its bytes
        // where peer.sent() can show them.
        net.socket.channel = &peer;
        net.socket.connected = 1;
        fw2d::packetResetForConnection(net);
        font = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
        ASSERT_EQ(fw2d::textViewInit(chat, 40, 0, 0, 2000, 400, font, 0, pool, fw2d::TextViewNamed), 1);
        binding.chatView = &chat;
        binding.exitReserved = &exitReserved;
        binding.inGame = &inGame;
        binding.leaveSent = &leaveSent;
        binding.ownSeat = &ownSeat;
        binding.playerCount = &playerCount;
        binding.seatCount = 5;
        // The index is not checked here; the functions under test must keep it within the five
        // seats.
        binding.seatOccupied = [this](int32_t s) { return seats[s].taken; };
        binding.seatId = [this](int32_t s) { return seats[s].id; };
        binding.seatLevel = [](int32_t) { return uint16_t(2); };
        // From here on currentRoom() finds this binding.
        common->room = &binding;
    }
    void TearDown() override
    {
        // The peer is declared after the shell and so destroyed before it; the session must not
        // keep a pointer to it.
        shell->resources.net.socket.channel = nullptr;
        plat::deleteFont(font);
        fw2d::poolFree(pool);
    }
    uint32_t page() const { return shell->resources.popup.currentKey; }
    std::string lastLine() const
    {
        // The end slot is the next one to be written, so the last line is one before it. Adding
        // the capacity first keeps the index from going negative: with end 0 and capacity 40 it is
        // 39.
        int32_t last = (chat.end + chat.capacity - 1) % chat.capacity;
        return chat.lineCount ? fw2d::textViewSlotText(chat, last) : "";
    }
    void chatNotice(std::vector<uint8_t> m)
    {
        roomOnChat(fw2d::MessageReader(m.data(), m.size()));
    }
    size_t sentBytes() const { return peer.sent().size(); }
};

TEST_F(RoomFunctionsTest, RoomChatLinesOnlyFromOccupiedSeatsAndCutTexts)
{
    // Seat 3 is occupied by cid, whose ID is put before the text.
    chatNotice(peer::chatNotice(ChatRoomLine, "hi", 3));
    EXPECT_EQ(lastLine(), "cid : hi");
    int before = chat.lineCount;
    chatNotice(peer::chatNotice(ChatRoomLine, "lost", 2));   // empty seat
    chatNotice(peer::chatNotice(ChatRoomLine, "lost", 40));  // no seat of the room
    EXPECT_EQ(chat.lineCount, before);

    // A text past 255 bytes is cut there, and never inside a character.
    std::string longText = "a" + std::string(400, '\xB0');
    // 401 bytes go in: one single-byte letter and 200 two-byte characters. The cut at 255 keeps
    // the letter and 127 whole characters, 1 + 254 bytes.
    chatNotice(peer::chatNotice(ChatRoomSystem, longText, 0));
    std::string all;
    // A long text takes several slots of the ring, so they are joined from the oldest to the end
    // before searching.
    for (int32_t s = chat.oldest; s != chat.end; s = (s + 1) % chat.capacity)
        all += fw2d::textViewSlotText(chat, s);
    EXPECT_NE(all.find("a" + std::string(254, '\xB0')), std::string::npos);
    // One more byte of the text must not be there; together with the check above this fixes the
    // cut at exactly 255.
    EXPECT_EQ(all.find("a" + std::string(255, '\xB0')), std::string::npos);
}

TEST_F(RoomFunctionsTest, ANoticeShorterThanItsHeaderHasAnEmptyText)
{
    std::vector<uint8_t> m = peer::chatNotice(ChatRoomSystem, "", 0);
    m.resize(12);
    m[2] = 12;  // the length claims less than the 20 header bytes
    chatNotice(m);
    // The notice is not dropped: it adds one line, which is empty.
    EXPECT_EQ(chat.lineCount, 1);
    EXPECT_EQ(lastLine(), "");
}

TEST_F(RoomFunctionsTest, SystemTextsGoToTheirPageAndPrivateLinesNeedAnEmptyRoom)
{
    // The text contains format directives on purpose. Used as a format string, the %n would write
    // through an argument that nobody passed; it has to be handled as plain text.
    chatNotice(peer::chatNotice(ChatSystemText, "notice %s %n", 0));
    EXPECT_EQ(page(), 10u);
    int opened = 0;
    // The link is replaced by one that counts its calls, so the test sees whether the handler
    // tried to open the chat window.
    roomWindows().sayWindowOpen = [&](const char*) -> fw2d::TextView* {
        ++opened;
        return &chat;
    };
    chatNotice(peer::chatNotice(ChatWhisperReceived, "psst", 1));  // three players sit: dropped
    EXPECT_EQ(opened, 0);
}

TEST_F(RoomFunctionsTest, ExitNoticeForOccupiedSeats)
{
    // The payload is the seat as two bytes, low byte first: seat 3.
    std::vector<uint8_t> m = peer::buildMessage(exitReservedNoticeCode, {3, 0});
    roomOnExitReserved(fw2d::MessageReader(m.data(), m.size()));
    EXPECT_EQ(lastLine(), "cid" + plat::cp949(" 님이 나가기 예약을 하셨습니다."));
    int before = chat.lineCount;
    // Seat 4 is empty, so its notice must add no line.
    m = peer::buildMessage(exitReservedNoticeCode, {4, 0});
    roomOnExitReserved(fw2d::MessageReader(m.data(), m.size()));
    EXPECT_EQ(chat.lineCount, before);
}

TEST_F(RoomFunctionsTest, TheOwnReservationIsWrittenOnceWhenTheServerEchoesIt)
{
    // The reserve question's answer wrote the line and set the flag.
    exitReserved = 1;
    roomAddExitReservedLine("me", 0);
    const int after = chat.lineCount;
    // Seat 1 is the own seat, so this is the server's echo of the player's own reservation.
    std::vector<uint8_t> m = peer::buildMessage(exitReservedNoticeCode, {1, 0});
    roomOnExitReserved(fw2d::MessageReader(m.data(), m.size()));
    EXPECT_EQ(chat.lineCount, after) << "one reservation, one line";
    // A reservation of the own seat that this client did not write is shown.
    exitReserved = 0;
    // The same bytes are used again; only the flag differs, so the flag alone decides whether the
    // line is written.
    roomOnExitReserved(fw2d::MessageReader(m.data(), m.size()));
    EXPECT_EQ(chat.lineCount, after + 1);
    EXPECT_EQ(lastLine(), "me" + plat::cp949(" 님이 나가기 예약을 하셨습니다."));
}

TEST_F(RoomFunctionsTest, TheCloseHookAsksByTheStateOfTheGame)
{
    // The fixture starts with no game on, which leads to the plain leave question.
    roomCloseHook();
    EXPECT_EQ(page(), 3u);
    inGame = 1;
    roomCloseHook();
    EXPECT_EQ(page(), 4u);
    // With a game on and leaving reserved, only the note remains to be shown.
    exitReserved = 1;
    roomCloseHook();
    EXPECT_EQ(page(), 8u);
    fw2d::popupShow(shell->resources.popup, 7);  // a more important page stays
    // The hook asks for page 8 again, but its level 3 does not displace page 7 with level 2.
    roomCloseHook();
    EXPECT_EQ(page(), 7u);
}

TEST_F(RoomFunctionsTest, AReservedLeaveGoesOutOnceWhenNoGameRuns)
{
    exitReserved = 1;
    inGame = 1;
    // A reservation alone sends nothing while the game holds the player.
    roomLeaveIfReserved();
    EXPECT_EQ(sentBytes(), 0u);
    inGame = 0;
    // Five ticks stand for a server that is slow to answer; the leave must go out on the first
    // only.
    for (int i = 0; i < 5; ++i)
        roomLeaveIfReserved();
    // Six bytes are one message of a header alone.
    ASSERT_EQ(sentBytes(), 6u);
    std::vector<uint8_t> plain = peer.sent();
    uint16_t counter = 0x1234;
    // Scrambling the sent bytes again from the same starting counter restores the plain ones.
    fw2d::scrambleSend(plain.data(), plain.size(), counter);
    // The third and fourth bytes are the length 6 and the last two the code, both low byte first.
    EXPECT_EQ(plain, (std::vector<uint8_t>{0x1F, 0x2F, 6, 0, MsgRoomLeave, 0}));
    EXPECT_EQ(page(), 9u);
    EXPECT_EQ(leaveSent, 1);
}

// The reserve question is about the game during which it was first asked:
// asking again while it is up keeps that game, and a yes once a later game
// has begun leaves at once. A room that counts no games has its question
// answered for the game that runs; a no sends nothing.
TEST_F(RoomFunctionsTest, TheReserveQuestionHoldsTheGameItWasAskedIn)
{
    uint32_t gamesStarted = 1, reserveAskedIn = 0;
    binding.gamesStarted = &gamesStarted;
    binding.reserveAskedIn = &reserveAskedIn;
    inGame = 1;
    // The question comes up in game 1, and that number is noted in reserveAskedIn.
    roomAskToLeave();
    ASSERT_EQ(page(), 4u);
    gamesStarted = 2;
    // Asking again with the question still up must not move the noted game on to 2.
    roomCloseHook();
    ASSERT_EQ(page(), 4u);
    // Noted game 1 against running game 2: the yes leaves at once, although inGame is still 1.
    roomAnswerReserveQuestion(1);
    std::vector<uint8_t> plain = peer.sent();
    uint16_t counter = 0x1234;
    fw2d::scrambleSend(plain.data(), plain.size(), counter);
    EXPECT_EQ(plain, (std::vector<uint8_t>{0x1F, 0x2F, 6, 0, MsgRoomLeave, 0}));
    EXPECT_EQ(page(), 9u);
    EXPECT_EQ(leaveSent, 1);
    // The reservation flag stays clear, because this yes took the leaving path.
    EXPECT_EQ(exitReserved, 0);

    // The wait page is taken down first, so the next question can come up.
    fw2d::popupShow(shell->resources.popup, 0);
    // Without the counters only inGame can tell whether the question still applies.
    binding.gamesStarted = nullptr;
    binding.reserveAskedIn = nullptr;
    roomAskToLeave();
    ASSERT_EQ(page(), 4u);
    // Button 2 stands for any answer other than yes: the page goes down and neither flag nor
    // message follows.
    roomAnswerReserveQuestion(2);
    EXPECT_EQ(page(), 0u);
    EXPECT_EQ(exitReserved, 0);
    roomAskToLeave();
    roomAnswerReserveQuestion(1);
    plain = peer.sent();
    // The channel still holds the earlier leave, so both messages are restored as one stream and
    // the counter starts over from its first value.
    counter = 0x1234;
    fw2d::scrambleSend(plain.data(), plain.size(), counter);
    EXPECT_EQ(plain, (std::vector<uint8_t>{0x1F, 0x2F, 6, 0, MsgRoomLeave, 0, 0x1F, 0x2F, 6, 0, MsgRoomReserveExit, 0}));
    EXPECT_EQ(exitReserved, 1);
    // After a reservation the popup returns to the hidden page and not to the wait page, since the
    // player stays in the room.
    EXPECT_EQ(page(), 0u);
}

TEST_F(RoomFunctionsTest, QuitSwitchesToTheQuitState)
{
    EXPECT_EQ(roomQuit(), 0);
    EXPECT_EQ(shell->screenState, profile.states.quit);
}

TEST(TurnTimer, StartAndResetTakeTheTime)
{
    plat::ManualClock clock(5000);
    plat::ScopedClock scoped(clock);
    // The timer starts out with a kind and a last shown value other than zero, so the reset has
    // something to clear.
    TurnTimer t{2, 7, 0};
    turnTimerReset(t);
    EXPECT_EQ(t.kind, 0);
    EXPECT_EQ(t.lastShown, 0);
    EXPECT_EQ(t.startTime, 5000u);
    // Moving the clock by 300 between the calls shows that the start takes a fresh time, 5300, and
    // does not keep the 5000 from the reset.
    clock.advance(300);
    turnTimerStart(t, 1);
    EXPECT_EQ(t.kind, 1);
    EXPECT_EQ(t.startTime, 5300u);
}

} // namespace
} // namespace shared2d
