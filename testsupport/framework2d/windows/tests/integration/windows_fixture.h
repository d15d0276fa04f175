/*
 * Starts a client against an in-process server double and waits in SetUp until the channel screen
 * is built and its list has arrived. Tests then fill the user and room lists directly through the
 * shared app resources, act on the windows, and check either the messages the server recorded or
 * the last line of a text pane. The message count taken at the end of SetUp separates the login
 * traffic from what a test causes.
 */
#pragma once
// A whole client with the secondary windows, logged in and on the channel
// screen against the fake game server, with a small channel user list and
// room list that the tests fill.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/say_window.h"
#include "framework2d/windows/secondary_windows.h"
#include "framework2d/windows/user_actions.h"
#include "framework2d/windows/user_info_window.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fw2d::testing {

inline ClientProfile windowsProfile()
{
    ClientProfile p = pokerBaseProfile();
    p.steps[p.states.login] = loginScreenStep;
    p.steps[p.states.channel] = channelScreenStep;
    // The lobby state does nothing but return 1, so a test that reaches it never runs the real
    // lobby step.
    p.steps[p.states.lobby] = [] { return 1; };
    useSecondaryWindows(p);
    return p;
}

struct User {
    const char* id;
    int32_t number;
    int32_t level;
    const char* placeUtf8;  // "대기실" or "%d 번방"
};

// The scoped contexts are declared before the driver, so the client is destroyed first, while they
// still exist.
struct WindowsTest : ::testing::Test {
    ScopedLoginContext login;
    ScopedChannelContext channel;
    ScopedLobbyContext lobby;
    ScopedWindowLinks links;
    std::unique_ptr<ClientDriver> d;

    void SetUp() override
    {
        d = std::make_unique<ClientDriver>(windowsProfile());
        d->server().ignore(MsgKeepAlive);
        d->server().ignore(MsgClientStamp);
        d->server().handle(MsgLoginRequest, [](const peer::RecordedMessage&, peer::Replies& out) {
            peer::AcceptedPlayer me;
            me.userId = "tester";
            out.send(peer::loginAccepted(me));
            out.send(peer::channelList({{0, 1, 1, 30}}, {3}));
        });
        // Every find is answered: in the first channel group, sub-channel 2-3, no room.
        d->server().handle(MsgFindUser, [](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::findUserReply(0, 1, 2, 0xFFFF));
        });
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        // Built (which closes the 1:1 window) and the list received.
        ASSERT_TRUE(d->tickUntil([&] {
            return d->screenState() == 4u && screenSubStates().channel == 1 && d->popupPage() != ChannelPageReceiving;
        }));
        ASSERT_NE(userInfoRecord(), nullptr);
        // Messages up to here belong to logging in; sent() starts reading at this index.
        baseline = d->server().received().size();
    }
    size_t baseline = 0;

    // Rows are numbered from 0 on each call, whatever the list already holds. Only the place is
    // converted to CP949; the id goes in as it is, so keep it ASCII.
    void addUsers(const std::vector<User>& users)
    {
        ListView& list = appResources().channelUserList;
        for (size_t i = 0; i < users.size(); ++i) {
            int32_t row = static_cast<int32_t>(i);
            listViewAddRow(list, row);
            listViewSetText(list, UserListId, row, users[i].id);
            listViewSetInt(list, UserListNumber, row, users[i].number);
            listViewSetInt(list, UserListLevel, row, users[i].level);
            listViewSetText(list, UserListPlace, row, plat::cp949(users[i].placeUtf8).c_str());
        }
    }
    void select(int32_t row) { appResources().channelUserList.selected = row; }
    void roomPlayers(int32_t slot, int32_t players) { roomListSetUsed(appResources().roomList, slot, players); }

    // The messages of a code the server has seen so far (after pumping).
    std::vector<std::vector<uint8_t>> sent(uint16_t code)
    {
        // Ticking first lets messages still under way reach the server, so each call also moves
        // the client on.
        d->tick(3);
        std::vector<std::vector<uint8_t>> out;
        std::vector<peer::RecordedMessage> all = d->server().received();
        for (size_t i = baseline; i < all.size(); ++i)
            if (all[i].code == code)
                out.push_back(all[i].bytes);
        return out;
    }
    // Gives up quietly at the limit of 60 and returns what there is, so callers must check the
    // size. The final sent() ticks again and may return more than n.
    std::vector<std::vector<uint8_t>> sentEventually(uint16_t code, size_t n = 1)
    {
        d->tickUntil([&] { return sent(code).size() >= n; }, 60);
        return sent(code);
    }
    static std::string lastLine(const TextView& view)
    {
        if (view.lineCount == 0)
            return {};
        // The slots form a ring and end is the one after the newest line. Adding the capacity
        // keeps the index from going negative: with end 0 and capacity 100 it gives slot 99.
        int32_t slot = (view.end + view.capacity - 1) % view.capacity;
        // A long line spans slots; notices here fit one.
        const char* text = textViewSlotText(view, slot);
        return text ? plat::cp949ToUtf8(text) : std::string();
    }
    std::string lobbyChatLast() const { return lastLine(appResources().lobbyChat); }
    std::string sayPaneLast() const { return lastLine(sayWindow()->pane); }
};

} // namespace fw2d::testing
