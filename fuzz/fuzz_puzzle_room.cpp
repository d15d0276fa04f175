// The puzzle room's message handling over arbitrary server streams, for
// both clients: the first byte sets the room up (the client, the own seat,
// a game already running with the own board in play, items flying), the
// rest arrives as the server's bytes. Every message goes through the room's
// loop and handlers, with the game tick and the item flights stepping
// between ticks on a manual clock; the sanitizers catch any read or write
// past a message, a field, a seat, a board or an item table.
#include "fuzz/room_fuzz_world.h"
#include "platform/time/clock.h"
#include "puzzle/game/game_tick.h"
#include "puzzle/game/items.h"
#include "puzzle/game/room_events.h"
#include "puzzle/room/puzzle_room.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct World : fuzzing::RoomFuzzWorld {
    // The rest-before rule's busy waits pass on this clock at once.
    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    // Stand-ins with as many frames as the larger game sprite (the marble
    // client's 221) and the framework's popup and button sprites.
    fw2d::SpriteSet game = fuzzing::blockSprites(221, pool);
    World()
    {
        fw2d::Resources& r = fw2d::shell().resources;
        r.popup.sprite = fuzzing::blockSprites(64, pool);
        r.winButton = fuzzing::blockSprites(64, pool);
    }

    // The popup's pages of a fresh room, for each client.
    fuzzing::RoomPages beadfallPages, hexaPages;
};

World& world()
{
    static World w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    World& w = world();
    fw2d::ShellState& s = fw2d::shell();
    fw2d::NetSession& net = s.resources.net;
    const uint8_t setup = data[0];
    ++data;
    --size;

    fw2d::MemoryChannel peer;
    w.connect(peer, data, size);

    // A fresh room of the client the first bit picks, for every input.
    puzzle::PuzzleRoomContext& c = puzzle::puzzleRoomContext();
    c.variant = setup & 1 ? &puzzle::hexaVariant() : &puzzle::beadfallVariant();
    int32_t failed = 0;
    puzzle::puzzleRoomTakeRecords(w.roomPool, &failed);
    c.screen->gameSprites = w.game;
    fw2d::textViewInit(c.screen->chatView, 300, 33, 311, 178, 533, s.resources.fonts.normal12, 5, w.roomPool,
                       fw2d::TextViewNamed | fw2d::TextViewIcons);
    puzzle::puzzleRoomModelInit();
    (c.variant == &puzzle::hexaVariant() ? w.hexaPages : w.beadfallPages)
        .fresh(s.resources.popup, [&](fw2d::Popup& popup) { puzzle::puzzleRoomAddPages(popup, *c.variant); });
    puzzle::PuzzleRoom& room = *c.room;
    room.ownSeat = (setup >> 1) % 6;
    room.masterSeat = room.ownSeat;
    for (int seat = 0; seat < puzzle::seatCount; seat += 1 + ((setup >> 4) & 1)) {
        room.seats[seat].seatNumber = uint16_t(seat);
        room.seats[seat].money = 1000;
        std::strcpy(room.seats[seat].id, "p");
        ++room.playerCount;
    }
    room.seats[room.ownSeat].seatNumber = room.ownSeat;
    if (setup & 0x20)
        puzzle::startGameRecords(c.game);
    room.itemPlay = setup & 0x40 ? 1 : 0;
    if (setup & 0x80)
        puzzle::itemFlightStart(c.game, uint16_t((room.ownSeat + 1) % 6), room.ownSeat, puzzle::ItemSwapFields, 0);

    // Ticks until the stream is spent or the room has been left.
    for (int tick = 0; tick < 64; ++tick) {
        fw2d::packetOnReadable(net);
        if (s.screenState != 2)
            break;
        puzzle::itemFlightsStep(c.game);
        puzzle::puzzleGameTick(c.game);
        puzzle::puzzleRoomMessages();
        w.clock.advance(62);
        if (peer.waiting() == 0 && net.receive.fill == 0)
            break;
    }
    net.socket.channel = nullptr;
    return 0;
}
