// The demo puzzle table: a bot master starts the games, the bots land in
// the client's layout on boards that never clear under the client's rules,
// top out one after the other and the result moves the money; a player
// master starts with the start request; the player's landings bring garbage
// rows by the rule, items fly both ways, and leaving costs a running game.
#include "peers/gameserver/demo_puzzle_table.h"
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/tests/collected_replies.h"

#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/messages_login.h"
#include "framework2d/net/wire.h"
#include "puzzle/game/board_grid.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <gtest/gtest.h>

#include <map>

namespace peer {
namespace {

using namespace puzzle;

constexpr DemoPuzzleTiming puzzleTiming{1000, 3000, 100, 300};
constexpr uint64_t puzzleOwnStart = 10000;

RecordedMessage clientMessage(uint16_t code, std::vector<uint8_t> payload = {})
{
    RecordedMessage m;
    m.code = code;
    m.bytes = buildMessage(code, payload);
    return m;
}

// The money after the game of a seat in the last result, and whether it won.
std::pair<uint64_t, bool> resultOf(const Collected& out, uint16_t seat)
{
    using L = PuzzleResultLayout;
    const fw2d::MessageReader r = out.last(MsgPuzzleResult);
    for (uint16_t i = 0; i < r.u16(L::count); ++i) {
        const size_t e = L::entries + L::entrySize * i;
        if (r.u16(e + L::seat) == seat)
            return {r.u64(e + L::money), r.u16(e + L::won) == 1};
    }
    return {0, false};
}

class DemoPuzzleTableTest : public ::testing::TestWithParam<PuzzlePiece> {
protected:
    DemoPuzzleTable table{puzzleTiming};
    Collected out;
    uint32_t now = 0;

    void advance(uint32_t ms, uint32_t step = 50)
    {
        for (uint32_t t = 0; t < ms; t += step) {
            now += step;
            table.tick(out, now);
        }
    }
    // The bots' boards as the client builds them from the relayed landings.
    std::map<uint16_t, BoardGrid> boards() const
    {
        std::map<uint16_t, BoardGrid> grids;
        for (const auto& m : out.sent) {
            if (codeOf(m) != MsgPuzzleSeatLanded)
                continue;
            const fw2d::MessageReader r(m.data(), m.size());
            BoardGrid& g = grids.try_emplace(r.u16(6), BoardGrid{}).first->second;
            auto put = [&](int column, int row, uint8_t colour) {
                ASSERT_TRUE(insideBoard(column, row)) << column << "," << row;
                ASSERT_EQ(g.colourPlane[cellIndex(column, row)], CellEmpty) << "a cell landed twice";
                ASSERT_TRUE(row == 0 || g.colourPlane[cellIndex(column, row - 1)] != CellEmpty) << "a floating cell";
                g.colourPlane[cellIndex(column, row)] = colour;
            };
            if (GetParam() == PuzzlePiece::Column) {
                using L = ColumnSeatLandedLayout;
                EXPECT_EQ(m.size(), L::minLength);
                for (int k = 0; k < 3; ++k)
                    put(r.u8(L::column), r.u8(L::row) + k, r.u8(L::colours + k));
            } else {
                using L = MarbleSeatLandedLayout;
                EXPECT_EQ(m.size(), L::minLength);
                put(r.u8(L::column0), r.u8(L::row0), r.u8(L::colour0));
                put(r.u8(L::column1), r.u8(L::row1), r.u8(L::colour1));
            }
        }
        return grids;
    }
};

TEST_P(DemoPuzzleTableTest, ABotMasterStartsTheBotsLandAndTopOutAndTheResultPaysThePlayer)
{
    table.enter(out, GetParam(), "tester", puzzleOwnStart, 2, false, now);
    EXPECT_EQ(out.count(MsgPuzzleRoomEntered), 1u);
    EXPECT_EQ(out.count(MsgPuzzlePlayerEntered), 0u) << "the bots sit there already";
    advance(900);
    EXPECT_EQ(table.gamesStarted(), 0);
    advance(200);
    ASSERT_EQ(table.gamesStarted(), 1);
    EXPECT_EQ(out.count(MsgPuzzleGameStart), 1u);

    // The first bot tops out after its landings, the second after more.
    const int first = DemoPuzzleTable::botLandingsToTopOut(GetParam(), 0);
    const int second = DemoPuzzleTable::botLandingsToTopOut(GetParam(), 1);
    ASSERT_GT(second, first);
    advance(uint32_t(first - 1) * 100 - 50);  // the first landing came with the start's tick
    EXPECT_TRUE(table.seatInGame(1));
    advance(50);
    EXPECT_FALSE(table.seatInGame(1));
    EXPECT_TRUE(table.seatInGame(2));
    advance(uint32_t(second - first) * 100);
    EXPECT_EQ(out.count(MsgPuzzleSeatToppedOut), 2u);
    ASSERT_EQ(out.count(MsgPuzzleResult), 1u);
    EXPECT_EQ(resultOf(out, 0), std::make_pair(puzzleOwnStart + 2 * DemoPuzzleTable::stake, true));
    EXPECT_EQ(resultOf(out, 2), std::make_pair(DemoPuzzleTable::botMoney - DemoPuzzleTable::stake, false));

    // Both boards as landed: in the board, stacked, and no group or line to clear.
    for (auto& [seat, grid] : boards()) {
        MatchFlags flags;
        EXPECT_FALSE(GetParam() == PuzzlePiece::Column ? markLines(grid, flags) : markGroups(grid, flags)) << seat;
    }

    // The bot master waits for the player, as many minutes as it takes, and
    // says in the room how to start: a line in the room's chat.
    ASSERT_GE(out.count(fw2d::MsgChatNotice), 1u);
    const fw2d::MessageReader invitation = out.last(fw2d::MsgChatNotice);
    EXPECT_EQ(invitation.u16(fw2d::ChatNoticeLayout::kind), fw2d::ChatNoticeRoom);
    EXPECT_EQ(invitation.u16(fw2d::ChatNoticeLayout::sender), DemoPuzzleTable::botSeats[0]);
    advance(10 * 60 * 1000, 1000);
    EXPECT_EQ(table.gamesStarted(), 1);
    table.onPlayerChat(out, now);
    advance(puzzleTiming.readyStartAfterMs - 50);
    EXPECT_EQ(table.gamesStarted(), 1);
    advance(50);
    EXPECT_EQ(table.gamesStarted(), 2);
    // A line during the game starts nothing later on.
    table.onPlayerChat(out, now);
    EXPECT_EQ(table.gamesStarted(), 2);
}

// An unattended run has nobody to wait for: the bot master starts the next
// game a while after the result.
TEST_P(DemoPuzzleTableTest, WithoutAPlayerToWaitForTheBotMasterStartsTheNextGameAfterTheCountdown)
{
    DemoPuzzleTiming unattended = puzzleTiming;
    unattended.nextStartWaitsForPlayer = false;
    table = DemoPuzzleTable(unattended);
    table.enter(out, GetParam(), "tester", puzzleOwnStart, 1, false, now);
    advance(1100);
    ASSERT_EQ(table.gamesStarted(), 1);
    table.onOwnToppedOut(out, now);
    ASSERT_EQ(out.count(MsgPuzzleResult), 1u);
    advance(unattended.nextStartAfterMs - 50);
    EXPECT_EQ(table.gamesStarted(), 1);
    advance(50);
    EXPECT_EQ(table.gamesStarted(), 2);
}

// At the demo's own pace a person meets a game of a minute or more: the
// first bot tops out no sooner.
TEST_P(DemoPuzzleTableTest, AtTheDemosPaceTheBotsPlayAMinuteOrMore)
{
    const DemoPuzzleTiming pace;
    EXPECT_GE(uint32_t(DemoPuzzleTable::botLandingsToTopOut(GetParam(), 0)) * pace.botLandingEveryMs, 60000u);
}

TEST_P(DemoPuzzleTableTest, APlayerMasterStartsWithTheStartRequestAndTheBotsComeInAfterTheRoom)
{
    table.enter(out, GetParam(), "tester", puzzleOwnStart, 1, true, now);
    EXPECT_EQ(out.count(MsgPuzzlePlayerEntered), 1u);
    advance(10000);
    EXPECT_EQ(table.gamesStarted(), 0);
    table.onStartRequest(out, now);
    EXPECT_EQ(table.gamesStarted(), 1);
    // A second request during the game starts nothing.
    table.onStartRequest(out, now);
    EXPECT_EQ(out.count(MsgPuzzleGameStart), 1u);
}

TEST_P(DemoPuzzleTableTest, EveryFourthOwnLandingBringsAGarbageRowAndTheOwnTopOutLetsTheLastBotWin)
{
    table.enter(out, GetParam(), "tester", puzzleOwnStart, 2, true, now);
    table.onStartRequest(out, now);
    for (int n = 1; n <= 9; ++n)
        table.onPieceLanded(clientMessage(MsgPuzzlePieceLanded), out, now);
    EXPECT_EQ(out.count(MsgPuzzleGarbageRows), 2u);
    EXPECT_EQ(out.last(MsgPuzzleGarbageRows).u16(PuzzleValueLayout::value), 1);

    table.onOwnToppedOut(out, now);
    EXPECT_EQ(out.count(MsgPuzzleResult), 0u) << "two bots still play";
    // The first bot tops out: the second wins.
    advance(uint32_t(DemoPuzzleTable::botLandingsToTopOut(GetParam(), 0)) * 100);
    ASSERT_EQ(out.count(MsgPuzzleResult), 1u);
    EXPECT_EQ(resultOf(out, 4), std::make_pair(DemoPuzzleTable::botMoney + 2 * DemoPuzzleTable::stake, true));
    EXPECT_EQ(resultOf(out, 0), std::make_pair(puzzleOwnStart - DemoPuzzleTable::stake, false));
    EXPECT_EQ(table.ownMoney(), puzzleOwnStart - DemoPuzzleTable::stake);
}

TEST_P(DemoPuzzleTableTest, BotsThrowItemsAtThePlayerAndTakeOrShieldThePlayersItems)
{
    table.enter(out, GetParam(), "tester", puzzleOwnStart, 2, true, now);
    table.onStartRequest(out, now);
    advance(300);
    ASSERT_EQ(out.count(MsgPuzzleItemFlight), 1u);
    const fw2d::MessageReader flight = out.last(MsgPuzzleItemFlight);
    EXPECT_EQ(flight.u8(ItemFlightLayout::source), 2);
    EXPECT_EQ(flight.u8(ItemFlightLayout::target), 0);
    EXPECT_EQ(flight.u8(ItemFlightLayout::kind), 7);

    // Speed on the first bot is its mark until five of its landings later;
    // a colour removal is caught by its shield.
    table.onItemUse(clientMessage(MsgPuzzleItemUse, {2, 13, 0, 0}), out);
    EXPECT_EQ(out.last(MsgPuzzleSeatItemApplied).u8(SeatItemAppliedLayout::kind), 13);
    table.onItemUse(clientMessage(MsgPuzzleItemUse, {4, 3, 0, 0}), out);
    EXPECT_EQ(out.last(MsgPuzzleSeatShieldUsed).u16(PuzzleSeatLayout::seat), 4);
    advance(400);
    EXPECT_EQ(out.count(MsgPuzzleSeatEffectEnded), 0u);
    advance(100);
    ASSERT_EQ(out.count(MsgPuzzleSeatEffectEnded), 1u);
    EXPECT_EQ(out.last(MsgPuzzleSeatEffectEnded).u8(SeatEffectEndedLayout::kind), 13);
}

TEST_P(DemoPuzzleTableTest, LeavingARunningGameCostsTheStakeAndAReservedLeaveComesWithTheResult)
{
    table.enter(out, GetParam(), "tester", puzzleOwnStart, 1, true, now);
    table.onStartRequest(out, now);
    EXPECT_EQ(table.onLeave(out, now), puzzleOwnStart - DemoPuzzleTable::stake);
    EXPECT_FALSE(table.seated());
    EXPECT_EQ(out.count(MsgPuzzlePlayerLeft), 1u);

    table.enter(out, GetParam(), "tester", table.ownMoney(), 1, true, now);
    table.onStartRequest(out, now);
    table.onReserveExit(out);
    EXPECT_EQ(out.count(MsgPuzzleExitReserved), 1u);
    EXPECT_TRUE(table.seated());
    // The bot tops out: the result, then the leave.
    advance(uint32_t(DemoPuzzleTable::botLandingsToTopOut(GetParam(), 0)) * 100);
    EXPECT_EQ(resultOf(out, 0).second, true);
    EXPECT_FALSE(table.seated());
    EXPECT_EQ(out.count(MsgPuzzlePlayerLeft), 2u);
    EXPECT_EQ(table.ownMoney(), puzzleOwnStart);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, DemoPuzzleTableTest, ::testing::Values(PuzzlePiece::Pair, PuzzlePiece::Column),
                         [](const ::testing::TestParamInfo<PuzzlePiece>& info) {
                             return info.param == PuzzlePiece::Pair ? std::string("Pair") : std::string("Column");
                         });

// ---- the demo world with a puzzle client ----

RecordedMessage login(uint16_t version)
{
    using L = fw2d::LoginRequestFullLayout;
    return RecordedMessage{fw2d::MsgLoginRequest, buildMessage(fw2d::MsgLoginRequest, L::length, [&](fw2d::MessageWriter& w) {
                               w.text(L::userId, 14, "tester");
                               w.u16(L::clientVersion, version);
                           })};
}

RecordedMessage enterFirstSubChannel(const DemoWorld& world)
{
    return RecordedMessage{fw2d::MsgChannelEnter,
                           buildMessage(fw2d::MsgChannelEnter, fw2d::ChannelEnterLayout::length, [&](fw2d::MessageWriter& w) {
                               w.u16(fw2d::ChannelEnterLayout::group, world.groups().front().groupId);
                           })};
}

RecordedMessage roomRequest(uint16_t code, uint16_t room, uint16_t seats)
{
    const uint16_t length = code == fw2d::MsgRoomMake ? fw2d::RoomMakeLayout::length : 8;
    return RecordedMessage{code, buildMessage(code, length, [&](fw2d::MessageWriter& w) {
                               w.u16(6, room);
                               if (code == fw2d::MsgRoomMake)
                                   w.u16(fw2d::RoomMakeLayout::seats, seats);
                           })};
}

struct WorldCase {
    uint16_t version;
    PuzzlePiece piece;
};

class DemoWorldPuzzle : public ::testing::TestWithParam<WorldCase> {
protected:
    DemoWorld world;
    uint32_t now = 0;
    Collected out;

    void SetUp() override
    {
        world.setClock([this] { return now; });
        world.setPlaysPuzzle(true, puzzleTiming);
        world.onLoginRequest(login(GetParam().version), out);
        world.onChannelEnter(enterFirstSubChannel(world), out);
    }
};

TEST_P(DemoWorldPuzzle, APuzzleClientSeesThePuzzleListAndPlaysItsRoomsWithBots)
{
    // The waiting room's list in the puzzle form: ten rooms, free ones 2 bytes.
    const fw2d::MessageReader list = out.last(fw2d::MsgRoomList);
    ASSERT_GT(list.length(), 0u);
    EXPECT_EQ(list.u16(fw2d::RoomListMessageLayout::roomCount), world.puzzleRooms().size());

    struct Case {
        RecordedMessage request;
        uint16_t result;
        int players;  // after the entry, 0 when refused
    };
    const Case cases[] = {
        {roomRequest(fw2d::MsgRoomJoin, 3, 0), fw2d::RoomEnterFull, 0},       // 4 of 4
        {roomRequest(fw2d::MsgRoomJoin, 2, 0), fw2d::RoomEnterRefused, 0},    // secret
        {roomRequest(fw2d::MsgRoomJoin, 7, 0), fw2d::RoomEnterRefused, 0},    // free: no room there
        {roomRequest(fw2d::MsgRoomMake, 0, 5), fw2d::RoomMakeRefused, 0},     // no five-seat puzzle room
        {roomRequest(fw2d::MsgRoomJoin, 1, 0), fw2d::RoomEntered, 2},         // a room of two: one bot
        {roomRequest(fw2d::MsgRoomMake, 0, 4), fw2d::RoomEntered, 3},         // made: two bots come in
    };
    for (const Case& c : cases) {
        out.sent.clear();
        if (c.request.code == fw2d::MsgRoomMake)
            world.onRoomMake(c.request, out);
        else
            world.onRoomJoin(c.request, out);
        EXPECT_EQ(out.last(fw2d::MsgRoomEnterResult).u16(fw2d::RoomEnterResultLayout::result), c.result);
        if (!c.players) {
            EXPECT_FALSE(world.inRoom());
            continue;
        }
        ASSERT_TRUE(world.inRoom());
        EXPECT_EQ(out.count(MsgPuzzleRoomEntered), 1u);
        EXPECT_EQ(out.last(MsgPuzzleRoomEntered).u16(PuzzleRoomEnteredLayout::playerCount) +
                      out.count(MsgPuzzlePlayerEntered),
                  size_t(c.players));
        world.onRoomMessage(clientMessage(MsgPuzzleLeave), out);
        EXPECT_FALSE(world.inRoom());
    }
}

TEST_P(DemoWorldPuzzle, TheBotsLandInTheClientsLayoutAndTheRoomTourStartsAGame)
{
    world.setRoomEntryAfterMs(500);
    out.sent.clear();
    now = 500;
    world.onClock(out);
    ASSERT_TRUE(world.inRoom()) << "the tour took the client into room 1";
    now = 500 + puzzleTiming.firstStartAfterMs;
    world.onClock(out);
    EXPECT_EQ(out.count(MsgPuzzleGameStart), 1u) << "the bot master starts";
    now += puzzleTiming.botLandingEveryMs;
    world.onClock(out);
    const fw2d::MessageReader landed = out.last(MsgPuzzleSeatLanded);
    EXPECT_EQ(landed.length(), GetParam().piece == PuzzlePiece::Column ? ColumnSeatLandedLayout::minLength
                                                                       : MarbleSeatLandedLayout::minLength);
    // A poker code number means the puzzle room's message here.
    world.onRoomMessage(clientMessage(MsgPuzzleStartRequest), out);
    EXPECT_EQ(out.count(MsgPuzzleGameStart), 1u);
    EXPECT_TRUE(world.inRoom());
}

RecordedMessage oneValue(uint16_t code, uint16_t value)
{
    return clientMessage(code, {uint8_t(value & 0xFF), uint8_t(value >> 8)});
}

TEST_P(DemoWorldPuzzle, TheMastersItemSwitchAndTheTeamButtonsAreAnsweredBetweenGames)
{
    world.onRoomMake(roomRequest(fw2d::MsgRoomMake, 0, 4), out);
    ASSERT_TRUE(world.inRoom());
    EXPECT_EQ(out.last(MsgPuzzleRoomEntered).u16(PuzzleRoomEnteredLayout::itemPlay), 1u);

    // Between games: each request comes back as the room's new setting.
    struct Case {
        uint16_t code, value;
        uint16_t answer;         // 0: none
        uint16_t answeredValue;  // the item play or the team told back
    };
    const Case cases[] = {
        {MsgPuzzleItemModeSet, 0, MsgPuzzleItemMode, 0},
        {MsgPuzzleItemModeSet, 1, MsgPuzzleItemMode, 1},
        {MsgPuzzleItemModeSet, 0, MsgPuzzleItemMode, 0},
        {MsgPuzzleItemModeSet, 7, 0, 0},  // no such setting
        {MsgPuzzleTeamSelect, 2, MsgPuzzleTeamChanged, 2},
        {MsgPuzzleTeamSelect, 0, MsgPuzzleTeamChanged, 0},
        {MsgPuzzleTeamSelect, 3, MsgPuzzleTeamChanged, 3},
        {MsgPuzzleTeamSelect, 4, 0, 0},  // no such team
    };
    for (const Case& c : cases) {
        out.sent.clear();
        world.onRoomMessage(oneValue(c.code, c.value), out);
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " value " << c.value);
        if (!c.answer) {
            EXPECT_TRUE(out.sent.empty());
            continue;
        }
        ASSERT_EQ(out.codes(), std::vector<uint16_t>{c.answer});
        if (c.answer == MsgPuzzleItemMode) {
            EXPECT_EQ(out.last(MsgPuzzleItemMode).u16(6), c.answeredValue);
        } else {
            EXPECT_EQ(out.last(MsgPuzzleTeamChanged).u16(PuzzleTeamChangedLayout::seat), DemoPuzzleTable::ownSeat);
            EXPECT_EQ(out.last(MsgPuzzleTeamChanged).u16(PuzzleTeamChangedLayout::team), c.answeredValue);
        }
    }

    // Item play is off: the game runs without the bots' items, and the
    // switches stay put while it runs.
    world.onRoomMessage(clientMessage(MsgPuzzleStartRequest), out);
    out.sent.clear();
    world.onRoomMessage(oneValue(MsgPuzzleItemModeSet, 1), out);
    world.onRoomMessage(oneValue(MsgPuzzleTeamSelect, 1), out);
    for (int i = 0; i < 20; ++i) {
        now += puzzleTiming.itemEveryMs / 4;
        world.onClock(out);
    }
    EXPECT_EQ(out.count(MsgPuzzleItemMode) + out.count(MsgPuzzleTeamChanged), 0u);
    EXPECT_EQ(out.count(MsgPuzzleItemFlight), 0u);
}

TEST_P(DemoWorldPuzzle, InARoomJoinedFromTheListOnlyTheMasterBotSwitchesItemPlay)
{
    world.onRoomJoin(roomRequest(fw2d::MsgRoomJoin, 1, 0), out);
    ASSERT_TRUE(world.inRoom());
    out.sent.clear();
    world.onRoomMessage(oneValue(MsgPuzzleItemModeSet, 0), out);
    EXPECT_EQ(out.count(MsgPuzzleItemMode), 0u);
    world.onRoomMessage(oneValue(MsgPuzzleTeamSelect, 1), out);
    EXPECT_EQ(out.last(MsgPuzzleTeamChanged).u16(PuzzleTeamChangedLayout::team), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothClients, DemoWorldPuzzle,
                         ::testing::Values(WorldCase{marbleClientVersion, PuzzlePiece::Pair},
                                           WorldCase{columnClientVersion, PuzzlePiece::Column}),
                         [](const ::testing::TestParamInfo<WorldCase>& info) {
                             return info.param.piece == PuzzlePiece::Pair ? std::string("Beadfall")
                                                                          : std::string("Hexa");
                         });

} // namespace
} // namespace peer
