#pragma once
// The road of the rooms' integration tests: the poker client on the
// headless driver logs in to the fake game server, enters a channel and the
// waiting room, and joins room 1 (six seats unless the test picks five),
// where the server's script takes over.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/poker_scripts.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/window/window.h"
#include "poker/room/poker_room.h"
#include "poker/room/poker_room_screen.h"
#include "shared2d/room/room_functions.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <memory>

namespace poker {

inline fw2d::ClientProfile roomProfile()
{
    fw2d::ClientProfile p = fw2d::pokerBaseProfile();
    p.steps[p.states.login] = fw2d::loginScreenStep;
    p.steps[p.states.channel] = fw2d::channelScreenStep;
    p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
    p.steps[sixSeatConfig().screenState] = pokerSixSeatRoomStep;
    p.steps[fiveSeatConfig().screenState] = pokerFiveSeatRoomStep;
    return p;
}

struct RoomRoadFixture : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    ScopedPokerRoomContext roomContext;
    shared2d::ScopedRoomCommonContext common;
    std::unique_ptr<fw2d::ClientDriver> d;
    const peer::PokerHandPlan& plan = peer::sixSeatHandPlan();
    // The room the player joins; a five-seat test sets it before the road.
    const PokerRoomConfig* roomConfig = &sixSeatConfig();

    // Login, channel and waiting room, then the join of the six-seat room 1.
    void reachTheRoom(peer::Script script, fw2d::DriverOptions options = {})
    {
        d = std::make_unique<fw2d::ClientDriver>(roomProfile(), std::move(options));
        peer::GameServer& s = d->server();
        for (uint16_t code : {fw2d::MsgKeepAlive, fw2d::MsgClientStamp, fw2d::MsgWhisperAcceptSet,
                              fw2d::MsgInviteAcceptSet, fw2d::MsgDisconnect})
            s.ignore(code);
        uint64_t money = plan.ownMoney;
        s.handle(fw2d::MsgLoginRequest, [money](const peer::RecordedMessage&, peer::Replies& out) {
            peer::AcceptedPlayer p;
            p.userId = "tester";
            p.money = money;
            out.send(peer::loginAccepted(p));
            out.send(peer::channelList({{0, 1, 2, 30}}, {3, 4}));
        });
        const uint8_t capacity = uint8_t(roomConfig->seatCount);
        s.handle(fw2d::MsgChannelEnter, [capacity](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelEnterResult(fw2d::ChannelEntered));
            out.send(peer::roomList({{capacity, 2, 0, "open"}}));
            out.send(peer::lobbyUserList({{1, "tester", 3, 0xFF, 4, 1, 1, 100, 100}}));
        });
        s.setScript(std::move(script));
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u && d->popupPage() == fw2d::ChannelPageNone; }));
        d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == 5u && fw2d::appResources().channelUserList.usedRows == 1;
        }));
        // The player asks for room 1.
        fw2d::lobbyContext().screen->roomType =
            roomConfig->seatCount == 6 ? fw2d::RoomTypeSixSeats : fw2d::RoomTypeFiveSeats;
        fw2d::sendRoomJoin(0);
    }
    // As reachTheRoom, until the room runs with its three players.
    void start(peer::Script script)
    {
        reachTheRoom(std::move(script));
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(d->tickUntil(
            [&] { return d->screenState() == roomConfig->screenState && room() && room()->playerCount == 3; }));
    }
    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->server().failure(), "");
        }
        d.reset();
    }

    static PokerRoom* room() { return pokerRoomContext().room; }
};

} // namespace poker
