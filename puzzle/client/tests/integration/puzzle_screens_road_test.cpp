// The puzzle programs' login, channel and waiting room against the fake
// server: the versions they log in with and their refusal pages, the states
// they switch through and the tick's timer, the puzzle room list with its
// icon flags and their messages, the enter results and notices they answer,
// the make-room form of three sizes and the layout switch.
#include "puzzle/client/tests/integration/puzzle_client_fixture.h"

#include "framework2d/channel/channel_data.h"
#include "peers/gameserver/puzzle_room_messages.h"
#include "peers/gameserver/tests/variant_lobby_golden.h"
#include "platform/encoding/cp949.h"
#include "platform/window/messages.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <filesystem>
#include <functional>

namespace puzzle::testing {
namespace {

// One row per game for the login test: a label for the trace, the function that gives the client
// profile, and the version the login request must carry.
struct Game {
    const char* name;
    const fw2d::ClientProfile& (*profile)();
    uint16_t version;
};
// The profile functions are stored uncalled, so a profile is fetched when a test runs, not while
// this table is set up.
const Game games[] = {{"beadfall", beadfallProfile, 200}, {"hexa", hexaProfile, 230}};

// The screens and the room each describe a game; a program must find the
// room of its own game, with the same version and memory texts.
TEST(PuzzleProgramRoom, EachProgramRunsTheRoomOfItsOwnGame)
{
    // Starts from the screens' description and looks up the room's, then compares the two, so a
    // lookup that gave the other game's room would show in the program name.
    for (const PuzzleProgram* game : {&beadfallGame(), &hexaGame()}) {
        const PuzzleVariant& room = puzzleRoomVariantOf(*game);
        EXPECT_STREQ(room.program, game->program);
        EXPECT_EQ(room.clientVersion, game->clientVersion) << game->program;
        EXPECT_EQ(room.numberedMemoryTexts, game->numberedMemoryTexts) << game->program;
    }
}

TEST_F(PuzzleClientTest, EachGameLogsInWithItsVersionAndReasonSevenIsTheVersionPage)
{
    struct Case {
        uint16_t reason;
        uint32_t page;
    };
    // 4 and 9 show nothing: the logging-in page stays.
    const Case cases[] = {{0, fw2d::LoginPageNoSuchId},   {2, fw2d::LoginPageAlreadyIn},
                          {4, fw2d::LoginPageLoggingIn},  {5, fw2d::LoginPageNoMoney},
                          {7, pzLoginPageWrongVersion},   {8, pzLoginPageNoChannel},
                          {9, fw2d::LoginPageLoggingIn}};
    // Two games by seven reasons make fourteen separate logins, and the trace names the pair that
    // failed.
    for (const Game& g : games)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(g.name) + " reason " + std::to_string(c.reason));
            // Declared before the client is made and left after d.reset(), so this login context
            // outlives the client that uses it and nothing carries over to the next reason.
            fw2d::ScopedLoginContext fresh;
            makeClient(g.profile());
            // The refusal is queued before the client starts, so it is ready when the login
            // request arrives.
            queued->push(fw2d::MsgLoginRequest, peer::loginRefused(c.reason));
            startClient();
            ASSERT_TRUE(serverSaw(fw2d::MsgLoginRequest, 1));
            EXPECT_EQ(peer::readLoginRequest(sent(fw2d::MsgLoginRequest)[0]).clientVersion, g.version);
            // The result is not checked here because the comparison below reports the page better.
            // For reasons 4 and 9 the awaited page is the one shown while logging in, so the wait
            // can end early; the two further ticks give a wrong page time to appear.
            d->tickUntil([&] { return d->popupPage() == c.page; }, 40);
            d->tick(2);
            EXPECT_EQ(d->popupPage(), c.page);
            d.reset();
        }
}

TEST_F(PuzzleClientTest, TheVersionPageIsPage13AndItsButtonQuits)
{
    makeClient();
    queued->push(fw2d::MsgLoginRequest, peer::loginRefused(7));
    startClient();
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == pzLoginPageWrongVersion; }));
    // The wait above has already seen this page on show, so the lookup must find it before its
    // size is read.
    const fw2d::PopupPage* page = fw2d::popupFindPage(fw2d::mainPopup(), pzLoginPageWrongVersion);
    EXPECT_EQ(page->columns, 26);
    EXPECT_EQ(page->rows, 6);
    EXPECT_EQ(fw2d::popupFindPage(fw2d::mainPopup(), 15), nullptr);
    pressYes();
    EXPECT_EQ(d->screenState(), quitState);
}

TEST_F(PuzzleClientTest, TheStatesRunFromLoginThroughChannelWaitingRoomAndRoomToClose)
{
    makeClient();
    // Leaving the room is also answered from the queue; the reply itself is pushed later, just
    // before the leave button is clicked.
    peer::QueuedReplies::answer(d->server(), queued, MsgPuzzleLeave);
    acceptLogin();
    startClient();
    // Seeded with the state right after the start, so back() is valid from the first call of note.
    std::vector<uint32_t> states{d->screenState()};
    // Adds a state when it differs from the last one noted. A state that came and went between two
    // calls would be missed, so it has to run often.
    auto note = [&] {
        if (states.back() != d->screenState())
            states.push_back(d->screenState());
    };
    // Wraps tickUntil so that the state is noted whenever the condition is tested, and before it,
    // so done may rely on states.back().
    auto until = [&](const std::function<bool()>& done, int ticks = 400) {
        return d->tickUntil([&] { note(); return done(); }, ticks);
    };
    ASSERT_TRUE(until([&] { return d->screenState() == channelState && d->popupPage() == fw2d::ChannelPageNone; }));
    d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
    // The waiting room counts as ready when no page is open and the user list holds as many rows
    // as there are test users.
    ASSERT_TRUE(until([&] {
        return d->screenState() == lobbyState && d->popupPage() == fw2d::LobbyPageNone &&
               fw2d::appResources().channelUserList.usedRows == int(fw2d::testing::screensTestUsers().size());
    }));
    // Two replies are queued under the join request, in this order: first the result that lets the
    // player in, then the room itself.
    queued->push(fw2d::MsgRoomJoin, peer::roomEnterResult(fw2d::RoomEntered));
    queued->push(fw2d::MsgRoomJoin, peer::puzzleRoomEntered(peer::PuzzleRoomState{}, {}));
    // The offsets are the middle of the button: (188 + 250) / 2 = 219 and (28 + 52) / 2 = 40.
    d->click(roomLeft(0) + 219, roomTop(0) + 40);  // join (188, 28)-(250, 52)
    ASSERT_TRUE(until([&] { return states.back() == puzzleRoomState && fw2d::screenSubStates().room == 3; }, 100));
    // The room runs until its leave button (679, 545)-(778, 564) and the question's yes.
    queued->push(MsgPuzzleLeave, peer::puzzleOwnPlayerLeft(0, 0, 0, 0, player.money));
    d->click(728, 554);
    pressYes();
    ASSERT_TRUE(until([&] { return d->screenState() == lobbyState && fw2d::screenSubStates().lobby == 2; }));
    d->click(700, 550);  // quit (670, 542)-(774, 561)
    pressYes();
    // Noted by hand because the next ticks may already close the program, and the quit state would
    // then be missing from the list.
    note();
    ASSERT_TRUE(until([&] { return !d->windowAlive(); }, 20));
    // The start state 0 turns into the login within the first tick.
    EXPECT_EQ(states, (std::vector<uint32_t>{0, loginState, channelState, lobbyState, puzzleRoomState, lobbyState,
                                             quitState, closeState}));
    EXPECT_EQ(sent(fw2d::MsgDisconnect).size(), 1u);
}

TEST_F(PuzzleClientTest, EveryRoomsNumberAndIconIsInTheSet)
{
    // Twenty rooms in ten rows, two to a row, so the two views of five rows cover the whole list.
    std::vector<peer::PuzzleRoomEntry> all(20, peer::PuzzleRoomEntry{6, 1, 0, 1, 1, "r"});
    roomListMessage = peer::puzzleRoomList(all);
    enterWaitingRoom();
    // The first five rows, then the last five: numbers 14 to 33.
    d->tick(2);
    // Scrolls by setting the top row directly: rows 5 to 9 come into view on the next ticks.
    rooms().topRow = 5;
    d->tick(2);
    for (const char* debugFile : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
        EXPECT_FALSE(std::filesystem::exists(d->programFolder() / debugFile)) << debugFile;
}

TEST_F(PuzzleClientTest, OnlyTheTimerWithIdentifierOneTicks)
{
    enterWaitingRoom();
    const plat::HWND window = d->mainWindow();
    const uint32_t frames = fw2d::shell().presentCount;
    // sendMessage returns after the window has handled the message, so the frame count can be
    // compared at once, without a tick in between.
    plat::sendMessage(window, plat::WM_TIMER, 0, 0);
    EXPECT_EQ(fw2d::shell().presentCount, frames) << "the waiting room draws on every tick";
    plat::sendMessage(window, plat::WM_TIMER, puzzleTickTimerId, 0);
    EXPECT_EQ(fw2d::shell().presentCount, frames + 1);
}

TEST_F(PuzzleClientTest, ThePuzzleRoomListCarriesCapacitiesAndIconFlags)
{
    roomListMessage = peer::golden::puzzleRoomList();
    makeClient();
    // A free room keeps the flags it had.
    enterWaitingRoom();
    EXPECT_EQ(rooms().slots[0].players, 0);
    EXPECT_EQ(rooms().slots[0].capacity, 4);
    EXPECT_EQ(rooms().slots[1].capacity, 6);
    EXPECT_EQ(rooms().slots[1].players, 2);
    EXPECT_EQ(rooms().slots[1].secret, 0u);
    EXPECT_EQ(rooms().slots[1].extraFlag1, 1u);
    EXPECT_EQ(rooms().slots[1].extraFlag2, 0u);
    EXPECT_STREQ(rooms().slots[1].title, "p");

    // Set by hand so there is something to lose: the list that follows gives this free room zero
    // flags and capacity 2. The capacity must change from 4 to 2 while the flag stays 1.
    rooms().slots[0].extraFlag1 = 1;
    serverSends(peer::puzzleRoomList({{2, 0, 0, 0, 0, ""}}));
    EXPECT_EQ(rooms().slots[0].extraFlag1, 1u);
    EXPECT_EQ(rooms().slots[0].capacity, 2);

    // A new room shows the icons 0 and 1 until their messages change them.
    serverSends(peer::roomMade(5, 4, 0, "new"));
    EXPECT_EQ(rooms().slots[5].extraFlag1, 0u);
    EXPECT_EQ(rooms().slots[5].extraFlag2, 1u);
    // The first argument picks the flag, the second the room's slot, the third the new value. Both
    // flags are turned over from their starting 0 and 1, so a message that did nothing would be
    // noticed.
    serverSends(peer::roomExtraFlag(1, 5, 1));
    serverSends(peer::roomExtraFlag(2, 5, 0));
    EXPECT_EQ(rooms().slots[5].extraFlag1, 1u);
    EXPECT_EQ(rooms().slots[5].extraFlag2, 0u);
    // Slots run from 0 to 19, so room 20 is one past the end and the message must change nothing.
    // The value 7 appears nowhere else in this test, so finding it in a slot would show where it
    // landed.
    serverSends(peer::roomExtraFlag(1, 20, 7));
    for (int32_t i = 0; i < rooms().slotCount; ++i)
        EXPECT_NE(rooms().slots[i].extraFlag1, 7u) << i;
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageNone);
}

TEST_F(PuzzleClientTest, RoomsBeyondTheTwentySlotsAreSkippedWithinTheMessage)
{
    std::vector<peer::PuzzleRoomEntry> many(22, peer::PuzzleRoomEntry{6, 1, 0, 0, 0, "r"});
    // The first surplus entry differs from the rest, with 2 players and a longer title. If it were
    // stored over one of the twenty slots, the check for 1 player would fail there.
    many[20] = {4, 2, 1, 1, 1, "twenty-first"};
    roomListMessage = peer::puzzleRoomList(many, 30);
    enterWaitingRoom();
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(rooms().slots[i].players, 1) << i;
    EXPECT_EQ(rooms().slotCount, 20);
    EXPECT_EQ(d->popupPage(), fw2d::LobbyPageNone);
}

TEST_F(PuzzleClientTest, EnterResultsAndNoticesShowThePuzzlePages)
{
    enterWaitingRoom();
    struct Case {
        std::vector<uint8_t> message;
        uint32_t page;
    };
    const Case cases[] = {
        {peer::roomEnterResult(1), fw2d::LobbyPageRoomFull},      {peer::roomEnterResult(3), fw2d::LobbyPageCannotMake},
        {peer::roomEnterResult(6), fw2d::LobbyPageWrongPassword}, {peer::roomEnterResult(7), fw2d::LobbyPageExpelledRoom},
        {peer::roomEnterResult(8), fw2d::LobbyPageNone},          {peer::lobbyNotice(0), fw2d::LobbyPageNoMoney},
        {peer::lobbyNotice(1), fw2d::LobbyPageExpelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        serverSends(c.message);
        EXPECT_EQ(d->popupPage(), c.page);
        EXPECT_EQ(d->screenState(), lobbyState);
        // Closes the page before the next case. Without this, result 8, which must show no page,
        // would still find the expelled page left by result 7.
        fw2d::popupShow(fw2d::mainPopup(), fw2d::LobbyPageNone);
    }
    // Finds the page among those built, whether or not it is showing. Its text is held in CP949
    // and is converted to UTF-8 to match the literal.
    const fw2d::PopupPage* vote = fw2d::popupFindPage(fw2d::mainPopup(), fw2d::LobbyPageExpelled);
    EXPECT_EQ(vote->columns, 22);
    EXPECT_EQ(plat::cp949ToUtf8(vote->text), "투표에 의해 방에서 퇴장 당하였습니다.");
    EXPECT_EQ(fw2d::popupFindPage(fw2d::mainPopup(), fw2d::LobbyPageTooRich), nullptr);
}

TEST_F(PuzzleClientTest, TheMakeRoomFormOpensOnSixSeatsAndSendsTheChosenSize)
{
    enterWaitingRoom();
    struct Case {
        int clickX;  // the size's box, or 0 for none
        uint16_t seats;
    };
    // The first case clicks no box and so proves the default of six; the last clicks the six box
    // itself.
    const Case cases[] = {{0, 6}, {280, 2}, {370, 4}, {460, 6}};
    // Counts the requests over all cases, since the server's record keeps growing: the wait is for
    // the first, second, third and fourth, and back() is the newest.
    size_t makes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seats);
        d->click(roomLeft(1) + 127, roomTop(1) + 40);  // make (96, 28)-(158, 52)
        ASSERT_EQ(d->popupPage(), fw2d::LobbyPageMakeRoom);
        // Checked on every opening, so a size chosen in the round before, such as two seats, must
        // not be kept.
        EXPECT_EQ(screen().roomType, 2);
        if (c.clickX)
            d->click(c.clickX, 318);
        pressYes();
        ASSERT_TRUE(serverSaw(fw2d::MsgRoomMake, ++makes));
        const peer::RecordedMessage made = sent(fw2d::MsgRoomMake).back();
        EXPECT_EQ(made.bytes.size(), 52u);
        EXPECT_EQ(peer::readRoomMake(made).seats, c.seats);
        // Clears the form's page so that the next round's click meets the list again.
        fw2d::popupShow(fw2d::mainPopup(), fw2d::LobbyPageNone);
    }
}

TEST_F(PuzzleClientTest, TheLayoutButtonMovesBothScrollBarsRight)
{
    enterWaitingRoom();
    d->click(531, 554);  // the layout button (525, 548)-(538, 561)
    ASSERT_EQ(fw2d::playerRecord()->wideLayout, 1);
    const fw2d::ScrollBar& chat = fw2d::appResources().lobbyChat.scrollBar;
    const fw2d::ScrollBar& list = rooms().scrollBar;
    // Both bars must share the left edge 524, which shows that the one click moved the chat's bar
    // and the room list's bar together.
    EXPECT_EQ(chat.arrowBack.left, 524);
    EXPECT_EQ(chat.farEdge, 539);
    EXPECT_EQ(chat.arrowBack.top, 289);
    EXPECT_EQ(list.arrowBack.left, 524);
    EXPECT_EQ(rooms().visibleRows, 3);
}

TEST_F(PuzzleClientTest, TheChannelsAreNamedThePuzzleWay)
{
    enterWaitingRoom();
    // The channel group 3 of the test's list.
    EXPECT_EQ(plat::cp949ToUtf8(fw2d::channelClassName(fw2d::playerRecord()->channelGroup)), "영웅방");
}

} // namespace
} // namespace puzzle::testing
