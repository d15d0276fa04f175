#pragma once
// A fresh puzzle room (the marble client's unless the test picks the column
// client's) on a fresh shell without a window: the records from a pool, the
// chat pane, the popup pages, a connection over an in-memory channel, the
// local player, the test clock. Messages are delivered as the server sends
// them; what the room sends is read back unscrambled. The game sprite set
// holds as many frames as the program's file (small blocks), and the tests
// run in a folder of their own, so a frame asked for beyond the set shows as
// a sprite debug file there.
#include "framework2d/gfx/display.h"
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "peers/gameserver/client_stream.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/random/random.h"
#include "platform/surface/text.h"
#include "platform/time/clock.h"
#include "shared2d/room/room_binding.h"
#include "puzzle/game/tests/scripted_random.h"
#include "puzzle/room/puzzle_room.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace puzzle::testing {

struct SentMessage : peer::RecordedMessage {
    uint16_t value() const { return bytes.size() >= 8 ? uint16_t(bytes[6] | bytes[7] << 8) : 0xFFFF; }
};

class RoomTest : public ::testing::Test {
protected:
    fw2d::ScopedShell shell;
    fw2d::ScopedDisplay display;
    fw2d::ScopedPlayerContext player;
    ScopedPuzzleRoomContext context;
    shared2d::ScopedRoomCommonContext common;
    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    ScriptedRandom numbers;
    plat::ScopedRandom scopedRandom{numbers};
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool{};
    fw2d::MemoryChannel peer;
    plat::HFONT font = nullptr;
    // A test of the column client sets this in its constructor.
    const PuzzleVariant* variant = &beadfallVariant();
    std::filesystem::path folder;
    std::filesystem::path earlierFolder;

    void SetUp() override;
    void TearDown() override;
    // A fresh room again within one test (tables of cases).
    void restart()
    {
        TearDown();
        SetUp();
    }

    PuzzleRoom& room() { return *context->room; }
    PuzzleSeat& seat(int s) { return room().seats[s]; }
    PuzzleGame& game() { return context->game; }
    fw2d::PlayerRecord& me() { return *fw2d::playerRecord(); }
    fw2d::Popup& popup() { return shell->resources.popup; }

    // Bytes as the server sends them, received and left in the buffer.
    void deliver(const std::vector<uint8_t>& plain);
    // The room's message loop once.
    void loop() { puzzleRoomMessages(); }
    void receive(const std::vector<uint8_t>& plain)
    {
        deliver(plain);
        loop();
    }
    // The room as the server's entry leaves it: the own seat 0 (master),
    // others at the seats given, no game.
    void enter(std::initializer_list<uint16_t> others, uint16_t ownSeat = 0);
    // A game started on that room (the server's start message).
    void startGame();

    // Everything the room sent, unscrambled and split.
    std::vector<SentMessage> sent() const;
    std::vector<uint16_t> sentCodes() const;
    void forgetSent() { sentBefore_ = peer.sent().size(); }
    // Sends what the rules queued (the tick's flush).
    void flushQueued();

    // The lines of the room's chat, oldest first (CP949), and whether any
    // holds the text.
    std::vector<std::string> chat() const;
    bool chatHas(const char* utf8) const;

private:
    // Where this connection's bytes begin in the channel (a test that sets
    // the room up again starts a new connection) and what a test forgot.
    size_t streamStart_ = 0;
    size_t sentBefore_ = 0;
};

} // namespace puzzle::testing
