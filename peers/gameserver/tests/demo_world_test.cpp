#include "peers/gameserver/demo_world.h"

#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/messages_login.h"
#include "framework2d/net/wire.h"
#include "framework2d/player/money_class.h"
#include "gostop/protocol/gostop_messages.h"
#include "peers/gameserver/tests/collected_replies.h"
#include "poker/protocol/poker_messages.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "peers/gameserver/tests/variant_lobby_golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace peer {
namespace {

RecordedMessage request(uint16_t code, uint16_t length, const std::function<void(fw2d::MessageWriter&)>& fill)
{
    return RecordedMessage{code, buildMessage(code, length, fill)};
}

// The player logs in with a game's client version (its login request in full).
void logIn(DemoWorld& world, uint16_t version, const char* id, Collected& out)
{
    world.onLoginRequest(request(fw2d::MsgLoginRequest, fw2d::LoginRequestFullLayout::length,
                                 [&](fw2d::MessageWriter& w) {
                                     w.u16(fw2d::LoginRequestFullLayout::clientVersion, version);
                                     w.text(fw2d::LoginRequestFullLayout::userId, 14, id);
                                 }),
                         out);
}

RecordedMessage enter(uint16_t group, uint16_t channel, uint16_t sub)
{
    return request(fw2d::MsgChannelEnter, fw2d::ChannelEnterLayout::length, [&](fw2d::MessageWriter& w) {
        w.u16(fw2d::ChannelEnterLayout::group, group);
        w.u16(fw2d::ChannelEnterLayout::channel, channel);
        w.u16(fw2d::ChannelEnterLayout::subChannel, sub);
    });
}

TEST(DemoWorld, LoginIsAcceptedWithTheAskedIdAndFollowedByTheList)
{
    DemoWorld world;
    std::vector<std::string> log;
    world.setLog([&](const std::string& line) { log.push_back(line); });
    Collected out;
    world.onLoginRequest(request(fw2d::MsgLoginRequest, fw2d::LoginRequestFullLayout::length,
                                 [](fw2d::MessageWriter& w) {
                                     w.text(fw2d::LoginRequestFullLayout::userId, 14, "anyone");
                                     w.text(fw2d::LoginRequestFullLayout::password, 14, "whatever");
                                 }),
                         out);
    ASSERT_EQ(out.sent.size(), 2u);
    ASSERT_EQ(codeOf(out.sent[0]), fw2d::MsgLoginAccepted);
    fw2d::MessageReader accepted(out.sent[0].data(), out.sent[0].size());
    EXPECT_EQ(accepted.length(), fw2d::LoginAcceptedLayout::length);
    char id[16];
    accepted.text(fw2d::LoginAcceptedLayout::userId, 14, id, sizeof id);
    EXPECT_STREQ(id, "anyone");
    // The log, which the demo scripts read, says who came in.
    EXPECT_EQ(log, std::vector<std::string>{"\"anyone\" logged in"});

    ASSERT_EQ(codeOf(out.sent[1]), fw2d::MsgChannelList);
    fw2d::MessageReader list(out.sent[1].data(), out.sent[1].size());
    uint16_t groups = list.u16(fw2d::ChannelListLayout::groupCount);
    ASSERT_EQ(groups, world.groups().size());
    uint16_t subs = list.u16(fw2d::ChannelListLayout::groups + fw2d::ChannelListLayout::subChannelCount);
    EXPECT_EQ(list.length(), fw2d::ChannelListLayout::userCounts(groups) + 2u * subs);
}

TEST(DemoWorld, EnteringCountsTheUserAndAFullSubChannelRefuses)
{
    DemoWorld world;
    const ChannelGroupEntry& g = world.groups().front();
    // Sub-channel 1 of the first channel starts full.
    Collected out;
    world.onChannelEnter(enter(g.groupId, 0, 1), out);
    uint16_t before = world.users(g.groupId, 0, 2);
    world.onChannelEnter(enter(g.groupId, 0, 2), out);
    world.onChannelEnter(enter(g.groupId, 9, 0), out);  // no such channel
    std::vector<uint16_t> results;
    for (const auto& m : out.sent)
        if (codeOf(m) == fw2d::MsgChannelEnterResult)
            results.push_back(fw2d::loadU16(m.data() + fw2d::ChannelEnterResultLayout::result));
    EXPECT_EQ(results, (std::vector<uint16_t>{fw2d::ChannelFull, fw2d::ChannelEntered, fw2d::ChannelFull}));
    EXPECT_EQ(world.users(g.groupId, 0, 2), before + 1);
}

TEST(DemoWorld, EnteringIsFollowedByThePopulatedWaitingRoom)
{
    DemoWorld world;
    const ChannelGroupEntry& g = world.groups().front();
    Collected out;
    world.onChannelEnter(enter(g.groupId, 0, 0), out);
    ASSERT_GE(out.sent.size(), 4u);
    EXPECT_EQ(codeOf(out.sent[0]), fw2d::MsgChannelEnterResult);
    ASSERT_EQ(codeOf(out.sent[1]), fw2d::MsgRoomList);
    fw2d::MessageReader rooms(out.sent[1].data(), out.sent[1].size());
    EXPECT_EQ(rooms.u16(fw2d::RoomListMessageLayout::roomCount), world.rooms().size());
    ASSERT_EQ(codeOf(out.sent[2]), fw2d::MsgLobbyUserList);
    fw2d::MessageReader users(out.sent[2].data(), out.sent[2].size());
    EXPECT_EQ(users.u16(fw2d::LobbyUserListLayout::userCount), world.lobbyUsers().size());
    EXPECT_EQ(users.length(), fw2d::LobbyUserListLayout::users + 25u * world.lobbyUsers().size());
    for (size_t i = 3; i < out.sent.size(); ++i)
        EXPECT_EQ(codeOf(out.sent[i]), fw2d::MsgChatNotice);
}

TEST(DemoWorld, RoomRequestsAreRefusedWithTheServersReasons)
{
    DemoWorld world;
    struct Case {
        RecordedMessage request;
        uint16_t result;
    };
    auto join = [](uint16_t room) {
        return request(fw2d::MsgRoomJoin, 8, [room](fw2d::MessageWriter& w) { w.u16(6, room); });
    };
    auto secret = [](const char* password) {
        return request(fw2d::MsgSecretRoomJoin, fw2d::SecretRoomJoinLayout::length, [password](fw2d::MessageWriter& w) {
            w.u16(6, 2);
            w.text(fw2d::SecretRoomJoinLayout::password, fw2d::SecretRoomJoinLayout::passwordSize, password);
        });
    };
    const std::vector<Case> cases = {
        {join(0), fw2d::RoomEnterRefused},
        {join(3), fw2d::RoomEnterFull},
        {secret("nope"), fw2d::RoomWrongPassword},
        {secret(DemoWorld::secretPassword), fw2d::RoomEnterRefused},
        {request(fw2d::MsgRoomMake, fw2d::RoomMakeLayout::length, [](fw2d::MessageWriter&) {}), fw2d::RoomMakeRefused},
    };
    for (const Case& c : cases) {
        Collected out;
        if (c.request.code == fw2d::MsgRoomJoin)
            world.onRoomJoin(c.request, out);
        else if (c.request.code == fw2d::MsgSecretRoomJoin)
            world.onSecretRoomJoin(c.request, out);
        else
            world.onRoomMake(c.request, out);
        ASSERT_EQ(out.sent.size(), 1u);
        EXPECT_EQ(codeOf(out.sent[0]), fw2d::MsgRoomEnterResult);
        EXPECT_EQ(fw2d::loadU16(out.sent[0].data() + 6), c.result);
    }
}

TEST(DemoWorld, ChatComesBackAndTheTourTakesOnlyAnIdleLoggedInClient)
{
    DemoWorld world;
    Collected out;
    world.onChatSend(request(fw2d::MsgChatSend, 14, [](fw2d::MessageWriter& w) { w.text(10, 4, "abc"); }), out);
    ASSERT_EQ(out.sent.size(), 1u);
    fw2d::MessageReader echo(out.sent[0].data(), out.sent[0].size());
    EXPECT_EQ(echo.u16(fw2d::ChatNoticeLayout::kind), fw2d::ChatNoticePublic);
    EXPECT_EQ(echo.u16(fw2d::ChatNoticeLayout::sender), DemoWorld::ownUserNumber);
    EXPECT_EQ(echo.length(), fw2d::ChatNoticeLayout::text + 3u);

    Collected tour;
    world.onTour(tour);  // not logged in
    EXPECT_TRUE(tour.sent.empty());
    world.onLoginRequest(request(fw2d::MsgLoginRequest, fw2d::LoginRequestFullLayout::length,
                                 [](fw2d::MessageWriter& w) { w.text(fw2d::LoginRequestFullLayout::userId, 14, "me"); }),
                         tour);
    tour.sent.clear();
    world.onTour(tour);
    ASSERT_FALSE(tour.sent.empty());
    EXPECT_EQ(codeOf(tour.sent[0]), fw2d::MsgChannelEnterResult);
    EXPECT_EQ(world.lobbyUsers().front().userId, "me");
    tour.sent.clear();
    world.onTour(tour);  // already in
    EXPECT_TRUE(tour.sent.empty());
}

TEST(DemoWorld, ListRequestAnswersTheCountsOfTheAskedChannel)
{
    DemoWorld world;
    const ChannelGroupEntry& g = world.groups()[1];
    Collected out;
    world.onChannelListRequest(request(fw2d::MsgChannelListRequest, fw2d::ChannelListRequestLayout::length,
                                       [&](fw2d::MessageWriter& w) {
                                           w.u16(fw2d::ChannelListRequestLayout::group, g.groupId);
                                           w.u16(fw2d::ChannelListRequestLayout::channel, 1);
                                       }),
                               out);
    ASSERT_EQ(out.sent.size(), 1u);
    ASSERT_EQ(codeOf(out.sent[0]), fw2d::MsgChannelUserCounts);
    fw2d::MessageReader r(out.sent[0].data(), out.sent[0].size());
    ASSERT_EQ(r.u16(fw2d::ChannelUserCountsLayout::count), g.subChannelCount);
    for (uint16_t s = 0; s < g.subChannelCount; ++s)
        EXPECT_EQ(r.u16(fw2d::ChannelUserCountsLayout::counts + 2u * s), world.users(g.groupId, 1, s)) << s;
}

// Entering takes a place and the waiting room lists as many users as the
// channel list counts there (the waiting room's header counts the rows);
// leaving the waiting room, or the connection, gives the place back, so that
// visits never fill a sub-channel.
TEST(DemoWorld, TheWaitingRoomListsWhomTheChannelCountsAndLeavingGivesThePlaceBack)
{
    DemoWorld world;
    Collected out;
    logIn(world, 0, "me", out);
    const auto counted = [&](const DemoWorld::Place& p) { return world.users(p.groupId, p.channel, p.subChannel); };
    const auto leave = [&] {
        world.onLobbyLeave(request(fw2d::MsgLobbyLeave, 6, [](fw2d::MessageWriter&) {}), out);
    };
    const DemoWorld::Place places[] = {{0, 0, 0}, {0, 1, 5}, {1, 1, 4}, {2, 0, 3}, {0, 0, 0}};
    for (int visit = 0; visit < 40; ++visit) {
        const DemoWorld::Place p = places[visit % std::size(places)];
        SCOPED_TRACE(::testing::Message() << "visit " << visit << " to " << p.groupId << "/" << p.channel << "/"
                                          << p.subChannel);
        const uint16_t before = counted(p);
        out.sent.clear();
        world.onChannelEnter(enter(p.groupId, p.channel, p.subChannel), out);
        ASSERT_EQ(out.last(fw2d::MsgChannelEnterResult).u16(fw2d::ChannelEnterResultLayout::result),
                  fw2d::ChannelEntered);
        EXPECT_EQ(counted(p), before + 1);
        EXPECT_EQ(out.last(fw2d::MsgLobbyUserList).u16(fw2d::LobbyUserListLayout::userCount), counted(p));
        out.sent.clear();
        leave();
        EXPECT_EQ(counted(p), before);
        // The channel list that takes the client back carries the count.
        if (p.groupId == 0 && p.channel == 0) {
            const fw2d::MessageReader list = out.last(fw2d::MsgChannelList);
            const size_t counts = fw2d::ChannelListLayout::groups + 8u * world.groups().size();
            EXPECT_EQ(list.u16(counts + 2u * p.subChannel), before);
        }
    }

    // A client that goes without leaving frees its place for the next.
    const uint16_t before = counted({0, 0, 0});
    world.onChannelEnter(enter(0, 0, 0), out);
    GameServer next(fw2d::NetSettings{});
    world.serve(next);
    EXPECT_EQ(counted({0, 0, 0}), before);
}

// "Find user" says where the user is: the player and the cast in the
// player's sub-channel (the cast in its home sub-channel while the player is
// in none), with the room the lists place them in; anyone else is not on
// this server.
TEST(DemoWorld, FindUserAnswersWhereTheUserIsAndNotFoundForAnyoneElse)
{
    DemoWorld world;
    Collected out;
    logIn(world, 0, "me", out);
    const auto find = [&](const char* id) {
        Collected reply;
        world.onFindUser(request(fw2d::MsgFindUser, 20, [&](fw2d::MessageWriter& w) { w.text(6, 14, id); }), reply);
        const fw2d::MessageReader r = reply.last(fw2d::MsgFindUserReply);
        using L = fw2d::FindUserReplyLayout;
        return std::vector<uint16_t>{r.u16(L::status), r.u16(L::channelGroup), r.u16(L::channel), r.u16(L::room)};
    };
    const auto roomOf = [&](const std::string& id) -> uint16_t {
        for (const LobbyUser& u : world.lobbyUsers())
            if (u.userId == id)
                return u.room == 0xFF ? 0xFFFF : u.room;
        return 0xFFFE;
    };
    const uint16_t home = DemoWorld::castHome.groupId;
    EXPECT_EQ(find("me"), (std::vector<uint16_t>{0xFFFE, 0, 0, 0xFFFF})) << "logged in, in no channel";
    EXPECT_EQ(find("bluejay"), (std::vector<uint16_t>{home, 0, 0, 0xFFFF}));
    EXPECT_EQ(find("nobody"), (std::vector<uint16_t>{0xFFFF, 0, 0, 0xFFFF}));

    world.onChannelEnter(enter(1, 1, 3), out);
    ASSERT_NE(roomOf("hanbyul"), 0xFFFF) << "hanbyul plays in a room";
    struct Case {
        const char* id;
        std::vector<uint16_t> reply;
    };
    const Case cases[] = {
        {"me", {1, 1, 3, 0xFFFF}},
        {"bluejay", {1, 1, 3, 0xFFFF}},
        {"hanbyul", {1, 1, 3, roomOf("hanbyul")}},
        {"stone", {1, 1, 3, roomOf("stone")}},
        {"nobody", {0xFFFF, 0, 0, 0xFFFF}},
        {"", {0xFFFF, 0, 0, 0xFFFF}},
        {"bluejayy", {0xFFFF, 0, 0, 0xFFFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.id), c.reply) << c.id;
}

// The world's clock is one repeating action of the server, not one action
// per tick of a long session; a clock the test steps is no action at all.
TEST(DemoWorld, TheClockIsOneRepeatingActionOfTheServer)
{
    for (bool stepped : {false, true}) {
        DemoWorld world;
        world.setTourAfterMs(3000);
        world.setPlaysPoker(true);
        if (stepped)
            world.setClock([] { return 0u; }, true);
        GameServer server(fw2d::NetSettings{});
        world.serve(server);
        EXPECT_EQ(server.scheduledCount(), stepped ? 1u : 2u) << stepped;  // the tour, and the clock unless stepped
    }
}

// A Go-Stop client, known by its login's version, sees the fifteen
// three-seat rooms in its own list form and plays at the Go-Stop table: a
// join or a made room (the 50-byte request without seats) seats it, the
// room's codes (shared with poker) reach that table, and a leave takes the
// player back with the table's money.
struct GostopWorld {
    DemoWorld world;
    Collected out;

    GostopWorld()
    {
        world.setPlaysPoker(true);
        world.setClock([this] { return now; }, true);
        logIn(world, DemoWorld::goStopClientVersion, "gsplayer", out);
        world.onChannelEnter(enter(0, 0, 0), out);
    }
    std::vector<uint16_t> codes() const
    {
        std::vector<uint16_t> c;
        for (const auto& m : out.sent)
            c.push_back(codeOf(m));
        return c;
    }
    uint32_t now = 0;
};

RecordedMessage joinRoom(uint16_t room)
{
    return request(fw2d::MsgRoomJoin, 8, [room](fw2d::MessageWriter& w) { w.u16(6, room); });
}

TEST(DemoWorld, AGoStopClientSeesThreeSeatRoomsInItsOwnForm)
{
    GostopWorld g;
    std::vector<uint8_t> list;
    for (const auto& m : g.out.sent)
        if (codeOf(m) == fw2d::MsgRoomList)
            list = m;
    ASSERT_FALSE(list.empty());
    fw2d::MessageReader r(list.data(), list.size());
    ASSERT_EQ(r.u16(6), 15u);
    // Room 0: two players, open, its title; room 1 is free (its count alone).
    EXPECT_EQ(r.u8(8), 2u);
    EXPECT_EQ(r.u8(9), 0u);
    EXPECT_EQ(r.u8(8 + 34), 0u);
    EXPECT_EQ(r.u8(8 + 35), 1u) << "room 2 follows room 1's single byte";
    EXPECT_EQ(g.world.goStopRooms().size(), 15u);

    // A poker client of the same world keeps the poker list.
    DemoWorld poker;
    Collected out;
    poker.onLoginRequest(request(fw2d::MsgLoginRequest, fw2d::LoginRequestFullLayout::length,
                                 [](fw2d::MessageWriter& w) { w.text(fw2d::LoginRequestFullLayout::userId, 14, "p"); }),
                         out);
    poker.onChannelEnter(enter(0, 0, 0), out);
    bool pokerList = false;
    for (const auto& m : out.sent)
        if (codeOf(m) == fw2d::MsgRoomList)
            pokerList = fw2d::loadU16(m.data() + 6) == poker.rooms().size();
    EXPECT_TRUE(pokerList);
}

// The waiting room draws a room's faces from the users placed in it: each
// client's list must find as many users in each room as it says it has.
TEST(DemoWorld, TheUsersSitInTheRoomsOfTheListTheClientIsSent)
{
    struct Case {
        const char* form;
        uint16_t version;
    };
    const Case cases[] = {{"poker", 0}, {"Go-Stop", DemoWorld::goStopClientVersion}, {"marble", 200}, {"column", 230}};
    for (const Case& c : cases) {
        DemoWorld world;
        Collected out;
        logIn(world, c.version, "me", out);
        std::vector<size_t> listed;
        if (c.version == 200 || c.version == 230)
            for (const PuzzleRoomEntry& r : world.puzzleRooms())
                listed.push_back(r.players);
        else if (c.version == DemoWorld::goStopClientVersion)
            for (const GoStopRoomEntry& r : world.goStopRooms())
                listed.push_back(r.players);
        else
            for (const RoomEntry& r : world.rooms())
                listed.push_back(r.players);
        std::vector<size_t> placed(listed.size(), 0);
        size_t waiting = 0;
        for (const LobbyUser& u : world.lobbyUsers()) {
            if (u.room == 0xFF)
                ++waiting;
            else if (u.room < placed.size())
                ++placed[u.room];
            else
                ADD_FAILURE() << c.form << ": " << u.userId << " sits in room " << int(u.room) << " of none";
        }
        EXPECT_EQ(placed, listed) << c.form;
        EXPECT_GE(waiting, 2u) << c.form << ": the player and someone else wait";
    }
}

// The player card names the player's class by the money and the game's
// bounds; the user list shows the class the server sends for the player:
// the two agree in every game (1,234,567 units: the poker client's class 4,
// the Go-Stop and puzzle clients' class 6).
TEST(DemoWorld, ThePlayersListedClassFollowsTheGamesBounds)
{
    struct Case {
        const char* form;
        uint16_t version;
        uint8_t moneyClass;
    };
    const Case cases[] = {
        {"poker", 0, 4}, {"Go-Stop", DemoWorld::goStopClientVersion, 6}, {"marble", 200, 6}, {"column", 230, 6}};
    for (const Case& c : cases) {
        DemoWorld world;
        Collected out;
        logIn(world, c.version, "me", out);
        ASSERT_EQ(world.playerMoney(), 1234567u) << c.form;
        EXPECT_EQ(world.lobbyUsers().front().moneyClass, c.moneyClass) << c.form;
    }
}

// The user list names a user's class by the byte the server sends; the
// user information window names it by the money of the reply and the
// client's own bounds: the two agree for every listed user in every game.
TEST(DemoWorld, TheOthersListedClassesAgreeWithTheMoneyTheirInformationShows)
{
    struct Case {
        const char* form;
        uint16_t version;
        const fw2d::MoneyClassProfile& classes;
    };
    const Case cases[] = {{"poker", 0, fw2d::pokerMoneyClasses()},
                          {"Go-Stop", DemoWorld::goStopClientVersion, fw2d::goStopMoneyClasses()},
                          {"marble", 200, fw2d::puzzleMoneyClasses()}};
    for (const Case& c : cases) {
        DemoWorld world;
        Collected out;
        logIn(world, c.version, "me", out);
        for (const LobbyUser& u : world.lobbyUsers()) {
            if (u.number == DemoWorld::ownUserNumber)
                continue;
            Collected info;
            world.onUserInfoRequest(request(fw2d::MsgUserInfoRequest, fw2d::UserInfoRequestLayout::length,
                                            [&](fw2d::MessageWriter& w) {
                                                w.u16(fw2d::UserInfoRequestLayout::target, u.number);
                                            }),
                                    info);
            const uint64_t money = info.last(fw2d::MsgUserInfoReply).u64(fw2d::UserInfoReplyFullLayout::money);
            EXPECT_EQ(fw2d::moneyClassOf(c.classes, money), u.moneyClass) << c.form << " " << u.userId;
        }
    }
}

// The waiting room's lists follow the player: at a table it is listed in
// that room, which counts it; once it left, it waits in the waiting room
// again and the room drops it (a room it made is free again). A room screen
// keeps these lists current for the game lobby window and the waiting room
// the player comes back to.
// The rooms the player's own user is moved to, in order.
std::vector<uint8_t> ownMoves(const Collected& out)
{
    std::vector<uint8_t> rooms;
    for (const auto& m : out.sent) {
        const fw2d::MessageReader r(m.data(), m.size());
        if (codeOf(m) == fw2d::MsgUserMoved && r.u16(fw2d::UserMovedLayout::user) == DemoWorld::ownUserNumber)
            rooms.push_back(r.u8(fw2d::UserMovedLayout::room));
    }
    return rooms;
}

// "me" logs in with a game's client version (every game served) and enters
// the first channel.
void logInToTheFirstChannel(DemoWorld& world, uint16_t version, Collected& out)
{
    world.setPlaysPoker(true);
    world.setPlaysPuzzle(true);
    logIn(world, version, "me", out);
    world.onChannelEnter(enter(world.groups().front().groupId, 0, 0), out);
}

// The player makes room `room` (Go-Stop's form of the request for that game)
// or joins it.
void takeASeat(DemoWorld& world, uint16_t version, bool make, uint16_t room, Collected& out)
{
    if (make && version == DemoWorld::goStopClientVersion)
        world.onRoomMake(RecordedMessage{fw2d::MsgRoomMake, golden::goStopRoomMakeDefaultTitle()}, out);
    else if (make)
        world.onRoomMake(request(fw2d::MsgRoomMake, fw2d::RoomMakeLayout::length,
                                 [&](fw2d::MessageWriter& w) {
                                     w.u16(fw2d::RoomMakeLayout::room, room);
                                     w.u16(fw2d::RoomMakeLayout::seats, version == 0 ? 6 : 4);
                                     w.text(fw2d::RoomMakeLayout::title, 32, "mine");
                                 }),
                         out);
    else
        world.onRoomJoin(request(fw2d::MsgRoomJoin, 8, [&](fw2d::MessageWriter& w) { w.u16(6, room); }), out);
}

TEST(DemoWorld, TheListsFollowThePlayerIntoARoomAndOut)
{
    struct Case {
        const char* form;
        uint16_t version;
        bool make;
        uint16_t room;
        uint16_t listedBefore;
        uint16_t atTable;
        uint16_t leave;
    };
    const Case cases[] = {
        {"poker, joined", 0, false, 0, 2, 3, poker::MsgPokerLeave},
        {"poker, made", 0, true, 5, 0, 2, poker::MsgPokerLeave},
        {"Go-Stop, joined", DemoWorld::goStopClientVersion, false, 0, 2, 3, gostop::MsgGostopLeave},
        {"marble, joined", 200, false, 0, 2, 3, puzzle::MsgPuzzleLeave},
        {"marble, made", 200, true, 4, 0, 3, puzzle::MsgPuzzleLeave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        DemoWorld world;
        uint32_t now = 0;
        world.setClock([&] { return now; }, true);
        Collected out;
        logInToTheFirstChannel(world, c.version, out);
        out.sent.clear();
        takeASeat(world, c.version, c.make, c.room, out);
        ASSERT_TRUE(world.inRoom());
        if (c.make && c.version == 0) {
            ASSERT_EQ(out.count(fw2d::MsgRoomMade), 1u);
            EXPECT_EQ(out.last(fw2d::MsgRoomMade).u16(fw2d::RoomMadeLayout::room), c.room);
        }
        EXPECT_EQ(ownMoves(out), std::vector<uint8_t>{uint8_t(c.room)});
        ASSERT_EQ(out.count(fw2d::MsgRoomChanged), 1u);
        EXPECT_EQ(out.last(fw2d::MsgRoomChanged).u16(fw2d::RoomChangedLayout::room), c.room);
        EXPECT_EQ(out.last(fw2d::MsgRoomChanged).u16(fw2d::RoomChangedLayout::playerCount), c.atTable);
        EXPECT_EQ(world.lobbyUsers().front().room, c.room);

        out.sent.clear();
        world.onRoomMessage(RecordedMessage{c.leave, buildMessage(c.leave)}, out);
        ASSERT_FALSE(world.inRoom());
        EXPECT_EQ(ownMoves(out), std::vector<uint8_t>{fw2d::UserMovedLayout::waitingRoom});
        ASSERT_EQ(out.count(fw2d::MsgRoomChanged), 1u);
        EXPECT_EQ(out.last(fw2d::MsgRoomChanged).u16(fw2d::RoomChangedLayout::room), c.room);
        EXPECT_EQ(out.last(fw2d::MsgRoomChanged).u16(fw2d::RoomChangedLayout::playerCount), c.listedBefore);
        EXPECT_EQ(world.lobbyUsers().front().room, 0xFF);
    }
}

// The lists as a client keeps them: who is listed where, and how many
// players each room counts, updated by every list message that arrives;
// and the IDs of the players the room screen seats with the player (the
// games' room messages share their codes: the login's version tells them).
struct ClientLists {
    uint16_t version = 0;
    std::map<uint16_t, std::string> ids;
    std::map<uint16_t, uint8_t> rooms;  // user number -> room
    std::map<uint16_t, uint16_t> counts;  // room -> players
    std::set<std::string> atTable;
    // What a room screen shows of a seated user, by ID.
    struct Card {
        uint16_t level = 0, face = 0, hair = 0;
        uint64_t money = 0;
        uint32_t games = 0, wins = 0;  // the puzzle rooms only
    };
    std::map<std::string, Card> cards;
    std::map<uint16_t, uint8_t> classes;  // user number -> listed class
    std::map<uint16_t, uint8_t> levels;   // user number -> listed level
    void card(const fw2d::MessageReader& r, size_t id, size_t level, size_t face, size_t hair, size_t money,
              size_t games = 0, size_t wins = 0)
    {
        Card& c = cards[text(r, id)];
        c = {r.u16(level), r.u16(face), r.u16(hair), r.u64(money), games ? r.u32(games) : 0, wins ? r.u32(wins) : 0};
    }

    bool isGoStop() const { return version == DemoWorld::goStopClientVersion; }
    bool isPuzzle() const { return version != 0 && !isGoStop(); }
    static std::string text(const fw2d::MessageReader& r, size_t at)
    {
        char id[16] = {};
        r.text(at, 14, id, sizeof id);
        return id;
    }
    void apply(const std::vector<uint8_t>& m)
    {
        const fw2d::MessageReader r(m.data(), m.size());
        const uint16_t code = codeOf(m);
        if (code == fw2d::MsgLobbyUserList) {
            using L = fw2d::LobbyUserListLayout;
            for (uint16_t i = 0; i < r.u16(L::userCount); ++i) {
                const size_t at = L::users + i * L::entrySize;
                ids[r.u16(at + L::user)] = text(r, at + L::userId);
                rooms[r.u16(at + L::user)] = r.u8(at + L::room);
                classes[r.u16(at + L::user)] = r.u8(at + L::moneyClass);
                levels[r.u16(at + L::user)] = r.u8(at + L::level);
            }
        } else if (code == fw2d::MsgUserClassChanged) {
            classes[r.u16(fw2d::UserClassChangedLayout::user)] = r.u8(fw2d::UserClassChangedLayout::moneyClass);
        } else if (code == fw2d::MsgUserMoved) {
            rooms[r.u16(fw2d::UserMovedLayout::user)] = r.u8(fw2d::UserMovedLayout::room);
        } else if (code == fw2d::MsgRoomChanged) {
            counts[r.u16(fw2d::RoomChangedLayout::room)] = r.u16(fw2d::RoomChangedLayout::playerCount);
        } else if (version == 0 && code == poker::MsgPokerRoomEntered) {
            using L = poker::PokerRoomEnteredLayout;
            for (uint16_t i = 0; i + 1 < r.u16(L::playerCount); ++i) {
                const size_t e = L::entries + i * L::entrySize;
                atTable.insert(text(r, e + L::id));
                card(r, e + L::id, e + L::level, e + L::face, e + L::hair, e + L::money);
            }
        } else if (version == 0 && code == poker::MsgPokerPlayerEntered) {
            using L = poker::PokerPlayerEnteredLayout;
            atTable.insert(text(r, L::id));
            card(r, L::id, L::level, L::face, L::hair, L::money);
        } else if (isPuzzle() && code == puzzle::MsgPuzzleRoomEntered) {
            using L = puzzle::PuzzleRoomEnteredLayout;
            for (uint16_t i = 0; i + 1 < r.u16(L::playerCount); ++i) {
                const size_t e = L::entries + i * L::entrySize;
                atTable.insert(text(r, e + L::id));
                card(r, e + L::id, e + L::level, e + L::face, e + L::hair, e + L::money, e + L::games, e + L::wins);
            }
        } else if (isPuzzle() && code == puzzle::MsgPuzzlePlayerEntered) {
            using L = puzzle::PuzzlePlayerEnteredLayout;
            atTable.insert(text(r, L::id));
            card(r, L::id, L::level, L::face, L::hair, L::money, L::games, L::wins);
        } else if (isGoStop() && code == gostop::MsgGostopRoomEntered) {
            using L = gostop::GostopRoomEnteredLayout;
            using F = gostop::GostopPlayerFields;
            for (uint16_t i = 0; i + 1 < r.u16(L::playerCount); ++i) {
                const size_t p = L::entries + i * L::entrySize + L::player;
                atTable.insert(text(r, p + F::userId));
                card(r, p + F::userId, p + F::level, p + F::face, p + F::hair, p + F::money);
            }
        } else if (isGoStop() && code == gostop::MsgGostopPlayerEntered) {
            using F = gostop::GostopPlayerFields;
            const size_t p = gostop::GostopPlayerEnteredLayout::player;
            atTable.insert(text(r, p + F::userId));
            card(r, p + F::userId, p + F::level, p + F::face, p + F::hair, p + F::money);
        }
    }
    void apply(const Collected& out)
    {
        for (const auto& m : out.sent)
            apply(m);
    }
    uint16_t listedIn(uint8_t room) const
    {
        return static_cast<uint16_t>(
            std::count_if(rooms.begin(), rooms.end(), [&](const auto& u) { return u.second == room; }));
    }
    uint16_t numberOf(const std::string& id) const
    {
        for (const auto& [number, userId] : ids)
            if (userId == id)
                return number;
        return 0;
    }
    uint8_t roomOf(const std::string& id) const
    {
        for (const auto& [number, userId] : ids)
            if (userId == id)
                return rooms.at(number);
        return 0xFE;  // not listed at all
    }
};

// Every player the room screen seats with the person is listed in that
// room, and every room counts the users listed in it: while the person
// plays, and again after it left (the players it found stay, those who came
// in with it go back to the waiting room).
TEST(DemoWorld, TheListsPlaceEveryPlayerWhereTheTablesSeatThem)
{
    struct Case {
        const char* form;
        uint16_t version;
        bool make;
        uint16_t room;
        uint16_t leave;
    };
    const Case cases[] = {
        {"poker, room 0", 0, false, 0, poker::MsgPokerLeave},
        {"poker, room 4 of one", 0, false, 4, poker::MsgPokerLeave},
        {"poker, made", 0, true, 5, poker::MsgPokerLeave},
        {"Go-Stop, room 0", DemoWorld::goStopClientVersion, false, 0, gostop::MsgGostopLeave},
        {"Go-Stop, room 4 of one", DemoWorld::goStopClientVersion, false, 4, gostop::MsgGostopLeave},
        {"marble, room 0", 200, false, 0, puzzle::MsgPuzzleLeave},
        {"marble, room 5 of one with two bots", 200, false, 5, puzzle::MsgPuzzleLeave},
        {"marble, made", 200, true, 4, puzzle::MsgPuzzleLeave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        DemoWorld world;
        uint32_t now = 0;
        world.setClock([&] { return now; }, true);
        Collected out;
        logInToTheFirstChannel(world, c.version, out);
        ClientLists lists;
        lists.version = c.version;
        lists.apply(out);
        if (c.version == 0)
            for (uint16_t r = 0; r < world.rooms().size(); ++r)
                lists.counts[r] = world.rooms()[r].players;
        else if (c.version == DemoWorld::goStopClientVersion)
            for (uint16_t r = 0; r < world.goStopRooms().size(); ++r)
                lists.counts[r] = world.goStopRooms()[r].players;
        else
            for (uint16_t r = 0; r < world.puzzleRooms().size(); ++r)
                lists.counts[r] = world.puzzleRooms()[r].players;
        const auto agree = [&](const char* when) {
            for (const auto& [room, players] : lists.counts)
                EXPECT_EQ(players, lists.listedIn(static_cast<uint8_t>(room))) << when << ": room " << room;
        };
        agree("in the waiting room");

        out.sent.clear();
        takeASeat(world, c.version, c.make, c.room, out);
        ASSERT_TRUE(world.inRoom());
        // A few hands or games go by.
        for (int k = 0; k < 40; ++k) {
            now += 1000;
            world.onClock(out);
        }
        lists.apply(out);
        ASSERT_FALSE(lists.atTable.empty());
        EXPECT_EQ(lists.rooms.at(DemoWorld::ownUserNumber), c.room);
        for (const std::string& id : lists.atTable)
            EXPECT_EQ(lists.roomOf(id), c.room) << id << " plays at the table";
        agree("at the table");

        out.sent.clear();
        world.onRoomMessage(RecordedMessage{c.leave, buildMessage(c.leave)}, out);
        ASSERT_FALSE(world.inRoom());
        lists.apply(out);
        EXPECT_EQ(lists.rooms.at(DemoWorld::ownUserNumber), fw2d::UserMovedLayout::waitingRoom);
        agree("after the leave");
    }
}

// One record per user: the room screen seats each player with the level,
// face, money (and, in the puzzle rooms, the record) that the user
// information window shows and with the money of the class the list names;
// what the players win or lose at the table the window and the list say
// next, in every game.
TEST(DemoWorld, EveryTableSeatsTheUsersAsTheListsAndTheInformationWindowShowThem)
{
    struct Case {
        const char* form;
        uint16_t version;
        uint16_t leave;
        const fw2d::MoneyClassProfile& classes;
    };
    const Case cases[] = {
        {"poker", 0, poker::MsgPokerLeave, fw2d::pokerMoneyClasses()},
        {"Go-Stop", DemoWorld::goStopClientVersion, gostop::MsgGostopLeave, fw2d::goStopMoneyClasses()},
        {"marble", 200, puzzle::MsgPuzzleLeave, fw2d::puzzleMoneyClasses()},
        {"column", 230, puzzle::MsgPuzzleLeave, fw2d::puzzleMoneyClasses()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        DemoWorld world;
        uint32_t now = 0;
        world.setClock([&] { return now; }, true);
        Collected out;
        logInToTheFirstChannel(world, c.version, out);
        world.setPlaysPuzzle(true, DemoPuzzleTiming::unattended());
        world.setPlaysPoker(true, DemoTableTiming::quickAnswers());
        ClientLists lists;
        lists.version = c.version;
        takeASeat(world, c.version, false, 0, out);
        ASSERT_TRUE(world.inRoom());
        lists.apply(out);
        ASSERT_GE(lists.cards.size(), 1u);

        const auto informationOf = [&](uint16_t number) {
            Collected info;
            world.onUserInfoRequest(request(fw2d::MsgUserInfoRequest, fw2d::UserInfoRequestLayout::length,
                                            [&](fw2d::MessageWriter& w) {
                                                w.u16(fw2d::UserInfoRequestLayout::target, number);
                                            }),
                                    info);
            return info.sent.back();  // the reply, kept by the caller
        };
        using I = fw2d::UserInfoReplyFullLayout;
        std::map<std::string, uint64_t> seatedWith;
        for (const auto& [id, card] : lists.cards) {
            SCOPED_TRACE(id);
            const uint16_t number = lists.numberOf(id);
            ASSERT_NE(number, 0) << "seated but not listed";
            const std::vector<uint8_t> reply = informationOf(number);
            const fw2d::MessageReader info(reply.data(), reply.size());
            EXPECT_EQ(card.money, info.u64(I::money));
            EXPECT_EQ(fw2d::moneyClassOf(c.classes, card.money), lists.classes.at(number));
            EXPECT_EQ(card.level, lists.levels.at(number));
            EXPECT_EQ(card.face, info.u16(I::face));
            EXPECT_EQ(card.hair, info.u16(I::hair));
            if (lists.isPuzzle()) {
                EXPECT_EQ(card.games, info.u32(I::games));
                EXPECT_EQ(card.wins, info.u32(I::wins));
            }
            seatedWith[id] = card.money;
        }

        // Hands or games go by (the Go-Stop client acknowledges the deal and
        // each animation); the player leaves.
        for (int k = 0; k < 180; ++k) {
            now += 1000;
            world.onClock(out);
            const GostopWait wait = world.gostopTable().dealer().waiting();
            if (lists.isGoStop() && (wait == GostopWait::DealAck || wait == GostopWait::AnimationDone))
                for (uint16_t ack : {gostop::MsgGostopDealAck, gostop::MsgGostopAnimationDone})
                    world.onRoomMessage(RecordedMessage{ack, buildMessage(ack)}, out);
        }
        world.onRoomMessage(RecordedMessage{c.leave, buildMessage(c.leave)}, out);
        ASSERT_FALSE(world.inRoom());
        lists.apply(out);
        bool moved = false;
        for (const auto& [id, before] : seatedWith) {
            SCOPED_TRACE(id);
            const uint16_t number = lists.numberOf(id);
            const std::vector<uint8_t> reply = informationOf(number);
            const uint64_t money = fw2d::MessageReader(reply.data(), reply.size()).u64(I::money);
            moved = moved || money != before;
            EXPECT_EQ(fw2d::moneyClassOf(c.classes, money), lists.classes.at(number));
        }
        EXPECT_TRUE(moved) << "somebody won or lost at the table";
    }
}

TEST(DemoWorld, GoStopRoomRequestsAreAnsweredByTheRoomsState)
{
    struct Case {
        const char* what;
        RecordedMessage request;
        uint16_t result;
    };
    const std::vector<Case> cases = {
        {"full", joinRoom(3), fw2d::RoomEnterFull},
        {"secret", joinRoom(2), fw2d::RoomEnterRefused},
        {"free room: nobody to join", joinRoom(5), fw2d::RoomEnterRefused},
        {"past the list", joinRoom(15), fw2d::RoomEnterRefused},
        {"open with players", joinRoom(0), fw2d::RoomEntered},
        {"made without seats", RecordedMessage{fw2d::MsgRoomMake, golden::goStopRoomMakeDefaultTitle()},
         fw2d::RoomEntered},
    };
    for (const Case& c : cases) {
        GostopWorld g;
        g.out.sent.clear();
        if (c.request.code == fw2d::MsgRoomMake)
            g.world.onRoomMake(c.request, g.out);
        else
            g.world.onRoomJoin(c.request, g.out);
        ASSERT_FALSE(g.out.sent.empty()) << c.what;
        EXPECT_EQ(codeOf(g.out.sent[0]), fw2d::MsgRoomEnterResult) << c.what;
        EXPECT_EQ(fw2d::loadU16(g.out.sent[0].data() + 6), c.result) << c.what;
        const bool entered = c.result == fw2d::RoomEntered;
        EXPECT_EQ(g.world.inRoom(), entered) << c.what;
        EXPECT_EQ(g.codes().size() > 1 && g.codes()[1] == gostop::MsgGostopRoomEntered, entered) << c.what;
    }
}

TEST(DemoWorld, GoStopRoomCodesReachTheGoStopTableAndALeaveKeepsItsMoney)
{
    GostopWorld g;
    g.world.onRoomJoin(joinRoom(0), g.out);
    ASSERT_TRUE(g.world.inRoom());
    g.now = 60000;  // past the first deal's pause
    g.out.sent.clear();
    g.world.onClock(g.out);
    EXPECT_EQ(g.world.gostopTable().handsDealt(), 1);
    const std::vector<uint16_t> dealt = g.codes();
    EXPECT_NE(std::count(dealt.begin(), dealt.end(), gostop::MsgGostopNewDeal), 0);

    // 0x11 is the poker leave too; for this client it leaves the Go-Stop room.
    g.out.sent.clear();
    g.world.onRoomMessage(RecordedMessage{gostop::MsgGostopLeave, buildMessage(gostop::MsgGostopLeave)},
                          g.out);
    EXPECT_FALSE(g.world.inRoom());
    ASSERT_FALSE(g.out.sent.empty());
    EXPECT_EQ(g.codes().front(), gostop::MsgGostopPlayerLeft);
    EXPECT_EQ(g.world.playerMoney(), g.world.gostopTable().ownMoney());

    // Out of the room, further room messages are dropped.
    g.out.sent.clear();
    g.world.onRoomMessage(RecordedMessage{gostop::MsgGostopLeave, buildMessage(gostop::MsgGostopLeave)},
                          g.out);
    EXPECT_TRUE(g.out.sent.empty());
}

// A room line as the rooms send it; a text of odd length ends in the NUL
// that makes the total even.
RecordedMessage roomLine(uint16_t seat, const char* text)
{
    const uint16_t length = uint16_t(fw2d::chatSendLength(std::strlen(text)));
    return request(fw2d::MsgChatSend, length, [&](fw2d::MessageWriter& w) {
        w.u16(fw2d::ChatSendLayout::kind, fw2d::ChatSendRoom);
        w.u16(fw2d::ChatSendLayout::seat, seat);
        w.text(fw2d::ChatSendLayout::text, length - fw2d::ChatSendLayout::text, text);
    });
}

TEST(DemoWorld, RoomChatComesBackFromTheSendersSeatInEveryGame)
{
    struct Case {
        const char* game;
        uint16_t version;
        bool poker, puzzle;
        uint16_t seats;  // of the room made
    } cases[] = {
        {"poker", 0, true, false, 6},
        {"go-stop", DemoWorld::goStopClientVersion, true, false, 3},
        {"marble puzzle", 200, false, true, 4},
        {"column puzzle", 230, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        DemoWorld world;
        world.setPlaysPoker(c.poker);
        world.setPlaysPuzzle(c.puzzle);
        Collected out;
        logIn(world, c.version, "talker", out);
        world.onChannelEnter(enter(0, 0, 0), out);
        // In the waiting room a room line has no room to go to.
        out.sent.clear();
        world.onChatSend(roomLine(0, "early"), out);
        EXPECT_TRUE(out.sent.empty());

        world.onRoomMake(request(fw2d::MsgRoomMake, fw2d::RoomMakeLayout::length,
                                 [&](fw2d::MessageWriter& w) { w.u16(fw2d::RoomMakeLayout::seats, c.seats); }),
                         out);
        ASSERT_TRUE(world.inRoom());
        out.sent.clear();
        world.onChatSend(roomLine(0, "hi room"), out);
        ASSERT_EQ(out.sent.size(), 1u);
        const fw2d::MessageReader echo(out.sent[0].data(), out.sent[0].size());
        EXPECT_EQ(echo.code(), fw2d::MsgChatNotice);
        EXPECT_EQ(echo.u16(fw2d::ChatNoticeLayout::kind), fw2d::ChatNoticeRoom);
        EXPECT_EQ(echo.u16(fw2d::ChatNoticeLayout::sender), 0) << "the player's seat at every demo table";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.sent[0].data()) + fw2d::ChatNoticeLayout::text,
                              out.sent[0].size() - fw2d::ChatNoticeLayout::text),
                  "hi room");
    }
}

TEST(ScreenMessages, AcceptedRecordFieldsLandAtTheirOffsets)
{
    AcceptedPlayer p;
    p.userId = "abcdefghijklmnop";  // longer than the field: 13 bytes and the NUL
    p.money = 0x123456789AULL;
    p.guildName = "12345678";       // fills its field, no NUL
    p.eventResult = 4;
    std::vector<uint8_t> m = loginAccepted(p);
    using L = fw2d::LoginAcceptedLayout;
    ASSERT_EQ(m.size(), L::length);
    EXPECT_EQ(m[L::userId + 12], 'm');
    EXPECT_EQ(m[L::userId + 13], 0);
    EXPECT_EQ(fw2d::loadU32(m.data() + L::moneyLow), 0x3456789Au);
    EXPECT_EQ(fw2d::loadU32(m.data() + L::moneyHigh), 0x12u);
    EXPECT_EQ(m[L::guildName + 7], '8');
    EXPECT_EQ(fw2d::loadU16(m.data() + L::eventResult), 4);
}

} // namespace
} // namespace peer
