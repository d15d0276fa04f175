#pragma once
// The screens of a whole client against a scripted fake game server, for
// the tests of the clients that vary the framework's screens: the client's
// real profile on the headless driver, fresh screen contexts and window
// links, input as clicks at the screens' own places and keys. The server
// logs the player in, offers the channel list it is given and fills the
// waiting room with the room list and users it is given; what it answers to
// the room requests and the chat, and anything it sends unasked, the test
// queues.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/queued_replies.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace fw2d::testing {

// The player (user 1), a waiting user and one in room 1 (index 0).
inline std::vector<peer::LobbyUser> screensTestUsers()
{
    return {{1, "tester", 3, 0xFF, 4, 1, 1, 100, 100},
            {2, "alpha", 2, 0xFF, 2, 1, 1, 100, 100},
            {3, "bravo", 5, 0, 3, 2, 2, 100, 100}};
}

struct ScreensFixture : ::testing::Test {
    ScopedLoginContext login;
    ScopedChannelContext channel;
    ScopedLobbyContext lobby;
    ScopedWindowLinks windowLinks;
    std::unique_ptr<ClientDriver> d;
    std::shared_ptr<peer::QueuedReplies> queued = std::make_shared<peer::QueuedReplies>();
    peer::AcceptedPlayer player;
    // What the server sends after the login and on entering the sub-channel;
    // the client's fixture sets the room list in its own form.
    std::vector<uint8_t> channelListMessage = peer::channelList({{0, 1, 2, 30}}, {3, 4});
    std::vector<uint8_t> roomListMessage;
    const ClientProfile* profile = nullptr;
    // The client and the server in lock step on the test clock (DriverOptions::lockStep).
    bool lockStep = false;

    ScreensFixture() { player.userId = "tester"; }

    // The server's answers; the login, the room requests, the chat and the
    // find answer with what the test queued for them.
    void makeClient(const ClientProfile& clientProfile)
    {
        DriverOptions options;
        options.lockStep = lockStep;
        d = std::make_unique<ClientDriver>(clientProfile, std::move(options));
        peer::GameServer& s = d->server();
        for (uint16_t code : {MsgClientStamp, MsgWhisperAcceptSet, MsgInviteAcceptSet, MsgDisconnect, MsgInvite,
                              MsgExpelVoteRequest})
            s.ignore(code);
        for (uint16_t code : {MsgLoginRequest, MsgRoomJoin, MsgSecretRoomJoin, MsgRoomMake, MsgInvitationAccept,
                              MsgChatSend, MsgUserInfoRequest, MsgFindUser})
            peer::QueuedReplies::answer(s, queued, code);
        s.handle(MsgChannelEnter, [rooms = roomListMessage](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelEnterResult(ChannelEntered));
            out.send(rooms);
            out.send(peer::lobbyUserList(screensTestUsers()));
        });
        s.handle(MsgLobbyLeave, [list = channelListMessage](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(list);
        });
    }
    void acceptLogin()
    {
        queued->push(MsgLoginRequest, peer::loginAccepted(player));
        queued->push(MsgLoginRequest, channelListMessage);
    }
    void startClient()
    {
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        d->bringMainWindowToFront();
    }
    // Logs in, enters the first sub-channel and waits for the lists.
    void enterWaitingRoom()
    {
        if (!d)
            makeClient(*profile);
        acceptLogin();
        startClient();
        const ScreenNumbers& n = profile->states;
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == n.channel && d->popupPage() == ChannelPageNone; }));
        d->click(ChannelGeometry::enterLeft + 5, ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == n.lobby && d->popupPage() == LobbyPageNone &&
                   appResources().channelUserList.usedRows == int(screensTestUsers().size());
        }));
    }

    static RoomList& rooms() { return appResources().roomList; }
    static LobbyScreen& screen() { return *lobbyContext().screen; }
    std::vector<peer::RecordedMessage> sent(uint16_t code) const
    {
        return d->server().received(code);
    }
    bool serverSaw(uint16_t code, size_t n)
    {
        return tickUntilReceived(*d, code, n);
    }
    // The server sends a message unasked (as the answer to a chat line the
    // test sends) and the client takes it in.
    void serverSends(std::vector<uint8_t> m)
    {
        queued->push(MsgChatSend, std::move(m));
        const size_t lines = sent(MsgChatSend).size();
        sendChatLine(ChatSendLobby, 0, "x");
        ASSERT_TRUE(serverSaw(MsgChatSend, lines + 1));
        d->tick(3);
    }
    // The first button of the page shown.
    void pressYes()
    {
        const PopupPage* page = popupFindPage(mainPopup(), mainPopup().currentKey);
        ASSERT_NE(page, nullptr);
        d->click((page->buttonA.left + page->buttonA.right) / 2, (page->buttonA.top + page->buttonA.bottom) / 2);
    }
    // A click in a secondary window.
    static void clickIn(plat::HWND window, int x, int y)
    {
        plat::sendMessage(window, plat::WM_LBUTTONDOWN, 1, plat::makeLParam(x, y));
        plat::sendMessage(window, plat::WM_LBUTTONUP, 0, plat::makeLParam(x, y));
    }
};

} // namespace fw2d::testing
