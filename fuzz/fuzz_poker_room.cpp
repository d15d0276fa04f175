// The poker room's message handling over arbitrary server streams: the first
// byte sets the room up (own seat, a game already running, cards in the
// air), the rest arrives as the server's bytes. Every message goes through
// the room's loop and handlers with the dealing animation stepping between
// ticks; the sanitizers catch any read or write past a message, a field, a
// seat or a card array.
#include "fuzz/room_fuzz_world.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room.h"
#include "poker/roomcommon/room_functions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

fuzzing::RoomFuzzWorld& world()
{
    static fuzzing::RoomFuzzWorld w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzing::RoomFuzzWorld& w = world();
    fw2d::ShellState& s = fw2d::shell();
    fw2d::NetSession& net = s.resources.net;
    const uint8_t setup = data[0];
    ++data;
    --size;

    fw2d::MemoryChannel peer;
    w.connect(peer, data, size);

    // A fresh room for every input.
    poker::pokerRoomTakeRecords(w.roomPool);
    poker::PokerRoom& room = *poker::pokerRoomContext().room;
    fw2d::textViewInit(room.chatView, 300, 550, 382, 759, 539, s.resources.fonts.normal12, 5, w.roomPool,
                       fw2d::TextViewNamed | fw2d::TextViewIcons);
    poker::pokerRoomModelInit();
    fw2d::popupResetPages(s.resources.popup);
    poker::pokerRoomAddPages(s.resources.popup);
    fw2d::popupShow(s.resources.popup, poker::PokerPageReceivingGame);
    room.ownSeat = setup & 7;
    room.ante = setup >> 4;
    for (int seat = 0; seat < poker::maxSeats; seat += 1 + (setup >> 6)) {
        room.seats[seat].seatNo = uint16_t(seat);
        room.seats[seat].money = 1000;
        room.seats[seat].playing = poker::SeatPlaying;
        std::strcpy(room.seats[seat].id, "p");
    }
    room.playerCount = 3;
    room.gameRunning = setup & 8 ? 1 : 0;

    if (setup & 0x20)
        peer.closeByPeer();

    // Ticks until the stream is spent or the room has been left; a held
    // message waits for the cards, which land within a bounded number of steps.
    for (int tick = 0; tick < 256; ++tick) {
        fw2d::packetOnReadable(net);
        if (s.screenState != 2)
            break;
        poker::pokerRoomMessages();
        poker::pokerDealAnimStep();
        poker::pokerResultBoxTimer();
        if (peer.waiting() == 0 && net.receive.fill == 0 && !poker::pokerRoomContext().deal->active)
            break;
    }
    net.socket.channel = nullptr;
    return 0;
}
