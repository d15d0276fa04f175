#pragma once
// A puzzle program's screens against a scripted fake game server (see
// testsupport/driver/screens_fixture.h), with puzzle room lists; the marble
// client unless a test makes the other.
#include "peers/gameserver/variant_lobby_messages.h"
#include "shared2d/room/room_binding.h"
#include "puzzle/client/puzzle_profile.h"
#include "puzzle/room/puzzle_room_context.h"
#include "testsupport/driver/screens_fixture.h"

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

// The cells of the two-column room list from (11, 90).
inline int roomLeft(int slot) { return 11 + 257 * (slot % 2); }
inline int roomTop(int slot) { return 90 + 64 * (slot / 2); }

struct PuzzleClientTest : fw2d::testing::ScreensFixture {
    // A room joined in a test runs in state 2 on fresh room records.
    ScopedPuzzleRoomContext roomContext;
    shared2d::ScopedRoomCommonContext common;

    PuzzleClientTest()
    {
        profile = &beadfallProfile();
        roomListMessage = peer::puzzleRoomList(defaultRooms());
        // Channel group 3, which the puzzle clients call "영웅방".
        channelListMessage = peer::channelList({{3, 1, 2, 30}}, {3, 4});
    }
    void makeClient(const fw2d::ClientProfile& game) { ScreensFixture::makeClient(game); }
    void makeClient() { ScreensFixture::makeClient(*profile); }
};

} // namespace puzzle::testing
