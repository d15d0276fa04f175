// The fake server writes the Go-Stop and puzzle waiting-room messages and
// reads the Go-Stop make-room request as their tables lay them out.
#include "peers/gameserver/tests/variant_lobby_golden.h"
#include "peers/gameserver/variant_lobby_messages.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

namespace peer {
namespace {

TEST(VariantLobbyMessages, TheServerWritesTheGoldenMessages)
{
    EXPECT_EQ(goStopRoomList({{0, 0, ""}, {2, 1, "abc"}}), golden::goStopRoomList());
    EXPECT_EQ(goStopRoomMade(7, 1, "made"), golden::goStopRoomMade());
    EXPECT_EQ(puzzleRoomList({{4, 0, 0, 0, 0, ""}, {6, 2, 0, 1, 0, "p"}}), golden::puzzleRoomList());
    EXPECT_EQ(roomExtraFlag(2, 3, 1), golden::roomExtraFlag2());
}

TEST(VariantLobbyMessages, TheServerReadsTheGoStopMakeRequest)
{
    RecordedMessage m;
    m.bytes = golden::goStopRoomMakeDefaultTitle();
    m.code = 0x25;
    RoomMakeSeen seen = readRoomMakeFixedSeats(m);
    EXPECT_EQ(seen.room, 4);
    EXPECT_EQ(seen.seats, 0);
    EXPECT_EQ(seen.title, plat::cp949("매너게임 한판!"));
    EXPECT_EQ(seen.password, "");
}

} // namespace
} // namespace peer
