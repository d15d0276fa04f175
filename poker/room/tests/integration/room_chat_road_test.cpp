// The chat line and the capture of the six-seat room through the real
// window: Enter opens the chat EDIT, the typed text goes out as a room line
// with the own seat on the second Enter, F5 asks where to save the picture.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/capture/capture_screen.h"
#include "framework2d/driver/client_driver.h"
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
#include "platform/window/save_dialog.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "poker/room/poker_room.h"
#include "poker/room/poker_room_screen.h"
#include "poker/roomcommon/room_functions.h"

#include <gtest/gtest.h>

#include <memory>

namespace poker {
namespace {

fw2d::ClientProfile roomProfile()
{
    fw2d::ClientProfile p = fw2d::pokerBaseProfile();
    p.steps[p.states.login] = fw2d::loginScreenStep;
    p.steps[p.states.channel] = fw2d::channelScreenStep;
    p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
    p.steps[2] = pokerSixSeatRoomStep;
    return p;
}

struct RoomChatRoadTest : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    ScopedPokerRoomContext roomContext;
    ScopedRoomCommonContext common;
    std::unique_ptr<fw2d::ClientDriver> d;
    const peer::PokerHandPlan& plan = peer::sixSeatHandPlan();

    void start(peer::Script script)
    {
        d = std::make_unique<fw2d::ClientDriver>(roomProfile());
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
        s.handle(fw2d::MsgChannelEnter, [](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelEnterResult(fw2d::ChannelEntered));
            out.send(peer::roomList({{6, 2, 0, "open"}}));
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
        // The player asks for the six-seat room 1.
        fw2d::lobbyContext().screen->roomType = fw2d::RoomTypeSixSeats;
        fw2d::sendRoomJoin(0);
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 2u && room() && room()->playerCount == 3; }));
    }
    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->server().failure(), "");
        }
        d.reset();
    }

    static PokerRoom* room() { return pokerRoomContext().room; }
    const peer::RecordedMessage* lastOf(uint16_t code) const
    {
        const peer::RecordedMessage* found = nullptr;
        for (const auto& m : d->server().received())
            if (m.code == code)
                found = &m;
        return found;
    }
};

TEST_F(RoomChatRoadTest, EnterOpensTheChatLineAndSendsTheTypedText)
{
    start(peer::pokerWholeHandScript(plan));
    d->server().ignore(fw2d::MsgChatSend);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == uint32_t(PokerPageNone); }));
    d->keyDown(plat::VK_RETURN);
    d->tick();
    EXPECT_EQ(room()->chatting, 1);
    fw2d::editSetText(room()->chatEdit, "hello");
    d->keyDown(plat::VK_RETURN);
    ASSERT_TRUE(d->tickUntil([&] { return lastOf(fw2d::MsgChatSend) != nullptr; }));
    const peer::RecordedMessage& m = *lastOf(fw2d::MsgChatSend);
    // 10 + 5 is odd: one NUL makes the length even.
    ASSERT_EQ(m.bytes.size(), 16u);
    EXPECT_EQ(std::string(m.bytes.begin() + 10, m.bytes.end()), std::string("hello\0", 6));
    EXPECT_EQ(room()->chatting, 0);
    EXPECT_EQ(room()->chatInput[0], '\0');
}

TEST_F(RoomChatRoadTest, F5AsksWhereToSaveTheRoomsPicture)
{
    plat::SaveDialogRecorder dialog;
    start(peer::pokerWholeHandScript(plan));
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == uint32_t(PokerPageNone); }));
    d->keyDown(fw2d::vkF5);
    d->tick();
    EXPECT_EQ(dialog.requests().size(), 1u);
    EXPECT_EQ(fw2d::captureState().busy, 0);
}

} // namespace
} // namespace poker
