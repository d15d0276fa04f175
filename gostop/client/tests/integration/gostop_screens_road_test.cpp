// The Go-Stop program's login, channel and waiting room against the fake
// server: the version it logs in with, the refusal pages, the states it
// switches through, the Go-Stop room list and new rooms read in their own
// form, the make-room request without seats, the enter results and notices
// it answers, the invitation page, joining rooms of three seats, the layout
// switch and the quit.
#include "gostop/client/tests/integration/gostop_client_fixture.h"

#include "framework2d/net/messages_login.h"
#include "framework2d/windows/window_records.h"
#include "gostop/room/gostop_room.h"
#include "peers/gameserver/tests/variant_lobby_golden.h"
#include "platform/encoding/cp949.h"

#include <filesystem>

namespace gostop::testing {
namespace {

// A new client is built for each refusal, so one case cannot inherit the page or state of the one
// before. The client must send version 290, show the page that belongs to the reason and stay in
// the login state; a refusal by itself does not move it on to the channels or to quitting.
TEST_F(GostopClientTest, TheLoginSendsVersion290AndRefusalsShowTheirPages)
{
    struct Case {
        uint16_t reason;
        uint32_t page;
    };
    // 7 is the under-age page here; 4 shows nothing and the screen waits on.
    const Case cases[] = {{0, fw2d::LoginPageNoSuchId},   {1, fw2d::LoginPageWrongPassword},
                          {2, fw2d::LoginPageAlreadyIn},  {4, fw2d::LoginPageLoggingIn},
                          {6, fw2d::LoginPageSuspended},  {7, fw2d::LoginPageUnderAge},
                          {8, fw2d::LoginPageWrongVersion}, {9, fw2d::LoginPageNoChannel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        fw2d::ScopedLoginContext fresh;
        makeClient();
        // The answer is filed under the request's own code before the client starts, so it is
        // already waiting when the login request arrives.
        queued->push(fw2d::MsgLoginRequest, peer::loginRefused(c.reason));
        startClient();
        ASSERT_TRUE(serverSaw(fw2d::MsgLoginRequest, 1));
        EXPECT_EQ(peer::readLoginRequest(sent(fw2d::MsgLoginRequest)[0]).clientVersion, 290);
        // The result of this wait is not checked here: a page that fails to come is reported by
        // the comparison below, which prints both page numbers. The two further ticks catch a page
        // that appears and is then replaced.
        d->tickUntil([&] { return d->popupPage() == c.page; }, 40);
        d->tick(2);
        EXPECT_EQ(d->popupPage(), c.page);
        EXPECT_EQ(d->screenState(), loginState);
        // The client goes before the login context declared above it leaves scope, and before the
        // next round builds another.
        d.reset();
    }
}

// Reason 2 has its own test because the size of its page matters too: 30 columns by 10 rows with 4
// lines of text. Its yes button ends the program, so the state after the press is the quit state
// and not the login state.
TEST_F(GostopClientTest, TheAlreadyLoggedInPageIsTheLargeOne)
{
    makeClient();
    queued->push(fw2d::MsgLoginRequest, peer::loginRefused(2));
    startClient();
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == fw2d::LoginPageAlreadyIn; }));
    const fw2d::PopupPage* page = fw2d::popupFindPage(fw2d::mainPopup(), fw2d::LoginPageAlreadyIn);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->columns, 30);
    EXPECT_EQ(page->rows, 10);
    EXPECT_EQ(page->lineCount, 4);
    pressYes();
    EXPECT_EQ(d->screenState(), quitState);
}

TEST_F(GostopClientTest, TheChannelScreenShowsNoEventAndEntersTheWaitingRoomInState4)
{
    // An event result in the record does not reach the Go-Stop player.
    player.eventResult = 3;
    // Set before the login, because the class is checked as soon as the channel screen is up. The
    // same 100 must still be there after the time in which an event would have been revealed.
    player.money = 100;
    makeClient();
    acceptLogin();
    startClient();
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == channelState; }));
    EXPECT_EQ(fw2d::playerRecord()->moneyClass, 2) << "100 units are the second Go-Stop class";
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == fw2d::ChannelPageNone; }));
    // The wait covers the whole reveal time in ticks. The division rounds down, and the 2 extra
    // ticks make up for the lost fraction, so an event page would have had its chance to appear.
    d->tick(int(fw2d::channelEventRevealMs / fw2d::tickIntervalMs) + 2);
    EXPECT_EQ(d->popupPage(), fw2d::ChannelPageNone);
    EXPECT_EQ(fw2d::playerRecord()->money, 100u);
    // The draw page is missing from the popup's pages altogether, which is stronger than its not
    // being shown at this moment.
    EXPECT_EQ(fw2d::popupFindPage(fw2d::mainPopup(), fw2d::ChannelPageEventDraw), nullptr);

    d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == lobbyState; }));
}

TEST_F(GostopClientTest, TheGoStopRoomListAndNewRoomsAreReadInTheirOwnForm)
{
    // The list has to be replaced before the waiting room is entered, since the slots are checked
    // straight after entering.
    roomListMessage = peer::golden::goStopRoomList();
    enterWaitingRoom();
    EXPECT_EQ(rooms().slots[0].players, 0);
    EXPECT_EQ(rooms().slots[1].players, 2);
    EXPECT_EQ(rooms().slots[1].secret, 1u);
    EXPECT_STREQ(rooms().slots[1].title, "abc");

    // A room made later fills its slot, here 7, without a fresh list. No page opens, because the
    // news concerns somebody else's room.
    serverSends(peer::golden::goStopRoomMade());
    EXPECT_EQ(rooms().slots[7].players, 1);
    EXPECT_EQ(rooms().slots[7].secret, 1u);
    EXPECT_STREQ(rooms().slots[7].title, "made");
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageNone);
}

TEST_F(GostopClientTest, RoomsBeyondTheFifteenSlotsAreSkippedWithinTheMessage)
{
    // Entries 0 to 14 fill the 15 slots and two are left over. The sixteenth differs from the
    // rest, with 2 players, so if it were written over an earlier slot the loop below would find 2
    // where it expects 1.
    std::vector<peer::GoStopRoomEntry> many(17, peer::GoStopRoomEntry{1, 0, "r"});
    many[15] = {2, 1, "sixteenth"};
    // A count beyond the entries: the list ends with the message.
    roomListMessage = peer::goStopRoomList(many, 40);
    enterWaitingRoom();
    for (int32_t i = 0; i < 15; ++i)
        EXPECT_EQ(rooms().slots[i].players, 1) << i;
    EXPECT_EQ(rooms().slotCount, 15);
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageNone);
}

TEST_F(GostopClientTest, MakingARoomSendsTheRequestWithoutSeats)
{
    enterWaitingRoom();
    // The free room's make button: (52, 28)-(114, 52) in the cell.
    d->click(roomLeft(1) + 80, roomTop(1) + 40);
    ASSERT_EQ(d->popupPage(), fw2d::LobbyPageMakeRoom);
    EXPECT_EQ(fw2d::popupFindPage(fw2d::mainPopup(), fw2d::LobbyPageMakeRoom)->rows, 7);
    plat::setWindowText(screen().titleEdit.window, "");
    pressYes();
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageRoomWait);
    ASSERT_TRUE(serverSaw(fw2d::MsgRoomMake, 1));
    // The whole request is compared byte by byte, so an added seats field would fail the test.
    // Byte 6 is the first one after the six-byte header and holds the low part of the room number.
    std::vector<uint8_t> expected = peer::golden::goStopRoomMakeDefaultTitle();
    expected[6] = 1;  // room 1, not the golden room 4
    EXPECT_EQ(sent(fw2d::MsgRoomMake)[0].bytes, expected);
}

TEST_F(GostopClientTest, LongTitlesAndPasswordsAreCutOnACharacterBoundary)
{
    enterWaitingRoom();
    d->click(roomLeft(1) + 80, roomTop(1) + 40);
    ASSERT_EQ(d->popupPage(), fw2d::LobbyPageMakeRoom);
    // 40 bytes of title whose 31st byte begins a two-byte character: the
    // title keeps 30 bytes; a 12-byte password keeps 9.
    const std::string title = std::string(30, 'a') + plat::cp949("가나다라마");
    ASSERT_EQ(title.size(), 40u);
    plat::setWindowText(screen().titleEdit.window, title);
    plat::setWindowText(screen().newPasswordEdit.window, "abcdefghijkl");
    pressYes();
    ASSERT_TRUE(serverSaw(fw2d::MsgRoomMake, 1));
    peer::RoomMakeSeen made = peer::readRoomMakeFixedSeats(sent(fw2d::MsgRoomMake)[0]);
    EXPECT_EQ(sent(fw2d::MsgRoomMake)[0].bytes.size(), 50u);
    EXPECT_EQ(made.title, std::string(30, 'a'));
    EXPECT_EQ(made.password, "abcdefghi");
}

TEST_F(GostopClientTest, RoomsOfOneOrTwoPlayersAreJoinedAndASecretOneAsksItsPassword)
{
    enterWaitingRoom();
    // The full room's cell has no join button.
    d->click(roomLeft(3) + 130, roomTop(3) + 40);
    // A request sent by mistake needs time to reach the server, so the check for none comes after
    // two ticks.
    d->tick(2);
    EXPECT_EQ(sent(fw2d::MsgRoomJoin).size(), 0u);
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageNone);

    // The join button: (100, 28)-(162, 52) in the cell.
    queued->push(fw2d::MsgRoomJoin, peer::roomEnterResult(fw2d::RoomEnterFull));
    d->click(roomLeft(0) + 130, roomTop(0) + 40);
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageRoomWait);
    ASSERT_TRUE(serverSaw(fw2d::MsgRoomJoin, 1));
    EXPECT_EQ(peer::readFirstU16(sent(fw2d::MsgRoomJoin)[0]), 0);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == fw2d::LobbyPageRoomFull; }, 100));
    // The room-full page is answered first, so that the next click goes to the room list. Room 2
    // is secret: its join button opens the password page instead of the waiting page that room 0
    // gave.
    pressYes();
    d->click(roomLeft(2) + 130, roomTop(2) + 40);
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageSecretPassword);
}

TEST_F(GostopClientTest, EnterResultsAndNoticesShowTheGoStopPages)
{
    enterWaitingRoom();
    struct Case {
        std::vector<uint8_t> message;
        uint32_t page;
    };
    // 7 and 8 and a notice of kind 1 change nothing.
    const Case cases[] = {
        {peer::roomEnterResult(1), fw2d::LobbyPageRoomFull},     {peer::roomEnterResult(3), fw2d::LobbyPageCannotMake},
        {peer::roomEnterResult(4), fw2d::LobbyPageSecretLimit},  {peer::roomEnterResult(5), fw2d::LobbyPageCannotEnter},
        {peer::roomEnterResult(6), fw2d::LobbyPageWrongPassword}, {peer::roomEnterResult(7), fw2d::LobbyPageNone},
        {peer::roomEnterResult(8), fw2d::LobbyPageNone},         {peer::lobbyNotice(0), fw2d::LobbyPageNoMoney},
        {peer::lobbyNotice(1), fw2d::LobbyPageNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        serverSends(c.message);
        EXPECT_EQ(d->popupPage(), c.page);
        EXPECT_EQ(d->screenState(), lobbyState);
        // The page is cleared by hand between cases. Without this, result 7 would still find the
        // wrong-password page left by result 6, and its check for no page would fail.
        fw2d::popupShow(fw2d::mainPopup(), fw2d::LobbyPageNone);
    }
}

// Room 0 is a valid room number here: the invitation names it, the acceptance sends it back as its
// first value, and the player record holds it afterwards.
TEST_F(GostopClientTest, AnInvitationComesOnPage18AndItsYesAcceptsIt)
{
    enterWaitingRoom();
    serverSends(peer::invitation(0));
    ASSERT_EQ(d->popupPage(), 18u);
    EXPECT_EQ(fw2d::popupFindPage(fw2d::mainPopup(), fw2d::LobbyPageTooRich), nullptr);
    EXPECT_EQ(fw2d::popupFindPage(fw2d::mainPopup(), fw2d::LobbyPageExpelledRoom), nullptr);
    pressYes();
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageRoomWait);
    ASSERT_TRUE(serverSaw(fw2d::MsgInvitationAccept, 1));
    EXPECT_EQ(peer::readFirstU16(sent(fw2d::MsgInvitationAccept)[0]), 0);
    EXPECT_EQ(fw2d::playerRecord()->roomNumber, 0u);
}

TEST_F(GostopClientTest, EnteringARoomRunsTheGoStopRoomInState2)
{
    enterWaitingRoom();
    // The server's answer is queued before the click, so the join request is met with an entry and
    // the screen can change state.
    queued->push(fw2d::MsgRoomJoin, peer::roomEnterResult(fw2d::RoomEnteredToo));
    d->click(roomLeft(0) + 130, roomTop(0) + 40);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == goStopRoomState; }, 100));
    EXPECT_EQ(screen().titleEdit.window, 0u) << "the four fields went with the waiting room";
    d->tick(2);
    EXPECT_EQ(d->screenState(), goStopRoomState);
    EXPECT_EQ(fw2d::screenSubStates().room, 3u) << "the room was built and runs";
    // The program links the room to the windows: they see its seats in state 2.
    const fw2d::WindowLinks& links = fw2d::windowLinks();
    EXPECT_EQ(links.sixSeatRoomState, goStopRoomState);
    // Both callbacks must be set before the count is called through its link, and the room must
    // exist before its own count is read. These are ASSERTs so that a failure stops the test
    // instead of calling or reading through null.
    ASSERT_TRUE(links.sixSeatRoom.playerCount && links.sixSeatRoom.seatOccupied);
    ASSERT_NE(gostopRoomContext().room, nullptr);
    EXPECT_EQ(links.sixSeatRoom.playerCount(), gostopRoomContext().room->playerCount);
}

TEST_F(GostopClientTest, TheLayoutButtonMovesTheChatBarOnePixelRightAndShowsThreeRows)
{
    enterWaitingRoom();
    // The layout button at (514, 548)-(527, 561).
    d->click(520, 554);
    ASSERT_EQ(fw2d::playerRecord()->wideLayout, 1);
    // A reference, not a copy: the checks after the second click read the bar's new position
    // through it.
    const fw2d::ScrollBar& bar = fw2d::appResources().lobbyChat.scrollBar;
    EXPECT_EQ(bar.arrowBack.left, 513);
    EXPECT_EQ(bar.farEdge, 528);
    // The wide layout lifts the bar from 418 to 289, 129 pixels, and leaves 3 rows of rooms
    // instead of 5. The left edge is 513 in both layouts, and the same click point switches back.
    EXPECT_EQ(bar.arrowBack.top, 289);
    EXPECT_EQ(rooms().visibleRows, 3);
    d->click(520, 554);
    EXPECT_EQ(fw2d::playerRecord()->wideLayout, 0);
    EXPECT_EQ(bar.arrowBack.left, 513);
    EXPECT_EQ(bar.arrowBack.top, 418);
    EXPECT_EQ(rooms().visibleRows, 5);
}

TEST_F(GostopClientTest, QuittingFromTheWaitingRoomGoesThroughState5AndSaysGoodbye)
{
    // Fifteen rooms fill the list, so the ticks that follow run with a room in every slot before
    // the debug files are looked for.
    std::vector<peer::GoStopRoomEntry> all(15, peer::GoStopRoomEntry{1, 0, "r"});
    roomListMessage = peer::goStopRoomList(all);
    enterWaitingRoom();
    // Five rows of three show every room: numbers 10 to 24 are in the set.
    d->tick(2);
    for (const char* debugFile : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
        EXPECT_FALSE(std::filesystem::exists(d->programFolder() / debugFile)) << debugFile;
    d->click(700, 550);  // the quit button (670, 542)-(774, 561)
    ASSERT_EQ(d->popupPage(), fw2d::LobbyPageQuit);
    pressYes();
    // The state changes at once on yes, while the goodbye message and the closing of the window
    // take further ticks. The message is awaited before the window is expected to go, which must
    // happen within 10 ticks.
    EXPECT_EQ(d->screenState(), quitState);
    ASSERT_TRUE(serverSaw(fw2d::MsgDisconnect, 1));
    EXPECT_TRUE(d->tickUntil([&] { return !d->windowAlive(); }, 10));
    EXPECT_TRUE(d->boxes().empty());
}

} // namespace
} // namespace gostop::testing
