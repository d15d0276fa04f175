#pragma once
// A puzzle program's screens against a scripted fake game server: the real
// profile of either game on the headless driver, input as clicks at the
// screens' own places and keys. The server logs the player in, offers one
// channel and fills the waiting room with a puzzle room list; what it
// answers to the room requests, and anything else it sends, the test
// decides.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/driver/client_driver.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/screen_messages.h"
#include "peers/gameserver/variant_lobby_messages.h"
#include "platform/window/window.h"
#include "puzzle/client/puzzle_profile.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace puzzle::testing {

// The puzzle states.
constexpr uint32_t loginState = 1;
constexpr uint32_t channelState = 4;
constexpr uint32_t lobbyState = 5;
constexpr uint32_t quitState = 6;
constexpr uint32_t closeState = 7;

// Room 0 for 4 with 2 players, 1 free, 2 secret for 2 with 1 player, 3 full (6 of 6).
inline std::vector<peer::PuzzleRoomEntry> defaultRooms()
{
    return {{4, 2, 0, 0, 1, "two of four"}, {6, 0, 0, 0, 0, ""}, {2, 1, 1, 1, 1, "secret"}, {6, 6, 0, 0, 0, "full"}};
}
// The player (user 1), a waiting user and one in room 1 (index 0).
inline std::vector<peer::LobbyUser> defaultUsers()
{
    return {{1, "tester", 3, 0xFF, 4, 1, 1, 100, 100},
            {2, "alpha", 2, 0xFF, 2, 1, 1, 100, 100},
            {3, "bravo", 5, 0, 3, 2, 2, 100, 100}};
}

// The cells of the two-column room list from (11, 90).
inline int roomLeft(int slot) { return 11 + 257 * (slot % 2); }
inline int roomTop(int slot) { return 90 + 64 * (slot / 2); }

struct QueuedReplies {
    std::mutex mutex;
    std::map<uint16_t, std::vector<std::vector<uint8_t>>> next;
    void push(uint16_t code, std::vector<uint8_t> m)
    {
        std::lock_guard lock(mutex);
        next[code].push_back(std::move(m));
    }
    void sendFor(uint16_t code, peer::Replies& out)
    {
        std::vector<std::vector<uint8_t>> due;
        {
            std::lock_guard lock(mutex);
            due.swap(next[code]);
        }
        for (const auto& m : due)
            out.send(m);
    }
};

struct PuzzleClientTest : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    fw2d::ScopedWindowLinks windowLinks;
    std::unique_ptr<fw2d::ClientDriver> d;
    std::shared_ptr<QueuedReplies> queued = std::make_shared<QueuedReplies>();
    peer::AcceptedPlayer player;
    std::vector<uint8_t> roomListMessage = peer::puzzleRoomList(defaultRooms());

    PuzzleClientTest() { player.userId = "tester"; }

    void makeClient(const fw2d::ClientProfile& profile = beadfallProfile())
    {
        d = std::make_unique<fw2d::ClientDriver>(profile);
        peer::GameServer& s = d->server();
        for (uint16_t code : {fw2d::MsgClientStamp, fw2d::MsgWhisperAcceptSet, fw2d::MsgInviteAcceptSet,
                              fw2d::MsgDisconnect, fw2d::MsgInvite, fw2d::MsgExpelVoteRequest})
            s.ignore(code);
        auto q = queued;
        for (uint16_t code : {fw2d::MsgLoginRequest, fw2d::MsgRoomJoin, fw2d::MsgSecretRoomJoin, fw2d::MsgRoomMake,
                              fw2d::MsgInvitationAccept, fw2d::MsgChatSend, fw2d::MsgFindUser})
            s.handle(code, [q, code](const peer::RecordedMessage&, peer::Replies& out) { q->sendFor(code, out); });
        s.handle(fw2d::MsgChannelEnter, [rooms = roomListMessage](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelEnterResult(fw2d::ChannelEntered));
            out.send(rooms);
            out.send(peer::lobbyUserList(defaultUsers()));
        });
        s.handle(fw2d::MsgLobbyLeave, [](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::channelList({{3, 1, 2, 30}}, {3, 4}));
        });
    }
    void acceptLogin()
    {
        queued->push(fw2d::MsgLoginRequest, peer::loginAccepted(player));
        queued->push(fw2d::MsgLoginRequest, peer::channelList({{3, 1, 2, 30}}, {3, 4}));
    }
    void startClient()
    {
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        d->bringMainWindowToFront();
    }
    void enterWaitingRoom()
    {
        if (!d)
            makeClient();
        acceptLogin();
        startClient();
        ASSERT_TRUE(d->tickUntil(
            [&] { return d->screenState() == channelState && d->popupPage() == fw2d::ChannelPageNone; }));
        d->click(fw2d::ChannelGeometry::enterLeft + 5, fw2d::ChannelGeometry::enterTop + 5);
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == lobbyState && d->popupPage() == fw2d::LobbyPageNone &&
                   fw2d::appResources().channelUserList.usedRows == int(defaultUsers().size());
        }));
    }

    static fw2d::RoomList& rooms() { return fw2d::appResources().roomList; }
    static fw2d::LobbyScreen& screen() { return *fw2d::lobbyContext().screen; }
    std::vector<peer::RecordedMessage> sent(uint16_t code) const
    {
        std::vector<peer::RecordedMessage> out;
        for (const auto& m : d->server().received())
            if (m.code == code)
                out.push_back(m);
        return out;
    }
    bool serverSaw(uint16_t code, size_t n)
    {
        return d->tickUntil([&] { return sent(code).size() >= n; }, 100);
    }
    // The server sends a message unasked and the client takes it in.
    void serverSends(std::vector<uint8_t> m)
    {
        queued->push(fw2d::MsgChatSend, std::move(m));
        const size_t lines = sent(fw2d::MsgChatSend).size();
        fw2d::sendChatLine(fw2d::ChatSendLobby, 0, "x");
        ASSERT_TRUE(serverSaw(fw2d::MsgChatSend, lines + 1));
        d->tick(3);
    }
    void pressYes()
    {
        const fw2d::PopupPage* page = fw2d::popupFindPage(fw2d::mainPopup(), fw2d::mainPopup().currentKey);
        ASSERT_NE(page, nullptr);
        d->click((page->buttonA.left + page->buttonA.right) / 2, (page->buttonA.top + page->buttonA.bottom) / 2);
    }
    static void clickIn(plat::HWND window, int x, int y)
    {
        plat::sendMessage(window, plat::WM_LBUTTONDOWN, 1, plat::makeLParam(x, y));
        plat::sendMessage(window, plat::WM_LBUTTONUP, 0, plat::makeLParam(x, y));
    }
};

} // namespace puzzle::testing
