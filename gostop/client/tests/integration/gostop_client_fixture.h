#pragma once
// The Go-Stop program's screens against a scripted fake game server (see
// testsupport/driver/screens_fixture.h), with Go-Stop room lists.
#include "gostop/client/gostop_profile.h"
#include "gostop/screens/gostop_screens.h"
#include "peers/gameserver/variant_lobby_messages.h"
#include "testsupport/driver/screens_fixture.h"

#include <vector>

namespace gostop::testing {

// The Go-Stop states.
constexpr uint32_t loginState = 1;
constexpr uint32_t channelState = 3;
constexpr uint32_t lobbyState = 4;
constexpr uint32_t quitState = 5;

// Room 0 open (2 players), 1 free, 2 secret (1 player), 3 full (3 players).
inline std::vector<peer::GoStopRoomEntry> defaultRooms()
{
    return {{2, 0, "open"}, {0, 0, ""}, {1, 1, "secret"}, {3, 0, "full"}};
}

// The cells of the three-column room list from (16, 90).
inline int roomLeft(int slot) { return 16 + 171 * (slot % 3); }
inline int roomTop(int slot) { return 90 + 64 * (slot / 3); }

struct GostopClientTest : fw2d::testing::ScreensFixture {
    GostopClientTest()
    {
        profile = &goStopProfile();
        roomListMessage = peer::goStopRoomList(defaultRooms());
        lockStep = true;
    }
    void makeClient() { ScreensFixture::makeClient(*profile); }
};

} // namespace gostop::testing
