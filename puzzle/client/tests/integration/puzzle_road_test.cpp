// The road of the beadfall and hexa programs as a player walks it against the
// demo server: login (the server knows the game by its version), the channel
// screen's enter button, the waiting room with the demo's rooms of 2, 4 and 6
// seats in the puzzle form, a room joined from the list whose master is a
// bot, which starts the game; the player moves and drops pieces with the
// keys, clears a chain whose item it throws at a bot, takes the garbage row
// its landings bring and the bots' items, and the game ends in a result
// whose money is the server's. The leave button takes the player back to the
// waiting room, where a four-seat room made with the form makes the player
// its master, whose start button starts a game of drops to its result; the
// quit says goodbye once. Every input is a click at a screen's own place or
// a key press. The server's world runs on the client's test clock, in lock
// step with the client's ticks.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/puzzle_room_messages.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/random/random.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "shared2d/room/room_binding.h"
#include "puzzle/client/puzzle_profile.h"
#include "puzzle/game/tests/scripted_random.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "puzzle/room/puzzle_room.h"
#include "puzzle/room/puzzle_room_context.h"
#include "puzzle/room/tests/integration/puzzle_game_plans.h"
#include "puzzle/screens/puzzle_screens.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/lock_step.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace puzzle::testing {
namespace {

// Every wait is counted in ticks of the client (71 ms of the test clock),
// the server taking its turn after each: far past any step of the road.
constexpr int kMaxTicks = 3000;
constexpr uint32_t kNeverMs = 10u * 60u * 1000u;

// The table's times on the test clock: the bot master starts three seconds
// after the entry (the room is built and shown by then) and never again, so
// that the leave after the result meets no new game; the bots land twice a
// second (the second bot tops out after eight seconds) and throw their first
// item once the player's chain is played.
constexpr peer::DemoPuzzleTiming kTiming{3000, kNeverMs, 500, 4000};

// The puzzle states.
constexpr uint32_t channelState = 4;
constexpr uint32_t lobbyState = 5;
constexpr uint32_t quitState = 6;

// The cells of the two-column room list from (11, 90) with their make and
// join buttons; the room's start and leave buttons; the waiting room's quit.
int roomLeft(int slot) { return 11 + 257 * (slot % 2); }
int roomTop(int slot) { return 90 + 64 * (slot / 2); }
constexpr int kStartX = 20, kStartY = 250;
constexpr int kLeaveX = 700, kLeaveY = 555;
constexpr int kQuitX = 700, kQuitY = 550;  // (670, 542)-(774, 561)

// Room 1 of the demo list: four seats, two players (the bots); room 5 is free.
constexpr int kJoinedSlot = 0;
constexpr int kMadeSlot = 4;

struct Program {
    const char* name;
    const fw2d::ClientProfile& (*profile)();
    uint16_t version;
    GamePlan (*plan)();
};
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

class PuzzleRoadTest : public ::testing::TestWithParam<Program> {
protected:
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    fw2d::ScopedWindowLinks windowLinks;
    ScopedPuzzleRoomContext roomContext;
    shared2d::ScopedRoomCommonContext common;
    ScriptedRandom numbers;
    plat::ScopedRandom scopedNumbers{numbers};
    peer::DemoWorld world;
    std::unique_ptr<fw2d::ClientDriver> d;
    fw2d::LockStep lockStep;

    void SetUp() override { world.setClock(lockStep.clock(), true); }

    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->server().failure(), "");
        }
        d.reset();
    }

    // The room's records live in the client's work pool: read only while the
    // client runs (the quit frees them).
    static PuzzleRoom* room() { return puzzleRoomContext().room; }
    static fw2d::PlayerRecord& me() { return *fw2d::playerRecord(); }

    // Client and server in lock step (see LockStep), the world's clock run
    // after each tick of the client. False once the client has gone.
    bool play(const std::function<bool()>& done, int maxTicks = kMaxTicks)
    {
        return lockStep.run(*d, [this](peer::Replies& out) { world.onClock(out); }, done, maxTicks);
    }
    bool serverSaw(uint16_t code, size_t n)
    {
        return play([&] { return fw2d::receivedCount(*d, code) >= n; });
    }
    // Input, and the server's answers to it read before the next look.
    void click(int x, int y)
    {
        d->click(x, y);
        ASSERT_TRUE(play([] { return true; }, 1));
    }
    void pressYes(uint32_t page)
    {
        ASSERT_EQ(d->popupPage(), page);
        const fw2d::PopupPage* p = fw2d::popupFindPage(fw2d::mainPopup(), page);
        ASSERT_NE(p, nullptr);
        d->click((p->buttonA.left + p->buttonA.right) / 2, (p->buttonA.top + p->buttonA.bottom) / 2);
    }

    // Login from the launch line, the channel screen's enter button, the
    // waiting room with the demo's puzzle rooms.
    void reachTheWaitingRoom(const peer::DemoPuzzleTiming& timing = kTiming)
    {
        world.setPlaysPuzzle(true, timing);
        d = std::make_unique<fw2d::ClientDriver>(GetParam().profile());
        world.serve(d->server());
        lockStep.follow(*d);
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(play([&] { return d->screenState() == channelState && d->popupPage() == fw2d::ChannelPageNone; }));
        EXPECT_EQ(peer::readLoginRequest(d->server().received(fw2d::MsgLoginRequest).at(0)).clientVersion,
                  GetParam().version);
        click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(serverSaw(fw2d::MsgChannelEnter, 1));
        ASSERT_TRUE(play([&] { return inWaitingRoom() && roomListShows(); }));
        EXPECT_EQ(fw2d::appResources().roomList.slotCount, 20);
    }
    bool inWaitingRoom() const
    {
        return d->screenState() == lobbyState && fw2d::screenSubStates().lobby == 2u &&
               d->popupPage() == fw2d::LobbyPageNone;
    }
    // Every room's players and seats as the demo lists them.
    bool roomListShows() const
    {
        const std::vector<peer::PuzzleRoomEntry>& rooms = world.puzzleRooms();
        fw2d::RoomList& list = fw2d::appResources().roomList;
        for (size_t i = 0; i < rooms.size(); ++i) {
            const fw2d::RoomSlot* slot = fw2d::roomListSlot(list, int32_t(i));
            if (!slot || slot->players != rooms[i].players ||
                (rooms[i].players && slot->capacity != rooms[i].capacity))
                return false;
        }
        return true;
    }
    bool roomRuns(uint32_t players) const
    {
        return d->screenState() == 2u && fw2d::screenSubStates().room == 3u && room() &&
               room()->playerCount == players;
    }

    // What the waiting room's lists say of the player and of a room: the
    // player's place and the room's player count (its faces), once the
    // updates that follow a move have been read.
    std::string listedPlace() const
    {
        fw2d::ListView& users = fw2d::appResources().channelUserList;
        const int32_t row = fw2d::listViewFindText(users, fw2d::UserColumnId, me().userId);
        const char* place = row >= 0 ? fw2d::listViewGetText(users, fw2d::UserColumnPlace, row) : nullptr;
        return place ? place : "";
    }
    static int listedPlayers(int slot)
    {
        const fw2d::RoomSlot* room = fw2d::roomListSlot(fw2d::appResources().roomList, slot);
        return room ? int(room->players) : -1;
    }
    void expectListed(int slot, const char* placeUtf8, int players)
    {
        const std::string want = plat::cp949(placeUtf8);
        play([&] { return listedPlace() == want && listedPlayers(slot) == players; }, 60);
        EXPECT_EQ(listedPlace(), want);
        EXPECT_EQ(listedPlayers(slot), players) << "room " << slot + 1;
    }

    // The join button of a room with players: the bots sit there, the first
    // is master.
    void joinFromTheList(int slot)
    {
        click(roomLeft(slot) + 219, roomTop(slot) + 40);  // join (188, 28)-(250, 52)
        ASSERT_TRUE(serverSaw(fw2d::MsgRoomJoin, 1));
        EXPECT_EQ(peer::readFirstU16(d->server().received(fw2d::MsgRoomJoin).back()), slot);
        ASSERT_TRUE(play([&] { return roomRuns(3); }));
        EXPECT_EQ(room()->masterSeat, peer::DemoPuzzleTable::botSeats[0]);
    }

    // The make button of a free room, the form's four seats, a title and
    // yes: the player is master and the bots come in after it.
    void makeWithTheForm(int slot)
    {
        click(roomLeft(slot) + 127, roomTop(slot) + 40);  // make (96, 28)-(158, 52)
        ASSERT_EQ(d->popupPage(), fw2d::LobbyPageMakeRoom);
        const fw2d::RoomChoice& four = puzzleLobbyVariant().roomChoices[1];
        ASSERT_EQ(four.seats, 4);
        click(four.box.left + 5, four.box.top + 5);
        ASSERT_TRUE(plat::setWindowText(fw2d::lobbyContext().screen->titleEdit.window, "road"));
        pressYes(fw2d::LobbyPageMakeRoom);
        ASSERT_TRUE(serverSaw(fw2d::MsgRoomMake, 1));
        const peer::RoomMakeSeen made = peer::readRoomMake(d->server().received(fw2d::MsgRoomMake).back());
        EXPECT_EQ(made.room, slot);
        EXPECT_EQ(made.seats, 4);
        EXPECT_EQ(made.title, "road");
        ASSERT_TRUE(play([&] { return roomRuns(3); }));
        EXPECT_EQ(room()->masterSeat, room()->ownSeat);
    }

    static bool ownPieceFalls() { return room() && room()->ownGameActive == 1 && room()->resolvePhase == PhaseFalling; }

    // The game's start as the client takes it.
    void gameStarts(int game)
    {
        ASSERT_TRUE(serverSaw(MsgPuzzleGameStartAck, size_t(game)));
        ASSERT_TRUE(play([] { return room() && room()->gameRunning == 1 && room()->ownGameActive == 1; }));
        EXPECT_EQ(world.puzzleTable().gamesStarted(), game);
    }

    // The plan's keys, move by move, each once the piece falls: moves,
    // drops, a chain that collects an item, the item thrown at the first bot
    // (whose shield catches it).
    void playThePlan(const GamePlan& plan)
    {
        for (const Move& move : plan.moves) {
            ASSERT_TRUE(play([&] { return ownPieceFalls(); }));
            for (uint32_t key : move.keys)
                d->keyDown(key);
            ASSERT_TRUE(serverSaw(move.code, move.count)) << "waiting for " << move.count << " of code " << move.code;
        }
        EXPECT_TRUE(numbers.script.empty()) << numbers.script.size() << " numbers left";
        const peer::PuzzleItemUse used = peer::readItemUse(d->server().received(MsgPuzzleItemUse).at(0));
        EXPECT_EQ(used.target, peer::DemoPuzzleTable::botSeats[0]);
        EXPECT_EQ(used.kind, ItemFieldClear);
    }

    // Drops with the space key while the own board plays, until the result.
    void dropUntilTheResult()
    {
        ASSERT_TRUE(play([&] {
            if (!room() || room()->endCountdown >= 1)
                return true;
            if (ownPieceFalls())
                d->keyDown(plat::VK_SPACE);
            return false;
        }));
    }

    // The bots' money as the room shows it (their users' records), for the
    // bots seated now.
    std::vector<uint64_t> botsMoney() const
    {
        std::vector<uint64_t> money;
        for (uint16_t seat : peer::DemoPuzzleTable::botSeats)
            if (room() && seatOccupied(*room(), seat))
                money.push_back(room()->seats[seat].money);
        return money;
    }

    // The result: the winner takes the stake of each of the two bots (or
    // what a bot has, when less), a loser pays it; the client's money is the
    // server's, for the seat and the player. The countdown then ends the
    // game for every seat.
    void theResultIsTheServers(uint64_t before, const std::vector<uint64_t>& botsAtStart)
    {
        ASSERT_NE(room(), nullptr);
        ASSERT_EQ(botsAtStart.size(), 2u);
        const uint16_t own = room()->ownSeat;
        const uint64_t stake = peer::DemoPuzzleTable::stake;
        const uint64_t money = world.puzzleTable().ownMoney();
        uint64_t botsPay = 0;
        for (uint64_t bot : botsAtStart)
            botsPay += std::min(stake, bot);
        EXPECT_EQ(money, room()->seats[own].resultWon == 1 ? before + botsPay : before - stake);
        EXPECT_EQ(room()->seats[own].money, money);
        EXPECT_EQ(me().money, money);
        EXPECT_EQ(world.playerMoney(), money);
        ASSERT_TRUE(play([] { return room() && room()->gameRunning == 0; }));
    }

    // The leave button, the question's yes, and back in the waiting room.
    void leave()
    {
        const size_t leaves = fw2d::receivedCount(*d, MsgPuzzleLeave);
        click(kLeaveX, kLeaveY);
        pressYes(PuzzlePageLeaveQuestion);
        ASSERT_TRUE(serverSaw(MsgPuzzleLeave, leaves + 1));
        ASSERT_TRUE(play([&] { return inWaitingRoom(); }));
        EXPECT_FALSE(world.inRoom());
        EXPECT_EQ(world.playerMoney(), me().money);
    }

    // The waiting room's quit button and the question's yes; the program
    // says goodbye and its window goes. From here on the client has stopped:
    // the waits read the server and the driver only.
    void quit()
    {
        click(kQuitX, kQuitY);
        pressYes(fw2d::LobbyPageQuit);
        EXPECT_EQ(d->screenState(), quitState);
        ASSERT_TRUE(d->tickUntil([&] { return d->server().clientClosed(); }, kMaxTicks));
        EXPECT_EQ(fw2d::receivedCount(*d, fw2d::MsgDisconnect), 1u);
        EXPECT_FALSE(d->windowAlive());
    }

    // What must hold after every road: no message box, no sprite frame
    // asked for beyond its set.
    void expectACleanRun()
    {
        EXPECT_TRUE(d->boxes().empty());
        for (const char* debugFile : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
            EXPECT_FALSE(std::filesystem::exists(d->programFolder() / debugFile)) << debugFile;
    }
};

TEST_P(PuzzleRoadTest, AJoinedGameAndAMadeOneArePlayedToTheirResultsWithKeysAndClicks)
{
    const GamePlan plan = GetParam().plan();
    reachTheWaitingRoom();
    if (HasFatalFailure())
        return;

    // Room 1 from the list; the bot master starts the game, in which the
    // player plays its plan, takes a garbage row for its fourth landing (and
    // acknowledges it), and the bots throw items and top out.
    const int listedInJoined = world.puzzleRooms()[kJoinedSlot].players;
    expectListed(kJoinedSlot, "대기실", listedInJoined);
    joinFromTheList(kJoinedSlot);
    if (HasFatalFailure())
        return;
    expectListed(kJoinedSlot, "1 번방", listedInJoined + 1);
    numbers.script.assign(plan.numbers.begin(), plan.numbers.end());
    const uint64_t beforeFirst = me().money;
    gameStarts(1);
    if (HasFatalFailure())
        return;
    const std::vector<uint64_t> botsFirst = botsMoney();
    playThePlan(plan);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(serverSaw(MsgPuzzleGarbageAck, 1));
    EXPECT_EQ(peer::readPuzzleValue(d->server().received(MsgPuzzleGarbageAck).at(0)), 1);
    EXPECT_EQ(world.puzzleTable().garbageRowsSent(), 1);
    dropUntilTheResult();
    if (HasFatalFailure())
        return;
    EXPECT_GE(world.puzzleTable().itemsThrown(), 1);
    EXPECT_GE(fw2d::receivedCount(*d, MsgPuzzleItemApplied), 1u) << "a bot's item reached the own board";
    theResultIsTheServers(beforeFirst, botsFirst);
    if (HasFatalFailure())
        return;
    leave();
    if (HasFatalFailure())
        return;
    expectListed(kJoinedSlot, "대기실", listedInJoined);

    // A room of four made with the form: the player's start button starts
    // the game, played with drops to its result.
    makeWithTheForm(kMadeSlot);
    if (HasFatalFailure())
        return;
    expectListed(kMadeSlot, "5 번방", 3);
    const uint64_t beforeSecond = me().money;
    click(kStartX, kStartY);
    ASSERT_TRUE(serverSaw(MsgPuzzleStartRequest, 1));
    gameStarts(2);
    if (HasFatalFailure())
        return;
    const std::vector<uint64_t> botsSecond = botsMoney();
    dropUntilTheResult();
    if (HasFatalFailure())
        return;
    theResultIsTheServers(beforeSecond, botsSecond);
    if (HasFatalFailure())
        return;
    leave();
    if (HasFatalFailure())
        return;
    expectListed(kMadeSlot, "대기실", 0);  // the room the player made is free again

    quit();
    expectACleanRun();
}

// The leave button during a game asks for a reservation; the player lets the
// question stand while the game ends and the bot master starts the next one.
// A late yes leaves the room at once instead of holding the player to a
// whole further game.
TEST_P(PuzzleRoadTest, AReservationAnsweredAfterItsGameEndedLeavesAtOnce)
{
    peer::DemoPuzzleTiming timing = kTiming;
    timing.nextStartAfterMs = 2000;
    timing.nextStartWaitsForPlayer = false;  // the player is held by the question
    reachTheWaitingRoom(timing);
    if (HasFatalFailure())
        return;
    joinFromTheList(kJoinedSlot);
    if (HasFatalFailure())
        return;
    gameStarts(1);
    if (HasFatalFailure())
        return;
    click(kLeaveX, kLeaveY);
    ASSERT_EQ(d->popupPage(), PuzzlePageReserveQuestion);

    // The question stands through the result and into the next game.
    ASSERT_TRUE(serverSaw(MsgPuzzleGameStartAck, 2));
    ASSERT_TRUE(play([] { return room() && room()->ownGameActive == 1; }));
    ASSERT_EQ(d->popupPage(), PuzzlePageReserveQuestion);
    EXPECT_EQ(world.puzzleTable().gamesStarted(), 2);

    pressYes(PuzzlePageReserveQuestion);
    ASSERT_TRUE(play([&] { return fw2d::receivedCount(*d, MsgPuzzleLeave) >= 1; }, 20))
        << "the yes waited for the end of the next game";
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPuzzleReserveExit), 0u);
    ASSERT_TRUE(play([&] { return inWaitingRoom(); }));
    EXPECT_FALSE(world.inRoom());
    EXPECT_EQ(world.puzzleTable().gamesStarted(), 2);
    EXPECT_EQ(world.playerMoney(), me().money);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, PuzzleRoadTest,
                         ::testing::Values(Program{"Beadfall", beadfallProfile, marbleClientVersion, marblePlan},
                                           Program{"Hexa", hexaProfile, columnClientVersion, columnPlan}),
                         [](const ::testing::TestParamInfo<Program>& info) { return info.param.name; });

} // namespace
} // namespace puzzle::testing
