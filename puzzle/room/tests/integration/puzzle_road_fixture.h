#pragma once
// The road of the puzzle room's integration tests: a client of the chosen
// puzzle program on the headless driver (62 ms ticks, version 200 or 230)
// logs in to the fake game server, enters a channel and the waiting room,
// and asks for room 1, where the server's script takes over. The random
// numbers come from a script the test fills when it needs them (the
// seeding at start-up changes nothing).
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/puzzle_scripts.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/random/random.h"
#include "platform/window/window.h"
#include "shared2d/room/room_binding.h"
#include "puzzle/game/tests/scripted_random.h"
#include "puzzle/room/puzzle_room.h"
#include "puzzle/room/tests/integration/puzzle_game_plans.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace puzzle::testing {

inline fw2d::ClientProfile puzzleRoadProfile(const PuzzleVariant& variant)
{
    fw2d::ClientProfile p = fw2d::pokerBaseProfile();
    p.program = variant.program;
    p.clientVersion = variant.clientVersion;
    p.tick = fw2d::TickSettings{fw2d::TickSource::RearmedTimer, 1, 62};
    p.steps[p.states.login] = fw2d::loginScreenStep;
    p.steps[p.states.channel] = fw2d::channelScreenStep;
    p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
    const PuzzleVariant* v = &variant;
    p.steps[2] = [v] { return puzzleRoomStep(*v); };
    return p;
}

struct PuzzleRoadFixture : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    ScopedPuzzleRoomContext roomContext;
    shared2d::ScopedRoomCommonContext common;
    ScriptedRandom numbers;
    plat::ScopedRandom scopedNumbers{numbers};
    std::unique_ptr<fw2d::ClientDriver> d;
    const PuzzleVariant* variant = &beadfallVariant();
    // Codes the server lets pass unless its script waits for them.
    std::vector<uint16_t> hearOnly;

    // Login, channel and waiting room, then the request for room 1.
    void reachTheRoom(peer::Script script, fw2d::DriverOptions options = {})
    {
        d = std::make_unique<fw2d::ClientDriver>(puzzleRoadProfile(*variant), std::move(options));
        peer::GameServer& s = d->server();
        for (uint16_t code : {fw2d::MsgKeepAlive, fw2d::MsgClientStamp, fw2d::MsgWhisperAcceptSet,
                              fw2d::MsgInviteAcceptSet, fw2d::MsgDisconnect})
            s.ignore(code);
        for (uint16_t code : hearOnly)
            s.ignore(code);
        s.handle(fw2d::MsgLoginRequest, [](const peer::RecordedMessage&, peer::Replies& out) {
            peer::AcceptedPlayer p;
            p.userId = "tester";
            p.money = 100000;
            out.send(peer::loginAccepted(p));
            out.send(peer::channelList({{0, 1, 2, 30}}, {3, 4}));
        });
        s.handle(fw2d::MsgChannelEnter, [](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelEnterResult(fw2d::ChannelEntered));
            out.send(peer::roomList({{6, 2, 0, "open"}}));
            out.send(peer::lobbyUserList({{1, "tester", 3, 0xFF, 4, 1, 1, 100, 100}}));
        });
        s.setScript(std::move(script));
        // The waiting room takes the player into the puzzle room (state 2) whatever the room.
        fw2d::lobbyContext().links.roomState = [](uint16_t) { return 2u; };
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u && d->popupPage() == fw2d::ChannelPageNone; }));
        d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == 5u && fw2d::appResources().channelUserList.usedRows == 1;
        }));
        fw2d::sendRoomJoin(0);
    }
    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->server().failure(), "");
        }
        d.reset();
    }

    static PuzzleRoom* room() { return puzzleRoomContext().room; }
    static PuzzleSeat& seat(int s) { return puzzleRoomContext().room->seats[s]; }
};

// A client of the plan's program in the room with seats 2 and 4 taken, the
// server's script given; the master's start and the plan's moves.
class PuzzlePlanGame : public PuzzleRoadFixture, public ::testing::WithParamInterface<GamePlan (*)()> {
protected:
    GamePlan plan;

    void SetUp() override
    {
        plan = GetParam()();
        variant = plan.variant;
    }
    void enterWithTwoOthers(peer::Script script)
    {
        reachTheRoom(std::move(script));
        ASSERT_TRUE(d->tickUntil([&] { return room() && room()->playerCount == 3u; }))
            << "state " << d->screenState() << ", boxes " << d->boxes().size() << ", page " << d->popupPage()
            << ", server: " << d->server().failure();
        EXPECT_EQ(room()->ownSeat, 0);
    }
    void startAndPlay() { startAndPlayPlan(*d, plan, numbers); }
};

} // namespace puzzle::testing
